// The steady-state search of the spinup: block length, comparisons and the
// year limit.
#include <gtest/gtest.h>

#include "run/spinup_vesk.h"

namespace {

TEST(Spinup, BlockYearsAreWholeMetCyclesOfAboutAHundredYears)
{
    struct Case {
        int metyears, nblock;
    } cases[] = {{1, 100}, {11, 99}, {30, 90}, {49, 98}, {50, 50}, {120, 120}};
    for (const Case& c : cases) EXPECT_EQ(spinup_block_years(c.metyears), c.nblock) << c.metyears;
}

// Runs blocks with the given mean soil carbon of each measured pair until
// the search stops; returns the number of blocks run.
int blocks_until_stop(spinup_state* s, const double (*means)[2], int npairs, int nblock, int maxspinyears)
{
    int blocks = 0, years = 0, pair = 0;
    do {
        years += nblock;
        ++blocks;
        double t1 = 0;
        const double* m = means[pair < npairs ? pair : npairs - 1];
        if (s->metcycle == 2) ++pair;
        spinup_after_block(s, m[0], m[1], nblock, &t1);
    } while (spinup_continues(s, 1, years, maxspinyears) && blocks < 100);
    return blocks;
}

TEST(Spinup, SteadyFromTheStartStopsAfterTwoCycles)
{
    spinup_state s{0, 0, 0, 1};
    const double means[][2] = {{10.0, 10.0}};
    EXPECT_EQ(blocks_until_stop(&s, means, 1, 100, 100000), 6);
    EXPECT_TRUE(s.steady1 && s.steady2);
}

TEST(Spinup, ComparisonsSetAndClearTheSteadyFlags)
{
    // First comparison: a rising but steady soil carbon (trend 0.004 per year).
    spinup_state s{2, 0, 0, 1};
    double t1 = 0;
    spinup_after_block(&s, 10.0, 10.4, 100, &t1);
    EXPECT_DOUBLE_EQ(t1, 0.004);
    EXPECT_EQ(s.steady1, 1);
    EXPECT_EQ(s.rising, 1);
    EXPECT_EQ(s.metcycle, 0);
    // A confirming comparison that finds it rising again clears steady1 and
    // turns the nitrogen addition back on.
    s.metcycle = 2;
    spinup_after_block(&s, 10.4, 11.4, 100, &t1);
    EXPECT_EQ(s.steady1, 0);
    EXPECT_EQ(s.steady2, 0);
    EXPECT_EQ(s.rising, 1);
    // A falling one leaves steady1 and clears only steady2.
    s = {2, 1, 0, 0};
    spinup_after_block(&s, 11.4, 10.4, 100, &t1);
    EXPECT_EQ(s.steady1, 1);
    EXPECT_EQ(s.steady2, 0);
    // A first comparison of a falling soil carbon stops the addition.
    s = {2, 0, 0, 1};
    spinup_after_block(&s, 11.4, 10.4, 100, &t1);
    EXPECT_EQ(s.rising, 0);
    EXPECT_EQ(s.steady1, 0);
}

TEST(Spinup, YearLimitEndsOnlyAfterACompleteCycle)
{
    // Never steady, year limit below one block: one cycle of three blocks.
    spinup_state s{0, 0, 0, 1};
    const double rising[][2] = {{10.0, 20.0}};
    EXPECT_EQ(blocks_until_stop(&s, rising, 1, 99, 50), 3);
    // Limit in the middle of the second cycle: that cycle is completed.
    s = {0, 0, 0, 1};
    EXPECT_EQ(blocks_until_stop(&s, rising, 1, 99, 99 * 4 + 1), 6);
    // A failure ends the search at once.
    s = {1, 0, 0, 1};
    EXPECT_FALSE(spinup_continues(&s, 0, 0, 1000));
}

}  // namespace
