// Parameters and their overrides: names, INI value lines replaced in the
// text, the members table and the CSV reader under it.
#include <gtest/gtest.h>

#include <cmath>

#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "base/message.h"

namespace {

// Checks how parameter labels resolve to an EPC position or to a section, line and token of the
// INI text, how an override rewrites that text, and how a CSV table becomes the overrides of one
// member. The helpers parse, apply and table install a message_capture before they call the
// library, so a case can check both the return code, 0 or 1, and the words of the refusal. Labels
// must resolve before an override can be applied, and CSV rows must be read before a member table
// can be built. Output lists and number formatting are tested directly.
int parse(const std::string& label, param_spec* p, std::string* messages)
{
    message_capture capture(messages);
    return param_parse(label, p);
}

TEST(Params, NamesOfEpcAndIniValues)
{
    struct Case {
        const char* label;
        param_kind kind;
        // EPC:0 is refused in the next test, which leaves 0 free to stand for an INI parameter.
        int epc_position;
        const char* section;
        int line, token;
    };
    const Case cases[] = {
        {"gl_smax", param_kind::epc, 52, "", 0, 0},
        {"EPC:73", param_kind::epc, 73, "", 0, 0},
        {"SITE:3", param_kind::ini, 0, "SITE", 3, 0},
        {"SITE:1:2", param_kind::ini, 0, "SITE", 1, 2},
        {"CLIM_CHANGE:3", param_kind::ini, 0, "CLIM_CHANGE", 3, 0},
    };
    for (const Case& c : cases) {
        param_spec p;
        std::string m;
        ASSERT_EQ(parse(c.label, &p, &m), 0) << c.label << m;
        EXPECT_EQ(p.kind, c.kind) << c.label;
        EXPECT_EQ(p.epc_position, c.epc_position) << c.label;
        EXPECT_EQ(p.section, c.section) << c.label;
        EXPECT_EQ(p.line, c.line) << c.label;
        EXPECT_EQ(p.token, c.token) << c.label;
    }
    param_spec p;
    std::string m;
    ASSERT_EQ(parse("n_stressdays_crit", &p, &m), 0);
    EXPECT_TRUE(p.integer);
}

TEST(Params, BadNamesAreRefusedByName)
{
    // SITE:0 and SITE:1:0 break the count from 1, and SITE:1:2:3 has one part too many. END_INIT:1
    // is refused although END_INIT stands in the INI text like a keyword.
    for (const char* label : {"gl_max", "EPC:0", "EPC:108", "EPC:x", "SITES:1", "SITE:0", "SITE:a", "SITE:1:0",
                              "END_INIT:1", "SITE:1:2:3", ""}) {
        param_spec p;
        std::string m;
        EXPECT_EQ(parse(label, &p, &m), 1) << label;
        // An empty label would be found in any message, so the search proves something only for a
        // label with characters.
        if (*label) {
            EXPECT_NE(m.find(label), std::string::npos) << m;
        }
    }
}

// An INI text: the header, sections with comments and a blank line.
const char* kIni = "A header line naming SITE\n"
                   "TIME_DEFINE      time\n"
                   "11     years of the weather file\n"
                   "\n"
                   "11     simulation years\n"
                   "SITE             site\n"
                   "20 20 20 15 15 15 15     sand\n"
                   "279    elevation\n"
                   "END_INIT\n";

// Returns 1 whether the label or the override is refused, so a case needs the message to tell them
// apart. The override points to the local p, which lives until ini_override_apply has returned.
int apply(const char* label, const std::string& value, std::string* text, std::string* messages)
{
    param_spec p;
    message_capture capture(messages);
    if (param_parse(label, &p)) return 1;
    return ini_override_apply("test.ini", {&p, value}, text);
}

TEST(IniOverrides, ValueLinesCountFromTheLineAfterTheKeywordWithoutBlankLines)
{
    struct Case {
        const char* label;
        const char* value;
        const char* line_after;  // the changed line
    };
    // Without a token the new values replace as many as are given, from the first on: 30 changes
    // one of the seven on SITE:1, and seven values change them all. The words after the values
    // stay.
    const Case cases[] = {
        {"TIME_DEFINE:2", "100", "100     simulation years"},
        {"SITE:2", "300", "300    elevation"},
        {"SITE:1", "30", "30 20 20 15 15 15 15     sand"},
        {"SITE:1:3", "40", "20 20 40 15 15 15 15     sand"},
        {"SITE:1", "1 2 3 4 5 6 7", "1 2 3 4 5 6 7     sand"},
    };
    for (const Case& c : cases) {
        std::string text = kIni, m;
        ASSERT_EQ(apply(c.label, c.value, &text, &m), 0) << c.label << m;
        // The newlines on both sides make the match cover a whole line, so leftovers of the old
        // value fail the case.
        EXPECT_NE(text.find(std::string("\n") + c.line_after + "\n"), std::string::npos) << c.label << "\n" << text;
        EXPECT_EQ(text.find("A header line naming SITE\n"), 0u);  // the header is never a keyword line
    }
}

TEST(IniOverrides, MissingSectionsLinesAndValuesAreRefused)
{
    struct Case {
        const char* label;
        const char* value;
        const char* message;
    };
    // The line holding 279 has one value, so token 2 does not exist there, and token 1 exists but
    // cannot take "1 2".
    const Case cases[] = {
        {"TIME_DEFINE:3", "1", "section TIME_DEFINE of INI file test.ini has no value line 3"},
        {"TIME_DEFINE:4", "1", "has no value line 4"},  // not the first line of the next section
        {"SITE:9", "1", "has no value line 9"},
        {"RESTART:1", "1", "INI file test.ini has no section RESTART"},
        {"SITE:2:2", "1", "holds 1 values"},
        {"SITE:2:1", "1 2", "replaces one value"},
        {"SITE:2", "", "must be one or more values"},
    };
    for (const Case& c : cases) {
        std::string text = kIni, m;
        EXPECT_EQ(apply(c.label, c.value, &text, &m), 1) << c.label;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.label << ": " << m;
        // A refused override must leave the text untouched, not half rewritten.
        EXPECT_EQ(text, kIni) << c.label;
    }
    EXPECT_EQ(ini_first_value(kIni, "TIME_DEFINE", 2), "11");
    EXPECT_EQ(ini_first_value(kIni, "SITE", 5), "");
}

int table(const std::string& csv, member_table* t, std::string* messages)
{
    std::vector<csv_row> rows;
    message_capture capture(messages);
    if (csv_parse(csv, "members.csv", &rows)) return 1;
    return member_table_parse(rows, "members.csv", t);
}

TEST(MemberTable, RowsGiveEachMemberItsOverrides)
{
    member_table t;
    std::string m;
    ASSERT_EQ(table("# a comment\ngl_smax, SITE:2 ,n_stressdays_crit\n0.005,300,10\n\n0.007,\"2 3\",12\n", &t, &m), 0)
        << m;
    ASSERT_EQ(t.params.size(), 3u);
    ASSERT_EQ(t.text.size(), 2u);
    EXPECT_EQ(t.params[1].label, "SITE:2");
    EXPECT_EQ(t.text[1][1], "2 3");
    // "2 3" is no single number, so its value is NaN and only the text carries it; 300 is held as
    // a number too.
    EXPECT_TRUE(std::isnan(t.value[1][1]));
    EXPECT_EQ(t.value[0][1], 300);

    member_overrides o;
    // Members count from 0, so this is the second data row. Its columns split by kind: two go to
    // epc with their positions, SITE:2 goes to ini as text.
    member_overrides_make(t, 1, &o);
    ASSERT_EQ(o.epc.size(), 2u);
    EXPECT_EQ(o.epc[0].position, 52);
    EXPECT_EQ(o.epc[0].value, 0.007);
    EXPECT_EQ(o.epc[1].position, 73);
    ASSERT_EQ(o.ini.size(), 1u);
    EXPECT_EQ(o.ini[0].param->label, "SITE:2");
    EXPECT_EQ(o.ini[0].value, "2 3");
}

TEST(MemberTable, BadRowsAreRefusedWithTheirLine)
{
    struct Case {
        const char* csv;
        const char* message;
    };
    const Case cases[] = {
        {"gl_smax\n0.005\nabc\n", "members.csv, line 3: value \"abc\" of gl_smax is no number"},
        {"gl_smax,gl_bl\n0.005\n", "line 2: 1 values for 2 parameters"},
        {"n_stressdays_crit\n2.5\n", "n_stressdays_crit is an integer value, not 2.5"},
        {"gl_smax,EPC:52\n1,2\n", "parameters gl_smax and EPC:52 name the same value"},
        {"SITE:1,SITE:1:2\n1,2\n", "name the same value"},
        {"gl_smax\n\"0.005\n", "quoted field opened on line 2 is not closed"},
        {"gl_smax\n0x1p-8\n", "line 2: value \"0x1p-8\" of gl_smax is no number"},
        {"gl_smax,SITE:3\n0.005,0279\n", "line 2: value \"0279\" of SITE:3 has a leading zero"},
        {"gl_smax,gl_smax\n1,2\n", "parameters gl_smax and gl_smax name the same value"},
        {"gl_smax,gl_bl\n0.005,0.01,0.02\n", "line 2: 3 values for 2 parameters"},
        {"", "has no header line"},
    };
    for (const Case& c : cases) {
        member_table t;
        std::string m;
        EXPECT_EQ(table(c.csv, &t, &m), 1) << c.csv;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.csv << ": " << m;
    }
}

TEST(Outputs, CodesAndNamesWithTheirReductions)
{
    std::vector<output_spec> o;
    std::string m;
    message_capture capture(&m);
    // A code without a reduction gets the mean. Code 623 may appear twice here because the
    // reductions differ; below, "623,summary.daily_gpp" asks for the same mean twice and is
    // refused.
    ASSERT_EQ(outputs_parse("623, summary.daily_gpp:sum,epv.vwc[0]:max", &o), 0) << m;
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].label, "623:mean");
    EXPECT_EQ(o[0].red, reduction::mean);
    EXPECT_EQ(o[1].code, 623);
    EXPECT_EQ(o[1].label, "summary.daily_gpp:sum");
    EXPECT_EQ(o[2].code, 546);  // epv vwc[0]
    EXPECT_EQ(o[2].red, reduction::max);
    // The code table's names.
    ASSERT_EQ(outputs_parse("daily_gpp:max,proj_lai", &o), 0) << m;
    EXPECT_EQ(o[0].code, 623);
    EXPECT_EQ(o[1].code, 509);

    for (const char* bad : {"33", "700", "623:total", "623,,34", "623,summary.daily_gpp", "lai", "", "0623"}) {
        // Without this, a message left from an earlier list could satisfy the check for a later
        // one.
        m.clear();
        EXPECT_EQ(outputs_parse(bad, &o), 1) << bad;
        EXPECT_FALSE(m.empty()) << bad;
    }
}

TEST(EnsembleCsv, FieldsQuotedAndNumbersExact)
{
    std::vector<csv_row> rows;
    // The trailing comma makes a fourth, empty field, and the last row counts although no newline
    // ends it.
    ASSERT_EQ(csv_parse("a, \"b,c\" ,\"say \"\"hi\"\"\",\n1,2,3,4", "t.csv", &rows), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\"", ""}));
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(csv_field("plain"), "plain");
    EXPECT_EQ(csv_field("a,b \"c\""), "\"a,b \"\"c\"\"\"");

    for (double x : {0.006, 1e-05, 1.0 / 3.0, -2.5e300, 5.0}) {
        double y = 0;
        ASSERT_TRUE(number_parse(format_number(x), &y)) << format_number(x);
        EXPECT_EQ(y, x);
    }
    EXPECT_EQ(format_number(0.006), "0.006");
    double y;
    // The whole text must be a finite decimal number: 1x has a tail, and 1e999 overflows a double.
    for (const char* bad : {"", "1x", "nan", "inf", "0x10", "1e999"}) EXPECT_FALSE(number_parse(bad, &y)) << bad;
}

}  // namespace
