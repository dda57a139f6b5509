// The messages of the weather import's readers, and the numbers as its
// files write them. The fields themselves are read with base/text_io.h.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace metimport {

// Opens an input file for reading its lines; null after the message
// "PATH: cannot open for reading".
std::FILE* open_input(const std::string& path);

// The fields of a CSV line (csv_split); a malformed quoted field is
// refused with a line_error.
int csv_line_fields(const std::string& path, long line, std::string_view text, std::vector<std::string>* fields);

// The fields of a line separated by `sep`: csv_line_fields for a comma,
// else split at every sep and trimmed.
int line_fields(const std::string& path, long line, std::string_view text, char sep, std::vector<std::string>* fields);

// The fields of a record line (line_fields), which must be as many as the
// column names (nfields); else a line_error.
int record_fields(const std::string& path, long line, std::string_view text, char sep, std::size_t nfields,
                  std::vector<std::string>* fields);

// Prints "path:line: " followed by the formatted text and a line end.
void line_error(const std::string& path, long line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The quoted form of a field for a message, cut at 40 characters.
std::string quoted(std::string_view field);

// A number with up to six decimals, without trailing zeros ("279", "36.0133").
std::string short_number(double v);

}  // namespace metimport
