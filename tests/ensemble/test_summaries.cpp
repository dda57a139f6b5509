// The reductions of the ensemble's summaries against series worked by hand:
// the mean of every collected day, and the annual sum and maximum averaged
// over the whole years, a year running from day 0 to day 364.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ensemble/summaries.h"

namespace {

// Feeds the days of two variables to a reducer: day i of the run has model
// day i % 365.
series_reducer reduce(const std::vector<float>& a, const std::vector<float>& b)
{
    series_reducer r;
    reducer_start(&r, 2);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float day[2] = {a[i], b[i]};
        reducer_day(&r, static_cast<int>(i % 365), day);
    }
    return r;
}

TEST(Summaries, MeanOfDaysSumAndMaximumOfWholeYears)
{
    // Variable a: year 1 is 1 every day but its last (day 364) 5; year 2 is
    // 2 every day but its first (day 0) 3; then ten days of 100 of a third
    // year that never ends. Variable b: year 1 is -1 but day 200 -0.5; year
    // 2 is -2 but day 100 -1.5 (a maximum below zero).
    std::vector<float> a(740), b(740);
    for (std::size_t i = 0; i < 740; ++i) {
        a[i] = i < 365 ? 1.0f : i < 730 ? 2.0f : 100.0f;
        b[i] = i < 365 ? -1.0f : i < 730 ? -2.0f : -100.0f;
    }
    a[364] = 5, a[365] = 3;
    b[200] = -0.5f, b[365 + 100] = -1.5f;
    const series_reducer r = reduce(a, b);

    // a: year sums 364 + 5 = 369 and 364 x 2 + 3 = 731; all days 369 + 731 + 1000.
    EXPECT_DOUBLE_EQ(reducer_result(r, 0, reduction::mean), 2100.0 / 740.0);
    EXPECT_DOUBLE_EQ(reducer_result(r, 0, reduction::sum), (369.0 + 731.0) / 2);
    // Maxima 5 and 3: their mean over the two years, not over the days.
    EXPECT_DOUBLE_EQ(reducer_result(r, 0, reduction::max), 4.0);
    // b: sums -364.5 and -729.5; maxima -0.5 and -1.5.
    EXPECT_DOUBLE_EQ(reducer_result(r, 1, reduction::mean), (-364.5 - 729.5 - 1000.0) / 740.0);
    EXPECT_DOUBLE_EQ(reducer_result(r, 1, reduction::sum), (-364.5 - 729.5) / 2);
    EXPECT_DOUBLE_EQ(reducer_result(r, 1, reduction::max), -1.0);
}

TEST(Summaries, NoWholeYearGivesNoAnnualValue)
{
    const std::vector<float> a(364, 2.0f), b(364, -1.0f);
    const series_reducer r = reduce(a, b);
    EXPECT_DOUBLE_EQ(reducer_result(r, 0, reduction::mean), 2.0);
    EXPECT_TRUE(std::isnan(reducer_result(r, 0, reduction::sum)));
    EXPECT_TRUE(std::isnan(reducer_result(r, 1, reduction::max)));
    series_reducer none;
    reducer_start(&none, 1);
    EXPECT_TRUE(std::isnan(reducer_result(none, 0, reduction::mean)));
}

}  // namespace
