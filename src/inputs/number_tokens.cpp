// Number readers of the met file and the yearly data files.
#include "inputs/number_tokens.h"
#include "base/calendar.h"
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
    // The orders the labels may follow, given the first label: a count by
    // one, and for days the day of the year and the year.
    long first_label = 0, prev_year = 0;
    bool count = true, day_of_year = msg.day_labels, year_of_day = msg.day_labels;
    bool shift_warned = false;
    for (int i = 0; i < n; ++i) {
        // The year is not used; it must still be a whole integer token, or a
        // stray "2000.5" would shift every later pair by one value.
        bool year_at_eof = !skip_space(f.ptr);
        const long year_at = year_at_eof ? -1 : std::ftell(f.ptr);
        long year = 0;
        bool year_ok = !year_at_eof && scan_skip_int(f, &year) == 0;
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
        // The i-th pair is taken for simulation year (day) i whatever label
        // it has; a label out of order is most likely a typing error that
        // shifts every later value.
        // In unsigned arithmetic, which wraps where labels near the limits
        // of a long would overflow.
        if (i == 0) first_label = year;
        const unsigned long k = static_cast<unsigned long>(i), first = static_cast<unsigned long>(first_label);
        const unsigned long label = static_cast<unsigned long>(year);
        count = count && label == first + k;
        day_of_year = day_of_year && label == first + k % CALENDAR_YEAR_DAYS;
        year_of_day = year_of_day && label == first + k / CALENDAR_YEAR_DAYS;
        if (i > 0 && !shift_warned && !count && !day_of_year && !year_of_day) {
            if (msg.day_labels)
                msg_printf("WARNING: the label column of %s file %s follows neither a day count, nor the day of the "
                           "year, nor the year at record %d (line %ld): %ld after %ld. The i-th pair is taken for "
                           "simulation day i whatever its label; check for a day given twice or left out.\n",
                           msg.what, f.name, i + 1, file_line_at(f, year_at), year, prev_year);
            else
                msg_printf("WARNING: the year column of %s file %s does not advance by one at record %d (line %ld): "
                           "%ld after %ld. The i-th pair is taken for simulation year i whatever year it names; "
                           "check for a year given twice or left out.\n",
                           msg.what, f.name, i + 1, file_line_at(f, year_at), year, prev_year);
            shift_warned = true;
        }
        prev_year = year;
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
    f->folder = ctrl->run_folder.c_str();
    return 0;
}
