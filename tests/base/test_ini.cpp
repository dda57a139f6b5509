// Value-line grammar, file modes and the closing keyword of the INI readers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/ini.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// Small text files are written to a temporary folder, opened as the readers' file struct and read
// back through the scan functions. The checks look at the return code (0 is success), at what the
// caller's variable holds afterwards and at the exact text captured from standard output. Reads
// share the position of one stream, so a test with several reads also fixes what each of them
// consumes. A failure usually prints two parts: the reader's own message, then the place, given as
// a line and token or as the end of the file.
struct ValueCase {
    const char* name;
    const char* text;
    char type;
    bool ok;
    double expect;      // int and double cases
    const char* place;  // failures: the line naming the place, after "Error in <file>"
};

class ValueLine : public ::testing::TestWithParam<ValueCase> {};

// A value is the whole first token of its line; a refused token is named
// with its line by scan_failure_place.
TEST_P(ValueLine, ReadsTheWholeFirstTokenOfTheLine)
{
    const ValueCase& c = GetParam();
    TempDir dir;
    file f = text_fixture(dir.file("in.txt"), c.text);
    ASSERT_NE(f.ptr, nullptr);
    // The capture starts before the read because the text compared below holds both the message of
    // scan_value and the place printed after it.
    Stdout out;
    int rc;
    double got = 0;
    if (c.type == 'i') {
        // The start value -1 is the expected value of no accepted int case, so a read that
        // returned 0 without storing anything would show up.
        int v = -1;
        rc = scan_value(f, &v, 'i');
        got = v;
        EXPECT_EQ(v, c.ok ? static_cast<int>(c.expect) : -1) << c.name;  // untouched on failure
    } else {
        double v = -1;
        rc = scan_value(f, &v, 'd');
        got = v;
    }
    if (rc) scan_failure_place(f, c.type);
    std::string printed = out.stop();
    EXPECT_EQ(rc == 0, c.ok) << c.name;
    if (c.ok) {
        EXPECT_DOUBLE_EQ(got, c.expect) << c.name;
        EXPECT_EQ(printed, "");
    } else {
        // The comparison is exact: the int message has a blank before its line end and the double
        // message has none, so the two cannot share one string.
        const std::string first = c.type == 'i' ? std::string("Error reading int value from ") + f.name + " \n"
                                                : std::string("Error reading double value from ") + f.name + "\n";
        EXPECT_EQ(printed, first + "Error in " + f.name + c.place + "\n") << c.name;
    }
    std::fclose(f.ptr);
}

// The same token can be refused for different reasons: "1e309" has the wrong form for an int, but
// as a double it has the right form and is out of range. 99999999999 is well formed and fails only
// because it exceeds 2147483647. The empty strings in the accepted rows are not compared with
// anything.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ValueLine,
    ::testing::Values(
        ValueCase{"comment after int", "365 days of the year\n", 'i', true, 365, ""},
        ValueCase{"blank lines before", "\n\n   \n  42\n", 'i', true, 42, ""},
        ValueCase{"negative int", "-7 comment", 'i', true, -7, ""},
        ValueCase{"signed int", "+7\n", 'i', true, 7, ""},
        ValueCase{"double with exponent", "1.5e-3 rate\n", 'd', true, 1.5e-3, ""},
        ValueCase{"double without leading digit", ".25\n", 'd', true, 0.25, ""},
        ValueCase{"double with trailing point", "5.\n", 'd', true, 5.0, ""},
        ValueCase{"letter for int", "abc 1\n", 'i', false, 0, ", line 1: \"abc\" is not an integer"},
        ValueCase{"letter for double", "\nx1.0\n", 'd', false, 0, ", line 2: \"x1.0\" is not a number"},
        ValueCase{"not-a-number is no number", "nan\n", 'd', false, 0, ", line 1: \"nan\" is not a number"},
        ValueCase{"end of file", "\n\n", 'i', false, 0, ": end of file after line 1, where a value is expected"},
        ValueCase{"int out of range", "99999999999\n", 'i', false, 0,
                  ", line 1: \"99999999999\" is outside the range of an integer"},
        // Tokens that used to be read by their numeric beginning.
        ValueCase{"exponent for int", "1e2 years\n", 'i', false, 0, ", line 1: \"1e2\" is not an integer"},
        ValueCase{"huge exponent for int", "1e309\n", 'i', false, 0, ", line 1: \"1e309\" is not an integer"},
        ValueCase{"decimal point for int", "5.5 days\n", 'i', false, 0, ", line 1: \"5.5\" is not an integer"},
        ValueCase{"decimal comma", "2,79 m\n", 'd', false, 0, ", line 1: \"2,79\" is not a number"},
        ValueCase{"letters O for zeros", "8OO\n", 'd', false, 0, ", line 1: \"8OO\" is not a number"},
        ValueCase{"letter after exponent", "2e3x\n", 'd', false, 0, ", line 1: \"2e3x\" is not a number"},
        ValueCase{"hexadecimal double", "0x117\n", 'd', false, 0, ", line 1: \"0x117\" is not a number"},
        ValueCase{"hexadecimal int", "0x117\n", 'i', false, 0, ", line 1: \"0x117\" is not an integer"},
        ValueCase{"two points", "30.5.3\n", 'd', false, 0, ", line 1: \"30.5.3\" is not a number"},
        ValueCase{"double overflow", "1e309\n", 'd', false, 0, ", line 1: \"1e309\" is outside the range of a double"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so "comment
        // after int" becomes comment_after_int. Names in the table must still differ after this
        // replacement, because duplicates are refused when the suite is registered.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ValueLine, SevenValuesOnOneLineLeaveOnlyTheLineEnd)
{
    TempDir dir;
    file f = text_fixture(dir.file("soil.txt"), "10 20 30 40 50 60 70 layered sand\n99\n");
    double v[7];
    // Only the seventh call, i == 6, passes 1 as the last argument, marking the last value of the
    // line. The words "layered sand" must then be passed over, since the next read is expected to
    // give 99 from the following line.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(scan_array(f, &v[i], 'd', i == 6 ? 1 : 0), 0);
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(v[i], 10.0 * (i + 1));
    int next = 0;
    ASSERT_EQ(scan_value(f, &next, 'i'), 0);
    EXPECT_EQ(next, 99);
    std::fclose(f.ptr);
}

// A caller may try a line as an integer flag first and, if that fails, read the same token as a
// file name. This works only because the failed int read does not consume "events.txt".
TEST(ValueLine, FailedIntLeavesTheTokenForAStringRead)
{
    TempDir dir;
    file f = text_fixture(dir.file("mgm.txt"), "events.txt  flag or file\n");
    int flag = 0;
    {
        // The inner scope keeps the expected error message off the screen and ends the capture
        // before the string read.
        Stdout out;
        EXPECT_EQ(scan_value(f, &flag, 'i'), 1);
    }
    char name[FILE_NAME_SIZE];
    ASSERT_EQ(scan_value(f, name, 's'), 0);
    EXPECT_STREQ(name, "events.txt");
    std::fclose(f.ptr);
}

TEST(ValueLine, StringLongerThanItsBufferIsRefusedNamingTheFileAndLimit)
{
    TempDir dir;
    // With 128 characters the name is one longer than the 127 that the message gives as the limit.
    std::string longname(128, 'a');
    file f = text_fixture(dir.file("ini.txt"), longname + "\n");
    char name[FILE_NAME_SIZE];
    Stdout out;
    EXPECT_EQ(scan_value(f, name, 's'), 1);
    scan_failure_place(f, 's');
    // The message quotes just the first 40 characters of the token followed by "...", so a very
    // long line cannot flood the output.
    EXPECT_EQ(out.stop(), std::string("Error reading string value from ") + f.name + "\nError in " + f.name +
                              ", line 1: \"" + std::string(40, 'a') + "...\" is longer than 127 characters\n");
    std::fclose(f.ptr);
}

TEST(ValueLine, KeywordLimitIs79Characters)
{
    TempDir dir;
    // The first line is exactly at the limit and must match; the second is one character over it.
    file f = text_fixture(dir.file("ini.txt"), std::string(79, 'K') + "\n" + std::string(80, 'K') + "\n");
    {
        Stdout out;
        EXPECT_EQ(scan_keyword(f, std::string(79, 'K').c_str(), "Error reading keyword"), 0);
    }
    Stdout out;
    // The wanted keyword "X" would not match in any case. The search for "79" below is what tells
    // a refusal for length from an ordinary mismatch.
    EXPECT_EQ(scan_keyword(f, "X", "Error reading keyword"), 1);
    std::string printed = out.stop();
    EXPECT_NE(printed.find("79"), std::string::npos);
    EXPECT_NE(printed.find("Error reading keyword\n"), std::string::npos);
    std::fclose(f.ptr);
}

TEST(ValueLine, InvalidTypeLetter)
{
    TempDir dir;
    file f = text_fixture(dir.file("x.txt"), "1\n");
    int v;
    Stdout out;
    // An unknown type letter is refused with a message of its own, without the file name. The
    // variable v needs no start value because nothing reads it afterwards.
    EXPECT_EQ(scan_value(f, &v, 'q'), 1);
    EXPECT_EQ(out.stop(), "Invalid type specifier for scan_value ... Exiting\n");
    std::fclose(f.ptr);
}

TEST(FileOpen, EveryModeAndABadLetter)
{
    TempDir dir;
    pvtest::write_text(dir.file("exists.txt"), "x\n");
    // Modes 'r', 'i' and 'j' need an existing file, and of these 'j' fails without a message when
    // it is missing. Modes 'w' and 'o' create the file. The bad letter 'x' is tried on a file that
    // exists, so only the letter can cause the refusal.
    struct Case {
        char mode;
        bool exists;
        bool ok;
        const char* message;  // %s replaced by the name
    } cases[] = {
        {'r', true, true, ""},
        {'i', true, true, ""},
        {'j', true, true, ""},
        {'r', false, false, "Can't open %s for binary read\n"},
        {'i', false, false, "Can't open %s for ascii read\n"},
        {'j', false, false, ""},
        {'w', false, true, ""},
        {'o', false, true, ""},
        {'x', true, false, "Invalid mode specification for file_open ... Exiting\n"},
    };
    for (const Case& c : cases) {
        // The braces set ptr to null, so the check after a failed open does not depend on leftover
        // memory.
        file f{};
        std::string name = c.exists ? dir.file("exists.txt") : dir.file(std::string("missing_") + c.mode);
        // The two creating modes get names of their own, new_w and new_o, so the existence check
        // further down can only be met by this very open.
        if (c.mode == 'w' || c.mode == 'o') name = dir.file(std::string("new_") + c.mode);
        std::snprintf(f.name, sizeof f.name, "%s", name.c_str());
        Stdout out;
        int rc = file_open(&f, c.mode);
        std::string printed = out.stop();
        EXPECT_EQ(rc == 0, c.ok) << c.mode;
        EXPECT_EQ(f.ptr != nullptr, c.ok) << c.mode;
        std::string expect = c.message;
        auto pos = expect.find("%s");
        // Messages without a placeholder skip the replacement; calling replace at npos would throw
        // std::out_of_range.
        if (pos != std::string::npos) expect.replace(pos, 2, name);
        EXPECT_EQ(printed, expect) << c.mode;
        if (c.mode == 'w' || c.mode == 'o') {
            EXPECT_TRUE(std::filesystem::exists(name));
        }
        // This also runs after the failed opens, so file_close is called with a null ptr as well.
        file_close(&f);
    }
}

TEST(ScanOpen, UnreadableNameAndUnopenableFile)
{
    TempDir dir;
    // The INI file holds a single line end, so there is no name to read. Three messages follow in
    // this order: the string read, scan_open itself, and the place.
    file ini = text_fixture(dir.file("ini.txt"), "\n");
    file target{};
    {
        Stdout out;
        EXPECT_EQ(scan_open(ini, &target, 'i'), 1);
        EXPECT_EQ(out.stop(), std::string("Error reading string value from ") + ini.name + "\nError reading filename from " +
                                  ini.name + "... Exiting\nError in " + ini.name +
                                  ": end of file after line 1, where a value is expected\n");
    }
    std::fclose(ini.ptr);
    // Here the name is read without trouble and the open fails, so the message about the file
    // stands alone, with no place in the INI file.
    ini = text_fixture(dir.file("ini2.txt"), dir.file("nothere.txt") + "\n");
    Stdout out;
    EXPECT_EQ(scan_open(ini, &target, 'i'), 1);
    EXPECT_EQ(out.stop(), "Can't open " + dir.file("nothere.txt") + " for ascii read\n");
    std::fclose(ini.ptr);
}

TEST(EndInit, AcceptsTheKeywordWithACommentAndIgnoresWhatFollows)
{
    TempDir dir;
    // The second line is not in the form of anything the readers expect, yet end_init must succeed
    // without a message: the keyword ends the reading.
    file f = text_fixture(dir.file("ini.txt"), "END_INIT  the end\nanything at all\n");
    Stdout out;
    EXPECT_EQ(end_init(f), 0);
    EXPECT_EQ(out.stop(), "");
    std::fclose(f.ptr);
}

TEST(EndInit, WrongOrMissingKeywordPrintsTheFiveLines)
{
    TempDir dir;
    const std::string five = "Error reading keyword for end of initialization file\n"
                             "Expecting keyword --> END_INIT in file %s\n"
                             "This indicates that you have the wrong number of lines\n"
                             "of information in your initialization file.\n"
                             "Refer to documentation to determine proper format.\n";
    // The text "1\n" gives a wrong word and "" gives no word at all. Both print the same five
    // lines, but the missing word adds the string reader's message in front, and the place at the
    // end differs.
    for (const char* text : {"1\n", ""}) {
        file f = text_fixture(dir.file("ini.txt"), text);
        std::string expect = five;
        // The placeholder sits in the second of the five lines and is filled for each file before
        // the text around it is added.
        expect.replace(expect.find("%s"), 2, f.name);
        if (std::strlen(text) == 0)
            expect = std::string("Error reading string value from ") + f.name + "\n" + expect + "Error in " + f.name +
                     ": end of file after line 1, where a value is expected\n";
        else
            expect += std::string("Error in ") + f.name + ", line 1: \"1\" where the keyword END_INIT is expected\n";
        Stdout out;
        EXPECT_EQ(end_init(f), 1);
        EXPECT_EQ(out.stop(), expect);
        std::fclose(f.ptr);
    }
}

TEST(Keyword, MismatchMessagesLongAndShort)
{
    TempDir dir;
    file f = text_fixture(dir.file("ini.txt"), "SITES\nSITES\n");
    {
        Stdout out;
        EXPECT_EQ(scan_keyword(f, "SITE", "Error reading keyword, sitec_init()"), 1);
        EXPECT_EQ(out.stop(), std::string("Expecting keyword --> SITE in file ") + f.name + "\nError in " + f.name +
                                  ", line 1: \"SITES\" where the keyword SITE is expected\n");
    }
    Stdout out;
    // The fourth argument true selects the shorter wording, "in <name>" instead of "in file
    // <name>". In neither wording does the third argument appear when the keyword was read but
    // does not match.
    EXPECT_EQ(scan_keyword(f, "SITE", "Error reading keyword, sitec_init()", true), 1);
    EXPECT_EQ(out.stop(), std::string("Expecting keyword --> SITE in ") + f.name + "\nError in " + f.name +
                              ", line 2: \"SITES\" where the keyword SITE is expected\n");
    std::fclose(f.ptr);
}

TEST(SkipInt, DecimalOctalAndHexadecimalYears)
{
    TempDir dir;
    // The first column is accepted in C notation: 0x7D1 is 7*256 + 13*16 + 1 = 2001, and 03720 is
    // 3*512 + 7*64 + 2*8 = 2000. This is wider than scan_value with 'i', which refuses 0x117.
    file f = text_fixture(dir.file("co2.txt"), "2000 370.5\n0x7D1 371\n03720 372\nabc 1\n");
    double v;
    for (double expect : {370.5, 371.0, 372.0}) {
        // The skip must leave the stream just behind the year, so that the next read gets the
        // second column of the same line.
        ASSERT_EQ(scan_skip_int(f), 0);
        ASSERT_EQ(scan_value(f, &v, 'd'), 0);
        EXPECT_DOUBLE_EQ(v, expect);
    }
    EXPECT_EQ(scan_skip_int(f), 1);
    std::fclose(f.ptr);
}

}  // namespace
