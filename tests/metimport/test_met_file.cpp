// The met file and the site statistics: what is written reads back, the
// statistics follow their definition, and a file is written whole or not
// at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/message.h"
#include "base/temp_file.h"
#include "metimport/met_file.h"
#include "metimport/site_stats.h"
#include "test_util.h"

namespace {

// Lengths of a year without 29 February. They add up to 365, so the series built from them
// consists of whole 365-day years, which met_file_write demands.
constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Two years in which every day of month m (from 0) has (tmax + tmin) / 2 =
// m in the first year and m + 2 in the second.
met_series_struct two_years()
{
    // The longitude is NAN on purpose: the written site line then holds latitude and elevation
    // only, and the longitude must read back as NAN.
    met_series_struct met;
    met.lat = -12.25;
    met.lon = NAN;
    met.elev = 40;
    met.source = "test weather";
    for (int y = 0; y < 2; ++y) {
        // The day of the year restarts at 1 in each year and runs through all months to 365.
        int yday = 1;
        for (int m = 0; m < 12; ++m) {
            for (int k = 0; k < MONTH_DAYS[m]; ++k) {
                // December of the second year gives t = 11 + 2 = 13, so tmax 18 and tmin 8. The
                // fifth value, t + 1, differs from (tmax + tmin) / 2, so statistics taken from it
                // by mistake would come out 1 degree too high in the mean.
                const double t = m + 2 * y;
                met.days.push_back({1990 + y, yday++, t + 5, t - 5, t + 1, 0.125, 400, 200.5, 43200});
            }
        }
    }
    return met;
}

TEST(SiteStats, MeanOfTheDailyMeanAndRangeOfTheMonthlyMeans)
{
    const met_series_struct met = two_years();
    site_stats_struct st{};
    ASSERT_EQ(site_stats(&met, &st), 0);
    // monthly means over both years are m + 1: range 11; the annual mean is
    // 1 + sum(days of month m x m) / 365 = 1 + 2017 / 365
    EXPECT_NEAR(st.tair_annrange, 11.0, 1e-12);
    // Each day counts the same, so long months weigh more: 6.52603 here, against 6.5 for the plain
    // mean of the twelve monthly means. The tolerance tells the two apart.
    EXPECT_NEAR(st.tair_annavg, 1.0 + 2017.0 / 365.0, 1e-12);
    EXPECT_EQ(st.first_year, 1990);
    EXPECT_EQ(st.nyears, 2);
}

TEST(SiteStats, OakRidgeWeather)
{
    met_series_struct met;
    int nhead = 0;
    // Everything below depends on the series read here, so a failed read ends the test.
    ASSERT_EQ(met_file_read(std::string(PV_EXAMPLES) + "/data/oakridge_2000-2010.mtc", &met, &nhead), 0);
    EXPECT_EQ(nhead, 4);
    EXPECT_TRUE(std::isnan(met.lat));  // its header has no "site lat .. elev .." line
    site_stats_struct st{};
    ASSERT_EQ(site_stats(&met, &st), 0);
    // warmest month August (25.33 degC), coldest January (3.11 degC)
    EXPECT_NEAR(st.tair_annavg, 14.786737, 1e-6);
    EXPECT_NEAR(st.tair_annrange, 22.222141, 1e-6);
    EXPECT_EQ(st.first_year, 2000);
    EXPECT_EQ(st.nyears, 11);
}

TEST(MetFile, WrittenFileReadsBackWithItsSite)
{
    pvtest::TempDir dir;
    const met_series_struct met = two_years();
    ASSERT_EQ(met_file_write(dir.file("w.mtc"), &met), 0);
    const std::vector<std::string> lines = pvtest::read_lines(dir.file("w.mtc"));
    // Four header lines and 2 x 365 day records. The size is asserted first because the lines are
    // then read by index.
    ASSERT_EQ(lines.size(), 4u + 730);
    EXPECT_EQ(lines[0], "test weather");
    EXPECT_EQ(lines[1], "site lat -12.25 elev 40");
    // The first record is January of the first year, where t = 0: tmax 5, tmin -5 and the fifth
    // value 1. The comparison pins column widths and decimals too.
    EXPECT_EQ(lines[4], "1990   1    5.00   -5.00    1.00   0.125   400.00  200.50  43200.00");
    met_series_struct back;
    int nhead = 0;
    ASSERT_EQ(met_file_read(dir.file("w.mtc"), &back, &nhead), 0);
    EXPECT_EQ(nhead, 4);
    EXPECT_DOUBLE_EQ(back.lat, -12.25);
    EXPECT_DOUBLE_EQ(back.elev, 40);
    EXPECT_TRUE(std::isnan(back.lon));
    ASSERT_EQ(back.days.size(), 730u);
    EXPECT_EQ(back.days[729].year, 1991);
    // Index 729 is 31 December 1991, the last record, so a lost or doubled day anywhere before it
    // would show here.
    EXPECT_EQ(back.days[729].yday, 365);
    EXPECT_DOUBLE_EQ(back.days[729].tmax, 18);
}

TEST(MetFile, PartYearsAreNotWritten)
{
    pvtest::TempDir dir;
    met_series_struct met = two_years();
    // 400 days are one full year and 35 days of the next, hence "day 35 of 1991" in the message.
    met.days.resize(400);
    std::string messages;
    {
        message_capture capture(&messages);
        EXPECT_EQ(met_file_write(dir.file("p.mtc"), &met), 1);
    }
    EXPECT_EQ(messages, "test weather: the weather runs from day 1 of 1990 to day 35 of 1991 (400 days); the met "
                        "file needs whole years of 365 days, from day 1 to day 365\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.mtc")));
}

TEST(MetFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    pvtest::TempDir dir;
    pvtest::write_text(dir.file("old.txt"), "old");
    std::string messages;
    {
        message_capture capture(&messages);
        // The temporary file belongs beside its target, so a folder that does not exist makes the
        // write fail at its first step.
        EXPECT_EQ(write_file_atomic(dir.file("missing/x.txt"), "new"), 1);
    }
    EXPECT_NE(messages.find("no temporary file can be created beside " + dir.file("missing/x.txt")), std::string::npos);
    // a folder in the way of the rename: the content is not lost half-way
    std::filesystem::create_directory(dir.file("busy"));
    pvtest::write_text(dir.file("busy/inside"), "x");
    {
        message_capture capture(&messages);
        EXPECT_EQ(write_file_atomic(dir.file("busy"), "new"), 1);
    }
    EXPECT_EQ(write_file_atomic(dir.file("old.txt"), "new"), 0);
    EXPECT_EQ(pvtest::read_text(dir.file("old.txt")), "new");
    int n = 0;
    // The count takes regular files directly in the folder. The folder busy adds 0 and the file
    // inside it is not visited, so a temporary file left beside busy or old.txt would raise the
    // count to 2.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.is_regular_file();
    EXPECT_EQ(n, 1);  // old.txt alone: no temporary file is left behind
}

TEST(MetFile, ReadingRefusesBrokenRecords)
{
    pvtest::TempDir dir;
    const met_series_struct met = two_years();
    std::string text;
    ASSERT_EQ(met_file_text(&met, &text), 0);
    struct bad {
        std::string text;
        const char* message;
    };
    const std::string rec = "1990   1    5.00   -5.00    1.00   0.125   400.00  200.50  43200.00";
    // A record has 67 characters, so cutting 69 from the end removes the last one and leaves 729
    // of 730. In "4OO" the zeros are capital letters O: a number must be read to its end, not just
    // as its leading 4.
    const bad cases[] = {
        {text.substr(0, text.size() - 69), ": 729 day records are not whole years of 365 days"},
        {std::string(text).replace(text.find(rec), rec.size(), "1990 1 5 -5 1 0.125 400 200.5"),
         ":5: a day record of 8 values; expected 9"},
        {std::string(text).replace(text.find(rec), rec.size(), "1990 1 5 -5 1 0.125 4OO 200.5 43200"),
         ":5: malformed number '4OO'"},
        {std::string(text).replace(text.find(rec), rec.size(), "1990 1 5 -5 1 -0.1 400 200.5 43200"),
         ":5: negative precipitation, vapour pressure deficit, radiation or day length"},
        {"header only\n", ": no day records"},
    };
    for (const bad& c : cases) {
        pvtest::write_text(dir.file("b.mtc"), c.text);
        met_series_struct back;
        int nhead;
        std::string messages;
        {
            message_capture capture(&messages);
            EXPECT_EQ(met_file_read(dir.file("b.mtc"), &back, &nhead), 1) << c.message;
        }
        // The message must begin its complaint with the path of the file, followed directly by the
        // line number where a single record is at fault.
        EXPECT_NE(messages.find(dir.file("b.mtc") + c.message), std::string::npos) << messages;
    }
}

}  // namespace
