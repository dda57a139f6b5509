// The table of output codes, read from the copy of src/run/output_codes.csv
// that the build embeds.
#include "run/output_code_table.h"

#include <algorithm>
#include <iterator>

#include "base/message.h"
#include "base/text_io.h"

// Turns the embedded CSV text into a vector of code_info rows and looks rows up in it. The parser
// accepts a table only when its header matches COLUMNS and its codes strictly rise, and find_code
// depends on that order for its binary search. Both lookups return pointers into the caller's
// vector, valid only while that vector is neither changed nor destroyed.
extern const char PV_OUTPUT_CODES_CSV[];

namespace {

constexpr const char* COLUMNS[] = {"code", "record", "variable", "name", "unit", "element", "description"};
constexpr std::size_t NCOLUMNS = std::size(COLUMNS);
constexpr const char* TABLE_NAME = "the output code table";

}  // namespace

int parse_code_table(const std::string& text, std::vector<code_info>* table)
{
    // Cleared first, so a failed parse leaves only the rows accepted before the bad one, never
    // rows of an earlier table.
    table->clear();
    std::vector<csv_row> rows;
    if (csv_parse(text, TABLE_NAME, &rows)) return 1;
    for (const csv_row& row : rows) {
        const std::vector<std::string>& f = row.fields;
        if (f.size() != NCOLUMNS) {
            msg_printf("Error in the output code table, line %d: expected %zu fields, not %zu\n", row.line,
                       NCOLUMNS, f.size());
            return 1;
        }
        // The header is recognised by its address as the first row, not by its text, so a table
        // without a header fails here instead of losing its first code.
        if (&row == &rows.front()) {
            for (std::size_t k = 0; k < NCOLUMNS; ++k)
                if (f[k] != COLUMNS[k]) {
                    msg_printf("Error in the output code table: column %zu is \"%s\", not \"%s\"\n", k + 1,
                               f[k].c_str(), COLUMNS[k]);
                    return 1;
                }
            continue;
        }
        // A code is written in one to four decimal digits.
        if (f[0].empty() || f[0].size() > 4 || f[0].find_first_not_of("0123456789") != std::string::npos) {
            msg_printf("Error in the output code table, line %d: code \"%s\" is not a number\n", row.line,
                       f[0].c_str());
            return 1;
        }
        // With at most four digits the value cannot exceed 9999, so std::stoi neither overflows
        // nor throws; "007" reads as 7.
        const int code = std::stoi(f[0]);
        // Refusing equal codes as well as falling ones makes each code unique: after 12, both 12
        // and 5 fail.
        if (!table->empty() && code <= table->back().code) {
            msg_printf("Error in the output code table, line %d: code %d is not above the code before it\n",
                       row.line, code);
            return 1;
        }
        table->push_back({code, f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    if (table->empty()) {
        msg_printf("Error in the output code table: no codes\n");
        return 1;
    }
    return 0;
}

int output_code_table(std::vector<code_info>* table)
{
    return parse_code_table(PV_OUTPUT_CODES_CSV, table);
}

const code_info* find_code(const std::vector<code_info>& table, int code)
{
    // lower_bound gives the first row whose code is not below the wanted one, so a gap in the
    // codes yields the next higher row and the equality test must follow.
    auto it = std::lower_bound(table.begin(), table.end(), code,
                               [](const code_info& c, int value) { return c.code < value; });
    return (it != table.end() && it->code == code) ? &*it : nullptr;
}

const code_info* find_code_name(const std::vector<code_info>& table, const std::string& name)
{
    for (const code_info& c : table)
        if (c.name == name) return &c;
    // Only the first dot splits: "epv.vwc[0]" becomes record "epv" and variable "vwc[0]". The
    // views point into name, which outlives them here.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string_view record = std::string_view(name).substr(0, dot);
    const std::string_view variable = std::string_view(name).substr(dot + 1);
    for (const code_info& c : table)
        if (c.record == record && c.variable == variable) return &c;
    return nullptr;
}
