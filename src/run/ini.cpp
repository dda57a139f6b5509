// Token readers of the INI file and of every data file it names.
#include "ini.h"
#include "message.h"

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
    // The sign alone is no number: "-7" gives 2, "12abc" gives 2, "+" gives 0.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i > digits ? i : 0;
}

// Reads up to and including the newline, or to the end of the file on a last line without one.
void discard_line(std::FILE* fp)
{
    int c;
    while ((c = std::getc(fp)) != EOF && c != '\n') {}
}

}  // namespace

// On true the stream stands at the first character that is not white space, which is put back;
// false means the file ended first.
bool skip_space(std::FILE* fp)
{
    int c;
    while ((c = std::getc(fp)) != EOF) {
        if (!std::isspace(c)) {
            std::ungetc(c, fp);
            return true;
        }
    }
    return false;
}

// Leading white space is not skipped, so callers run skip_space first; otherwise the token is
// empty. The white space that ends the token is put back, so that a newline is still there for
// whoever discards the rest of the line.
std::string read_token(std::FILE* fp)
{
    std::string tok;
    int c;
    while ((c = std::getc(fp)) != EOF && !std::isspace(c)) tok.push_back(static_cast<char>(c));
    if (c != EOF) std::ungetc(c, fp);
    return tok;
}

// Length of the longest prefix that is a decimal number: "1.5e3x" gives 5, "." gives 0. Forms that
// strtod would also take are cut off here: "0x10" gives 1, and "inf" and "nan" give 0.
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
    // The exponent counts only when it has a digit, so "2e+" is the number 2 followed by other
    // text.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expdigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j > expdigits) i = j;
    }
    return i;
}

// The text is passed as an argument and not as the format, so a percent sign in it prints as it
// is.
void print_line(const char* text)
{
    msg_printf("%s\n", text);
}

// Returns 0 with target->ptr open, or 1 with it null. The write modes empty an existing file.
int file_open(file* target, char mode)
{
    const char* how = nullptr;
    const char* fail = nullptr;
    switch (mode) {
    case 'r': how = "rb"; fail = "Can't open %s for binary read\n"; break;
    case 'i': how = "r"; fail = "Can't open %s for ascii read\n"; break;
    // Mode 'j' fails without a message, for a caller that can do without the file or reports it
    // itself.
    case 'j': how = "r"; break;
    case 'w': how = "wb"; fail = "Can't open %s for binary write\n"; break;
    case 'o': how = "w"; fail = "Can't open %s for ascii write\n"; break;
    default:
        print_line("Invalid mode specification for file_open ... Exiting");
        target->ptr = nullptr;
        return 1;
    }
    target->ptr = std::fopen(target->name, how);
    if (target->ptr == nullptr) {
        if (fail) msg_printf(fail, target->name);
        return 1;
    }
    return 0;
}

// Tests whether the file can be written without harming its content: "r+b" does not truncate. Only
// a missing file (ENOENT) is created for the test; any other failure is reported. The mode chooses
// just the wording of the message.
int file_probe_write(const file* target, char mode)
{
    std::FILE* fp = std::fopen(target->name, "r+b");
    if (fp == nullptr && errno == ENOENT) {
        fp = std::fopen(target->name, "wb");
        if (fp != nullptr) {
            std::fclose(fp);
            // The trial file is removed, so that the test leaves no empty file behind.
            std::remove(target->name);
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

// Closing twice is harmless, as the pointer is cleared and a null one returns 0. A failure matters
// for outputs, because fclose writes out what is still buffered.
int file_close(file* target)
{
    if (target->ptr == nullptr) return 0;
    int rc = std::fclose(target->ptr);
    target->ptr = nullptr;
    return rc == 0 ? 0 : 1;
}

// Reads one value into var, which must be an int, a double or a char buffer of bufsize, to match
// type. The record is passed by value but shares its stream, so the caller's position moves on. On
// failure var is unchanged, and a token that was read but refused is there to be read again.
int scan_array(file ini, void* var, char type, int nl, std::size_t bufsize)
{
    const char* fail = nullptr;
    switch (type) {
    case 'i': fail = "Error reading int value from %s \n"; break;
    case 'd': fail = "Error reading double value from %s\n"; break;
    case 's': fail = "Error reading string value from %s\n"; break;
    default:
        print_line("Invalid type specifier for scan_value ... Exiting");
        return 1;
    }
    std::FILE* fp = ini.ptr;
    if (fp == nullptr || !skip_space(fp)) {
        msg_printf(fail, ini.name);
        return 1;
    }
    // Taken after the white space, so that both seeks below count from the first character of the
    // token.
    long start = std::ftell(fp);
    std::string tok = read_token(fp);
    bool ok = true;
    std::size_t used = tok.size();

    if (type == 'i') {
        used = int_prefix(tok);
        if (used == 0) {
            ok = false;
        } else {
            // strtol sets errno on a range error but does not clear it, so an old value has to go
            // first.
            errno = 0;
            long v = std::strtol(tok.substr(0, used).c_str(), nullptr, 10);
            if (errno == ERANGE || v < INT_MIN || v > INT_MAX) ok = false;
            else *static_cast<int*>(var) = static_cast<int>(v);
        }
    } else if (type == 'd') {
        used = double_prefix(tok);
        if (used == 0) {
            ok = false;
        } else {
            errno = 0;
            double v = std::strtod(tok.substr(0, used).c_str(), nullptr);
            if (errno == ERANGE && (v > 1.0 || v < -1.0)) ok = false;  // overflow; underflow reads as 0
            else *static_cast<double*>(var) = v;
        }
    } else {
        // The terminating null needs a place too: a bufsize of 10 takes at most 9 characters.
        if (tok.size() >= bufsize) {
            msg_printf("Error reading string value from %s: value longer than %zu characters\n", ini.name,
                        bufsize - 1);
            ok = false;
        } else {
            std::memcpy(var, tok.c_str(), tok.size() + 1);
        }
    }

    if (!ok) {
        // A string that is too long already has its own message.
        if (type != 's' || tok.size() < bufsize) msg_printf(fail, ini.name);
        std::fseek(fp, start, SEEK_SET);  // leave the token for another try
        return 1;
    }
    // Leave the stream right after the value, so that another value can
    // follow on the same line.
    std::fseek(fp, start + static_cast<long>(used), SEEK_SET);
    // With nl set, the text after the value is skipped as a remark: after "365 days" the next read
    // starts on the next line. For a number token such as "12.5" read as an int, the value is 12
    // and ".5" goes with the rest.
    if (nl) discard_line(fp);
    return 0;
}

int scan_value(file ini, void* var, char type, std::size_t bufsize)
{
    return scan_array(ini, var, type, 1, bufsize);
}

// The name ends at the first white space, so it cannot contain blanks. Reading the name and
// opening the file both have to succeed for a 0.
int scan_open(file ini, file* target, char mode)
{
    if (scan_value(ini, target->name, 's', FILE_NAME_SIZE)) {
        msg_printf("Error reading filename from %s... Exiting\n", ini.name);
        return 1;
    }
    return file_open(target, mode);
}

// The whole token must match, case included. Its line is used up before the comparison, so after a
// mismatch the stream stands on the next line.
int scan_keyword(file ini, const char* keyword, const char* read_error, bool short_form)
{
    char key[KEYWORD_SIZE];
    if (scan_value(ini, key, 's', KEYWORD_SIZE)) {
        print_line(read_error);
        return 1;
    }
    if (std::strcmp(key, keyword) != 0) {
        msg_printf(short_form ? "Expecting keyword --> %s in %s\n" : "Expecting keyword --> %s in file %s\n",
                    keyword, ini.name);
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
        return 1;
    }
    return 0;
}

// Passes over an integer without storing it or printing a message, and leaves the rest of the
// line. Unlike scan_array it knows octal and hexadecimal forms: "0x1F" skips 4 characters, while
// "08" skips just the 0, as 8 is no octal digit.
int scan_skip_int(file f)
{
    std::FILE* fp = f.ptr;
    if (fp == nullptr || !skip_space(fp)) return 1;
    long start = std::ftell(fp);
    std::string tok = read_token(fp);
    std::size_t i = 0;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
    std::size_t first = i;
    // The prefix counts only with a hexadecimal digit behind it; a bare "0x" falls to the next
    // branch, which takes the 0.
    if (i + 1 < tok.size() && tok[i] == '0' && (tok[i + 1] == 'x' || tok[i + 1] == 'X') && i + 2 < tok.size() &&
        std::isxdigit(static_cast<unsigned char>(tok[i + 2]))) {
        i += 2;
        while (i < tok.size() && std::isxdigit(static_cast<unsigned char>(tok[i]))) ++i;
    } else if (i < tok.size() && tok[i] == '0') {
        ++i;
        while (i < tok.size() && tok[i] >= '0' && tok[i] <= '7') ++i;
    } else {
        while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i]))) ++i;
    }
    // No digit was found, at most a sign, so the token is left for another reader.
    if (i == first) {
        std::fseek(fp, start, SEEK_SET);
        return 1;
    }
    std::fseek(fp, start + static_cast<long>(i), SEEK_SET);
    return 0;
}
