// Whole files, lines, trimmed fields, quoted CSV, numbers and lists.
#include "base/text_io.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ini.h"
#include "base/message.h"

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

int text_file_read(const std::string& path, std::string* text, bool quiet)
{
    // Binary mode hands over the bytes as stored, so \r\n line ends stay in the text and the
    // parsers here drop the \r as a blank.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (!quiet) msg_printf("Can't open %s for ascii read\n", path.c_str());
        return 1;
    }
    std::string s;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so only ferror tells them
    // apart. errno is saved before fclose, which may change it.
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        if (!quiet) msg_printf("Error reading %s (%s)\n", path.c_str(), std::strerror(err));
        return 1;
    }
    *text = std::move(s);
    // *text is assigned only after a complete read; on failure the caller's string keeps its old
    // content.
    return 0;
}

bool read_line(std::FILE* f, std::string* line)
{
    line->clear();
    int c;
    // Tells an empty line from the end of the file: "a\n\nb" gives "a", "" and "b", each with
    // true, then false. A last line without a line feed still counts as a line.
    bool any = false;
    // The unlocked read skips the stream's lock on every character, so no other thread may use f
    // during the call.
    while ((c = getc_unlocked(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

// The result is a view into the caller's characters and must not outlive them. Text of blanks
// alone gives an empty view.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> split_list(std::string_view s, char sep)
{
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t e = s.find(sep);
        // Without a further separator e is npos and substr takes all that remains. "a,,b," gives
        // "a", "", "b" and "", so there is always one piece more than there are separators.
        parts.emplace_back(s.substr(0, e));
        if (e == std::string_view::npos) return parts;
        s.remove_prefix(e + 1);
    }
}

int csv_record(std::string_view text, std::size_t* pos, std::vector<std::string>* fields, int* lines)
{
    std::size_t nfields = 0;
    *lines = 0;
    std::size_t i = *pos;
    const std::size_t n = text.size();
    // Field k of the record, its string reused from an earlier record.
    auto next_field = [&]() -> std::string& {
        // Strings left from the previous record are cleared and refilled, which saves allocations
        // when a caller passes the same vector again. For this reason each return first cuts the
        // vector to nfields; otherwise fields of a longer earlier record would remain at its end.
        if (nfields == fields->size()) fields->emplace_back();
        std::string& f = (*fields)[nfields++];
        f.clear();
        return f;
    };
    for (;;) {
        // Leading blanks of the field (not the line end, which ends it).
        while (i < n && text[i] != '\n' && blank(text[i])) ++i;
        // The field is created before the text is looked at, so "a," gives two fields, the second
        // empty, and an empty text gives one empty field.
        std::string& field = next_field();
        if (i < n && text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    fields->resize(nfields);
                    *pos = n;
                    return CSV_OPEN_QUOTE;
                }
                const char c = text[i++];
                if (c == '"') {
                    // A quote followed by another stands for one quote character, and a quote
                    // followed by anything else closes the field: "a""b" in quotes reads as a"b.
                    if (i < n && text[i] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        break;
                    }
                } else {
                    // Line feeds inside quotes belong to the field but still count, or the line
                    // numbers of later records would be too low.
                    if (c == '\n') ++*lines;
                    field += c;
                }
            }
            while (i < n && text[i] != '\n' && blank(text[i])) ++i;
            if (i < n && text[i] != ',' && text[i] != '\n') {
                fields->resize(nfields);
                *pos = i;
                return CSV_TEXT_AFTER_QUOTE;
            }
        } else {
            std::size_t e = i;
            while (e < n && text[e] != ',' && text[e] != '\n') ++e;
            // The trim also removes the \r of a \r\n line end, since the scan stops only at the
            // line feed. After a quoted field the loop over blanks does the same.
            field.assign(trim(text.substr(i, e - i)));
            i = e;
        }
        if (i >= n) break;
        // Steps over the comma or line feed that ended the field. After a comma the loop reads
        // another field, even when no text is left.
        if (text[i++] == '\n') {
            ++*lines;
            break;
        }
    }
    fields->resize(nfields);
    *pos = i;
    return 0;
}

int csv_split(std::string_view line, std::vector<std::string>* fields)
{
    std::size_t pos = 0;
    int lines = 0;
    return csv_record(line, &pos, fields, &lines);
}

int csv_parse(const std::string& text, const std::string& name, std::vector<csv_row>* rows)
{
    rows->clear();
    const std::string_view t(text);
    std::size_t i = 0;
    int line = 1;
    while (i < t.size()) {
        // Empty lines and comment lines.
        const std::size_t eol = t.find('\n', i);
        // This test is made only where a record starts. A line inside a quoted field that is empty
        // or begins with '#' stays part of that field, because csv_record has already moved i past
        // it.
        const std::string_view whole = trim(t.substr(i, eol == std::string_view::npos ? std::string_view::npos : eol - i));
        if (whole.empty() || whole.front() == '#') {
            i = eol == std::string_view::npos ? t.size() : eol + 1;
            ++line;
            continue;
        }
        csv_row row{line, {}};
        int passed = 0;
        const int rc = csv_record(t, &i, &row.fields, &passed);
        if (rc == CSV_OPEN_QUOTE) {
            msg_printf("Error in %s: a quoted field opened on line %d is not closed\n", name.c_str(), row.line);
            return 1;
        }
        if (rc == CSV_TEXT_AFTER_QUOTE) {
            msg_printf("Error in %s, line %d: text after a quoted field\n", name.c_str(), line + passed);
            return 1;
        }
        line += passed;
        rows->push_back(std::move(row));
    }
    return 0;
}

int csv_read(const std::string& path, std::vector<csv_row>* rows)
{
    std::string text;
    if (text_file_read(path, &text) || csv_parse(text, path, rows)) return 1;
    // A table written with another separator reads as one column.
    if (!rows->empty() && (*rows)[0].fields.size() == 1) {
        const csv_row& head = (*rows)[0];
        for (const auto& [sep, name] : {std::pair<char, const char*>{';', "semicolons"}, {'\t', "tabs"}}) {
            // A header holding both separators is reported for semicolons, which are tried first.
            // A single column name with neither of them is accepted as a table of one column.
            if (head.fields[0].find(sep) == std::string::npos) continue;
            msg_printf("Error in %s, line %d: the line of column names is one field: the names are separated by %s, "
                       "but the table must be comma-separated\n",
                       path.c_str(), head.line, name);
            return 1;
        }
    }
    return 0;
}

int csv_table_read(const std::string& path, const char* what, std::vector<csv_row>* rows,
                   std::map<std::string, std::size_t>* columns)
{
    columns->clear();
    if (csv_read(path, rows)) return 1;
    if (rows->empty()) {
        msg_printf("Error: the %s %s is empty\n", what, path.c_str());
        return 1;
    }
    const csv_row& head = (*rows)[0];
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
        const std::string& name = head.fields[i];
        // emplace leaves an existing entry alone, so at->second is the position of the first
        // column with this name. The message counts columns from 1, the map from 0. Two unnamed
        // columns also clash, as both have the empty name.
        if (const auto [at, fresh] = columns->emplace(name, i); !fresh) {
            msg_printf("Error in %s, line %d: the column name '%s' is given twice (columns %zu and %zu)\n",
                       path.c_str(), head.line, name.c_str(), at->second + 1, i + 1);
            return 1;
        }
    }
    return 0;
}

// csv_parse accepts rows of any length, so a row needs this check before it is indexed by the
// positions csv_table_read gives.
bool csv_row_fits(const std::string& path, const csv_row& row, std::size_t fields)
{
    if (row.fields.size() == fields) return true;
    msg_printf("Error in %s, line %d: %zu fields, but the header has %zu\n", path.c_str(), row.line, row.fields.size(),
               fields);
    return false;
}

std::string csv_field(const std::string& text)
{
    // Blanks at either end force quotes because csv_record trims unquoted fields; without the
    // quotes they would be lost on reading back.
    if (text.find_first_of(",\"\n\r") == std::string::npos && text == trim(text)) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

bool number_parse(std::string_view text, double* x)
{
    // strtod needs a terminated string, which a view does not promise, so the trimmed text is
    // copied.
    const std::string t(trim(text));
    // double_prefix has to cover the whole text before strtod sees it, because strtod alone would
    // also take hexadecimal, "inf" and "nan".
    if (t.empty() || double_prefix(t) != t.size()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // A value too large for a double, such as 1e999, comes back from strtod as infinity and is
    // refused here.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    *x = v;
    return true;
}

namespace {

// Whether the digits of the integer part (after an optional sign) start
// with a zero followed by another digit.
bool leading_zero(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // "-01.5" has '0' then '1' after its sign and is caught; "0.5" has a point after the zero and
    // "0" has nothing, so both pass.
    return i + 1 < t.size() && t[i] == '0' && t[i + 1] >= '0' && t[i + 1] <= '9';
}

}  // namespace

bool decimal_parse(std::string_view text, double* x)
{
    // leading_zero looks at the very first characters, so the blanks must be gone before it is
    // asked.
    const std::string_view t = trim(text);
    if (leading_zero(t)) return false;
    return number_parse(t, x);
}

bool integer_parse(std::string_view text, int* x)
{
    const std::string_view t = trim(text);
    if (t.empty() || leading_zero(t)) return false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        // Checked after every digit, so v is at most 2^31 before the next multiplication and
        // cannot overflow, however many digits follow.
        if (v > 2147483648LL) return false;
    }
    if (t[0] == '-') v = -v;
    // The loop lets the magnitude 2147483648 through for either sign; here it stays valid only
    // with a minus, as the least int.
    if (v > 2147483647LL || v < -2147483648LL) return false;
    *x = static_cast<int>(v);
    return true;
}

std::string format_number(double x)
{
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    char buf[40];
    // to_chars without a format writes the shortest form that reads back exactly, independent of
    // the locale. It adds no terminating zero, so r.ptr marks the end; 40 characters hold any
    // double in this form.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}
