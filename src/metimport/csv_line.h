// Line and field helpers shared by the CSV readers of the weather import.
// The Daymet and FLUXNET files hold plain names and numbers: fields are
// separated by commas, with no quoting.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace metimport {

// Reads the next line without its line end (\n or \r\n); false at the end of the file.
bool read_line(std::FILE* f, std::string* line);

// Splits line at commas into fields, each without surrounding blanks.
void split_fields(std::string_view line, std::vector<std::string_view>* fields);

// A whole field as a finite number (blanks around it allowed, nothing else).
bool parse_number(std::string_view field, double* value);

// Prints "path:line: " followed by the formatted text and a line end.
void line_error(const std::string& path, long line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The quoted form of a field for a message, cut at 40 characters.
std::string quoted(std::string_view field);

// A number with up to six decimals, without trailing zeros ("279", "36.0133").
std::string short_number(double v);

// The file name without its folders.
std::string base_name(const std::string& path);

}  // namespace metimport
