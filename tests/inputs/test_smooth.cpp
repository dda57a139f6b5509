// Trailing and centred moving averages.
#include <gtest/gtest.h>

#include <vector>

#include "inputs/inputs.h"
#include "test_util.h"

namespace {

// The input is a ramp, so the mean of a window is the midpoint of its first and last day. Up to
// day 8 fewer than 10 values exist and the divisor is the number of days so far. Day 9 is the
// first full window, and day 19 shows that the oldest days have dropped out.
TEST(RunAvg, TruncatedWindowAtTheStartThenFullWindow)
{
    std::vector<double> in(20);
    for (int i = 0; i < 20; ++i) in[i] = i;  // 0, 1, 2, ...
    std::vector<double> out(20);
    ASSERT_EQ(run_avg(in.data(), out.data(), 20, 10, 0), 0);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 0.5);                 // (0 + 1) / 2
    EXPECT_DOUBLE_EQ(out[9], 4.5);                 // mean of 0..9
    EXPECT_DOUBLE_EQ(out[19], 14.5);               // mean of 10..19
}

TEST(RunAvg, LinearWeightsFavourTheNewestDay)
{
    std::vector<double> in = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    std::vector<double> out(in.size());
    // The last argument selects linear weights when 1 and equal weights when 0. Day 0 has a single
    // value, so its weight cancels and the input comes back unchanged.
    ASSERT_EQ(run_avg(in.data(), out.data(), 12, 11, 1), 0);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    // day 1: weights 10 (day 0) and 11 (day 1)
    EXPECT_DOUBLE_EQ(out[1], (10 * 2.0 + 11 * 4.0) / 21.0);
    // day 11: days 1..11 with weights 1..11
    double s = 0, ws = 0;
    // Index 1 + j walks from the oldest day in the window to the newest, which gets weight 11. The
    // sums are 1144 and 66, so day 11 averages about 17.33.
    for (int j = 0; j < 11; ++j) { s += (j + 1) * in[1 + j]; ws += j + 1; }
    EXPECT_DOUBLE_EQ(out[11], s / ws);
}

TEST(RunAvg, WindowEqualToSeriesWorksLongerFails)
{
    std::vector<double> in = {1, 2, 3, 4, 5};
    std::vector<double> out(5);
    EXPECT_EQ(run_avg(in.data(), out.data(), 5, 5, 0), 0);
    EXPECT_DOUBLE_EQ(out[4], 3.0);
    // Capture starts after the successful call, so only the failing call's message is compared.
    pvtest::Stdout cap;
    EXPECT_EQ(run_avg(in.data(), out.data(), 4, 5, 0), 1);
    EXPECT_EQ(cap.stop(), "Error: averaging window longer than input array\n");
}

TEST(BoxcarSmooth, EqualWeightsTruncatedAtBothEnds)
{
    std::vector<double> in(365);
    // The values cycle with period 11 and neighbours differ, so a shifted window shows: days 99 to
    // 101 hold 0, 4 and 8, mean 4.
    for (int i = 0; i < 365; ++i) in[i] = (i * 37) % 11;
    std::vector<double> out(365);
    ASSERT_EQ(boxcar_smooth(in.data(), out.data(), 365, 3, 0), 0);
    EXPECT_DOUBLE_EQ(out[0], (in[0] + in[1]) / 2);
    EXPECT_DOUBLE_EQ(out[100], (in[99] + in[100] + in[101]) / 3);
    EXPECT_DOUBLE_EQ(out[364], (in[363] + in[364]) / 2);
}

TEST(BoxcarSmooth, TriangularWeightsAndEvenWindow)
{
    std::vector<double> in(20, 0.0);
    // With one non-zero day each output isolates a single weight. The weights sum to 9 and the
    // spike is 9.0, so the outputs are the weights themselves: 3, 2, 1, then 0 three days away.
    in[10] = 9.0;
    std::vector<double> out(20);
    // w = 4 is raised to 5: weights 1 2 3 2 1
    ASSERT_EQ(boxcar_smooth(in.data(), out.data(), 20, 4, 1), 0);
    EXPECT_DOUBLE_EQ(out[10], 3 * 9.0 / 9.0);
    EXPECT_DOUBLE_EQ(out[9], 2 * 9.0 / 9.0);
    EXPECT_DOUBLE_EQ(out[8], 1 * 9.0 / 9.0);
    EXPECT_DOUBLE_EQ(out[7], 0.0);
}

TEST(BoxcarSmooth, WindowLongerThanHalfTheSeriesFails)
{
    std::vector<double> in(10, 1.0), out(10);
    pvtest::Stdout cap;
    // Half of 10 is 5, so a window of 6 is just past the limit.
    EXPECT_EQ(boxcar_smooth(in.data(), out.data(), 10, 6, 0), 1);
    EXPECT_EQ(cap.stop(), "Boxcar window longer than 1/2 array length...\nResize window and try again\n");
}

}  // namespace
