// Number readers of the met file and the yearly data files.
#include "inputs/number_tokens.h"
#include "base/calendar.h"
#include "base/message.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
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

namespace {

bool space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // isspace of the C locale
}

// The number at the start of t[0, n): the grammar of double_prefix, [+-]
// digits [. digits] (at least one digit in all) [(e|E) [+-] digits], read
// as far as it goes. Returns the length of the number (0 for none) and its
// value, found without strtod when it can be had exactly (*exact): a
// mantissa of at most 2^53 (every digit counted) and a power of ten up to
// 10^22 are exact doubles, and one multiplication or division of two exact
// doubles is rounded correctly, as strtod rounds (Clinger 1990, "How to read
// floating point numbers accurately").
std::size_t decimal_prefix(const char* s, std::size_t n, double* value, bool* exact)
{
    static constexpr double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    std::size_t i = 0;
    const bool negative = n > 0 && s[0] == '-';
    if (n > 0 && (s[0] == '-' || s[0] == '+')) ++i;
    std::uint64_t m = 0;
    int digits = 0;
    int scale = 0;  // digits after the point
    for (; i < n && digit(s[i]); ++i, ++digits) m = 10 * m + static_cast<std::uint64_t>(s[i] - '0');
    if (i < n && s[i] == '.') {
        for (++i; i < n && digit(s[i]); ++i, ++digits, ++scale) m = 10 * m + static_cast<std::uint64_t>(s[i] - '0');
    }
    if (digits == 0) return 0;
    int exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < n && (s[j] == '-' || s[j] == '+')) eneg = s[j++] == '-';
        const std::size_t first = j;
        for (; j < n && digit(s[j]); ++j)
            if (exponent < 100000) exponent = 10 * exponent + (s[j] - '0');
        if (j > first) {  // an 'e' without digits ends the number before it
            i = j;
            if (eneg) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    const int e10 = exponent - scale;
    *exact = digits <= 19 && m <= (std::uint64_t{1} << 53) && e10 >= -22 && e10 <= 22;
    if (*exact) {
        const double x = static_cast<double>(m);
        const double v = e10 >= 0 ? x * pow10[e10] : x / pow10[-e10];
        *value = negative ? -v : v;
    }
    return i;
}

}  // namespace

int token_buffer_load(std::FILE* fp, token_buffer* b)
{
    b->fp = fp;
    b->start = std::ftell(fp);
    b->text.clear();
    b->pos = 0;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, fp)) > 0) b->text.append(chunk, got);
    return std::ferror(fp) || b->start < 0 ? 1 : 0;
}

token_read buffer_real_token(token_buffer* b, double* value, std::string* buf)
{
    const char* t = b->text.data();
    const std::size_t n = b->text.size();
    std::size_t i = b->pos;
    while (i < n && space(static_cast<unsigned char>(t[i]))) ++i;
    if (i == n) {
        b->pos = i;
        return token_read::end_of_file;
    }
    // A token as read_token takes it: at most MAX_TOKEN_SIZE + 1 characters.
    const std::size_t limit = n - i > MAX_TOKEN_SIZE + 1 ? i + MAX_TOKEN_SIZE + 1 : n;
    double v = 0.0;
    bool exact = false;
    const std::size_t len = decimal_prefix(t + i, limit - i, &v, &exact);
    std::size_t end = i + len;
    const bool whole = len > 0 && (end == limit || space(static_cast<unsigned char>(t[end])));
    if (!whole)
        while (end < limit && !space(static_cast<unsigned char>(t[end]))) ++end;
    b->pos = end;
    if (!whole) {
        buf->assign(t + i, end - i);
        return token_read::not_number;
    }
    if (!exact) {
        buf->assign(t + i, end - i);
        errno = 0;
        v = std::strtod(buf->c_str(), nullptr);
        if (errno == ERANGE && std::fabs(v) > 1.0) return token_read::not_number;  // overflow; underflow reads as 0
    }
    *value = v;
    return token_read::ok;
}

void token_buffer_sync(const token_buffer* b)
{
    std::fseek(b->fp, b->start + static_cast<long>(b->pos), SEEK_SET);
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
