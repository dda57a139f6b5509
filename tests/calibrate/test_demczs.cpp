// The sampler against a posterior known in closed form, and its
// bookkeeping: reproducible for a seed, however its batches are evaluated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calibrate/demczs.h"
#include "calibrate/diagnostics.h"
#include "calibrate/posterior_output.h"

namespace {

// A correlated Gaussian target: mean (1, -2), sd (1, 0.5), correlation 0.8,
// under a flat prior on [-20, 20]^2 that it barely touches.
struct gaussian {
    double m[2] = {1, -2}, s[2] = {1, 0.5}, rho = 0.8;
    double loglik(const std::vector<double>& x) const
    {
        const double a = (x[0] - m[0]) / s[0], b = (x[1] - m[1]) / s[1];
        return -0.5 * (a * a - 2 * rho * a * b + b * b) / (1 - rho * rho);
    }
};

sampler_problem flat_prior(std::size_t dims, double half_width)
{
    sampler_problem p;
    p.dims = dims;
    p.log_prior = [half_width](const std::vector<double>& x) {
        for (double v : x)
            if (std::fabs(v) > half_width) return -HUGE_VAL;
        return 0.0;
    };
    p.draw_prior = [dims, half_width](random_stream* r, std::vector<double>* x) {
        x->resize(dims);
        for (double& v : *x) v = (2 * random_unit(r) - 1) * half_width;
    };
    p.spread.assign(dims, half_width / std::sqrt(3.0));
    return p;
}

batch_evaluator gaussian_evaluator(const gaussian& g)
{
    return [&g](const std::vector<std::vector<double>>& points, std::vector<point_eval>* out) {
        out->clear();
        for (const auto& x : points) out->push_back({0, g.loglik(x), ""});
        return 0;
    };
}

TEST(Demczs, RecoversTheMeanAndCovarianceOfAGaussianTarget)
{
    const gaussian g;
    demczs_options o;
    o.chains = 5;
    o.iterations = 12000;
    o.burn_in = 2000;
    o.seed = 42;
    demczs_result r;
    ASSERT_EQ(demczs_run(flat_prior(2, 20), o, gaussian_evaluator(g), &r), 0);
    ASSERT_EQ(r.kept(), 10000u);
    const draw_summary a = summarize_draws(posterior_draws(r, 0));
    const draw_summary b = summarize_draws(posterior_draws(r, 1));
    EXPECT_NEAR(a.mean, 1, 0.05);
    EXPECT_NEAR(b.mean, -2, 0.025);
    EXPECT_NEAR(a.sd * a.sd, 1, 0.1);       // variances within 10 %
    EXPECT_NEAR(b.sd * b.sd, 0.25, 0.025);
    EXPECT_NEAR(a.q95 - a.q05, 2 * 1.6448536, 0.15);
    // correlation of the draws
    double sxy = 0;
    const std::size_t n = r.kept() * 5;
    for (std::size_t i = 0; i < n; ++i) sxy += (r.x[2 * i] - a.mean) * (r.x[2 * i + 1] - b.mean);
    EXPECT_NEAR(sxy / static_cast<double>(n - 1) / (a.sd * b.sd), 0.8, 0.03);
    EXPECT_LT(a.rhat, 1.01);
    EXPECT_GT(a.ess_bulk, 1000);
    // Acceptance near the range DE-MC is tuned for (about 10-40 % in 2 dimensions).
    long acc = 0, prop = 0;
    for (const chain_counts& c : r.counts) {
        acc += c.accepted;
        prop += c.proposed;
    }
    EXPECT_GT(static_cast<double>(acc) / static_cast<double>(prop), 0.1);
    EXPECT_LT(static_cast<double>(acc) / static_cast<double>(prop), 0.6);
}

TEST(Demczs, KeepsTheBurnInAndThinningAndRepeatsForASeed)
{
    const gaussian g;
    demczs_options o;
    o.chains = 3;
    o.iterations = 100;
    o.burn_in = 40;
    o.thin = 3;
    o.seed = 7;
    demczs_result r1, r2;
    ASSERT_EQ(demczs_run(flat_prior(2, 20), o, gaussian_evaluator(g), &r1), 0);
    ASSERT_EQ(r1.kept(), 20u);  // generations 43, 46, ..., 100
    EXPECT_EQ(r1.iteration.front(), 43);
    EXPECT_EQ(r1.iteration.back(), 100);
    ASSERT_EQ(demczs_run(flat_prior(2, 20), o, gaussian_evaluator(g), &r2), 0);
    EXPECT_EQ(r1.x, r2.x);
    o.seed = 8;
    ASSERT_EQ(demczs_run(flat_prior(2, 20), o, gaussian_evaluator(g), &r2), 0);
    EXPECT_NE(r1.x, r2.x);
    // Every kept log-posterior is its log-likelihood (the prior is flat).
    for (std::size_t i = 0; i < r1.loglik.size(); ++i) EXPECT_EQ(r1.loglik[i], r1.logpost[i]);
}

TEST(Demczs, RefusedPointsAreRejectedAndCounted)
{
    // The model refuses every point with x0 > 2: the chains never go there
    // and every refusal is counted with its message.
    const gaussian g;
    batch_evaluator eval = [&g](const std::vector<std::vector<double>>& points, std::vector<point_eval>* out) {
        out->clear();
        for (const auto& x : points) {
            if (x[0] > 2) out->push_back({1, 0, "Error: x0 above 2"});
            else out->push_back({0, g.loglik(x), ""});
        }
        return 0;
    };
    demczs_options o;
    o.chains = 4;
    o.iterations = 2000;
    o.burn_in = 500;
    demczs_result r;
    ASSERT_EQ(demczs_run(flat_prior(2, 20), o, eval, &r), 0);
    long failed = 0, outside = 0;
    for (const chain_counts& c : r.counts) {
        failed += c.failed;
        outside += c.outside_prior;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(r.start_failures, 0);  // 45 % of the prior is refused: some starts were
    EXPECT_EQ(r.first_failure, "Error: x0 above 2");
    for (std::size_t i = 0; i < r.kept() * 4; ++i) EXPECT_LE(r.x[2 * i], 2);

    // A model that refuses everything leaves the chains without a start.
    batch_evaluator none = [](const std::vector<std::vector<double>>& points, std::vector<point_eval>* out) {
        out->assign(points.size(), point_eval{1, 0, "Error: never"});
        return 0;
    };
    o.start_tries = 5;
    EXPECT_EQ(demczs_run(flat_prior(2, 20), o, none, &r), 1);
}

}  // namespace
