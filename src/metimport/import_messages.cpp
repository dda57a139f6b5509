// Messages and number texts of the weather import.
#include "metimport/import_messages.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>

#include "base/message.h"
#include "base/text_io.h"

namespace metimport {

// The caller owns the returned stream and must close it, as met_file_read does; on the failure
// paths nothing is left open.
std::FILE* open_input(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        msg_printf("%s: cannot open for reading\n", path.c_str());
        return nullptr;
    }
    // A folder opens on Linux but reads as nothing.
    struct stat st {};
    // The check needs the open stream, so a folder must be closed again before null is returned.
    // If fstat itself fails, the file is accepted.
    if (::fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        msg_printf("%s: is a folder, not a file\n", path.c_str());
        std::fclose(f);
        return nullptr;
    }
    return f;
}

int csv_line_fields(const std::string& path, long line, std::string_view text, std::vector<std::string>* fields)
{
    const int rc = csv_split(text, fields);
    // Only these two codes have a message; any other nonzero code would fail without one.
    if (rc == CSV_OPEN_QUOTE) line_error(path, line, "a quoted field is not closed");
    if (rc == CSV_TEXT_AFTER_QUOTE) line_error(path, line, "text after a quoted field");
    return rc == 0 ? 0 : 1;
}

int line_fields(const std::string& path, long line, std::string_view text, char sep, std::vector<std::string>* fields)
{
    // Only comma lines follow the quoting rules and can fail; the split below always returns 0.
    if (sep == ',') return csv_line_fields(path, line, text, fields);
    *fields = split_list(text, sep);
    for (std::string& f : *fields) f = std::string(trim(f));
    return 0;
}

int record_fields(const std::string& path, long line, std::string_view text, char sep, std::size_t nfields,
                  std::vector<std::string>* fields)
{
    if (line_fields(path, line, text, sep, fields)) return 1;
    // Equal counts let a caller index the fields by column position.
    if (fields->size() != nfields) {
        line_error(path, line, "%zu fields, but the line of column names has %zu", fields->size(), nfields);
        return 1;
    }
    return 0;
}

void line_error(const std::string& path, long line, const char* format, ...)
{
    char text[1024];
    std::va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut; the path is printed separately and does not count.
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
    // The point stops the stripping of zeros, so 100 goes from "100.000000" over "100." to "100".
    if (!t.empty() && t.back() == '.') t.pop_back();
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is stripped to "-0".
    return t == "-0" ? "0" : t;
}

}  // namespace metimport
