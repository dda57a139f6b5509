// The table of output codes: names, units and descriptions of every code,
// read from the copy of src/run/output_codes.csv that the build embeds.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "export/export.h"
#include "base/message.h"

// Parses the embedded CSV text into code_info rows and looks codes up in them. The text is checked
// strictly, line by line, and the first fault ends the parse with a message. The parser insists on
// strictly rising codes, and find_code depends on that order for its binary search. The text must
// end in a null character, since it is turned into a std::string on the way to the parser.
extern const char PV_OUTPUT_CODES_CSV[];

namespace {

constexpr const char* COLUMNS[] = {"code", "record", "variable", "name", "unit", "element", "description"};
// Ties the field count demanded of each row to the header names; the row built in parse_code_table
// also relies on there being seven, in this order.
constexpr std::size_t NCOLUMNS = std::size(COLUMNS);

// Splits one line into fields: commas separate, a field in double quotes
// may hold commas, and "" inside it is one quote. False on an open quote.
bool split_csv_line(const std::string& line, std::vector<std::string>* fields)
{
    fields->clear();
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote has to be tested before a single one, or it would close the field.
            // The line a,"b, ""c""",d splits into a, then b, "c", then d.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields->push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no comma after it, so it is stored here; an empty line end after a comma
    // gives an empty field.
    fields->push_back(cur);
    return !quoted;
}

}  // namespace

// Blank lines are skipped but still counted, so messages give the true line number. On failure the
// table may hold the rows read so far.
int parse_code_table(const std::string& text, std::vector<code_info>* table)
{
    table->clear();
    std::size_t pos = 0;
    int lineno = 0;
    std::vector<std::string> f;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline is still read; pos then passes the end and stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!split_csv_line(line, &f) || f.size() != NCOLUMNS) {
            msg_printf("Error in the output code table, line %d: expected %zu fields, not \"%s\"\n", lineno,
                       NCOLUMNS, line.c_str());
            return 1;
        }
        if (lineno == 1) {
            for (std::size_t k = 0; k < NCOLUMNS; ++k)
                if (f[k] != COLUMNS[k]) {
                    msg_printf("Error in the output code table: column %zu is \"%s\", not \"%s\"\n", k + 1,
                               f[k].c_str(), COLUMNS[k]);
                    return 1;
                }
            continue;
        }
        char* rest = nullptr;
        const long code = std::strtol(f[0].c_str(), &rest, 10);
        // strtol stops at the first character it cannot use, so "12x" is refused by the leftover
        // text, and an empty field by its own test.
        if (f[0].empty() || *rest != '\0' || code < 0 || code > 9999) {
            msg_printf("Error in the output code table, line %d: code \"%s\" is not a number\n", lineno, f[0].c_str());
            return 1;
        }
        // Strictly rising codes rule out duplicates as well as disorder.
        if (!table->empty() && code <= table->back().code) {
            msg_printf("Error in the output code table, line %d: code %ld is not above the code before it\n",
                       lineno, code);
            return 1;
        }
        table->push_back({static_cast<int>(code), f[1], f[2], f[3], f[4], f[5], f[6]});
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

// The pointer returned points into the table, so it is valid only while the table lives and is not
// changed.
const code_info* find_code(const std::vector<code_info>& table, int code)
{
    auto it = std::lower_bound(table.begin(), table.end(), code,
                               [](const code_info& c, int value) { return c.code < value; });
    // lower_bound gives the first code not below the one sought: with codes 5 and 9, a search for
    // 7 lands on 9, hence the equality test.
    return (it != table.end() && it->code == code) ? &*it : nullptr;
}

const char* export_version()
{
    return PV_VERSION;
}
