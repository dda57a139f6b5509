// The met section, the climate-change scenario and the met file reader with
// its derived daily series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "inputs/inputs.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// One day record of a met file.
struct Day {
    int year, yday;
    double tmax, tmin, tday, prcp, vpd, swavgfd, dayl;
};

// A plausible mid-latitude series: values vary from day to day so that a
// shifted or misplaced record shows.
Day make_day(int i)
{
    Day d{};
    d.year = 2001 + i / 365;
    d.yday = i % 365 + 1;
    d.tmax = 5.0 + (i % 30);
    d.tmin = d.tmax - 8.0 - (i % 3);
    d.tday = d.tmax - 2.0;
    d.prcp = (i % 4) * 0.25;
    d.vpd = 500.0 + i;
    d.swavgfd = 200.0 + (i % 50);
    d.dayl = 40000.0 + 100.0 * (i % 10);
    return d;
}

std::string record(const Day& d)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "%d %d %.10g %.10g %.10g %.10g %.10g %.10g %.10g\n", d.year, d.yday, d.tmax, d.tmin,
                  d.tday, d.prcp, d.vpd, d.swavgfd, d.dayl);
    return buf;
}

std::string records(int first, int count)
{
    std::string s;
    for (int i = first; i < first + count; ++i) s += record(make_day(i));
    return s;
}

constexpr climchange_struct NEUTRAL{0.0, 0.0, 1.0, 1.0, 1.0};

siteconst_struct site_with_albedo(double alb)
{
    siteconst_struct s{};
    s.sw_alb = alb;
    return s;
}

// Runs metarr_init on a met body (no header) and returns its status; the
// printed text goes to *printed.
int read_met(const TempDir& dir, const std::string& body, int nyears, metarr_struct* m, std::string* printed,
             const climchange_struct& scc = NEUTRAL, double alb = 0.0)
{
    file metf = text_fixture(dir.file("met.txt"), body);
    siteconst_struct site = site_with_albedo(alb);
    Stdout out;
    int rc = metarr_init(metf, m, &scc, &site, nyears);
    *printed = out.stop();
    std::fclose(metf.ptr);
    return rc;
}

// ---- met_init ----

TEST(MetInit, SkipsHeaderLinesOfAnyLengthButNotBlankLines)
{
    TempDir dir;
    std::string met = "station Hilltop, synthetic series\n"
                      "\n"
                      "   \n" +
                      std::string(5000, 'h') + " a very long column description\n" + "\n" + records(0, 2);
    pvtest::write_text(dir.file("met.txt"), met);
    file init = text_fixture(dir.file("ini.txt"),
                             "MET_INPUT   section\n" + dir.file("met.txt") + "  met file\n2  header lines\n");
    point_struct point{};
    Stdout out;
    ASSERT_EQ(met_init(init, &point), 0);
    EXPECT_EQ(out.stop(), "");
    // The next token is the year of the first record.
    int year = 0;
    ASSERT_EQ(std::fscanf(point.metf.ptr, "%d", &year), 1);
    EXPECT_EQ(year, 2001);
    file_close(&point.metf);
    std::fclose(init.ptr);
}

TEST(MetInit, Failures)
{
    TempDir dir;
    pvtest::write_text(dir.file("met.txt"), "header one\n\n  \nheader two\n");
    const std::string met = dir.file("met.txt");
    const std::string missing = dir.file("missing.txt");
    struct Case {
        std::string ini;
        std::string expect;
    } cases[] = {
        {"", "Error reading string value from %I\nError reading keyword for met file: met_init()\n"
             "Error in %I: end of file after line 1, where a value is expected\n"},
        {"MET_INPUTS\n", "Expecting keyword --> MET_INPUT in file %I\n"
                         "Error in %I, line 1: \"MET_INPUTS\" where the keyword MET_INPUT is expected\n"},
        {"MET_INPUT\n" + missing + "\n1\n",
         "Can't open " + missing + " for ascii read\nError opening met data file: met_init()\n"},
        {"MET_INPUT\n" + met + "\nfour\n",
         "Error reading int value from %I \nError reading number of met file header lines: met_init()\n"
         "Error in %I, line 3: \"four\" is not an integer\n"},
        // Two header lines exist; blank lines do not count as the third.
        {"MET_INPUT\n" + met + "\n3\n",
         "Error reading string value from " + met + "\nError reading met file header line #3\n"},
        // A file without line ends (a device named by mistake) is not read for ever.
        {"MET_INPUT\n/dev/zero\n1\n",
         "Header line #1 of /dev/zero is longer than 1048576 characters\nError reading met file header line #1\n"},
    };
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), c.ini);
        std::string expect = c.expect;
        for (auto pos = expect.find("%I"); pos != std::string::npos; pos = expect.find("%I"))
            expect.replace(pos, 2, init.name);
        point_struct point{};
        Stdout out;
        EXPECT_EQ(met_init(init, &point), 1) << c.ini;
        EXPECT_EQ(out.stop(), expect) << c.ini;
        file_close(&point.metf);
        std::fclose(init.ptr);
    }
}

// ---- scc_init ----

TEST(SccInit, ReadsFiveScalarsAndAcceptsZeroFactors)
{
    TempDir dir;
    file init = text_fixture(dir.file("ini.txt"), "CLIM_CHANGE\n2.5 tmax offset\n-1\n0\n\n1.2\n0.0 swavgfd\n");
    climchange_struct scc{};
    Stdout out;
    ASSERT_EQ(scc_init(init, &scc), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_DOUBLE_EQ(scc.s_tmax, 2.5);
    EXPECT_DOUBLE_EQ(scc.s_tmin, -1.0);
    EXPECT_DOUBLE_EQ(scc.s_prcp, 0.0);
    EXPECT_DOUBLE_EQ(scc.s_vpd, 1.2);
    EXPECT_DOUBLE_EQ(scc.s_swavgfd, 0.0);
    std::fclose(init.ptr);
}

TEST(SccInit, Failures)
{
    TempDir dir;
    struct Case {
        const char* ini;
        const char* expect;
        climchange_struct before;
    } cases[] = {
        {"CLIM_CHANGES\n0\n0\n1\n1\n1\n",
         "Expecting keyword --> CLIM_CHANGE in %I\n"
         "Error in %I, line 1: \"CLIM_CHANGES\" where the keyword CLIM_CHANGE is expected\n",
         NEUTRAL},
        // Negative offsets are fine; each negative factor is reported with its line.
        {"CLIM_CHANGE\n-3\n-3\n-0.5\n1\n\n-1 swavgfd\n",
         "Error in scc_init(): prcp scalar must be positive\nError in %I, line 4: negative factor\n"
         "Error in scc_init(): swavgfd scalar must be positive\nError in %I, line 7: negative factor\n",
         NEUTRAL},
        // A failed read stops the reading; the factor checks still run (a
        // value never read has no line to name).
        {"CLIM_CHANGE\n0\n0\nmore\n",
         "Error reading double value from %I\nError reading scalar for prcp, scc_init()\n"
         "Error in %I, line 4: \"more\" is not a number\n"
         "Error in scc_init(): vpd scalar must be positive\n",
         {0, 0, 1, -1, 1}},  // vpd left negative in the record by an earlier use
    };
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), c.ini);
        std::string expect = c.expect;
        for (auto pos = expect.find("%I"); pos != std::string::npos; pos = expect.find("%I"))
            expect.replace(pos, 2, init.name);
        climchange_struct scc = c.before;
        Stdout out;
        EXPECT_EQ(scc_init(init, &scc), 1) << c.ini;
        EXPECT_EQ(out.stop(), expect) << c.ini;
        std::fclose(init.ptr);
    }
}

// ---- metarr_init ----

TEST(MetarrInit, NeutralScenarioKeepsTheFileValuesAndDerivesTheSeries)
{
    TempDir dir;
    metarr_struct m;
    std::string printed;
    ASSERT_EQ(read_met(dir, records(0, 730), 2, &m, &printed), 0);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(m.tmax.size(), 730u);
    ASSERT_EQ(m.F_temprad_ra.size(), 730u);

    for (int i : {0, 1, 364, 365, 729}) {
        Day d = make_day(i);
        EXPECT_DOUBLE_EQ(m.tmax[i], d.tmax) << i;
        EXPECT_DOUBLE_EQ(m.tmin[i], d.tmin) << i;
        EXPECT_DOUBLE_EQ(m.tday[i], d.tday) << i;
        EXPECT_DOUBLE_EQ(m.prcp[i], d.prcp) << i;
        EXPECT_DOUBLE_EQ(m.vpd[i], d.vpd) << i;
        EXPECT_DOUBLE_EQ(m.swavgfd[i], d.swavgfd) << i;
        EXPECT_DOUBLE_EQ(m.dayl[i], d.dayl) << i;
        EXPECT_DOUBLE_EQ(m.tavg[i], (d.tmax + d.tmin) / 2) << i;
        EXPECT_DOUBLE_EQ(m.par[i], 0.45 * d.swavgfd) << i;
    }

    // Day 0: tmax 5, tmin -3, tavg 1, swavgfd 200 W m-2 over 40000 s = 8 MJ m-2:
    // T_rad = 1 + (5 - 1) * sqrt(0.03 * 8). With albedo 0 there is no memory.
    EXPECT_NEAR(m.F_temprad[0], 1.0 + 4.0 * std::sqrt(0.24), 1e-12);
    // Day 1: tmax 6, tmin -3, tavg 1.5, 201 W m-2 over 40100 s = 8.0601 MJ m-2.
    EXPECT_NEAR(m.F_temprad[1], 1.5 + 4.5 * std::sqrt(0.03 * 8.0601), 1e-12);

    // Running means of tavg: the window is truncated at the start.
    EXPECT_DOUBLE_EQ(m.tavg10_ra[0], m.tavg[0]);
    EXPECT_DOUBLE_EQ(m.tavg10_ra[1], (m.tavg[0] + m.tavg[1]) / 2);
    double s10 = 0;
    for (int j = 0; j < 10; ++j) s10 += m.tavg[j];
    EXPECT_NEAR(m.tavg10_ra[9], s10 / 10, 1e-12);
    EXPECT_DOUBLE_EQ(m.tavg11_ra[0], m.tavg[0]);
    EXPECT_NEAR(m.tavg11_ra[1], (10 * m.tavg[0] + 11 * m.tavg[1]) / 21, 1e-12);
    double s30 = 0;
    for (int j = 400; j < 430; ++j) s30 += m.tavg[j];
    EXPECT_NEAR(m.tavg30_ra[429], s30 / 30, 1e-12);
    double s5 = 0;
    for (int j = 0; j < 5; ++j) s5 += m.F_temprad[j];
    EXPECT_NEAR(m.F_temprad_ra[4], s5 / 5, 1e-12);
}

TEST(MetarrInit, AlbedoWeightsThePreviousTemperatureRadiationTerm)
{
    TempDir dir;
    metarr_struct m;
    std::string printed;
    ASSERT_EQ(read_met(dir, records(0, 365), 1, &m, &printed, NEUTRAL, 0.25), 0);
    const double trad0 = 1.0 + 4.0 * std::sqrt(0.24);
    const double trad1 = 1.5 + 4.5 * std::sqrt(0.03 * 8.0601);
    EXPECT_NEAR(m.F_temprad[0], trad0, 1e-12);
    EXPECT_NEAR(m.F_temprad[1], 0.75 * trad1 + 0.25 * trad0, 1e-12);
}

TEST(MetarrInit, ScenarioReachesOnlyTheDrivingVariables)
{
    TempDir dir;
    metarr_struct base, m;
    std::string printed;
    ASSERT_EQ(read_met(dir, records(0, 365), 1, &base, &printed, NEUTRAL, 0.2), 0);
    const climchange_struct scc{2.0, -1.0, 0.5, 2.0, 0.8};
    ASSERT_EQ(read_met(dir, records(0, 365), 1, &m, &printed, scc, 0.2), 0);
    for (int i : {0, 17, 364}) {
        Day d = make_day(i);
        EXPECT_DOUBLE_EQ(m.tmax[i], d.tmax + 2.0) << i;
        EXPECT_DOUBLE_EQ(m.tmin[i], d.tmin - 1.0) << i;
        EXPECT_DOUBLE_EQ(m.prcp[i], 0.5 * d.prcp) << i;
        EXPECT_DOUBLE_EQ(m.vpd[i], 2.0 * d.vpd) << i;
        EXPECT_DOUBLE_EQ(m.swavgfd[i], 0.8 * d.swavgfd) << i;
        EXPECT_DOUBLE_EQ(m.par[i], 0.45 * 0.8 * d.swavgfd) << i;
        // Untouched: the file's own temperatures, day length and all that
        // derives from the mean temperature and the radiation term.
        EXPECT_EQ(m.tday[i], base.tday[i]) << i;
        EXPECT_EQ(m.dayl[i], base.dayl[i]) << i;
        EXPECT_EQ(m.tavg[i], base.tavg[i]) << i;
        EXPECT_EQ(m.tavg11_ra[i], base.tavg11_ra[i]) << i;
        EXPECT_EQ(m.tavg10_ra[i], base.tavg10_ra[i]) << i;
        EXPECT_EQ(m.tavg30_ra[i], base.tavg30_ra[i]) << i;
        EXPECT_EQ(m.F_temprad[i], base.F_temprad[i]) << i;
        EXPECT_EQ(m.F_temprad_ra[i], base.F_temprad_ra[i]) << i;
    }
}

TEST(MetarrInit, RecordsAreAStreamOfNumbersAndExtrasAreIgnored)
{
    TempDir dir;
    // One number per line for the first record, two records on one line,
    // years out of order, zero rain, VPD, radiation and day length, and
    // a stray line after the last needed record.
    std::string body = "1999\n1\n4\n-2\n3\n0\n0\n0\n0\n";
    Day d1 = make_day(1);
    d1.year = 1850;
    std::string r1 = record(d1);
    r1.back() = ' ';
    body += r1 + records(2, 363) + records(365, 5) + "not a met record\n";
    metarr_struct m;
    std::string printed;
    ASSERT_EQ(read_met(dir, body, 1, &m, &printed), 0) << printed;
    EXPECT_DOUBLE_EQ(m.tmax[0], 4.0);
    EXPECT_DOUBLE_EQ(m.tavg[0], 1.0);
    EXPECT_DOUBLE_EQ(m.swavgfd[0], 0.0);
    EXPECT_DOUBLE_EQ(m.F_temprad[0], 1.0);  // no radiation: the mean temperature
    EXPECT_DOUBLE_EQ(m.tmax[1], make_day(1).tmax);
    EXPECT_DOUBLE_EQ(m.vpd[2], make_day(2).vpd);
    EXPECT_DOUBLE_EQ(m.dayl[364], make_day(364).dayl);
}

TEST(MetarrInit, BadRecordsAreRefusedNamingFileAndRecord)
{
    TempDir dir;
    const std::string good = records(0, 10);
    const std::string rest = records(11, 354);
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> expect;  // fragments, in order
    } cases[] = {
        {"too few records", records(0, 364),
         {"Error reading year field: metarr_init()\n", "record 365", "365 records expected"}},
        {"end within a record", records(0, 364) + "2001 365 4 -2 3 0.1",
         {"Error reading met file, metarr_init()\n", "record 365 (vpd)"}},
        {"end where day length is due", records(0, 364) + "2001 365 4 -2 3 0.1 500 200",
         {"Error reading met file, metv_init()\n", "record 365 (dayl)"}},
        {"word in tmin", good + "2001 11 4 n/a 3 0.1 500 200 40000\n" + rest,
         {"Error reading met file, metarr_init()\n", "record 11 (line 11) is not a number: tmin \"n/a\""}},
        {"number run into a word", good + "2001 11 4 -2 3 0.1mm 500 200 40000\n" + rest,
         {"Error reading met file, metarr_init()\n", "record 11 (line 11) is not a number: prcp \"0.1mm\""}},
        {"not-a-number in day length", good + "2001 11 4 -2 3 0.1 500 200 nan\n" + rest,
         {"Error reading met file, metv_init()\n", "record 11 (line 11) is not a number: dayl \"nan\""}},
        {"word in the year", good + "year 11 4 -2 3 0.1 500 200 40000\n" + rest,
         {"Error reading year field: metarr_init()\n", "record 11 (line 11) is not a number: year \"year\""}},
        {"overflowing number", good + "2001 11 4 -2 3 0.1 1e999 200 40000\n" + rest,
         {"record 11 (line 11) is not a number: vpd \"1e999\""}},
        {"negative prcp", good + "2001 11 4 -2 3 -0.1 500 200 40000\n" + rest,
         {"Error in met file: negative prcp/vpd/swavgfd/dayl, metv_init()\n", "record 11 (line 11) holds a negative value\n"}},
        {"negative vpd", good + "2001 11 4 -2 3 0.1 -5 200 40000\n" + rest,
         {"Error in met file: negative prcp/vpd/swavgfd/dayl, metv_init()\n", "record 11 (line 11) holds a negative value\n"}},
        {"negative swavgfd", good + "2001 11 4 -2 3 0.1 500 -1 40000\n" + rest,
         {"Error in met file: negative prcp/vpd/swavgfd/dayl, metv_init()\n", "record 11 (line 11) holds a negative value\n"}},
        {"negative dayl", good + "2001 11 4 -2 3 0.1 500 200 -40000\n" + rest,
         {"Error in met file: negative prcp/vpd/swavgfd/dayl, metv_init()\n", "record 11 (line 11) holds a negative value\n"}},
        // Values no site on Earth has.
        {"tmax of 366 degC", good + "2001 11 366 -2 3 0.1 500 200 40000\n" + rest,
         {"record 11 (line 11): tmax 366 is outside -90 to 70 degC"}},
        {"tmin below -90 degC", good + "2001 11 4 -95 3 0.1 500 200 40000\n" + rest,
         {"record 11 (line 11): tmin -95 is outside -90 to 70 degC"}},
        {"shortwave above 1500 W m-2", good + "2001 11 4 -2 3 0.1 500 1e6 40000\n" + rest,
         {"record 11 (line 11): swavgfd 1e+06 is outside 0 to 1500 W m-2"}},
        {"day longer than a day", good + "2001 11 4 -2 3 0.1 500 200 86401\n" + rest,
         {"record 11 (line 11): dayl 86401 is outside 0 to 86400 s"}},
    };
    for (const Case& c : cases) {
        metarr_struct m;
        std::string printed;
        EXPECT_EQ(read_met(dir, c.body, 1, &m, &printed), 1) << c.name;
        std::size_t at = 0;
        for (const std::string& frag : c.expect) {
            std::size_t pos = printed.find(frag, at);
            EXPECT_NE(pos, std::string::npos) << c.name << ": missing \"" << frag << "\" in\n" << printed;
            if (pos != std::string::npos) at = pos + frag.size();
        }
        EXPECT_NE(printed.find(dir.file("met.txt")), std::string::npos) << c.name;
    }
}

// The day-of-year column is not used, but where it stops advancing by one
// within a year the file is probably shifted against the calendar: a
// warning names the first such record, and the records are read as they
// stand.
TEST(MetarrInit, DayOfYearNotAdvancingByOneIsWarnedAboutOnce)
{
    TempDir dir;
    metarr_struct m;
    std::string printed;
    // Two records too few at the start, as when two extra header lines
    // are skipped: the first year ends with days 1 and 2 of the next.
    ASSERT_EQ(read_met(dir, records(2, 730), 2, &m, &printed), 0) << printed;
    EXPECT_EQ(printed, "WARNING: the day-of-year column of met file " + dir.file("met.txt") +
                           " does not advance by one at record 364 (line 364): 1 after 365. Records are taken in "
                           "file order, 365 a year; check the header line count and that every year holds 365 "
                           "records.\n");
    EXPECT_DOUBLE_EQ(m.tmax[0], make_day(2).tmax);

    // A new year may start with any day; within it the days follow on.
    ASSERT_EQ(read_met(dir, records(0, 730), 2, &m, &printed), 0);
    EXPECT_EQ(printed, "");
}

TEST(MetarrInit, RefusesANumberOfYearsBelowOne)
{
    TempDir dir;
    metarr_struct m;
    std::string printed;
    EXPECT_EQ(read_met(dir, records(0, 365), 0, &m, &printed), 1);
    EXPECT_NE(printed.find("0 met years"), std::string::npos);
}

}  // namespace
