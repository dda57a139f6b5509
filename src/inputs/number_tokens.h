// Number readers of the data files named by the INI file (the met file and
// the yearly CO2 and N-deposition files). Unlike the INI value lines, these
// files are streams of numbers: a token is taken whole, so that a stray
// word is refused where it stands instead of shifting every later value.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/ini.h"
#include "vesk_struct.h"

enum class token_read { ok, end_of_file, not_number };

// Reads the next whitespace-delimited token of fp into *buf and converts it
// as a whole to a real number in decimal or exponent notation. Not-a-number,
// infinity, hexadecimal forms and values out of the range of a double are
// not numbers. *value is written only on success.
token_read read_real_token(std::FILE* fp, double* value, std::string* buf);

// The rest of an open file, read into memory at once, and read from there
// token by token as read_real_token reads the file itself: the same tokens,
// the same numbers, the same refusals. The file's own position follows only
// when synced (before a message that names a line, and at the end).
struct token_buffer {
    std::FILE* fp = nullptr;
    long start = 0;        // position of the file where the text begins
    std::string text;      // the rest of the file
    std::size_t pos = 0;   // next character of the text
};

// Reads the rest of fp into *b. Returns 1 when the file cannot be read.
int token_buffer_load(std::FILE* fp, token_buffer* b);

// read_real_token on the text: the next token's value into *value on
// success; the token itself into *buf when it is no number (and when its
// value needs strtod).
token_read buffer_real_token(token_buffer* b, double* value, std::string* buf);

// Sets the file's position to the text's: where read_real_token would have
// left it.
void token_buffer_sync(const token_buffer* b);

// Messages of one kind of yearly data file.
struct yearly_file_messages {
    const char* what;        // kind of file in the naming lines, e.g. "annual CO2"
    const char* alloc;       // allocation failure
    const char* read_error;  // a value that cannot be read
    const char* note_tail;   // last line of the end-of-file note, e.g. "simyear: year and CO2."
    const char* negative;    // a value below zero
    const char* note = "Note: file must contain a pair of values for each";  // first line of the note
    const char* label = "year";      // what the first number of a pair is
    const char* quantity = "value";  // what the second number of a pair is
    bool note_when_unreadable = false;  // the note follows an unreadable pair too, not only the end of file
    // Labels of days (the groundwater file): a day count, the day of the
    // year (repeating every 365 pairs) or the year (the same for 365 pairs)
    // all advance as they should; else the labels are years, each one more
    // than the one before.
    bool day_labels = false;
};

// Reads n pairs of a year or label (decimal, octal or hexadecimal integer; skipped)
// and a non-negative value from the open file f into *values, sized n. The
// i-th pair belongs to simulation year i; pairs after the n-th are ignored.
// Where the years of the pairs read stop advancing by one (or the labels of
// days stop following a day count, a day of the year or a year), a warning
// names the file, the record, its line and the label (once): a year
// repeated or left out by mistake shifts every later value. Returns 1 after
// printing its messages when a pair is missing, a token is not a number or
// a value is negative.
int read_yearly_values(file f, int n, std::vector<double>* values, const yearly_file_messages& msg);

// The name of a yearly file of fixed name (onday_normal.txt, ...) as it is
// looked up: in the run's yearly folder (ctrl->yearly_folder), or in the
// run's folder (ctrl->run_folder, which also holds a relative yearly
// folder; empty: the working directory). f->folder points into *ctrl.
// Returns 1 with a message when the name does not fit a file name.
int yearly_file_name(const control_struct* ctrl, const char* name, file* f);
