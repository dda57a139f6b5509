// Sensitivity indices: rank correlations with ties, and Sobol' indices of
// the Ishigami function, whose indices are known in closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "ensemble/sampling.h"
#include "ensemble/sensitivity.h"

namespace {

TEST(Spearman, RanksWithTiesAndMissingValues)
{
    // Monotone but not linear: rank correlation 1; reversed: -1.
    EXPECT_DOUBLE_EQ(spearman({1, 2, 3, 4, 5}, {1, 8, 27, 64, 125}), 1.0);
    EXPECT_DOUBLE_EQ(spearman({1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}), -1.0);
    // Ties share their mean rank: x ranks 1, 2.5, 2.5, 4; y ranks 1, 2, 3, 4;
    // Pearson of the ranks = 4.5 / sqrt(4.5 * 5).
    EXPECT_NEAR(spearman({1, 2, 2, 3}, {10, 20, 30, 40}), 4.5 / std::sqrt(4.5 * 5.0), 1e-15);
    // A failed member (NaN) is left out.
    EXPECT_DOUBLE_EQ(spearman({1, 2, 3, 4}, {1, std::nan(""), 3, 4}), 1.0);
    EXPECT_TRUE(std::isnan(spearman({1, 1, 1, 1}, {1, 2, 3, 4})));
    EXPECT_TRUE(std::isnan(spearman({1, 2}, {1, 2})));
}

// Ishigami: f = sin x1 + a sin^2 x2 + b x3^4 sin x1 on [-pi, pi]^3, a = 7,
// b = 0.1. V = a^2/8 + b pi^4/5 + b^2 pi^8/18 + 1/2; V1 = (1 + b pi^4/5)^2 / 2,
// V2 = a^2/8, V3 = 0, V13 = b^2 pi^8 (1/18 - 1/50).
TEST(SobolIndices, IshigamiFunction)
{
    const double a = 7, b = 0.1, pi = 3.141592653589793;
    const double v1 = 0.5 * std::pow(1 + b * std::pow(pi, 4) / 5, 2);
    const double v2 = a * a / 8;
    const double v13 = b * b * std::pow(pi, 8) * (1.0 / 18 - 1.0 / 50);
    const double v = v1 + v2 + v13;
    const double s_first[3] = {v1 / v, v2 / v, 0};
    const double s_total[3] = {(v1 + v13) / v, v2 / v, v13 / v};

    std::vector<param_range> r(3);
    for (param_range& p : r) {
        p.min = -pi;
        p.max = pi;
        p.param.label.assign(1, 'x');
    }
    sample_design d;
    const std::size_t n = 1 << 13;
    ASSERT_EQ(sample_make(r, sample_method::sobol, n, 0, &d), 0);
    std::vector<double> y;
    for (const std::vector<double>& x : d.members.value)
        y.push_back(std::sin(x[0]) + a * std::pow(std::sin(x[1]), 2) + b * std::pow(x[2], 4) * std::sin(x[0]));

    sobol_indices s;
    ASSERT_EQ(sobol_estimate(y, n, 3, &s, 50), 0);
    EXPECT_EQ(s.rows_used, n);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(s.first[i], s_first[i], 0.02) << "S" << i + 1;
        EXPECT_NEAR(s.total[i], s_total[i], 0.02) << "ST" << i + 1;
        // Bootstrap intervals: narrow at this size, and holding the true value.
        EXPECT_GT(s.first_conf[i], 0.0);
        EXPECT_LT(s.first_conf[i], 0.05);
        EXPECT_LE(std::fabs(s.total[i] - s_total[i]), 2 * s.total_conf[i] + 1e-3) << "ST" << i + 1;
    }

    // A large mean leaves the estimates where they are (the outputs are
    // centred before the first-order products).
    std::vector<double> shifted = y;
    for (double& v : shifted) v += 1000;
    sobol_indices t;
    ASSERT_EQ(sobol_estimate(shifted, n, 3, &t), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t.first[i], s_first[i], 0.02) << "S" << i + 1 << " shifted";

    // A failed member drops its base row from every index.
    y[5] = std::nan("");
    y[2 * n + 9] = std::nan("");
    ASSERT_EQ(sobol_estimate(y, n, 3, &s), 0);
    EXPECT_EQ(s.rows_used, n - 2);
    EXPECT_NEAR(s.first[1], s_first[1], 0.02);
}

}  // namespace
