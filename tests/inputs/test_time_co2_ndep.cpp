// The time frame of the run and the constant or yearly CO2 and nitrogen
// deposition.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "inputs/inputs.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

std::string with_name(std::string text, const std::string& name)
{
    // The search starts again from the front after each replacement, so the loop ends only if the
    // name itself holds no "%I". Messages that name the file twice, such as the keyword errors,
    // have both places filled.
    for (auto pos = text.find("%I"); pos != std::string::npos; pos = text.find("%I")) text.replace(pos, 2, name);
    return text;
}

// ---- time_init ----

TEST(TimeInit, ReadsTheFiveValuesWithoutRangeTests)
{
    TempDir dir;
    // The words after the numbers and the blank line must not disturb the reading: only the first
    // item of a line counts. The values are also chosen to look odd, 3 met years for 10 simulation
    // years and a maximum of 0 spinup years, and are still accepted without a message.
    file init = text_fixture(dir.file("ini.txt"),
                             "TIME_DEFINE\n3  met years\n\n10 sim years\n1998\n-1 any non-zero: spinup\n0\n");
    control_struct ctrl{};
    Stdout out;
    ASSERT_EQ(time_init(init, &ctrl), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(ctrl.metyears, 3);
    EXPECT_EQ(ctrl.simyears, 10);
    EXPECT_EQ(ctrl.simstartyear, 1998);
    EXPECT_EQ(ctrl.spinup, 1);
    EXPECT_EQ(ctrl.maxspinyears, 0);
    std::fclose(init.ptr);
}

TEST(TimeInit, AnyNonZeroSpinupFlagIsStoredAsOne)
{
    // The modules tell the phases apart by 0, 1 and 2: a flag of 2 read as
    // it stands would run the spinup as a transient phase.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {7, 1}};
    TempDir dir;
    for (const auto& c : cases) {
        // The same file name is written again for each flag, so the pass closes its handle at the
        // end before the next one rewrites the file.
        file init = text_fixture(dir.file("ini.txt"),
                                 "TIME_DEFINE\n3\n10\n1998\n" + std::to_string(c[0]) + "  spinup flag\n3000\n");
        // A fresh zeroed struct for each flag, so the 1 stored by an earlier case cannot make a
        // later one pass.
        control_struct ctrl{};
        ASSERT_EQ(time_init(init, &ctrl), 0);
        EXPECT_EQ(ctrl.spinup, c[1]) << c[0];
        std::fclose(init.ptr);
    }
}

TEST(TimeInit, EachMissingValueHasItsMessage)
{
    TempDir dir;
    const char* full[] = {"TIME_DEFINE", "3", "10", "1998", "1", "3000"};
    // Entry k is the message for the value that full[k] would have supplied, so the two arrays
    // must stay in the same order and of the same length.
    const char* messages[] = {
        "Error reading string value from %I\nError reading keyword for control data\n",
        "Error reading int value from %I \nError reading number of met years: time_init()\n",
        "Error reading int value from %I \nError reading simyears: time_init(), time_init.c\n",
        "Error reading int value from %I \nError reading simstartyear: time_init(), time_init.c\n",
        "Error reading int value from %I \nError reading spinup flag: time_init(), time_init.c\n",
        "Error reading int value from %I \nError reading max spinup years: time_init(), time_init.c\n",
    };
    for (int cut = 0; cut < 6; ++cut) {
        std::string text;
        for (int k = 0; k < cut; ++k) text += std::string(full[k]) + "\n";
        file init = text_fixture(dir.file("ini.txt"), text);
        control_struct ctrl{};
        Stdout out;
        EXPECT_EQ(time_init(init, &ctrl), 1) << cut;
        const std::string eof = "Error in %I: end of file after line " + std::to_string(cut > 0 ? cut : 1) +
                                ", where a value is expected\n";
        EXPECT_EQ(out.stop(), with_name(messages[cut] + eof, init.name)) << cut;
        std::fclose(init.ptr);
    }
    // A wrong keyword is a different failure from a missing one: the file has a first line, so the
    // message quotes the word found there next to the one expected.
    file init = text_fixture(dir.file("ini.txt"), "TIME\n");
    control_struct ctrl{};
    Stdout out;
    EXPECT_EQ(time_init(init, &ctrl), 1);
    EXPECT_EQ(out.stop(), with_name("Expecting keyword --> TIME_DEFINE in file %I\n"
                                    "Error in %I, line 1: \"TIME\" where the keyword TIME_DEFINE is expected\n",
                                    init.name));
    std::fclose(init.ptr);
}

// Calendar years count on from the start year: the last one of the run (or
// of the met series, which the growing-season-index file labels) must be an
// int. A year written "2e3" is no integer.
TEST(TimeInit, StartYearsWhoseLastYearDoesNotFitAreRefused)
{
    TempDir dir;
    // The last year is start + simyears - 1, as there is just one met year. 2147483646 with 2
    // years ends on 2147483647, the largest int, and passes; one year later gives 2147483648 and
    // is refused; 2147483600 with 100 years gives 2147483699. The smallest int passes because
    // counting goes upwards. Start years are kept as text so that "2e3" can be written as a user
    // might type it.
    struct Case {
        const char* start;
        const char* simyears;
        bool ok;
        const char* printed;
    } cases[] = {
        {"2147483646", "2", true, ""},
        {"2147483647", "2", false,
         "Error in time_init(): the calendar year 2147483648 of a run of 2 years from 2147483647 is beyond "
         "2147483647\nError in %I, line 4: first calendar year of the simulation\n"},
        {"2147483600", "100", false,
         "Error in time_init(): the calendar year 2147483699 of a run of 100 years from 2147483600 is beyond "
         "2147483647\nError in %I, line 4: first calendar year of the simulation\n"},
        {"-2147483648", "2", true, ""},
        {"2e3", "2", false,
         "Error reading int value from %I \nError reading simstartyear: time_init(), time_init.c\n"
         "Error in %I, line 4: \"2e3\" is not an integer\n"},
    };
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), std::string("TIME_DEFINE\n1\n") + c.simyears + "\n" + c.start +
                                                          "\n0\n10\n");
        control_struct ctrl{};
        Stdout out;
        EXPECT_EQ(time_init(init, &ctrl) == 0, c.ok) << c.start;
        EXPECT_EQ(out.stop(), with_name(c.printed, init.name)) << c.start;
        std::fclose(init.ptr);
    }
}

// ---- the yearly files, read the same way by co2_init and ndep_init ----

struct Reader {
    // Besides being the section's first line, the keyword selects the function under test in
    // run_yearly and the wording and test names below, so a new reader needs a branch in each of
    // those places.
    const char* keyword;
    const char* read_error;  // first line of the missing-pair message
    const char* note_tail;
    const char* negative;
};

// The two readers share their message layout and differ in these texts alone, which lets one set
// of tests check both word for word.
constexpr Reader CO2{"CO2_CONTROL", "Error reading annual CO2 array, ctrl_init()", "simyear: year and CO2.",
                     "Error in co2_init(): co2 (ppm) must be positive"};
constexpr Reader NDEP{"NDEP_CONTROL", "Error reading annual Ndep array, ctrl_init()", "simyear: year and Ndep.",
                      "Error in ndep_init(): Ndep must be positive"};

// Runs the reader on a section with the variable flag set, a positive
// constant and the yearly file `yearly`; returns its status.
int run_yearly(const Reader& r, const TempDir& dir, const std::string& yearly, int simyears, int flag,
               std::vector<double>* values, std::string* printed)
{
    // The yearly file has to be on disk before the reader runs, since the reader opens it through
    // the path given on the fourth line of the section.
    pvtest::write_text(dir.file("yearly.txt"), yearly);
    // The constant must be acceptable even though the yearly values replace it: co2_init refuses a
    // negative one whatever the flag, and the test would then fail before the yearly file matters.
    file init = text_fixture(dir.file("ini.txt"), std::string(r.keyword) + "\n" + std::to_string(flag) +
                                                      "  flag\n0.5 constant\n" + dir.file("yearly.txt") + "\n");
    int rc;
    Stdout out;
    // Each reader fills its own struct type, so the array is copied out here and the callers can
    // compare plain vectors. After a failure the callers look at the status and the printed text,
    // not at the values.
    if (std::string(r.keyword) == "CO2_CONTROL") {
        co2control_struct c{};
        rc = co2_init(init, &c, simyears);
        *values = c.co2ppm_array;
    } else {
        ndep_control_struct n{};
        rc = ndep_init(init, &n, simyears);
        *values = n.ndep_array;
    }
    *printed = out.stop();
    // The readers leave the section file open, so it is closed here after success and failure
    // alike.
    std::fclose(init.ptr);
    return rc;
}

// Holds no state of its own; it only carries the Reader, so that each TEST_P below runs once for
// CO2 and once for nitrogen deposition.
class YearlyFile : public ::testing::TestWithParam<Reader> {};

TEST_P(YearlyFile, YearsAreSkippedWhateverTheirBaseAndExtraPairsIgnored)
{
    const Reader& r = GetParam();
    TempDir dir;
    // Decimal, octal (03554 = 1900) and hexadecimal years, out of order; a
    // zero value; two pairs on one line; a pair beyond the simulation years.
    const std::string yearly = "1900 310.5\n03555   0\n0x76E 312e0 1903 313.25\n\n1850 999\n";
    std::vector<double> v;
    std::string printed;
    // 03555 is 1901 and 0x76E is 1902, so the four years read advance by one and no warning is
    // due. The run has 4 years, so the fifth pair, 1850 with 999, is left alone and its year
    // causes no warning either.
    ASSERT_EQ(run_yearly(r, dir, yearly, 4, 1, &v, &printed), 0) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(v, (std::vector<double>{310.5, 0.0, 312.0, 313.25}));

    // Years out of order are still read in order of the pairs, with one
    // warning at the first year that does not follow (03554 = 0x76C = 1900).
    const struct {
        const char* yearly;
        const char* warning;
    } shifted[] = {
        {"1900 310.5\n03554 0\n0x76C 312e0 1903 313.25\n", "record 2 (line 2): 1900 after 1900"},
        {"1900 310.5\n1901 0\n1901 312e0 1903 313.25\n", "record 3 (line 3): 1901 after 1901"},
        {"1900 310.5\n1901 0\n1902 312e0 1904 313.25\n", "record 4 (line 3): 1904 after 1902"},
    };
    for (const auto& c : shifted) {
        // The odd year column is a warning and not an error: the status stays 0 and the values are
        // the same as for a file with the years in order.
        ASSERT_EQ(run_yearly(r, dir, c.yearly, 4, 1, &v, &printed), 0) << printed;
        EXPECT_EQ(v, (std::vector<double>{310.5, 0.0, 312.0, 313.25}));
        const std::string what = std::string(r.keyword) == "CO2_CONTROL" ? "annual CO2" : "annual Ndep";
        EXPECT_EQ(printed, "WARNING: the year column of " + what + " file " + dir.file("yearly.txt") +
                               " does not advance by one at " + c.warning +
                               ". The i-th pair is taken for simulation year i whatever year it names; check for a "
                               "year given twice or left out.\n");
    }

    // Any non-zero flag reads the file.
    ASSERT_EQ(run_yearly(r, dir, yearly, 2, 2, &v, &printed), 0) << printed;
    // With 2 simulation years only the first two of the five pairs are taken, so the array length
    // follows the run and not the file.
    EXPECT_EQ(v, (std::vector<double>{310.5, 0.0}));
}

TEST_P(YearlyFile, BadFilesAreRefusedNamingFileAndRecord)
{
    const Reader& r = GetParam();
    TempDir dir;
    // Both files that end too early fail in record 3, whether the whole pair or just its value is
    // missing; the last line read, 2 or 3, tells them apart. %W stands for the kind and path of
    // the yearly file.
    struct Case {
        const char* name;
        const char* yearly;
        std::string expect;
    } cases[] = {
        {"one pair short", "2000 1\n2001 2\n",
         std::string(r.read_error) + "\nNote: file must contain a pair of values for each\n" + r.note_tail +
             "\nError in %W: end of file in record 3 after line 2, 3 records expected\n"},
        {"year without value", "2000 1\n2001 2\n2002\n",
         std::string(r.read_error) + "\nNote: file must contain a pair of values for each\n" + r.note_tail +
             "\nError in %W: end of file in record 3 after line 3, 3 records expected\n"},
        {"negative value", "2000 1\n2001 -1\n2002 3\n",
         std::string(r.negative) + "\nError in %W: record 2 (line 2) holds the negative value -1\n"},
        {"word as value", "2000 1\n2001 n.a.\n2002 3\n",
         std::string(r.read_error) + "\nError in %W: record 2 (line 2): the value \"n.a.\" is not a number\n"},
        // A fractional year would otherwise leave ".5" to be read as the value.
        {"fractional year", "2000 1\n2001.5 2\n2002 3\n",
         std::string(r.read_error) + "\nError in %W: record 2 (line 2): the year is not an integer\n"},
        {"word as year", "2000 1\nyear 2\n2002 3\n",
         std::string(r.read_error) + "\nError in %W: record 2 (line 2): the year is not an integer\n"},
    };
    const bool is_co2 = std::string(r.keyword) == "CO2_CONTROL";
    const std::string what = std::string(is_co2 ? "annual CO2" : "annual Ndep") + " file " + dir.file("yearly.txt");
    for (const Case& c : cases) {
        std::vector<double> v;
        std::string printed;
        EXPECT_EQ(run_yearly(r, dir, c.yearly, 3, 1, &v, &printed), 1) << c.name;
        std::string expect = c.expect;
        // Each expected text must hold one %W: without it find returns npos and replace throws
        // std::out_of_range.
        expect.replace(expect.find("%W"), 2, what);
        EXPECT_EQ(printed, expect) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, YearlyFile, ::testing::Values(CO2, NDEP),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, so it must differ
                             // between the parameters and use only letters, digits and
                             // underscores.
                             return std::string(std::string(info.param.keyword) == "CO2_CONTROL" ? "co2" : "ndep");
                         });

// ---- co2_init and ndep_init ----

TEST(Co2Init, ConstantCo2NeverOpensTheNamedFile)
{
    TempDir dir;
    // The path is to a file that is never created, so an attempt to open it would show as a
    // failure. The line itself is still required: a section that ends after the constant is
    // refused, as the failure cases below show.
    file init = text_fixture(dir.file("ini.txt"), "CO2_CONTROL\n0\n380.0 ppm\n" + dir.file("absent.txt") + "\n");
    co2control_struct co2{};
    Stdout out;
    ASSERT_EQ(co2_init(init, &co2, 5), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(co2.varco2, 0);
    EXPECT_DOUBLE_EQ(co2.co2ppm, 380.0);
    EXPECT_TRUE(co2.co2ppm_array.empty());
    std::fclose(init.ptr);
}

TEST(Co2Init, Failures)
{
    TempDir dir;
    // A sound file for both simulation years, so the case that names it with a constant of -1 can
    // fail on the constant alone.
    pvtest::write_text(dir.file("co2.txt"), "2000 370\n2001 372\n");
    const std::string co2file = dir.file("co2.txt");
    const std::string absent = dir.file("absent.txt");
    const std::string big = dir.file("big.txt");
    // The first record is within the limit and the second is not, which shows that every record is
    // checked and that the message names the right one.
    pvtest::write_text(big, "2000 370\n2001 1e30\n");
    // The cases follow the order of reading: keyword, flag, constant, file name, opening of the
    // file, and then the ranges. The strings are built at run time because some contain temporary
    // paths.
    struct Case {
        std::string ini;
        std::string expect;
    } cases[] = {
        {"CO2\n", "Expecting keyword --> CO2_CONTROL in %I\n"
                  "Error in %I, line 1: \"CO2\" where the keyword CO2_CONTROL is expected\n"},
        {"CO2_CONTROL\nyes\n", "Error reading int value from %I \nError reading variable CO2 flag: co2_init()\n"
                                "Error in %I, line 2: \"yes\" is not an integer\n"},
        {"CO2_CONTROL\n1\n\n", "Error reading double value from %I\nError reading constant CO2 value: co2_init()\n"
                                "Error in %I: end of file after line 2, where a value is expected\n"},
        {"CO2_CONTROL\n0\n380\n", "Error reading string value from %I\nError scanning annual co2 filename\n"
                                   "Error in %I: end of file after line 3, where a value is expected\n"},
        {"CO2_CONTROL\n1\n380\n" + absent + "\n",
         "Can't open " + absent + " for ascii read\nError opening annual CO2 file\n"},
        // The constant is checked even when the yearly values replace it.
        {"CO2_CONTROL\n1\n-1\n" + co2file + "\n",
         "Error in co2_init(): co2 (ppm) must be positive\nError in %I, line 3: constant CO2 concentration\n"},
        {"CO2_CONTROL\n0\n-1\nnone\n",
         "Error in co2_init(): co2 (ppm) must be positive\nError in %I, line 3: constant CO2 concentration\n"},
        // A mole fraction above 1 (1e30 ppm ran to exit 0).
        {"CO2_CONTROL\n0\n2e6\nnone\n",
         "Error in co2_init(): the constant CO2 concentration 2e+06 ppm is above 1e+06 ppm, an atmosphere of CO2 "
         "alone\nError in %I, line 3: constant CO2 concentration\n"},
        {"CO2_CONTROL\n1\n380\n" + big + "\n",
         "Error in co2_init(): annual CO2 file " + big + ", record 2: 1e+30 ppm is above 1e+06 ppm, an atmosphere "
         "of CO2 alone\n"},
    };
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), c.ini);
        co2control_struct co2{};
        Stdout out;
        EXPECT_EQ(co2_init(init, &co2, 2), 1) << c.ini;
        EXPECT_EQ(out.stop(), with_name(c.expect, init.name)) << c.ini;
        std::fclose(init.ptr);
    }
}

TEST(NdepInit, NegativeConstantIsAcceptedAndFailures)
{
    TempDir dir;
    {
        // Unlike co2_init, ndep_init takes a constant below zero without a message. The yearly
        // values are stricter: a negative one there is refused, as the YearlyFile tests show.
        file init = text_fixture(dir.file("ini.txt"), "NDEP_CONTROL\n0\n-0.0001\nnone.txt\n");
        ndep_control_struct ndep{};
        Stdout out;
        EXPECT_EQ(ndep_init(init, &ndep, 3), 0);
        EXPECT_EQ(out.stop(), "");
        EXPECT_DOUBLE_EQ(ndep.ndep, -0.0001);
        // With the flag at 0 the yearly array stays empty, so its size cannot be relied on to
        // match the number of simulation years.
        EXPECT_TRUE(ndep.ndep_array.empty());
        std::fclose(init.ptr);
    }
    const std::string absent = dir.file("absent.txt");
    const std::string big = dir.file("big.txt");
    pvtest::write_text(big, "2000 370\n2001 1e30\n");
    struct Case {
        std::string ini;
        std::string expect;
    } cases[] = {
        {"NDEP\n", "Expecting keyword --> NDEP_CONTROL in %I\n"
                   "Error in %I, line 1: \"NDEP\" where the keyword NDEP_CONTROL is expected\n"},
        {"NDEP_CONTROL\nx\n", "Error reading int value from %I \nError reading varied Ndep flag: ndep_init()\n"
                               "Error in %I, line 2: \"x\" is not an integer\n"},
        {"NDEP_CONTROL\n0\nx\n", "Error reading double value from %I\nError reading N deposition, ndep_init()\n"
                                  "Error in %I, line 3: \"x\" is not a number\n"},
        {"NDEP_CONTROL\n0\n0.001\n", "Error reading string value from %I\nError scanning annual Ndep filename\n"
                                      "Error in %I: end of file after line 3, where a value is expected\n"},
        {"NDEP_CONTROL\n1\n0.001\n" + absent + "\n",
         "Can't open " + absent + " for ascii read\nError opening annual Ndep file\n"},
    };
    // Each section breaks off at or just after the faulty entry, so the message can only come from
    // that step. The full text is compared, which also catches an extra line printed after the
    // first error.
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), c.ini);
        ndep_control_struct ndep{};
        Stdout out;
        EXPECT_EQ(ndep_init(init, &ndep, 2), 1) << c.ini;
        EXPECT_EQ(out.stop(), with_name(c.expect, init.name)) << c.ini;
        std::fclose(init.ptr);
    }
}

}  // namespace
