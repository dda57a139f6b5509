// The met file's numbers read from memory: the same tokens, values and
// refusals as the reader of the file itself (read_real_token, which converts
// with strtod), and the file's position where that reader would leave it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "inputs/number_tokens.h"

namespace {

struct Read {
    token_read r;
    double value;
    long after;  // file position after the token
};

// Every token of the text, read by the file reader and by the buffer.
void expect_same_reads(const std::string& text)
{
    std::FILE* a = std::tmpfile();
    std::FILE* b = std::tmpfile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    std::fwrite(text.data(), 1, text.size(), a);
    std::fwrite(text.data(), 1, text.size(), b);
    std::rewind(a);
    std::rewind(b);
    std::fgetc(a);  // both start one character in, as after a header
    std::fgetc(b);
    token_buffer buffer;
    ASSERT_EQ(token_buffer_load(b, &buffer), 0);
    std::string ta;
    std::string tb;
    for (int k = 0;; ++k) {
        Read x{token_read::ok, -1.0, 0};
        Read y{token_read::ok, -1.0, 0};
        x.r = read_real_token(a, &x.value, &ta);
        x.after = std::ftell(a);
        y.r = buffer_real_token(&buffer, &y.value, &tb);
        token_buffer_sync(&buffer);
        y.after = std::ftell(b);
        ASSERT_EQ(static_cast<int>(x.r), static_cast<int>(y.r)) << "token " << k << " \"" << ta.substr(0, 40) << "\"";
        EXPECT_EQ(x.after, y.after) << "token " << k;
        if (x.r == token_read::ok) {
            EXPECT_EQ(std::memcmp(&x.value, &y.value, sizeof(double)), 0)
                << "token " << k << " \"" << ta << "\": " << x.value << " against " << y.value;
        }
        if (x.r == token_read::not_number) {
            EXPECT_EQ(ta, tb) << "token " << k;
        }
        if (x.r == token_read::end_of_file) break;
    }
    std::fclose(a);
    std::fclose(b);
}

TEST(TokenBuffer, ReadsWhatTheFileReaderReads)
{
    // Numbers the exact path reads, numbers that need strtod (too many
    // digits, a mantissa above 2^53, powers beyond 10^22, underflow), and
    // tokens that are no number (a word, a second point, a lone exponent
    // mark, hexadecimal, infinity, NaN, overflow, a byte 0 inside), between
    // spaces, tabs, carriage returns and line ends.
    std::string text =
        "x 2000   1   17.00    2.50\t11.29   0.000\r\n617.26 -0 +3.5 .5 5. -.25 1e5 1E-3 2.5e+2 0007 "
        "0.1 1234567.891 9007199254740992 9007199254740993 123456789012345678901234 1e22 1e23 3e-22 3e-23 "
        "4.9e-324 1e-400 1e-320 99999999999999999999.5 1e 1e+ 2e-x abc 1.2.3 --1 0x10 inf nan 1e400 -1e400 "
        "+ - . 12a ";
    text.append("7\0" "8", 3);
    text.append(" 0.000001 -123.456e-7\n");
    expect_same_reads(text);
}

TEST(TokenBuffer, ALongTokenIsCutWhereTheFileReaderCutsIt)
{
    // A run of digits longer than the longest token: both readers take its
    // first MAX_TOKEN_SIZE + 1 characters as one token and the rest as the next.
    std::string text = " 1 ";
    text.append(MAX_TOKEN_SIZE + 10, '3');
    text.append(" 2 ");
    text.append(MAX_TOKEN_SIZE + 1, '4');
    text.append(" ");
    text.append(MAX_TOKEN_SIZE, '5');
    text.append("x 6");
    expect_same_reads(text);
}

TEST(TokenBuffer, RandomDecimalsToTheBit)
{
    std::mt19937_64 rng(33);
    std::uniform_int_distribution<int> ndig(1, 21);
    std::uniform_int_distribution<int> dig(0, 9);
    std::uniform_int_distribution<int> expo(-30, 30);
    std::uniform_int_distribution<int> coin(0, 3);
    std::string text = " ";
    for (int k = 0; k < 20000; ++k) {
        if (coin(rng) == 0) text += '-';
        const int before = ndig(rng) % 8;
        const int after = ndig(rng) % 14;
        for (int i = 0; i < before; ++i) text += static_cast<char>('0' + dig(rng));
        if (after > 0 || before == 0) {
            text += '.';
            for (int i = 0; i < std::max(after, 1); ++i) text += static_cast<char>('0' + dig(rng));
        }
        if (coin(rng) == 1) {
            text += 'e';
            text += std::to_string(expo(rng));
        }
        text += coin(rng) == 2 ? "\n" : "   ";
    }
    expect_same_reads(text);
}

}  // namespace
