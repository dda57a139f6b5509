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
    // The season days follow the met year, also where the counters of a
    // southern site belong to the next phenology year (second half of the year).
    ASSERT_EQ(dayphen(&p, &phen, 365 + 300, 1), 0);
    EXPECT_EQ(phen.onday, 20);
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
