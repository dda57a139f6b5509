// Growing season index on synthetic series whose index is known by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "phenology/phenology.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;

namespace {

// Ramps: minimum temperature 0..10 degC, VPD 1500..500 Pa, day length
// 36000..39600 s, heat sum 0..50 degC d; window 3 days. A warm day has
// tmin 8, tmax 18 (tavg 13), VPD 1000, day length 39600: indices 0.8, 0.5, 1,
// product 0.4. A cold day has tmin -5, tmax 5 (tavg 0): index 0, no heat.
struct GsiRun {
    control_struct ctrl{};
    siteconst_struct sitec{};
    epconst_struct epc{};
    GSI_struct gsi{};
    metarr_struct met;
    phenarray_struct phen;
    TempDir dir;
    std::string out;
    std::vector<std::string> lines;  // the GSI file

    explicit GsiRun(int metyears)
    {
        ctrl.metyears = metyears;
        ctrl.simstartyear = 1990;
        ctrl.onscreen = 1;
        sitec.sw_alb = 0.2;
        gsi.GSI_flag = 1;
        gsi.snowcover_limit = 10;
        gsi.heatsum_limit1 = 0;
        gsi.heatsum_limit2 = 50;
        gsi.tmin_limit1 = 0;
        gsi.tmin_limit2 = 10;
        gsi.vpd_limit1 = 1500;
        gsi.vpd_limit2 = 500;
        gsi.dayl_limit1 = 36000;
        gsi.dayl_limit2 = 39600;
        gsi.n_moving_avg = 3;
        gsi.GSI_limit_SGS = 0.2;
        gsi.GSI_limit_EGS = 0.1;
        const std::size_t n = static_cast<std::size_t>(metyears) * 365;
        met.prcp.assign(n, 0.0);
        met.swavgfd.assign(n, 0.0);
        met.vpd.assign(n, 1000.0);
        met.dayl.assign(n, 39600.0);
        met.tmin.assign(n, -5.0);
        met.tmax.assign(n, 5.0);
    }

    // Warm days from..to-1 of met year y.
    void warm(int y, int from, int to)
    {
        for (int d = from; d < to; ++d) {
            met.tmin[static_cast<std::size_t>(y * 365 + d)] = 8.0;
            met.tmax[static_cast<std::size_t>(y * 365 + d)] = 18.0;
        }
    }

    int run()
    {
        std::snprintf(gsi.GSI_file.name, sizeof gsi.GSI_file.name, "%s", dir.file("gsi.txt").c_str());
        gsi.GSI_file.ptr = std::fopen(gsi.GSI_file.name, "w");
        Stdout capture;
        const int rc = GSI_calculation(&met, &ctrl, &sitec, &epc, &gsi, &phen);
        out = capture.stop();
        std::fclose(gsi.GSI_file.ptr);
        lines = pvtest::read_lines(gsi.GSI_file.name);
        return rc;
    }
};

TEST(GsiCalculation, IndexSeasonScreenAndFile)
{
    GsiRun g(2);
    g.warm(0, 100, 260);  // year 1 stays cold
    ASSERT_EQ(g.run(), 0);
    // Day 100: heat 13 -> 0.26, window mean 0.4/3 -> 0.035; day 101: heat 26
    // -> 0.52, mean 0.8/3 -> 0.139; day 102: heat 39 -> 0.78, mean 0.4 ->
    // 0.312 > 0.2: onset. Day 260: 0.139 >= 0.1; day 261: 0.035 < 0.1: offset.
    EXPECT_EQ(g.phen.onday_arr, (std::vector<int>{102, 362, 362}));
    EXPECT_EQ(g.phen.offday_arr, (std::vector<int>{261, 364, 364}));
    EXPECT_EQ(g.out, "Year: 1990\nonday  - 102\noffday - 261\n"
                     "WARNING: no real vegetation period - check meteorological data\n");

    ASSERT_EQ(g.lines.size(), 1u + 730u + 6u);
    EXPECT_EQ(g.lines[0], "year yday snowcover heatsum_act tmin_index vpd_index dayl_index heatsum_index "
                          "GSI_index_avg GSI_index_total");
    // before the first full window only the humidity and day-length indices
    // carry over (0 at the start, year 0's last values in year 1)
    EXPECT_EQ(g.lines[1 + 0], "1990 0  0.00   0.0 0.000 0.000 0.000 0.000 0.000 0.000");
    EXPECT_EQ(g.lines[1 + 2], "1990 2  0.00   0.0 0.000 0.500 1.000 0.000 0.000 0.000");
    EXPECT_EQ(g.lines[1 + 101], "1990 101  0.00  26.0 0.800 0.500 1.000 0.520 0.267 0.139");
    EXPECT_EQ(g.lines[1 + 102], "1990 102  0.00  39.0 0.800 0.500 1.000 0.780 0.400 0.312");
    EXPECT_EQ(g.lines[1 + 365], "1991 0  0.00   0.0 0.000 0.500 1.000 0.000 0.000 0.000");
    EXPECT_EQ(std::vector<std::string>(g.lines.end() - 6, g.lines.end()),
              (std::vector<std::string>{"1990", "102", "261", "1991", "362", "364"}));

    // without screen output: the same days, no file lines, nothing printed
    GsiRun quiet(2);
    quiet.warm(0, 100, 260);
    quiet.ctrl.onscreen = 0;
    ASSERT_EQ(quiet.run(), 0);
    EXPECT_EQ(quiet.phen.onday_arr, g.phen.onday_arr);
    EXPECT_EQ(quiet.phen.offday_arr, g.phen.offday_arr);
    EXPECT_EQ(quiet.out, "");
    EXPECT_TRUE(quiet.lines.empty());

    // the spinup phase computes the same days without the onset and offset lines
    GsiRun spin(2);
    spin.warm(0, 100, 260);
    spin.ctrl.spinup = 1;
    ASSERT_EQ(spin.run(), 0);
    EXPECT_EQ(spin.phen.onday_arr, g.phen.onday_arr);
    EXPECT_EQ(spin.out, "WARNING: no real vegetation period - check meteorological data\n");
}

TEST(GsiCalculation, FirstFullWindowEndsOnDayNMinusOne)
{
    // all year warm, onset threshold 0.05. N = 1: day 0 has heat 13 -> 0.26
    // and mean 0.4: 0.104. N = 10: days 0-8 are 0; day 9 has heat 130 -> 1.
    struct Row { int n; int onday; };
    for (const Row r : {Row{1, 0}, Row{10, 9}}) {
        GsiRun g(1);
        g.warm(0, 0, 365);
        g.gsi.n_moving_avg = r.n;
        g.gsi.GSI_limit_SGS = 0.05;
        ASSERT_EQ(g.run(), 0);
        EXPECT_EQ(g.phen.onday_arr[0], r.onday) << "N = " << r.n;
        EXPECT_EQ(g.phen.offday_arr[0], 364) << "an open season closes on day 364";
    }
}

TEST(GsiCalculation, OnsetBeforeAndOffsetAfterDay240)
{
    // the index passes 0.2 on the third warm day and falls below 0.1 on the
    // second cold day
    struct Row { int warm_from, cold_from, onday, offday; };
    const std::vector<Row> rows = {
        {237, 365, 239, 364},  // onset on day 239 accepted
        {238, 365, 362, 364},  // day 240 refused: no season
        {100, 239, 102, 241},  // offset candidate on day 240 refused, 241 taken
    };
    for (const Row& r : rows) {
        GsiRun g(1);
        g.warm(0, r.warm_from, r.cold_from);
        ASSERT_EQ(g.run(), 0);
        EXPECT_EQ(g.phen.onday_arr[0], r.onday) << r.warm_from << "-" << r.cold_from;
        EXPECT_EQ(g.phen.offday_arr[0], r.offday) << r.warm_from << "-" << r.cold_from;
    }
}

TEST(GsiCalculation, SnowCoverDelaysOnset)
{
    // 50 days at tavg -5 with 1 cm of rain: 10 kg m-2 of snow a day, 500 in
    // all (no radiation, so no sublimation). Warm days (tavg 13) melt 0.65 *
    // 13 = 8.45 a day: 500 - 58 * 8.45 = 9.9 <= 10 at the end of day 107,
    // although the index is high from day 52.
    GsiRun g(1);
    for (int d = 0; d < 50; ++d) {
        g.met.tmin[static_cast<std::size_t>(d)] = -8.0;
        g.met.tmax[static_cast<std::size_t>(d)] = -2.0;
        g.met.prcp[static_cast<std::size_t>(d)] = 1.0;
    }
    g.warm(0, 50, 365);
    ASSERT_EQ(g.run(), 0);
    EXPECT_EQ(g.phen.onday_arr[0], 107);
    EXPECT_EQ(g.lines[1 + 49].substr(0, 14), "1990 49 500.00");
    EXPECT_EQ(g.lines[1 + 107].substr(0, 14), "1990 107  9.90");
    EXPECT_EQ(g.lines[1 + 108].substr(0, 14), "1990 108  1.45");
    EXPECT_EQ(g.lines[1 + 109].substr(0, 14), "1990 109  0.00");  // melt limited to the snow left
}

TEST(GsiCalculation, WindowShorterThanOneDayIsRefused)
{
    GsiRun g(1);
    g.gsi.n_moving_avg = 0;
    EXPECT_EQ(g.run(), 1);
    EXPECT_EQ(g.out, "Error in GSI_calculation(): n_moving_avg is 0, the moving window needs at least 1 day\n");
    EXPECT_TRUE(g.phen.onday_arr.empty());
}

}  // namespace
