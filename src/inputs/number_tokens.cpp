// Number readers of the met file and the yearly data files.
#include "inputs/number_tokens.h"
#include "base/message.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// True when s as a whole is a number in decimal or exponent notation.
bool is_decimal_number(const std::string& s)
{
    return !s.empty() && double_prefix(s) == s.size();
}

}  // namespace

token_read read_real_token(std::FILE* fp, double* value, std::string* buf)
{
    if (!skip_space(fp)) return token_read::end_of_file;
    *buf = read_token(fp);
    if (!is_decimal_number(*buf)) return token_read::not_number;
    errno = 0;
    double v = std::strtod(buf->c_str(), nullptr);
    if (errno == ERANGE && std::fabs(v) > 1.0) return token_read::not_number;  // overflow; underflow reads as 0
    *value = v;
    return token_read::ok;
}

int read_yearly_values(file f, int n, std::vector<double>* values, const yearly_file_messages& msg)
{
    if (n < 0) {
        msg_printf("Error: %d simulation years, no %s array can be read from %s\n", n, msg.what, f.name);
        return 1;
    }
    // Grown as the pairs are read, so that a count of years far beyond the
    // pairs of the file cannot exhaust memory before its end is found.
    values->clear();
    try {
        values->reserve(static_cast<std::size_t>(std::min(n, 4096)));
    } catch (const std::bad_alloc&) {
        print_line(msg.alloc);
        return 1;
    }

    std::string buf;
    for (int i = 0; i < n; ++i) {
        // The year is skipped; it must still be a whole integer token, or a
        // stray "2000.5" would shift every later pair by one value.
        bool year_at_eof = !skip_space(f.ptr);
        bool year_ok = !year_at_eof && scan_skip_int(f) == 0;
        if (year_ok) {
            int c = std::getc(f.ptr);
            if (c != EOF) {
                std::ungetc(c, f.ptr);
                year_ok = std::isspace(c) != 0;
            }
        }
        double v = 0.0;
        token_read r = token_read::end_of_file;
        if (year_ok) r = read_real_token(f.ptr, &v, &buf);

        if (year_at_eof || (year_ok && r == token_read::end_of_file)) {
            print_line(msg.read_error);
            print_line(msg.note);
            print_line(msg.note_tail);
            msg_printf("Error in %s file %s: end of file in record %d after line %ld, %d records expected\n",
                       msg.what, f.name, i + 1, file_last_line(f), n);
            return 1;
        }
        if (!year_ok || r == token_read::not_number) {
            print_line(msg.read_error);
            if (msg.note_when_unreadable) {
                print_line(msg.note);
                print_line(msg.note_tail);
            }
            if (year_ok)
                msg_printf("Error in %s file %s: record %d (line %ld): the %s \"%s\" is not a number\n", msg.what,
                           f.name, i + 1, file_line_at(f, std::ftell(f.ptr) - static_cast<long>(buf.size())),
                           msg.quantity, shown_token(buf).c_str());
            else
                msg_printf("Error in %s file %s: record %d (line %ld): the %s is not an integer\n", msg.what, f.name,
                           i + 1, file_line_at(f, std::ftell(f.ptr)), msg.label);
            return 1;
        }
        if (v < 0.0) {
            print_line(msg.negative);
            msg_printf("Error in %s file %s: record %d (line %ld) holds the negative %s %g\n", msg.what, f.name,
                       i + 1, file_last_line(f), msg.quantity, v);
            return 1;
        }
        try {
            values->push_back(v);
        } catch (const std::bad_alloc&) {
            print_line(msg.alloc);
            return 1;
        }
    }
    return 0;
}

int yearly_file_name(const control_struct* ctrl, const char* name, file* f)
{
    const std::string& folder = ctrl->yearly_folder;
    const std::string path = folder.empty() ? std::string(name)
                                            : folder + (folder.back() == '/' ? "" : "/") + name;
    if (path.size() >= sizeof f->name) {
        msg_printf("Error: the yearly file %s is longer than %zu characters\n", path.c_str(), sizeof f->name - 1);
        return 1;
    }
    std::snprintf(f->name, sizeof f->name, "%s", path.c_str());
    return 0;
}
