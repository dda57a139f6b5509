// Shared helpers of the test suite: temporary folders, fixture files,
// captured standard output, and running the built program.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ini.h"

namespace pvtest {

// A fresh folder under the system temporary directory, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The working directory of an in-process run while alive (the yearly data
// files are looked up there).
struct InFolder {
    std::filesystem::path old;
    explicit InFolder(const std::filesystem::path& p) : old(std::filesystem::current_path())
    {
        std::filesystem::current_path(p);
    }
    ~InFolder() { std::filesystem::current_path(old); }
};

void write_text(const std::string& path, const std::string& content);
std::string read_text(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);

// A file record opened for text reading (mode 'i'); ptr is null on failure.
file open_text(const std::string& path);
// Writes content to path and opens it for text reading.
file text_fixture(const std::string& path, const std::string& content);

// Captures everything printed to standard output between start() and stop().
class Stdout {
public:
    Stdout();
    ~Stdout();
    std::string stop();

private:
    bool active_;
};

// Runs the built pointvesk program in folder `dir` with the given argument
// string (already quoted as needed). Returns the exit status; standard
// output and error are stored in *output when given.
int run_program(const std::filesystem::path& dir, const std::string& args, std::string* output = nullptr);

// What a shell command printed and its exit status.
struct ShellResult {
    int status;       // exit status, -1 when the command did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};
// Runs a shell command in folder `dir`, standard output and error apart.
ShellResult shell(const std::filesystem::path& dir, const std::string& command);

// Name -> content of every regular file of a folder.
std::map<std::string, std::string> folder_files(const std::filesystem::path& dir);

// The 4-byte little-endian floats of a binary output file.
std::vector<float> read_floats(const std::string& path);

// A character device that discards what is written to it, for tests of
// outputs that are devices: a null device made in `dir` (mknod, as root),
// else /dev/null when the process cannot replace it (not root); empty when
// neither is safe (root without mknod), and the test should be skipped.
std::string null_device(const std::filesystem::path& dir);

// Copies every file of folder `from` into folder `to`.
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pvtest
