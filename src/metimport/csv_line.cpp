// Line and field helpers of the weather import's CSV readers.
#include "metimport/csv_line.h"

#include <charconv>
#include <cmath>
#include <cstdarg>

#include "base/message.h"

namespace metimport {

// Returns false only if the file ends before a single character is read: a blank line gives true
// with an empty string, and a last line without a newline still counts.
bool read_line(std::FILE* f, std::string* line)
{
    line->clear();
    int c;
    bool any = false;
    while ((c = getc_unlocked(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The fields are views into the caller's line and go stale once its buffer changes. Empty fields
// are kept: "a,,b" gives three, an empty line one.
void split_fields(std::string_view line, std::vector<std::string_view>* fields)
{
    fields->clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields->push_back(trim(line.substr(start)));
            return;
        }
        fields->push_back(trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

bool parse_number(std::string_view field, double* value)
{
    std::string_view s = trim(field);
    // std::from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing text such as "12abc"; isfinite refuses "nan" and "inf", which
    // from_chars parses. On failure *value stays untouched.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

void line_error(const std::string& path, long line, const char* format, ...)
{
    char text[1024];
    std::va_list args;
    va_start(args, format);
    // A message longer than 1023 characters is cut, not overrun.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    msg_printf("%s:%ld: %s\n", path.c_str(), line, text);
}

std::string quoted(std::string_view field)
{
    std::string s(field.substr(0, 40));
    if (field.size() > 40) s += "...";
    return "'" + s + "'";
}

std::string short_number(double v)
{
    char s[64];
    std::snprintf(s, sizeof s, "%.6f", v);
    std::string t = s;
    while (!t.empty() && t.back() == '0') t.pop_back();
    // The point ends the stripping of zeros, so 10.000000 becomes "10", not "1".
    if (!t.empty() && t.back() == '.') t.pop_back();
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is stripped to "-0".
    return t == "-0" ? "0" : t;
}

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace metimport
