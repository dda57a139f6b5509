// Distinct files for distinct roles: every program lists the files it reads
// and writes, by what each is for, and checks the list before it writes
// anything, so that no output replaces an input or another output.
//
//     file_roles files;
//     add_input(&files, "met file", met_path);
//     add_output(&files, "results table", out_path);
//     if (file_roles_check(files)) return 1;
//
// Files are compared by what they are, not by how they are named: the
// device and inode of a file that exists (symbolic and hard links lead to
// the same file), the absolute path with every link of its existing folders
// resolved for one that does not exist yet.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A file a program reads or writes, by what it is for ("met file",
// "results table").
struct file_role {
    std::string role;
    std::string path;
};

// The files of one run of a program.
struct file_roles {
    std::vector<file_role> inputs;
    std::vector<file_role> outputs;
    // (output role, input role) pairs that may name one file: a run that
    // continues a restart file may write its end state over it.
    std::vector<std::pair<std::string, std::string>> may_share;
};

// Adds a file to the list; an empty path (a file not used) is left out.
void add_input(file_roles* roles, const std::string& role, const std::string& path);
void add_output(file_roles* roles, const std::string& role, const std::string& path);

// A clash found by file_roles_check: output `output` is the same file as
// input `other` (or, with_output, as output `other`).
struct file_clash {
    std::size_t output;
    bool with_output;
    std::size_t other;
};

// Refuses, with one message line each (`where` comes first, as in "Error: "
// or "Error in run.ini: "):
//  - an output that is the same file as an input (unless the pair may
//    share) or as an earlier output:
//    "the <role> <path> is the same file as the <role> <path>; an output
//    must not replace an input or another output";
//  - an output that exists and is neither a regular file nor a character
//    device (a directory, a named pipe, a socket, a block device), which
//    could not be written or would hang the writer:
//    "the <role> <path> is a named pipe (FIFO); an output must be a regular
//    file or a character device such as /dev/null".
// A character device (/dev/null, a terminal) is written in place and never
// compared: writing it destroys no stored data. Returns 0, or 1 after the
// messages; `clashes` (when given) gets the clashes found.
int file_roles_check(const file_roles& roles, const std::string& where = "Error: ",
                     std::vector<file_clash>* clashes = nullptr);

// Whether two names are the same regular file (or the same file to be
// made); never for character devices and other special files.
bool same_file(const std::string& a, const std::string& b);

// Whether an output may be written at path: nothing is there yet, or a
// regular file or a character device (links followed).
bool output_kind_ok(const std::string& path);

// Whether path names an existing character device (through links), which an
// output is written into in place rather than replaced.
bool is_char_device(const std::string& path);

// The file a write of `path` must replace: the file a symbolic link leads
// to (so that the link stays a link), otherwise path itself.
std::string write_target(const std::string& path);
