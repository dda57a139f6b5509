// One event array: seven slots per line, one line per year, a header line
// before each block of an event file.
#include <gtest/gtest.h>

#include "management/management.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// The tests write small text files, read them with read_mgmarray and check its return code, the
// array it fills and the text it prints. The first two arguments are the number of years and a
// flag: with 1 the numbers start at once, with 2 a header line comes before them. next_token then
// reads on from the same file handle, which shows exactly where the reader stopped.
std::string next_token(file f)
{
    char tok[FILE_NAME_SIZE] = "";
    // A non-zero return means no token could be read; the empty string then fails the caller's
    // comparison.
    if (scan_value(f, tok, 's')) return "";
    return tok;
}

TEST(ReadMgmArray, IniLineGivesOneYearAndKeepsTheNextLine)
{
    TempDir dir;
    // The words after the seventh number must be skipped up to the line end, or the next token
    // would be "(yday)" instead of "NEXT".
    file f = text_fixture(dir.file("ini.txt"), "100 -1 150.5 0 0 0 7  (yday) days\nNEXT\n");
    mgm_array a;
    Stdout out;
    ASSERT_EQ(read_mgmarray(1, 1, f, &a), 0);
    EXPECT_EQ(out.stop(), "");
    ASSERT_EQ(a.size(), 7u);
    const double expect[7] = {100, -1, 150.5, 0, 0, 0, 7};
    for (int s = 0; s < 7; ++s) {
        ASSERT_EQ(a[s].size(), 1u);
        EXPECT_EQ(a[s][0], expect[s]);
    }
    EXPECT_EQ(next_token(f), "NEXT");
    std::fclose(f.ptr);
}

TEST(ReadMgmArray, EventFileBlockIsHeaderThenOneLinePerYear)
{
    TempDir dir;
    file f = text_fixture(dir.file("events.txt"),
                          "IRGdays irrigation days of every year\n"
                          "10 11 12 13 14 15 16 year one\n"
                          "20 21 22 23 24 25 26\n"
                          "30 31 32 33 34 35 36 trailing words\n"
                          "IRGquantity\n");
    mgm_array a;
    ASSERT_EQ(read_mgmarray(3, 2, f, &a), 0);
    // The first index is the slot, the second the year: a[3][1] is 10 x 2 + 3 = 23, the fourth
    // number on the second year's line.
    for (int s = 0; s < 7; ++s)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(a[s][y], 10.0 * (y + 1) + s) << "slot " << s << " year " << y;
    EXPECT_EQ(next_token(f), "IRGquantity");
    std::fclose(f.ptr);
}

TEST(ReadMgmArray, ReadFailuresNameTheirCause)
{
    struct Case {
        const char* text;
        int years;
        int flag;
        // Each % stands for the fixture's path, which is known only once the temporary directory
        // exists.
        std::string lines;  // after the file name of the primitive's line
    };
    const Case cases[] = {
        // an unreadable number
        {"1 2 x 4 5 6 7\n", 1, 1,
         "Error reading double value from %\nError reading management data (read_mgmarray.c)\n"
         "Error in %, line 1: \"x\" is not a number\n"},
        // a year line missing: the next block's header is no number
        {"H\n1 2 3 4 5 6 7\nNEXT\n", 2, 2,
         "Error reading double value from %\nError reading management data (read_mgmarray.c)\n"
         "Error in %, line 3: \"NEXT\" is not a number\n"},
        // a number run on into the next ("30.5.3" is not 30.5 then 0.3)
        {"1 2 30.5.3 4 5 6 7\n", 1, 1,
         "Error reading double value from %\nError reading management data (read_mgmarray.c)\n"
         "Error in %, line 1: \"30.5.3\" is not a number\n"},
        // a block without its header line
        {"", 1, 2, "Error reading string value from %\nError reading header string: grazing_int.c\n"
                   "Error in %: end of file after line 1, where a value is expected\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        file f = text_fixture(dir.file("mgm.txt"), c.text);
        mgm_array a;
        Stdout out;
        EXPECT_EQ(read_mgmarray(c.years, c.flag, f, &a), 1) << c.text;
        std::string expect = c.lines;
        // The search restarts from the beginning after each replacement, so it ends only if the
        // path itself holds no %.
        for (auto pos = expect.find('%'); pos != std::string::npos; pos = expect.find('%')) expect.replace(pos, 1, f.name);
        // The whole output is compared, so the order of the messages counts too.
        EXPECT_EQ(out.stop(), expect) << c.text;
        std::fclose(f.ptr);
    }
}

TEST(ReadMgmArray, NoYearsToReadIsRefused)
{
    TempDir dir;
    file f = text_fixture(dir.file("events.txt"), "H\n1 2 3 4 5 6 7\n");
    mgm_array a;
    Stdout out;
    // The block itself is well formed, so the zero year count alone causes the refusal.
    EXPECT_EQ(read_mgmarray(0, 2, f, &a), 1);
    EXPECT_NE(out.stop().find(f.name), std::string::npos);
    std::fclose(f.ptr);
}

}  // namespace
