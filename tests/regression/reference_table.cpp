/*
 * Writes tables of keyed numbers as text, reads them back and compares two of them within a
 * tolerance. Writer and reader share one layout, words parted by blanks with a lone bar between
 * keys and values, so keys and column names must be nonempty and free of blanks. The comparison
 * first requires equal columns and equal keys; only then does it go through the values, which lets
 * it use the same positions in both tables. No state is kept between calls.
 */
#include "reference_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace pvreg {

// Row i of keys belongs to row i of values, so both grow together here; the lengths are not
// checked against the column names.
void Table::add_row(std::vector<std::string> key, std::vector<double> row)
{
    keys.push_back(std::move(key));
    values.push_back(std::move(row));
}

namespace {

std::string number(double x)
{
    if (x == 0) return "0";  // also -0
    char buf[32];
    // Six significant digits: 1234567 becomes 1.23457e+06. The longest results, such as
    // -1.23457e-308, have 13 characters and fit the buffer.
    std::snprintf(buf, sizeof buf, "%.6g", x);
    return buf;
}

std::string join(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words) {
        if (!s.empty()) s.append(" ");
        s.append(w);
    }
    return s;
}

std::vector<std::string> split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Splits the words of a line at the "|" into keys and values.
bool split_row(const std::string& line, std::vector<std::string>* left, std::vector<std::string>* right)
{
    // The bar counts only as a word of its own: "2001 0 | 1.5" is split, "2001 0|1.5" is refused.
    std::vector<std::string> words = split(line);
    auto bar = std::find(words.begin(), words.end(), "|");
    if (bar == words.end()) return false;
    left->assign(words.begin(), bar);
    right->assign(bar + 1, words.end());
    return true;
}

// Keys 2001 and 14 under the columns year and yday give "year 2001, yday 14".
std::string row_name(const Table& t, std::size_t i)
{
    std::string s;
    for (std::size_t k = 0; k < t.key_columns.size() && k < t.keys[i].size(); ++k)
        s += (s.empty() ? "" : ", ") + t.key_columns[k] + " " + t.keys[i][k];
    return s;
}

}  // namespace

std::string format_table(const Table& t)
{
    std::string out;
    out.append("# ").append(t.title).append("\n");
    out.append(join(t.key_columns)).append(" | ").append(join(t.value_columns)).append("\n");
    for (std::size_t i = 0; i < t.values.size(); ++i) {
        out.append(join(t.keys[i])).append(" |");
        for (double x : t.values[i]) out.append(" ").append(number(x));
        out.append("\n");
    }
    return out;
}

bool parse_table(const std::string& text, Table* t, std::string* error)
{
    *t = Table{};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line.rfind("# ", 0) != 0) {
        *error = "no title line";
        return false;
    }
    t->title = line.substr(2);
    if (!std::getline(in, line) || !split_row(line, &t->key_columns, &t->value_columns)) {
        *error = "no header line";
        return false;
    }
    for (int n = 3; std::getline(in, line); ++n) {
        std::vector<std::string> key, words;
        if (!split_row(line, &key, &words) || key.size() != t->key_columns.size() ||
            words.size() != t->value_columns.size()) {
            *error = "line " + std::to_string(n) + " does not match the header: " + line;
            return false;
        }
        std::vector<double> row;
        for (const std::string& w : words) {
            char* end = nullptr;
            double x = std::strtod(w.c_str(), &end);
            // The whole word must be used up: strtod stops at the x of "1.5x" and the word is
            // refused, while "nan" and "inf" are read as numbers.
            if (end == w.c_str() || *end != '\0') {
                *error = "line " + std::to_string(n) + ": not a number: " + w;
                return false;
            }
            row.push_back(x);
        }
        t->add_row(key, row);
    }
    return true;
}

std::vector<std::string> compare_tables(const Table& ref, const Table& act, bool series_by_row,
                                        std::string (*describe)(const std::string& column))
{
    std::vector<std::string> out;
    if (ref.key_columns != act.key_columns || ref.value_columns != act.value_columns) {
        out.push_back("the columns differ: reference \"" + join(ref.key_columns) + " | " + join(ref.value_columns) +
                      "\", actual \"" + join(act.key_columns) + " | " + join(act.value_columns) + "\"");
        return out;
    }
    // Order counts: the same rows in another order are a difference. When one table is the start
    // of the other, with 5 and 7 rows, the row named is 6.
    if (ref.keys != act.keys) {
        std::size_t i = 0;
        while (i < ref.keys.size() && i < act.keys.size() && ref.keys[i] == act.keys[i]) ++i;
        out.push_back("the rows differ: reference " + std::to_string(ref.keys.size()) + " rows, actual " +
                      std::to_string(act.keys.size()) + ", first difference at row " + std::to_string(i + 1));
        return out;
    }

    const std::size_t nrow = ref.values.size(), ncol = ref.value_columns.size();
    const std::size_t nseries = series_by_row ? nrow : ncol, nmember = series_by_row ? ncol : nrow;
    for (std::size_t s = 0; s < nseries; ++s) {
        auto at = [&](const Table& t, std::size_t m) {
            return series_by_row ? t.values[s][m] : t.values[m][s];
        };
        double largest = 0;
        for (std::size_t m = 0; m < nmember; ++m) largest = std::max(largest, std::fabs(at(ref, m)));
        // With a largest magnitude of 200 the floor is 0.002, so a reference value of 0 in that
        // series accepts deviations up to that size.
        const double floor = REL_TOL * largest;
        std::size_t bad = 0, first = 0;
        for (std::size_t m = 0; m < nmember; ++m) {
            const double r = at(ref, m), a = at(act, m);
            const bool same = std::fabs(a - r) <= std::max(REL_TOL * std::fabs(r), floor);
            if (!same) {  // also a not-a-number on either side
                if (bad++ == 0) first = m;
            }
        }
        if (bad == 0) continue;
        // Depending on the direction, s is a row and first a column or the reverse; they are put
        // back in order here.
        const std::size_t row = series_by_row ? s : first, col = series_by_row ? first : s;
        const std::string column = ref.value_columns[col];
        std::ostringstream msg;
        msg.precision(9);
        msg << (describe ? describe(column) : column) << ", " << row_name(ref, row) << ": reference "
            << ref.values[row][col] << ", actual " << act.values[row][col];
        if (bad > 1) msg << " (" << bad << " values of this series differ, this is the first)";
        out.push_back(msg.str());
    }
    return out;
}

}  // namespace pvreg
