// Summaries and convergence diagnostics against hand-worked values and
// the effective sample sizes that theory gives for independent and AR(1)
// draws.
#include <gtest/gtest.h>

#include <cmath>

#include "calibrate/diagnostics.h"
#include "calibrate/normal_dist.h"

namespace {

// Chains of a stationary AR(1) process x_t = phi x_(t-1) + sqrt(1 - phi^2) e_t.
chain_draws ar1_chains(std::size_t m, std::size_t n, double phi, std::uint64_t seed, double shift = 0)
{
    random_stream r;
    random_seed(&r, seed);
    chain_draws c(m, std::vector<double>(n));
    for (std::size_t k = 0; k < m; ++k) {
        double x = random_normal(&r);
        for (std::size_t t = 0; t < n; ++t) {
            x = phi * x + std::sqrt(1 - phi * phi) * random_normal(&r);
            c[k][t] = x + (k == 0 ? shift : 0);
        }
    }
    return c;
}

TEST(Diagnostics, QuantilesInterpolateBetweenOrderStatistics)
{
    const std::vector<double> v = {1, 2, 3, 4};
    // h = (n - 1) p: 0.15 -> 1.15; 1.5 -> 2.5; 2.85 -> 3.85
    EXPECT_DOUBLE_EQ(quantile_sorted(v, 0.05), 1.15);
    EXPECT_DOUBLE_EQ(quantile_sorted(v, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(quantile_sorted(v, 0.95), 3.85);
    EXPECT_DOUBLE_EQ(quantile_sorted({7}, 0.95), 7);
}

TEST(Diagnostics, NormalQuantilesMatchPublishedValues)
{
    // Standard normal percentage points to 16 digits.
    const std::pair<double, double> known[] = {{0.5, 0.0},
                                               {0.9, 1.2815515655446004},
                                               {0.95, 1.6448536269514722},
                                               {0.975, 1.9599639845400542},
                                               {0.999, 3.0902323061678132},
                                               {1e-10, -6.3613409024040557}};
    for (const auto& [p, z] : known) EXPECT_NEAR(normal_quantile(p), z, 1e-14 * std::max(1.0, std::fabs(z))) << p;
    for (double p : {1e-300, 1e-20, 0.01, 0.3, 0.7, 0.99}) EXPECT_NEAR(normal_cdf(normal_quantile(p)), p, 1e-13 * p);
    EXPECT_TRUE(std::isinf(normal_quantile(0)) && normal_quantile(0) < 0);
    EXPECT_TRUE(std::isnan(normal_quantile(1.5)));
}

TEST(Diagnostics, RankNormalisationAndSplitRhatByHand)
{
    // One chain 3, 1, 2, 2: ranks 4, 1, 2.5, 2.5 of S = 4 draws, normal
    // scores Phi^-1((r - 3/8) / 4.25): +-1.0491313979639711 and 0.
    const chain_draws z = rank_normalize({{3, 1, 2, 2}});
    EXPECT_NEAR(z[0][0], 1.0491313979639711, 1e-14);
    EXPECT_NEAR(z[0][1], -1.0491313979639711, 1e-14);
    EXPECT_NEAR(z[0][2], 0, 1e-15);
    EXPECT_NEAR(z[0][3], 0, 1e-15);

    // Split chains (1 2)(3 4)(5 6)(7 8): n = 2, W = 0.5, variance of the
    // means 20/3, R-hat = sqrt((0.5 W + 20/3) / W) = sqrt(13.8333) = 3.7193.
    const chain_draws two = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    const chain_draws split = split_chains(two);
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(split[1], (std::vector<double>{3, 4}));
    EXPECT_NEAR(rhat_basic(split), 3.719318934070233, 1e-12);
    EXPECT_EQ(split_chains({{1, 2, 3, 4, 5}})[1], (std::vector<double>{4, 5}));  // the middle draw left out

    // Rank-normalised: the ranks 1..8 become Phi^-1((r - 0.375) / 8.25)
    // = -1.4342, -0.8525, -0.4728, -0.1525, ... and R-hat 2.99942; the
    // folded draws |x - 4.5| (ranks 1.5, 3.5, 5.5, 7.5 in pairs) give
    // 1.61866; the larger is the R-hat reported.
    EXPECT_NEAR(rhat_basic(rank_normalize(split)), 2.9994207791566865, 1e-12);
    EXPECT_NEAR(summarize_draws(two).rhat, 2.9994207791566865, 1e-12);
}

TEST(Diagnostics, EffectiveSampleSizeOfIndependentAndAutocorrelatedDraws)
{
    // Independent draws: ESS near the number of draws.
    const chain_draws iid = ar1_chains(4, 1000, 0.0, 11);
    EXPECT_NEAR(ess_basic(iid) / 4000, 1.0, 0.15);
    // AR(1) with phi = 0.8: ESS = N (1 - phi) / (1 + phi) = 20000 / 9.
    const chain_draws ar = ar1_chains(4, 5000, 0.8, 12);
    EXPECT_NEAR(ess_basic(ar) / (20000.0 / 9.0), 1.0, 0.15);
    const draw_summary s = summarize_draws(ar);
    EXPECT_NEAR(s.ess_bulk / (20000.0 / 9.0), 1.0, 0.15);  // ranks keep the autocorrelation of a normal chain
    EXPECT_LT(s.rhat, 1.01);
    EXPECT_NEAR(s.mean, 0, 0.1);
    EXPECT_NEAR(s.sd, 1, 0.05);
    EXPECT_NEAR(s.q95, 1.6448536269514722, 0.1);
    EXPECT_TRUE(std::isnan(ess_basic({{1, 1, 1, 1, 1}})));
}

TEST(Diagnostics, ChainsApartOrOfUnequalSpreadRaiseRhat)
{
    EXPECT_GT(summarize_draws(ar1_chains(4, 500, 0.5, 13, 1.0)).rhat, 1.1);  // one chain shifted by 1 sd
    // Equal means but one chain four times as wide: the folded draws see it.
    chain_draws wide = ar1_chains(4, 500, 0.0, 14);
    for (double& x : wide[0]) x *= 4;
    const chain_draws split = split_chains(wide);
    EXPECT_LT(rhat_basic(rank_normalize(split)), 1.1);
    EXPECT_GT(summarize_draws(wide).rhat, 1.1);
    // Draws that never vary have no R-hat or ESS.
    const draw_summary flat = summarize_draws({{2, 2, 2, 2}, {2, 2, 2, 2}});
    EXPECT_DOUBLE_EQ(flat.mean, 2);
    EXPECT_TRUE(std::isnan(flat.rhat) && std::isnan(flat.ess_bulk));
}

}  // namespace
