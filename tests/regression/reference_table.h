// Reference values of whole runs: tables of series in fixed-precision text
// that diff line by line, and the comparison of a run against them.
#pragma once

#include <string>
#include <vector>

namespace pvreg {

// Rows of values under named columns. Each row starts with its key tokens
// (simulation year and day of year, a year, a label); a value column is
// one series (an output code over the days, a column of the annual text
// file), unless the table is compared row by row (one quantity per row).
struct Table {
    std::string title;                       // what the table holds (first line of the file)
    std::vector<std::string> key_columns;    // names of the key tokens of a row
    std::vector<std::string> value_columns;  // names of the value columns
    std::vector<std::vector<std::string>> keys;
    std::vector<std::vector<double>> values;

    void add_row(std::vector<std::string> key, std::vector<double> row);
};

// The text of a table: the title line, the header line "<keys> | <values>",
// then one line per row, every value with six significant digits (a
// rounding of at most 5e-7 of the value, far inside the tolerance).
std::string format_table(const Table& t);

// Reads the text of format_table. Returns false with *error on a malformed text.
bool parse_table(const std::string& text, Table* t, std::string* error);

// The tolerance of a comparison: relative 1e-5, with an absolute floor of
// 1e-5 times the largest magnitude of the reference series.
constexpr double REL_TOL = 1e-5;

// Compares `actual` with `reference` and returns one line per series that
// differs ("<column name> <keys>: reference <r>, actual <a> (n values
// differ)"), or a single line for tables of different shape. Series are the
// value columns, or the rows when `series_by_row` is set. `describe`
// names a column for the message (for example an output code and its
// variable).
std::vector<std::string> compare_tables(const Table& reference, const Table& actual, bool series_by_row,
                                        std::string (*describe)(const std::string& column) = nullptr);

}  // namespace pvreg
