// Whole files, quoted CSV, numbers and lists of the tools' readers.
#include <gtest/gtest.h>

#include "base/message.h"
#include "base/text_io.h"
#include "test_util.h"

namespace {

using fields = std::vector<std::string>;

// Text is split into rows and fields, single fields are turned into numbers, and whole files are
// read, each checked for its result and for its refusals. Messages go through the message channel
// and are captured in a string, so their exact wording is compared. For the number parsers and the
// file reader, refused input is also checked to leave the caller's variable as it was in several
// cases.
TEST(Csv, QuotedFieldsBlanksAndLineEnds)
{
    std::vector<csv_row> rows;
    std::string m;
    message_capture capture(&m);
    const std::string text = "# a comment\n"
                             "\n"
                             " a , \"b, \"\"c\"\"\" ,d\"e\r\n"
                             "\"two\nlines\",x\n"
                             "  \t\n"
                             "last,\"\"";
    ASSERT_EQ(csv_parse(text, "t.csv", &rows), 0) << m;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fields, (fields{"a", "b, \"c\"", "d\"e"}));
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[1].fields, (fields{"two\nlines", "x"}));
    EXPECT_EQ(rows[1].line, 4);
    EXPECT_EQ(rows[2].fields, (fields{"last", ""}));
    EXPECT_EQ(rows[2].line, 7);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"a,b\n1,\"open\n2,3\n", "Error in t.csv: a quoted field opened on line 2 is not closed\n"},
        {"a,b\n\"x\ny\" z,1\n", "Error in t.csv, line 3: text after a quoted field\n"},
    };
    for (const auto& c : bad) {
        m.clear();
        EXPECT_EQ(csv_parse(c.text, "t.csv", &rows), 1) << c.text;
        EXPECT_EQ(m, c.message);
    }

    fields f;
    EXPECT_EQ(csv_split("1, 2 ,,\"3\"", &f), 0);
    EXPECT_EQ(f, (fields{"1", "2", "", "3"}));
    EXPECT_EQ(csv_split("\"1", &f), CSV_OPEN_QUOTE);
    EXPECT_EQ(csv_split("\"1\"2", &f), CSV_TEXT_AFTER_QUOTE);
    // An unquoted leading blank would be trimmed when read back, so the writer has to quote such a
    // field.
    EXPECT_EQ(csv_field(" padded"), "\" padded\"");
}

// Underflow and overflow are treated differently: "1e-400" is accepted as 0, while "1e999" is
// refused because the result would not be finite.
TEST(Numbers, WholeFieldFiniteDecimalOrExponent)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"2.5", true, 2.5},   {" -3e2\t", true, -300}, {"+7", true, 7},     {".5", true, 0.5},
        {"5.", true, 5},      {"1e-400", true, 0},     {"", false, 0},      {" ", false, 0},
        {"1x", false, 0},     {"1e", false, 0},        {"0x10", false, 0},  {"nan", false, 0},
        {"inf", false, 0},    {"1e999", false, 0},     {"2,5", false, 0},   {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted case has the value -1, so finding it afterwards shows that a refusal stored
        // nothing.
        double x = -1;
        EXPECT_EQ(number_parse(c.text, &x), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(x, c.ok ? c.value : -1) << "'" << c.text << "'";
    }
}

// The table readers' forms: no leading zero, whole numbers without point.
TEST(Numbers, DecimalAndWholeWithoutLeadingZeros)
{
    // The two forms differ in both range and notation. "2147483648" is a valid decimal but one
    // above the largest int, and "1e2" and "2." are decimals although not written as whole
    // numbers.
    const struct {
        const char* text;
        bool decimal, whole;
        double value;
    } cases[] = {
        {"0", true, true, 0},          {"-0", true, true, 0},      {"0.5", true, false, 0.5},
        {"-0.25", true, false, -0.25}, {"10", true, true, 10},     {" 2010 ", true, true, 2010},
        {"+7", true, true, 7},         {"007", false, false, 0},   {"-01.5", false, false, 0},
        {"00", false, false, 0},       {"0x1A", false, false, 0},  {"1e2", true, false, 100},
        {"2.", true, false, 2},        {"", false, false, 0},      {"-", false, false, 0},
        {"2147483647", true, true, 2147483647.0}, {"2147483648", true, false, 2147483648.0},
        {"-2147483648", true, true, -2147483648.0},
    };
    for (const auto& c : cases) {
        double x = -1;
        EXPECT_EQ(decimal_parse(c.text, &x), c.decimal) << "'" << c.text << "'";
        if (c.decimal) {
            EXPECT_EQ(x, c.value) << c.text;
        }
        int i = -1;
        EXPECT_EQ(integer_parse(c.text, &i), c.whole) << "'" << c.text << "'";
        if (c.whole) {
            EXPECT_EQ(i, c.value) << c.text;
        }
    }
}

TEST(TextFiles, ReadWholeOrNameTheFile)
{
    pvtest::TempDir dir;
    // The length 5 is given explicitly because the string would otherwise end at the embedded zero
    // byte. The file must come back byte for byte, with \r\n unchanged.
    pvtest::write_text(dir.file("a.txt"), std::string("x\0y\r\n", 5));
    std::string text, m;
    message_capture capture(&m);
    ASSERT_EQ(text_file_read(dir.file("a.txt"), &text), 0);
    EXPECT_EQ(text, std::string("x\0y\r\n", 5));
    EXPECT_EQ(text_file_read(dir.file("none.txt"), &text), 1);
    EXPECT_EQ(m, "Can't open " + dir.file("none.txt") + " for ascii read\n");
    m.clear();
    // With true as third argument the failure is silent, but the return code is still 1.
    EXPECT_EQ(text_file_read(dir.file("none.txt"), &text, true), 1);
    EXPECT_EQ(m, "");
    EXPECT_EQ(text, std::string("x\0y\r\n", 5)) << "kept on failure";
}

TEST(Lists, PiecesBetweenSeparatorsAsWritten)
{
    EXPECT_EQ(split_list(""), (fields{""}));
    EXPECT_EQ(split_list("a"), (fields{"a"}));
    // Four separators always give five pieces, empty ones at the ends included, and the blank in "
    // b" stays: trimming is a separate step.
    EXPECT_EQ(split_list(",a, b,,"), (fields{"", "a", " b", "", ""}));
    EXPECT_EQ(split_list("SITE:2:1", ':'), (fields{"SITE", "2", "1"}));
    EXPECT_EQ(trim(" \t x y\r\n"), "x y");
    EXPECT_EQ(base_name("a/b/c.epc"), "c.epc");
    EXPECT_EQ(base_name("c.epc"), "c.epc");
}

}  // namespace
