// The OUTPUT_CONTROL, DAILY_OUTPUT and ANNUAL_OUTPUT sections, the check of
// the files they name, and their opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/output_init.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;

namespace {

// Feeds small settings files to the three output steps in the order they must run: output_init
// reads the sections and names the files, output_probe checks those files, and output_open creates
// them. The text of each settings file is put together here from a prefix, a block of flags and
// the two code lists. The run helper chains the steps, stops at the first that fails and hands
// back the printed text, which the failure tests compare with the expected messages. The first
// test calls the steps itself, because it also looks at the disk between them and at the stream
// afterwards.
std::string sections(const std::string& prefix, const std::string& flags, const std::string& daily,
                     const std::string& annual)
{
    return "OUTPUT_CONTROL\n" + prefix + "   (prefix of the output files)\n" + "control.txt  (control file)\n" +
           flags + "DAILY_OUTPUT\n" + daily + "ANNUAL_OUTPUT\n" + annual + "MANAGEMENT_SECTION\n";
}

// One line per flag, in the order they are read. The on-screen flag is 0 in this block and in the
// next.
const std::string ALL_ON = "1 daily\n1 monthly\n1 annual average\n1 annual\n0 on screen\n";
const std::string ALL_OFF = "0 daily\n0 monthly\n0 annual average\n0 annual\n0 on screen\n";

// Closes the six files that the output steps name. It also runs after a failed step, when some or
// all of them were never opened. The control file is left out because these steps do not open it.
void close_outputs(output_struct* o)
{
    for (file* f : {&o->log_file, &o->dayout, &o->monavgout, &o->annavgout, &o->annout, &o->anntext})
        file_close(f);
}

// Runs output_init on the sections, then (when reading succeeded) the check
// and the opening of the files; returns the printed text.
std::string run(const TempDir& dir, const std::string& text, output_struct* out, int* rc)
{
    // The fixture hands over an open stream, which this function has to close itself.
    file ini = pvtest::text_fixture(dir.file("run.ini"), text);
    Stdout capture;
    *rc = output_init(ini, out);
    // Each step runs only if the one before returned 0, so rc keeps the code of the first failure.
    if (*rc == 0) *rc = output_probe(out);
    if (*rc == 0) *rc = output_open(out);
    std::string printed = capture.stop();
    close_outputs(out);
    std::fclose(ini.ptr);
    return printed;
}

TEST(OutputInit, ReadsFlagsAndCodesOpensTheFilesAndWritesTheAnnualHeader)
{
    TempDir dir;
    const std::string prefix = dir.file("site");
    // The stream stays open through all three steps, so that its position can be checked at the
    // end.
    file ini = pvtest::text_fixture(dir.file("run.ini"),
                                    sections(prefix, ALL_ON, "3\n20 soil water\n651\n658\n", "2\n619\n0\n"));
    // make_unique zeroes the record, so a pointer that is still null later was not set by any
    // step.
    auto out = std::make_unique<output_struct>();
    Stdout capture;
    ASSERT_EQ(output_init(ini, out.get()), 0);
    // Reading names the files but creates none of them.
    for (const char* suffix : {".log", ".dayout", ".monavgout", ".annavgout", ".annout", "_ann.txt"})
        EXPECT_FALSE(std::filesystem::exists(prefix + suffix)) << suffix;
    EXPECT_STREQ(out->dayout.name, (prefix + ".dayout").c_str());
    ASSERT_EQ(output_probe(out.get()), 0);
    for (const char* suffix : {".log", ".dayout", "_ann.txt"})
        EXPECT_FALSE(std::filesystem::exists(prefix + suffix)) << suffix;
    ASSERT_EQ(output_open(out.get()), 0);
    EXPECT_EQ(capture.stop(), "");

    EXPECT_STREQ(out->outprefix, prefix.c_str());
    EXPECT_STREQ(out->control_file.name, "control.txt");
    EXPECT_EQ(out->control_file.ptr, nullptr);  // opened by the program entry, not here
    // Only the number at the start of a code line counts: "20 soil water" gives 20.
    EXPECT_EQ(out->ndayout, 3);
    EXPECT_EQ(out->daycodes, (std::vector<int>{20, 651, 658}));
    EXPECT_EQ(out->nannout, 2);
    // A 0 in the list is an ordinary code, not an end mark, so both announced entries are kept.
    EXPECT_EQ(out->anncodes, (std::vector<int>{619, 0}));
    // The stream stands at the next section.
    char next[80];
    ASSERT_EQ(scan_value(ini, next, 's', sizeof next), 0);
    EXPECT_STREQ(next, "MANAGEMENT_SECTION");
    std::fclose(ini.ptr);
    // The files must be closed before they are read back, or buffered header text might not be on
    // disk yet.
    close_outputs(out.get());

    for (const char* suffix : {".log", ".dayout", ".monavgout", ".annavgout", ".annout", "_ann.txt"})
        EXPECT_TRUE(std::filesystem::exists(prefix + suffix)) << suffix;

    // Title, 17 column legends, then the column header between two rules.
    auto lines = pvtest::read_lines(prefix + "_ann.txt");
    // 1 title + 17 legends + 3 lines of table head = 21.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "Annual summary output from Ormi Vimo v4");
    EXPECT_EQ(lines[1], "COLUMN1: simulation year");
    EXPECT_EQ(lines[7], "COLUMN7: ann_NEE = annual net ecosystem exchange (positive: net source to the atmosphere; "
                        "gC/m2/yr)");
    EXPECT_EQ(lines[13], "COLUMN13: ann_Cchg_GRZ = annual net change of ecosystem's carbon content caused by "
                         "grazing(positive: net gain; gC/m2/yr)");
    EXPECT_EQ(lines[15], "COLUMN15: ann_Cchg_FRZ = annual net change of ecosystem's carbon content caused by "
                         "fertilization (positive: net gain; gC/m2/yr)");
    EXPECT_EQ(lines[17], "COLUMN17: ann_N_plus_FRZ = annual total N input from fertilizing (gN/m2/yr)");
    EXPECT_EQ(lines[18], std::string(189, '-'));
    EXPECT_EQ(lines[19], "COLUMN1  COLUMN2    COLUMN3    COLUMN4    COLUMN5    COLUMN6    COLUMN7    COLUMN8    "
                         "COLUMN9    COLUMN10    COLUMN11    COLUMN12    COLUMN13    COLUMN14    COLUMN15   "
                         "COLUMN16    COLUMN17");
    EXPECT_EQ(lines[20], std::string(189, '-'));
    EXPECT_EQ(pvtest::read_text(prefix + ".log"), "");
}

TEST(OutputInit, BinaryFilesOnlyWhenAskedAndEmptySectionsAreValid)
{
    TempDir dir;
    const std::string prefix = dir.file("quiet");
    auto out = std::make_unique<output_struct>();
    // Starts at the opposite of the expected result, so a value that was never written cannot
    // pass.
    int rc = 1;
    run(dir, sections(prefix, ALL_OFF, "0\n", "0\n"), out.get(), &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(out->ndayout, 0);
    EXPECT_TRUE(out->daycodes.empty());
    EXPECT_TRUE(std::filesystem::exists(prefix + ".log"));
    // The log and the annual text file appear even with every flag at 0; just the four files below
    // depend on the flags.
    EXPECT_TRUE(std::filesystem::exists(prefix + "_ann.txt"));
    for (const char* suffix : {".dayout", ".monavgout", ".annavgout", ".annout"})
        EXPECT_FALSE(std::filesystem::exists(prefix + suffix)) << suffix;
}

TEST(OutputInit, MissingDailyKeywordFailsBeforeAnyFileIsMade)
{
    TempDir dir;
    const std::string prefix = dir.file("site");
    std::string text = "OUTPUT_CONTROL\n" + prefix + "\ncontrol.txt\n" + ALL_OFF + "3\n20\n21\n22\n";
    auto out = std::make_unique<output_struct>();
    int rc = 0;
    std::string printed = run(dir, text, out.get(), &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(printed, "Expecting keyword --> DAILY_OUTPUT in file " + dir.file("run.ini") + "\nError in " +
                           dir.file("run.ini") + ", line 9: \"3\" where the keyword DAILY_OUTPUT is expected\n");
    EXPECT_STREQ(out->log_file.name, (prefix + ".log").c_str());  // the entry reports the failure there
    EXPECT_FALSE(std::filesystem::exists(prefix + ".log"));
}

TEST(OutputInit, CodesWithoutAVariableAreRefusedNamingSectionIndexAndCode)
{
    // The two code lists of one settings file and the text its refusal must contain. Indexes in
    // the messages count from 0: in "3, 0, 658, 659" the first number is the count, and 659 is
    // output #2.
    struct Case {
        const char* daily;
        const char* annual;
        const char* message;
    } cases[] = {
        {"2\n20\n33\n", "0\n", "Error in daily output #1: code 33 is not assigned to any output variable"},
        {"1\n700\n", "0\n", "Error in daily output #0: code 700 is outside 0 to 699"},
        {"1\n-1\n", "0\n", "Error in daily output #0: code -1 is outside 0 to 699"},
        {"1\n20\n", "3\n0\n658\n659\n", "Error in annual output #2: code 659 is not assigned to any output variable"},
        {"2\n20\n", "0\n", "Error reading daily output #1: output_init()"},  // fewer codes than announced
        {"-2\n", "0\n", "Error in number of daily outputs: -2 is negative"},
    };
    for (const Case& c : cases) {
        // A new folder and record for each case, so nothing left by one case can affect the next.
        TempDir dir;
        const std::string prefix = dir.file("site");
        auto out = std::make_unique<output_struct>();
        int rc = 0;
        std::string printed = run(dir, sections(prefix, ALL_OFF, c.daily, c.annual), out.get(), &rc);
        EXPECT_EQ(rc, 1) << c.message;
        // Looks for the message anywhere in the printed text, so whatever is printed around it is
        // not fixed by this test.
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

TEST(OutputInit, PrefixLongerThan99CharactersIsRefusedBeforeAnyFileIsOpened)
{
    TempDir dir;
    // 99 characters fit the record and, with any suffix, a file name.
    const std::string base = dir.file("");
    // Pads the temporary path with "p" to exactly 99 characters; a path of 40 gets 59. This counts
    // on the path itself being shorter than 99.
    const std::string fits = base + std::string(99 - base.size(), 'p');
    auto out = std::make_unique<output_struct>();
    int rc = 1;
    run(dir, sections(fits, ALL_OFF, "0\n", "0\n"), out.get(), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(std::filesystem::exists(fits + "_ann.txt"));

    // One character more makes 100, the shortest prefix that must be refused.
    const std::string too_long = fits + "q";
    // A fresh record, so that names from the accepted run cannot remain in it.
    out = std::make_unique<output_struct>();
    std::string printed = run(dir, sections(too_long, ALL_OFF, "0\n", "0\n"), out.get(), &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(printed, "Output prefix " + too_long +
                           " is longer than 99 characters\nError reading outfile prefix: output_init(), "
                           "output_init.c\nError in " + dir.file("run.ini") + ", line 2: the output prefix is too long\n");
    EXPECT_FALSE(std::filesystem::exists(too_long + ".log"));
}

TEST(OutputInit, UnwritableLogFileIsReportedByTheCheck)
{
    TempDir dir;
    // The folder is never created, so the log file cannot be opened for writing. Reading the
    // sections still succeeds, since that step only names the files.
    const std::string prefix = dir.file("missing_folder/site");
    auto out = std::make_unique<output_struct>();
    int rc = 0;
    std::string printed = run(dir, sections(prefix, ALL_OFF, "0\n", "0\n"), out.get(), &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(printed, "Can't open " + prefix + ".log for ascii write\nError opening log_file (" + prefix +
                           ".log) in output_init()\n");
}

}  // namespace
