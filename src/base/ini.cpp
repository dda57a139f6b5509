// Token readers of the INI file and of every data file it names.
#include "base/ini.h"
#include "base/message.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Length of the longest prefix of s that is an optionally signed decimal
// integer; 0 when there is none.
std::size_t int_prefix(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // A sign without digits is no integer: "-" ends with i and digits both 1 and gives 0, while
    // "12ab" gives 2.
    return i > digits ? i : 0;
}

// Takes the line end as well, so that the next read starts on the following line.
void discard_line(std::FILE* fp)
{
    int c;
    while ((c = getc_unlocked(fp)) != EOF && c != '\n') {}
}

}  // namespace

// The token readers take one character at a time; a stream is read by one
// reader at a time, so the stream lock is not taken for each character.

bool skip_space(std::FILE* fp)
{
    int c;
    while ((c = getc_unlocked(fp)) != EOF) {
        if (!std::isspace(c)) {
            // Pushed back so that a following ftell gives the offset of the token's first
            // character, which scan_array uses as its point of return.
            std::ungetc(c, fp);
            return true;
        }
    }
    return false;
}

std::string read_token(std::FILE* fp)
{
    std::string tok;
    int c;
    while ((c = getc_unlocked(fp)) != EOF && !std::isspace(c)) {
        tok.push_back(static_cast<char>(c));
        if (tok.size() > MAX_TOKEN_SIZE) return tok;  // refused by every reader as too long
    }
    // The white character must go back: when it is the line end, discard_line still has to find
    // it, or it would throw away the whole following line.
    if (c != EOF) std::ungetc(c, fp);
    return tok;
}

// Digits on either side of the point count towards one mantissa total, so "5." and ".5" are
// numbers while "." and "-" give 0.
std::size_t double_prefix(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++mantissa; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++mantissa; }
    }
    if (mantissa == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is looked at through j and accepted only with a digit: "3e5" gives 3, but
        // "1e+" gives 1, shorter than the token, and double_fault then refuses it.
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expdigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j > expdigits) i = j;
    }
    return i;
}

std::string shown_token(const std::string& tok)
{
    return tok.size() > 40 ? tok.substr(0, 40) + "..." : tok;
}

long file_line_at(const file& f, long pos)
{
    std::FILE* fp = f.ptr;
    if (fp == nullptr || pos < 0) return 0;
    const long here = std::ftell(fp);
    if (here < 0 || std::fseek(fp, 0, SEEK_SET) != 0) return 0;
    long line = 1;
    for (long i = 0; i < pos; ++i) {
        const int c = getc_unlocked(fp);
        if (c == EOF) break;
        if (c == '\n') ++line;
    }
    std::fseek(fp, here, SEEK_SET);
    return line;
}

// Differs from file_line_at in that trailing white space does not count. After "7 x\n" has been
// read, pos is 4 and line is already 2, but last stays 1, the line the value stood on.
long file_line_before(const file& f, long pos)
{
    std::FILE* fp = f.ptr;
    if (fp == nullptr || pos < 0) return 0;
    const long here = std::ftell(fp);
    if (here < 0 || std::fseek(fp, 0, SEEK_SET) != 0) return 0;
    long line = 1, last = 1;
    for (long i = 0; i < pos; ++i) {
        const int c = getc_unlocked(fp);
        if (c == EOF) break;
        if (c == '\n') ++line;
        else if (!std::isspace(c)) last = line;
    }
    std::fseek(fp, here, SEEK_SET);
    return last;
}

long file_last_line(const file& f)
{
    // A failing ftell gives -1, which file_line_before turns into 0.
    return f.ptr != nullptr ? file_line_before(f, std::ftell(f.ptr)) : 0;
}

void print_place(const file& f, long line, const char* what)
{
    msg_printf("Error in %s, line %ld: %s\n", f.name, line, what);
}

void print_line(const char* text)
{
    msg_printf("%s\n", text);
}

std::string file_path(const file& f)
{
    if (f.folder == nullptr || f.folder[0] == '\0' || f.name[0] == '\0' || f.name[0] == '/') return f.name;
    std::string path = f.folder;
    if (path.back() != '/') path.push_back('/');
    return path + f.name;
}

int file_open(file* target, char mode)
{
    const char* how = nullptr;
    const char* fail = nullptr;
    switch (mode) {
    case 'r': how = "rb"; fail = "Can't open %s for binary read\n"; break;
    case 'i': how = "r"; fail = "Can't open %s for ascii read\n"; break;
    // With fail left null, a file that cannot be opened gives return value 1 and no message.
    case 'j': how = "r"; break;
    case 'w': how = "wb"; fail = "Can't open %s for binary write\n"; break;
    case 'o': how = "w"; fail = "Can't open %s for ascii write\n"; break;
    default:
        print_line("Invalid mode specification for file_open ... Exiting");
        target->ptr = nullptr;
        return 1;
    }
    target->ptr = std::fopen(file_path(*target).c_str(), how);
    if (target->ptr == nullptr) {
        if (fail) msg_printf(fail, target->name);
        return 1;
    }
    return 0;
}

int file_probe_write(const file* target, char mode)
{
    const std::string path = file_path(*target);
    // "r+b" neither truncates nor creates, so existing content survives the check and a missing
    // file shows up as ENOENT.
    std::FILE* fp = std::fopen(path.c_str(), "r+b");
    if (fp == nullptr && errno == ENOENT) {
        // ENOENT also stands for a missing folder; this open then fails too, and control falls
        // through to the message below.
        fp = std::fopen(path.c_str(), "wb");
        if (fp != nullptr) {
            std::fclose(fp);
            std::remove(path.c_str());
            return 0;
        }
    }
    if (fp == nullptr) {
        msg_printf(mode == 'w' ? "Can't open %s for binary write\n" : "Can't open %s for ascii write\n", target->name);
        return 1;
    }
    std::fclose(fp);
    return 0;
}

int file_close(file* target)
{
    if (target->ptr == nullptr) return 0;
    int rc = std::fclose(target->ptr);
    // Cleared whatever fclose returned, because the stream is gone even after a failed close; a
    // second call then finds null and returns 0.
    target->ptr = nullptr;
    return rc == 0 ? 0 : 1;
}

namespace {

// Why a token is not a value of its type, for the line naming the place.
const char* int_fault(const std::string& tok, int* value)
{
    const std::size_t used = int_prefix(tok);
    if (used == 0 || used != tok.size()) return "is not an integer";
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good value.
    errno = 0;
    const long v = std::strtol(tok.c_str(), nullptr, 10);
    // Both tests are needed: where long has 64 bits, 3000000000 is read without ERANGE and fails
    // against INT_MAX; where it has 32, ERANGE reports it.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return "is outside the range of an integer";
    *value = static_cast<int>(v);
    return nullptr;
}

const char* double_fault(const std::string& tok, double* value)
{
    // The test for an empty token is needed because its prefix length 0 would equal its size 0 and
    // pass as a number.
    if (tok.empty() || double_prefix(tok) != tok.size()) return "is not a number";
    errno = 0;
    const double v = std::strtod(tok.c_str(), nullptr);
    // ERANGE is set for overflow and may be set for underflow, so the size of the result decides:
    // "1e999" gives infinity and is refused, "1e-999" is accepted.
    if (errno == ERANGE && (v > 1.0 || v < -1.0)) return "is outside the range of a double";  // underflow reads as 0
    *value = v;
    return nullptr;
}

// Why a token cannot be a value of the type; null when it can (the value is
// then stored in var).
const char* token_fault(const std::string& tok, char type, void* var, std::size_t bufsize, char* buf,
                        std::size_t bufsz)
{
    if (type == 'i') {
        int v = 0;
        const char* fault = int_fault(tok, &v);
        if (fault == nullptr && var != nullptr) *static_cast<int*>(var) = v;
        return fault;
    }
    if (type == 'd') {
        double v = 0.0;
        const char* fault = double_fault(tok, &v);
        if (fault == nullptr && var != nullptr) *static_cast<double*>(var) = v;
        return fault;
    }
    // One place is kept for the terminator: with a bufsize of 80, 79 characters fit and 80 are
    // refused. The text returned lies in the caller's buf and lives as long as that does.
    if (tok.size() >= bufsize) {
        std::snprintf(buf, bufsz, "is longer than %zu characters", bufsize - 1);
        return buf;
    }
    if (var != nullptr) std::memcpy(var, tok.c_str(), tok.size() + 1);
    return nullptr;
}

// Also serves as the test for a valid type: null means an unknown letter. Callers must ask here
// first, since token_fault treats whatever is not 'i' or 'd' as a string.
const char* type_message(char type)
{
    switch (type) {
    case 'i': return "Error reading int value from %s \n";
    case 'd': return "Error reading double value from %s\n";
    case 's': return "Error reading string value from %s\n";
    default: return nullptr;
    }
}

}  // namespace

// The handle is passed by value, but its stream pointer is shared, so the caller's position moves
// on. var is written only when the token is accepted and keeps its old content after a failure.
int scan_array(file ini, void* var, char type, int nl, std::size_t bufsize)
{
    const char* fail = type_message(type);
    if (fail == nullptr) {
        print_line("Invalid type specifier for scan_value ... Exiting");
        return 1;
    }
    std::FILE* fp = ini.ptr;
    if (fp == nullptr || !skip_space(fp)) {
        msg_printf(fail, ini.name);
        return 1;
    }
    // Taken after skip_space, so it marks the token itself and not the white space before it.
    const long start = std::ftell(fp);
    const std::string tok = read_token(fp);
    // A value is its whole token: "1e2" is no integer and "2,79" no
    // number, rather than the 1 and the 2 their first characters spell.
    char buf[64];
    if (token_fault(tok, type, var, bufsize, buf, sizeof buf) != nullptr) {
        msg_printf(fail, ini.name);
        std::fseek(fp, start, SEEK_SET);  // leave the token for another try
        return 1;
    }
    if (nl) discard_line(fp);
    return 0;
}

// Reads the refused token a second time and asks token_fault for the reason, with a null var so
// that nothing is stored. The type and bufsize must be those of the failed read, or the token may
// pass and no line is printed.
void scan_failure_place(file ini, char type, std::size_t bufsize)
{
    std::FILE* fp = ini.ptr;
    if (fp == nullptr || type_message(type) == nullptr) return;
    const long here = std::ftell(fp);
    if (!skip_space(fp)) {
        msg_printf("Error in %s: end of file after line %ld, where a value is expected\n", ini.name,
                   file_last_line(ini));
    } else {
        const long start = std::ftell(fp);
        const std::string tok = read_token(fp);
        char buf[64];
        const char* fault = token_fault(tok, type, nullptr, bufsize, buf, sizeof buf);
        if (fault != nullptr)
            msg_printf("Error in %s, line %ld: \"%s\" %s\n", ini.name, file_line_at(ini, start),
                       shown_token(tok).c_str(), fault);
    }
    // Besides restoring the position, fseek clears the end-of-file state that skip_space may have
    // run into.
    std::fseek(fp, here, SEEK_SET);
}

int scan_failed(file ini, char type, const char* message, std::size_t bufsize)
{
    print_line(message);
    scan_failure_place(ini, type, bufsize);
    return 1;
}

int scan_value(file ini, void* var, char type, std::size_t bufsize)
{
    return scan_array(ini, var, type, 1, bufsize);
}

int scan_open(file ini, file* target, char mode)
{
    // Must be set before file_open, which builds the path from it. Only the pointer is copied, so
    // the folder's text has to outlive both handles.
    target->folder = ini.folder;
    if (scan_value(ini, target->name, 's', FILE_NAME_SIZE)) {
        msg_printf("Error reading filename from %s... Exiting\n", ini.name);
        scan_failure_place(ini, 's');
        return 1;
    }
    return file_open(target, mode);
}

namespace {

// The line naming a keyword read where another was expected.
void name_wrong_keyword(file ini, const char* key, const char* keyword)
{
    // The wrong keyword's line has already been consumed, so its number comes from the last
    // non-white character before the current position.
    msg_printf("Error in %s, line %ld: \"%s\" where the keyword %s is expected\n", ini.name, file_last_line(ini),
               shown_token(key).c_str(), keyword);
}

}  // namespace

int scan_keyword(file ini, const char* keyword, const char* read_error, bool short_form)
{
    char key[KEYWORD_SIZE];
    // A failed read leaves the token in the stream, where scan_failed can find it; a mismatch
    // below has consumed the line and is named from key instead.
    if (scan_value(ini, key, 's', KEYWORD_SIZE)) return scan_failed(ini, 's', read_error, KEYWORD_SIZE);
    if (std::strcmp(key, keyword) != 0) {
        msg_printf(short_form ? "Expecting keyword --> %s in %s\n" : "Expecting keyword --> %s in file %s\n",
                   keyword, ini.name);
        name_wrong_keyword(ini, key, keyword);
        return 1;
    }
    return 0;
}

int end_init(file init)
{
    char key[KEYWORD_SIZE];
    const char* keyword = "END_INIT";
    int failed = scan_value(init, key, 's', KEYWORD_SIZE);
    if (failed || std::strcmp(key, keyword) != 0) {
        print_line("Error reading keyword for end of initialization file");
        msg_printf("Expecting keyword --> %s in file %s\n", keyword, init.name);
        print_line("This indicates that you have the wrong number of lines");
        print_line("of information in your initialization file.");
        print_line("Refer to documentation to determine proper format.");
        // key holds a value only when the read succeeded; otherwise the place is found from the
        // stream, which still stands at the refused token.
        if (failed)
            scan_failure_place(init, 's', KEYWORD_SIZE);
        else
            name_wrong_keyword(init, key, keyword);
        return 1;
    }
    return 0;
}

// Accepts an integer at the front of a token, unlike scan_array, and leaves the stream right
// behind it: "1990,5" gives 1990 with the comma next to be read.
int scan_skip_int(file f, long* value)
{
    std::FILE* fp = f.ptr;
    if (fp == nullptr || !skip_space(fp)) return 1;
    long start = std::ftell(fp);
    std::string tok = read_token(fp);
    std::size_t i = 0;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
    std::size_t first = i;
    // The prefix 0x counts only with a hexadecimal digit after it; "0xg" goes to the octal branch,
    // which reads the 0 and leaves "xg".
    if (i + 1 < tok.size() && tok[i] == '0' && (tok[i + 1] == 'x' || tok[i + 1] == 'X') && i + 2 < tok.size() &&
        std::isxdigit(static_cast<unsigned char>(tok[i + 2]))) {
        i += 2;
        while (i < tok.size() && std::isxdigit(static_cast<unsigned char>(tok[i]))) ++i;
    } else if (i < tok.size() && tok[i] == '0') {
        // The leading 0 is itself a digit, so a lone "0" is a valid integer. In "089" the run ends
        // at the 8: the value is 0 and "89" stays unread.
        ++i;
        while (i < tok.size() && tok[i] >= '0' && tok[i] <= '7') ++i;
    } else {
        while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) ++i;
    }
    // first lies behind the sign, so a bare "-" counts as no integer, and the stream goes back to
    // the sign.
    if (i == first) {
        std::fseek(fp, start, SEEK_SET);
        return 1;
    }
    // Base 0 makes strtol choose by the same prefixes as the branches above: "010" gives 8 and
    // "0x1F" gives 31.
    if (value != nullptr) *value = std::strtol(tok.substr(0, i).c_str(), nullptr, 0);  // base from the prefix
    // read_token took the whole token, and ungetc guarantees just one character of pushback, so
    // the unused rest is returned by seeking.
    std::fseek(fp, start + static_cast<long>(i), SEEK_SET);
    return 0;
}
