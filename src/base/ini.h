// Named file handle and the token readers every input file goes through.
//
// All input of the model is plain text read value by value: a value line
// holds its value as the first token and anything after it is a comment.
// The readers print their own failure line to standard output and return 1;
// callers add their own message and pass the failure on.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

constexpr std::size_t FILE_NAME_SIZE = 128;  // file name buffer: 127 characters + terminator
constexpr std::size_t KEYWORD_SIZE = 80;     // keyword buffer: 79 characters + terminator

struct file {
    char name[FILE_NAME_SIZE];  // file name as read from the INI file
    std::FILE* ptr;             // open stream, or null when not open
    // The folder a relative name is taken in (null or empty: the working
    // directory). Messages name the file by its name as read.
    const char* folder = nullptr;
};

// The path by which f is opened: its name, in f.folder when the name is
// relative and a folder is given.
std::string file_path(const file& f);

// Opens target->name (at file_path). Modes: 'r' binary read, 'i' text read, 'j' text read
// without any message (a probe), 'w' binary write, 'o' text write.
int file_open(file* target, char mode);

// Checks that target->name can be opened for writing in mode 'w' or 'o'
// without touching what it holds: an existing file is opened for update and
// closed, a missing one is created and removed again. On failure prints the
// message file_open would print and returns 1.
int file_probe_write(const file* target, char mode);

// Closes the stream if open and clears the pointer. Returns 1 when the close
// fails (a buffered write could not be completed).
int file_close(file* target);

// Reads one value of type 'i' (int), 'd' (double) or 's' (string; at most
// bufsize - 1 characters) from the current position of ini. The value is
// the whole next token: a token that is not wholly a number of its type
// ("1e2" for an int, "2,79" or "0x117" for a double) is refused. With
// nl != 0 the rest of the line after the value is discarded (a comment). On
// failure the message of the type is printed and the stream is left at the
// start of the token that could not be read, so that a caller can try to
// read it again as another type, or name it with scan_failure_place.
int scan_array(file ini, void* var, char type, int nl, std::size_t bufsize = FILE_NAME_SIZE);

// After a failed read of `type` (the stream still at the refused token):
// prints the line naming the file, the line number and the token, or the
// end of the file. The stream position is kept.
void scan_failure_place(file ini, char type, std::size_t bufsize = FILE_NAME_SIZE);

// The reader's own message of a failed read, then scan_failure_place.
// Returns 1.
int scan_failed(file ini, char type, const char* message, std::size_t bufsize = FILE_NAME_SIZE);

// scan_array with nl = 1: the ordinary way to read one value line.
int scan_value(file ini, void* var, char type, std::size_t bufsize = FILE_NAME_SIZE);

// Reads a file name value into target->name and opens it with file_open;
// the name is taken in the folder of ini (target->folder = ini.folder).
int scan_open(file ini, file* target, char mode);

// Reads the closing keyword END_INIT of the INI file.
int end_init(file init);

// Keyword line of a section: reads one string into a keyword buffer and
// compares it with `keyword`. A failed read prints read_error (one line);
// a mismatch prints "Expecting keyword --> %s in file %s\n", or the short
// form "Expecting keyword --> %s in %s\n" when short_form is set.
int scan_keyword(file ini, const char* keyword, const char* read_error, bool short_form = false);

// Reads an integer written in decimal, or in octal or hexadecimal with the
// prefixes 0 and 0x (the year column of the yearly data files), and gives
// its value in *value when asked (saturated at the range of a long). No
// message; returns 1 when no integer could be read.
int scan_skip_int(file f, long* value = nullptr);

// Token helpers shared with the data-file readers.
// Skips white space, including line ends; false at end of file.
bool skip_space(std::FILE* fp);
// The run of non-white characters at the current position, at most
// MAX_TOKEN_SIZE + 1 of them: a longer run is no value of any kind, and
// reading it whole could exhaust memory.
constexpr std::size_t MAX_TOKEN_SIZE = 65536;
std::string read_token(std::FILE* fp);
// Length of the longest prefix of s in decimal or exponent notation; 0 when
// there is none. Not-a-number, infinity and hexadecimal forms are not
// numbers in an input file.
std::size_t double_prefix(const std::string& s);

// The token as shown in a message: at most 40 characters, then "...".
std::string shown_token(const std::string& tok);

// Line number (from 1) of the byte at offset pos of f's stream; 0 when it
// cannot be told. The stream position is kept. Meant for messages: it
// counts the line ends from the start of the file.
long file_line_at(const file& f, long pos);
// Line number of the last non-white character before offset pos: the line
// of a value read before the stream reached pos.
long file_line_before(const file& f, long pos);
// Line number of the last value read from f (file_line_before the current
// position).
long file_last_line(const file& f);
// The line naming where a value read was refused:
// "Error in <file>, line <line>: <what>".
void print_place(const file& f, long line, const char* what);

// Prints one line (the text and a line end) to standard output.
void print_line(const char* text);
