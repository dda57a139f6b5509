// Text files and the pieces of text that the tools' table readers share: a
// whole file, a line of a stream, blanks trimmed, quoted CSV, numbers and
// lists. The model's own input readers keep their token grammar (ini.h,
// inputs/number_tokens.h); these serve the tools and the tables around the
// model. Whole texts are written atomically with write_file_atomic
// (temp_file.h).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file at path into *text. Returns 0, or 1 when the file
// cannot be opened or read, after the message "Can't open PATH for ascii
// read" (or "Error reading PATH") unless quiet.
int text_file_read(const std::string& path, std::string* text, bool quiet = false);

// Reads the next line of f without its line end (\n or \r\n) into *line;
// false at the end of the file.
bool read_line(std::FILE* f, std::string* line);

// s without the blanks (spaces, tabs, carriage returns, line feeds) around it.
std::string_view trim(std::string_view s);

// The file name of a path without its folders.
std::string base_name(const std::string& path);

// The pieces of s between the separators, as written (not trimmed); an
// empty s is one empty piece.
std::vector<std::string> split_list(std::string_view s, char sep = ',');

// ---------------------------------------------------------------- CSV

// How a CSV record can be malformed (the int returned by csv_record).
constexpr int CSV_OPEN_QUOTE = 1;        // a quoted field is not closed at the end of the text
constexpr int CSV_TEXT_AFTER_QUOTE = 2;  // something other than blanks follows a closing quote

// Reads one record of CSV text from text[*pos]: fields separated by
// commas, blanks around a field dropped; a field that starts with a double
// quote ends at the closing one and may hold commas, line ends and quotes
// written twice (""), and only blanks may follow it. A quote inside an
// unquoted field is an ordinary character. *pos moves past the record's
// line end (or to the end of the text), *lines gets the line ends passed.
// Returns 0, CSV_OPEN_QUOTE or CSV_TEXT_AFTER_QUOTE.
int csv_record(std::string_view text, std::size_t* pos, std::vector<std::string>* fields, int* lines);

// One line (no line end in it) as a CSV record: csv_record of the whole line.
int csv_split(std::string_view line, std::vector<std::string>* fields);

// One record of a CSV file and the line it starts on (from 1).
struct csv_row {
    int line;
    std::vector<std::string> fields;
};

// A CSV table: csv_record after csv_record, passing over empty lines and
// lines whose first non-blank character is '#'. A malformed record is
// refused with a message naming `name` and the line.
int csv_parse(const std::string& text, const std::string& name, std::vector<csv_row>* rows);
// csv_parse of a whole file; a header that is one field holding semicolons
// or tabs is refused, naming the separator.
int csv_read(const std::string& path, std::vector<csv_row>* rows);
// A table of a tool: csv_read, then the columns of its header (rows[0]) by
// name, at their positions from 0. Refused with a message: an empty file
// ("the WHAT PATH is empty"), a column name given twice.
int csv_table_read(const std::string& path, const char* what, std::vector<csv_row>* rows,
                   std::map<std::string, std::size_t>* columns);
// Whether a row of a table has as many fields as its header (`fields`);
// else the message "Error in PATH, line N: K fields, but the header has M".
bool csv_row_fits(const std::string& path, const csv_row& row, std::size_t fields);

// A field as written to a CSV file: in quotes when it holds a comma, a
// quote or a line end, or has blanks around it.
std::string csv_field(const std::string& text);

// ---------------------------------------------------------------- numbers

// A whole field as a finite real number: blanks around it allowed, then an
// optional sign, digits with an optional decimal point and an optional
// exponent, nothing else (no hexadecimal, infinity or not-a-number; a value
// beyond the range of a double is refused, one below it reads as 0 or a
// subnormal). *x is written only on success.
bool number_parse(std::string_view text, double* x);

// number_parse that also refuses a leading zero of the integer part
// ("007", "-01.5", "00"; "0.5" and "0" are numbers): the form a reader of
// another language could take for octal, and which no data file writes.
// The tools' readers of tables take numbers this way.
bool decimal_parse(std::string_view text, double* x);

// A whole field as a whole number in decimal: blanks around it allowed, an
// optional sign, digits without a leading zero, no point or exponent, within
// +-2^31. *x is written only on success.
bool integer_parse(std::string_view text, int* x);

// The shortest text that reads back as the same double ("0.006", "1e-05");
// "nan", "inf" and "-inf" for the values that are not finite.
std::string format_number(double x);
