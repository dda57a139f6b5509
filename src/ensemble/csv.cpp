// CSV reading and writing for the ensemble's tables, numbers as text that
// reads back exactly, and files written under their final name only when
// complete.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ensemble/ensemble.h"
#include "inputs/inputs.h"
#include "base/message.h"

namespace {

// Strips the carriage return as well as blanks, so files with CRLF line ends give the same fields
// as those with LF.
std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Walks the text once by index, one row per turn of the outer loop. The first error returns 1 and
// leaves the rows parsed before it in *rows.
int csv_parse(const std::string& text, const std::string& name, std::vector<csv_row>* rows)
{
    rows->clear();
    std::size_t i = 0;
    int line = 1;
    const std::size_t n = text.size();
    while (i < n) {
        // Empty lines and comment lines.
        const std::size_t eol = text.find('\n', i);
        // This look-ahead happens only where a row starts, so an empty line or a # inside a quoted
        // field stays part of that field.
        const std::string whole = trimmed(text.substr(i, (eol == std::string::npos ? n : eol) - i));
        if (whole.empty() || whole[0] == '#') {
            i = eol == std::string::npos ? n : eol + 1;
            ++line;
            continue;
        }
        // Keeps the line the row starts on; line itself runs on through line ends inside quotes.
        csv_row row{line, {}};
        std::string field;
        bool quoted = false, was_quoted = false;
        for (;;) {
            // End of text closes the row as a line end would: a final "a," gives two fields, the
            // second empty.
            if (i >= n) {
                if (quoted) {
                    msg_printf("Error in %s: a quoted field opened on line %d is not closed\n", name.c_str(), row.line);
                    return 1;
                }
                // The last line ends without a line end.
                row.fields.push_back(was_quoted ? field : trimmed(field));
                break;
            }
            const char c = text[i++];
            if (quoted) {
                if (c == '"') {
                    // A doubled quote stands for one: "a""b" in the file reads as a"b.
                    if (i < n && text[i] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++line;
                    field += c;
                }
            } else if (c == '"' && trimmed(field).empty()) {
                // Only blanks may come before an opening quote, and they are dropped. A quote
                // after other text, as in 5", is kept as a plain character.
                quoted = was_quoted = true;
                field.clear();
            } else if (c == ',' || c == '\n') {
                row.fields.push_back(was_quoted ? field : trimmed(field));
                field.clear();
                was_quoted = false;
                if (c == '\n') {
                    ++line;
                    break;
                }
            } else if (!(was_quoted && (c == ' ' || c == '\t' || c == '\r'))) {
                // Blanks after a closing quote have been skipped by the condition above; anything
                // else there is an error.
                if (was_quoted) {
                    msg_printf("Error in %s, line %d: text after a quoted field\n", name.c_str(), line);
                    return 1;
                }
                field += c;
            }
        }
        rows->push_back(std::move(row));
    }
    return 0;
}

int text_file_read(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return 1;
    std::stringstream ss;
    ss << in.rdbuf();
    *text = ss.str();
    // An empty file is no failure: it sets the fail state of ss, not of in, and gives an empty
    // text.
    return in.bad() ? 1 : 0;
}

int csv_read(const std::string& path, std::vector<csv_row>* rows)
{
    std::string text;
    if (text_file_read(path, &text)) {
        msg_printf("Can't open %s for ascii read\n", path.c_str());
        return 1;
    }
    return csv_parse(text, path, rows);
}

std::string csv_field(const std::string& text)
{
    // Outer blanks force quotes because csv_parse trims unquoted fields.
    if (text.find_first_of(",\"\n\r") == std::string::npos && text == trimmed(text)) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

std::string format_number(double x)
{
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    char buf[40];
    // Without a precision, to_chars gives the shortest text that reads back to the same double
    // (0.1 gives 0.1). It writes no terminating null, hence the length from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// The whole trimmed text must be a number; on failure *x is left as it was.
bool number_parse(const std::string& text, double* x)
{
    const std::string t = trimmed(text);
    if (t.empty() || double_prefix(t) != t.size()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // An overflow such as 1e999 comes back from strtod as infinity and is refused here.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    *x = v;
    return true;
}

int text_write_atomic(const std::string& path, const std::string& text)
{
    // The temporary file lies beside the target, so the rename stays within one directory.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) {
        msg_printf("Can't open %s for ascii write\n", tmp.c_str());
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts too. It runs before
    // the test, which closes the file even after a short write.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        msg_printf("Error writing %s\n", tmp.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        msg_printf("Error replacing %s by %s\n", path.c_str(), tmp.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
