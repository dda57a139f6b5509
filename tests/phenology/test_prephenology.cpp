// Yearly onset and offset days from every source and the daily counter
// series built from them, at northern and southern sites.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "phenology/phenology.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;

namespace {

struct PhenRun {
    control_struct ctrl{};
    epconst_struct epc{};
    siteconst_struct sitec{};
    metarr_struct met;
    phenarray_struct phen;
    std::string log;  // what prephenology appended to the log file
    std::string out;  // what it printed

    explicit PhenRun(int metyears)
    {
        ctrl.metyears = metyears;
        ctrl.simyears = metyears;
        sitec.lat = 47.0;
        epc.phenology_flag = 0;
        epc.onday = 120;
        epc.offday = 300;
        epc.transfer_pdays = 0.1;
        epc.litfall_pdays = 0.2;
        const std::size_t n = static_cast<std::size_t>(metyears) * 365;
        for (auto* a : {&met.tmax, &met.tmin, &met.tday, &met.prcp, &met.dayl, &met.tavg11_ra}) a->assign(n, 0.0);
        met.dayl.assign(n, 43200.0);
    }

    // Sets a met array from a function of the day of the year.
    void by_yday(std::vector<double>& a, const std::function<double(int)>& f)
    {
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = f(static_cast<int>(i % 365));
    }

    int run()
    {
        TempDir dir;
        file logfile{};
        std::snprintf(logfile.name, sizeof logfile.name, "%s", dir.file("run.log").c_str());
        logfile.ptr = std::fopen(logfile.name, "w");
        Stdout capture;
        const int rc = prephenology(logfile, &ctrl, &epc, &sitec, &met, &phen);
        out = capture.stop();
        std::fclose(logfile.ptr);
        log = pvtest::read_text(logfile.name);
        return rc;
    }

    // The five counters of met day m: current growth, transfer, litterfall
    // left; days since transfer and since litterfall started.
    std::vector<int> counters(int m) const
    {
        const std::size_t i = static_cast<std::size_t>(m);
        return {phen.remdays_curgrowth[i], phen.remdays_transfer[i], phen.remdays_litfall[i],
                phen.predays_transfer[i], phen.predays_litfall[i]};
    }

    int days_with_transfer(int year) const
    {
        int n = 0;
        for (int d = 0; d < 365; ++d) n += phen.remdays_transfer[static_cast<std::size_t>(year * 365 + d)] > 0;
        return n;
    }
    int days_with_litfall(int year) const
    {
        int n = 0;
        for (int d = 0; d < 365; ++d) n += phen.remdays_litfall[static_cast<std::size_t>(year * 365 + d)] > 0;
        return n;
    }
    bool year_all_zero(int year) const
    {
        for (int d = 0; d < 365; ++d)
            for (int c : counters(year * 365 + d))
                if (c != 0) return false;
        return true;
    }
};

std::string summary(int sgs_min, int sgs_max, int egs_min, int egs_max)
{
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "Information about SGS and EGS values (yday of onday and offday)\n"
                  "SGS value (min and max): %6i %6i\nEGS value (min and max): %6i %6i\n \n",
                  sgs_min, sgs_max, egs_min, egs_max);
    return buf;
}

TEST(Prephenology, EvergreenGrowsAndShedsAllYearAndFreeReleases)
{
    PhenRun s(1);
    s.epc.evergreen = 1;
    s.epc.phenology_flag = 1;  // the climate rules never serve an evergreen plant
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.phen.onday_arr[0], 0);
    EXPECT_EQ(s.phen.offday_arr[0], 364);
    // 365 - d days left of every period, d days passed
    EXPECT_EQ(s.counters(0), (std::vector<int>{365, 365, 365, 0, 0}));
    EXPECT_EQ(s.counters(100), (std::vector<int>{265, 265, 265, 100, 100}));
    EXPECT_EQ(s.counters(364), (std::vector<int>{1, 1, 1, 364, 364}));
    EXPECT_EQ(s.log, summary(0, 0, 364, 364));
    EXPECT_EQ(s.out, "");

    EXPECT_EQ(free_phenmem(&s.phen), 0);
    EXPECT_TRUE(s.phen.remdays_curgrowth.empty() && s.phen.remdays_transfer.empty() &&
                s.phen.remdays_litfall.empty() && s.phen.predays_transfer.empty() &&
                s.phen.predays_litfall.empty() && s.phen.onday_arr.empty() && s.phen.offday_arr.empty());
}

TEST(Prephenology, DeciduousCountersOfOneYear)
{
    PhenRun s(1);
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.log, summary(120, 120, 300, 300));
    // onday 120, offday 300: 180 growth days, 0.1 * 180 = 18 transfer days
    // (120-137), 0.2 * 180 = 36 litterfall days starting on 300 - 36 + 1 = 265.
    struct Row { int d; std::vector<int> c; };
    const std::vector<Row> rows = {
        {119, {0, 0, 0, 0, 0}},
        {120, {180, 18, 0, 0, 0}},
        {137, {163, 1, 0, 17, 0}},
        {138, {162, 0, 0, 18, 0}},
        {264, {36, 0, 0, 18, 0}},
        {265, {35, 0, 36, 18, 0}},
        {299, {1, 0, 2, 18, 34}},
        {300, {0, 0, 1, 18, 35}},
        {301, {0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(s.counters(r.d), r.c) << "day " << r.d;
}

TEST(Prephenology, PeriodLengthsRoundHalfToEvenWithinOneAndTheGrowthPeriod)
{
    // onday 100, offday 108: 8 growth days; products chosen exact in binary
    struct Row { double pdays; int days; };
    const std::vector<Row> rows = {
        {0.3125, 2},  // 2.5 -> 2
        {0.4375, 4},  // 3.5 -> 4
        {0.01, 1},    // 0.08 -> 0, raised to 1
        {1.5, 8},     // 12 -> lowered to the 8 growth days
    };
    for (const Row& r : rows) {
        PhenRun s(1);
        s.epc.onday = 100;
        s.epc.offday = 108;
        s.epc.transfer_pdays = r.pdays;
        s.epc.litfall_pdays = r.pdays;
        ASSERT_EQ(s.run(), 0);
        EXPECT_EQ(s.days_with_transfer(0), r.days) << r.pdays;
        EXPECT_EQ(s.days_with_litfall(0), r.days) << r.pdays;
        EXPECT_EQ(s.counters(108)[2], 1) << "litterfall ends on the offset day";
    }
}

TEST(Prephenology, YearlyFilesGiveEachYearItsOwnCountersAndLaterYearsTheEpcDays)
{
    PhenRun s(3);
    s.ctrl.simyears = 2;  // the yearly files cover two of the three met years
    s.ctrl.varSGS_flag = s.ctrl.varEGS_flag = 1;
    s.epc.sgs_array = {100.7, 130};  // truncated to 100
    s.epc.egs_array = {250, 280};
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.phen.onday_arr, (std::vector<int>{100, 130, 120, 0}));
    EXPECT_EQ(s.phen.offday_arr, (std::vector<int>{250, 280, 300, 0}));
    EXPECT_EQ(s.log, summary(100, 130, 250, 300));
    EXPECT_EQ(s.counters(100)[0], 150);            // year 0: 250 - 100
    EXPECT_EQ(s.counters(365 + 100)[0], 0);        // year 1 starts on 130
    EXPECT_EQ(s.counters(365 + 130)[0], 150);      // 280 - 130
    EXPECT_EQ(s.counters(730 + 120)[0], 180);      // year 2: EPC days 120-300
    EXPECT_EQ(s.days_with_transfer(0), 15);        // 0.1 * 150
    EXPECT_EQ(s.days_with_transfer(2), 18);        // 0.1 * 180

    // the spinup phase uses the EPC days in every year
    PhenRun spin(3);
    spin.ctrl.varSGS_flag = spin.ctrl.varEGS_flag = 1;
    spin.ctrl.spinup = 1;
    spin.epc.sgs_array = {100, 130, 140};
    spin.epc.egs_array = {250, 280, 290};
    ASSERT_EQ(spin.run(), 0);
    EXPECT_EQ(spin.phen.onday_arr, (std::vector<int>{120, 120, 120, 0}));
    EXPECT_EQ(spin.phen.offday_arr, (std::vector<int>{300, 300, 300, 0}));
}

TEST(Prephenology, BadUserDaysFailButLaterYearsAreStillBuilt)
{
    struct Row { double on0, off0; const char* message; };
    const std::vector<Row> rows = {
        {200, 200, "FATAL ERROR: user-defined onday is greater or equal than offday (prephenology.c)\n"},
        {250, 200, "FATAL ERROR: user-defined onday is greater or equal than offday (prephenology.c)\n"},
        {400, 300, "FATAL ERROR: user-defined onday of phenology year 0 is 400, outside 0 to 364 (prephenology.c)\n"},
        {100, -3, "FATAL ERROR: user-defined offday of phenology year 0 is -3, outside 0 to 364 (prephenology.c)\n"},
    };
    for (const Row& r : rows) {
        PhenRun s(2);
        s.ctrl.varSGS_flag = s.ctrl.varEGS_flag = 1;
        s.epc.sgs_array = {r.on0, 100};
        s.epc.egs_array = {r.off0, 300};
        EXPECT_EQ(s.run(), 1) << r.on0 << " " << r.off0;
        EXPECT_EQ(s.out, r.message);
        EXPECT_TRUE(s.year_all_zero(0));
        EXPECT_EQ(s.counters(365 + 100)[0], 200);  // year 1 is still built
    }
}

// Woody rule. With tmax = tmin = 0 the mean temperature is 0 and the
// critical sum of positive 11-day mean temperatures is exp(4.795) = 120.92,
// reached on the 13th day at 10 degC (130) or the 9th day at 15 degC (135).
TEST(Prephenology, WoodyRuleOnSyntheticSeries)
{
    struct Row {
        const char* name;
        std::function<double(int)> tavg11;
        std::function<double(int)> dayl;
        int onday, offday;
    };
    auto long_days = [](int) { return 43200.0; };
    const std::vector<Row> rows = {
        // 0 until day 99, warm (10) from day 100: onset 112 -> onday 97; a cold day before
        // midsummer (day 182) is no offset; cold (1 <= 2) from day 280: offset 280 -> 295
        {"cold spell in autumn", [](int d) { return d < 100 ? 0.0 : (d == 182 || d >= 280 ? 1.0 : 10.0); },
         long_days, 97, 295},
        // 10 from day 100, 5 from day 260; mean of days 244-304 is
        // (16*10 + 45*5)/61 = 6.31; 5 <= 6.31 but the day is long until 270
        {"short cool days", [](int d) { return d >= 260 ? 5.0 : (d >= 100 ? 10.0 : 0.0); },
         [](int d) { return d >= 270 ? 39000.0 : 43200.0; }, 97, 285},
        // onset on day 8 (< 15) -> onday 0; offset on day 352 (> 349) -> 364
        {"whole-year season", [](int d) { return d >= 352 ? 1.0 : 15.0; }, long_days, 0, 364},
        {"never warm", [](int) { return -1.0; }, long_days, -1, -1},
    };
    for (const Row& r : rows) {
        PhenRun s(1);
        s.epc.phenology_flag = 1;
        s.epc.woody = 1;
        s.by_yday(s.met.tavg11_ra, r.tavg11);
        s.by_yday(s.met.dayl, r.dayl);
        ASSERT_EQ(s.run(), 0) << r.name;
        EXPECT_EQ(s.phen.onday_arr[0], r.onday) << r.name;
        EXPECT_EQ(s.phen.offday_arr[0], r.offday) << r.name;
        if (r.onday < 0) {
            EXPECT_TRUE(s.year_all_zero(0)) << r.name;
        } else {
            EXPECT_EQ(s.counters(r.onday)[0], r.offday - r.onday) << r.name;
        }
    }
}

// Grass rule with a mean daylight temperature of 9 degC: the critical
// temperature sum is exactly 900 (10 degC for 90 days from day 60: day 149).
TEST(Prephenology, GrassRuleOnSyntheticSeries)
{
    struct Row {
        const char* name;
        std::function<double(int)> prcp, tmax, tavg11;
        int onday, offday;
    };
    const std::vector<Row> rows = {
        // rain 0.1 cm to day 199 (20 cm a year, 3 cm needed by day 29); dry
        // from 200; the 31-day rain falls below 1.14 cm on day 219 but the
        // first day hotter than 0.92 * 30 = 27.6 is 240: offset 240
        {"hot dry spell", [](int d) { return d < 200 ? 0.1 : 0.0; },
         [](int d) { return d >= 240 && d <= 250 ? 30.0 : 20.0; },
         [](int d) { return d >= 60 ? 10.0 : 0.0; }, 134, 240},
        // rain 0.2 cm from day 160 (41 cm a year, 6.15 cm needed: day 190,
        // onday 175); never dry; the 3-day minimum temperature falls to the
        // annual mean 200 * 10 / 365 = 5.48 on day 300 ((10 + 0 + 0) / 3)
        {"late rain, cold autumn", [](int d) { return d < 160 ? 0.0 : 0.2; }, [](int) { return 20.0; },
         [](int d) { return d >= 60 ? 10.0 : 0.0; }, 175, 300},
        {"never warm", [](int) { return 0.1; }, [](int) { return 20.0; }, [](int) { return 0.0; }, -1, -1},
    };
    for (const Row& r : rows) {
        PhenRun s(1);
        s.epc.phenology_flag = 1;
        s.met.tday.assign(365, 9.0);
        s.by_yday(s.met.prcp, r.prcp);
        s.by_yday(s.met.tmax, r.tmax);
        s.by_yday(s.met.tavg11_ra, r.tavg11);
        s.by_yday(s.met.tmin, [](int d) { return d >= 100 && d < 300 ? 10.0 : 0.0; });
        ASSERT_EQ(s.run(), 0) << r.name;
        EXPECT_EQ(s.phen.onday_arr[0], r.onday) << r.name;
        EXPECT_EQ(s.phen.offday_arr[0], r.offday) << r.name;
        if (r.onday < 0) {
            EXPECT_TRUE(s.year_all_zero(0)) << r.name;
        }
    }
}

TEST(Prephenology, SouthernPhenologyYearsStartHalfAYearEarly)
{
    // Two met years, three phenology years with their own days. Phenology
    // year py covers met days py*365 - 182 .. py*365 + 182.
    PhenRun s(2);
    s.sitec.lat = -35.0;
    s.ctrl.simyears = 3;
    s.ctrl.varSGS_flag = s.ctrl.varEGS_flag = 1;
    s.epc.sgs_array = {100, 150, 50};
    s.epc.egs_array = {300, 300, 300};
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.phen.onday_arr, (std::vector<int>{100, 150, 50}));
    // met day 0 is day 182 of phenology year 0: 200 - 82 growth days left,
    // the 20 transfer days are over
    EXPECT_EQ(s.counters(0), (std::vector<int>{118, 0, 0, 20, 0}));
    EXPECT_EQ(s.counters(182)[0], 0);          // day 364 of phenology year 0
    EXPECT_EQ(s.counters(183 + 100)[0], 0);    // phenology year 1 starts on 150
    EXPECT_EQ(s.counters(183 + 150)[0], 150);
    EXPECT_EQ(s.counters(548 + 50)[0], 250);   // phenology year 2, onday 50
    EXPECT_EQ(s.counters(729)[0], 250 - 131);  // last met day: day 181 of year 2
}

TEST(Prephenology, SouthernWoodyRuleReadsAcrossTheEndsOfTheSeries)
{
    // One met year, warm (10) from calendar day 300 to day 99, 0 otherwise. Phenology day
    // d is calendar day (d + 183) mod 365, so it is warm on phenology days
    // 117-281 of both phenology years: onset 129 -> onday 114, cold on 282
    // -> offday 297.
    PhenRun s(1);
    s.sitec.lat = -35.0;
    s.epc.phenology_flag = 1;
    s.epc.woody = 1;
    s.by_yday(s.met.tavg11_ra, [](int d) { return d >= 300 || d <= 99 ? 10.0 : 0.0; });
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.phen.onday_arr, (std::vector<int>{114, 114}));
    EXPECT_EQ(s.phen.offday_arr, (std::vector<int>{297, 297}));
    EXPECT_EQ(s.counters(0)[0], 183 - (182 - 114));    // phenology year 0, day 182
    EXPECT_EQ(s.counters(183)[0], 0);                  // phenology year 1, day 0
    EXPECT_EQ(s.counters(183 + 114)[0], 183);          // its onset day
    EXPECT_EQ(s.counters(364)[0], 183 - (181 - 114));  // its day 181
}

TEST(Prephenology, GrowingSeasonIndexDaysAndTheExtraSouthernYear)
{
    PhenRun s(2);
    s.sitec.lat = -35.0;
    s.ctrl.GSI_flag = 1;
    s.epc.phenology_flag = 1;
    s.phen.onday_arr = {50, 60, 0};  // as the index left them
    s.phen.offday_arr = {250, 260, 0};
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(s.phen.onday_arr, (std::vector<int>{50, 60, 60}));
    EXPECT_EQ(s.phen.offday_arr, (std::vector<int>{250, 260, 260}));
    EXPECT_EQ(s.log, summary(50, 60, 250, 260));
    EXPECT_EQ(s.counters(548 + 60)[0], 200);  // phenology year 2 follows 60-260
    EXPECT_EQ(s.counters(183 + 60)[0], 200);  // phenology year 1 too

    // a user-defined plant overwrites the index days
    PhenRun u(1);
    u.ctrl.GSI_flag = 1;
    u.phen.onday_arr = {50, 0};
    u.phen.offday_arr = {250, 0};
    ASSERT_EQ(u.run(), 0);
    EXPECT_EQ(u.phen.onday_arr[0], 120);

    PhenRun missing(2);
    missing.ctrl.GSI_flag = 1;
    missing.epc.phenology_flag = 1;
    EXPECT_EQ(missing.run(), 1);
    EXPECT_EQ(missing.out,
              "Error in prephenology(): onset and offset days of the growing season index are missing\n");
}

}  // namespace
