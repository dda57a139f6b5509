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
};

// Opens target->name. Modes: 'r' binary read, 'i' text read, 'j' text read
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
// bufsize - 1 characters) from the current position of ini. With nl != 0 the
// rest of the line after the value is discarded. On failure the stream is
// left at the start of the token that could not be read, so that a caller
// can try to read it again as another type.
int scan_array(file ini, void* var, char type, int nl, std::size_t bufsize = FILE_NAME_SIZE);

// scan_array with nl = 1: the ordinary way to read one value line.
int scan_value(file ini, void* var, char type, std::size_t bufsize = FILE_NAME_SIZE);

// Reads a file name value into target->name and opens it with file_open.
int scan_open(file ini, file* target, char mode);

// Reads the closing keyword END_INIT of the INI file.
int end_init(file init);

// Keyword line of a section: reads one string into a keyword buffer and
// compares it with `keyword`. A failed read prints read_error (one line);
// a mismatch prints "Expecting keyword --> %s in file %s\n", or the short
// form "Expecting keyword --> %s in %s\n" when short_form is set.
int scan_keyword(file ini, const char* keyword, const char* read_error, bool short_form = false);

// Reads and discards an integer written in decimal, or in octal or
// hexadecimal with the prefixes 0 and 0x (the year column of the yearly
// data files). No message; returns 1 when no integer could be read.
int scan_skip_int(file f);

// Token helpers shared with the data-file readers.
// Skips white space, including line ends; false at end of file.
bool skip_space(std::FILE* fp);
// The run of non-white characters at the current position.
std::string read_token(std::FILE* fp);
// Length of the longest prefix of s in decimal or exponent notation; 0 when
// there is none. Not-a-number, infinity and hexadecimal forms are not
// numbers in an input file.
std::size_t double_prefix(const std::string& s);

// Prints one line (the text and a line end) to standard output.
void print_line(const char* text);
