// Selection of the day's phenology counters and the year's season days.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "phenology/phenology.h"
#include "test_util.h"

namespace {

phenarray_struct two_years()
{
    phenarray_struct p;
    for (auto* a : {&p.remdays_curgrowth, &p.remdays_transfer, &p.remdays_litfall, &p.predays_transfer,
                    &p.predays_litfall})
        a->resize(730);
    for (int i = 0; i < 730; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        p.remdays_curgrowth[k] = i;
        p.remdays_transfer[k] = i + 1;
        p.remdays_litfall[k] = i + 2;
        p.predays_transfer[k] = i + 3;
        p.predays_litfall[k] = i + 4;
    }
    p.onday_arr = {10, 20, 30};
    p.offday_arr = {300, 310, 320};
    return p;
}

TEST(Dayphen, CopiesTheCountersOfTheMetDayAndTheDaysOfTheMetYear)
{
    const phenarray_struct p = two_years();
    phenology_struct phen{};
    ASSERT_EQ(dayphen(&p, &phen, 400, 1), 0);
    EXPECT_EQ(phen.remdays_curgrowth, 400.0);
    EXPECT_EQ(phen.remdays_transfer, 401.0);
    EXPECT_EQ(phen.remdays_litfall, 402.0);
    EXPECT_EQ(phen.predays_transfer, 403.0);
    EXPECT_EQ(phen.predays_litfall, 404.0);
    EXPECT_EQ(phen.onday, 20);
    EXPECT_EQ(phen.offday, 310);
    EXPECT_EQ(phen.yday, 35);
    // At a northern site the phenology year is the calendar year.
    ASSERT_EQ(dayphen(&p, &phen, 365 + 300, 1), 0);
    EXPECT_EQ(phen.onday, 20);
    EXPECT_EQ(phen.yday, 300);
}

TEST(Dayphen, SouthernDaysCountInTheShiftedPhenologyYear)
{
    // Phenology year py covers met days 365 py - 182 ... 365 py + 182:
    // calendar days 0-182 of met year 1 are days 182-364 of phenology
    // year 1, calendar days 183-364 days 0-181 of phenology year 2.
    phenarray_struct p = two_years();
    p.south = 1;
    const struct {
        int metday, onday, yday;
    } rows[] = {{365, 20, 182}, {365 + 182, 20, 364}, {365 + 183, 30, 0}, {729, 30, 181}, {0, 10, 182}};
    for (const auto& r : rows) {
        phenology_struct phen{};
        ASSERT_EQ(dayphen(&p, &phen, r.metday, r.metday / 365), 0) << r.metday;
        EXPECT_EQ(phen.onday, r.onday) << r.metday;
        EXPECT_EQ(phen.offday, r.onday + 290) << r.metday;
        EXPECT_EQ(phen.yday, r.yday) << r.metday;
        EXPECT_EQ(phen.south, 1);
        EXPECT_EQ(phen.remdays_curgrowth, r.metday);  // the counters stay those of the met day
    }
}

TEST(Dayphen, IndexOutsideTheArraysIsRefused)
{
    const phenarray_struct p = two_years();
    struct Row { int metday, metyr; };
    for (const Row r : {Row{730, 1}, Row{-1, 0}, Row{10, 3}, Row{10, -1}}) {
        phenology_struct phen{};
        pvtest::Stdout out;
        EXPECT_EQ(dayphen(&p, &phen, r.metday, r.metyr), 1);
        char expect[120];
        std::snprintf(expect, sizeof expect,
                      "Error in dayphen(): met day %d or met year %d outside the phenology arrays\n", r.metday,
                      r.metyr);
        EXPECT_EQ(out.stop(), expect);
    }
}

}  // namespace
