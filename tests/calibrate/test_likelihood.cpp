// The likelihood of a calibration worked by hand: observation and model
// error combined, AR(1) residuals over gaps, annual targets.
#include <gtest/gtest.h>

#include <cmath>

#include "calibrate/likelihood.h"

namespace {

// GPP observed on days 0, 1 and 3 of 2000 (2, 3 and 1 gC m-2 d-1, sigma
// 1, 1 and 2); the model gives 3, 3, -, 2 gC (kgC x 1000): residuals 1, 0, 1.
likelihood_model three_days()
{
    likelihood_model m;
    calib_series s;
    s.column = "GPP";
    s.code = 623;
    s.factor = 1000;
    s.year = {2000, 2000, 2000};
    s.yday = {0, 1, 3};
    s.value = {2, 3, 1};
    s.sigma = {1, 1, 2};
    m.data.series.push_back(s);
    m.errors.resize(1);
    return m;
}

member_outcome run_of(const std::vector<float>& kgc, double summary = 0)
{
    member_outcome o;
    o.status = 0;
    o.first_year = 2000;
    o.series = {kgc};
    o.summaries = {summary};
    return o;
}

const double kHalfLog2Pi = 0.5 * std::log(2 * M_PI);

TEST(Likelihood, ObservationAndModelErrorCombined)
{
    likelihood_model m = three_days();
    const member_outcome run = run_of({0.003f, 0.003f, 0.0f, 0.002f});
    // Observation error only: -(1 + 0 + 1/4) / 2 - ln 2 - 3 ln sqrt(2 pi).
    EXPECT_NEAR(log_likelihood(m, {}, run), -0.625 - std::log(2.0) - 3 * kHalfLog2Pi, 1e-6);
    // Model error 1 (fixed): s = sqrt 2, sqrt 2, sqrt 5;
    // -(1/2 + 0 + 1/5) / 2 - ln 2 - ln sqrt 5 - 3 ln sqrt(2 pi) = -4.604682.
    m.errors[0].sd = 1;
    const double independent = -0.35 - std::log(2.0) - 0.5 * std::log(5.0) - 3 * kHalfLog2Pi;
    EXPECT_NEAR(independent, -4.604682, 1e-6);
    EXPECT_NEAR(log_likelihood(m, {}, run), independent, 1e-6);
    // The same sd as a calibrated value, element 1 of the vector.
    m.errors[0] = series_error{};
    m.errors[0].sd_index = 1;
    EXPECT_NEAR(log_likelihood(m, {0.5, 1.0}, run), independent, 1e-6);
}

TEST(Likelihood, Ar1ResidualsOverGaps)
{
    likelihood_model m = three_days();
    m.errors[0].sd = 1;
    m.errors[0].ar1 = 0.5;
    const member_outcome run = run_of({0.003f, 0.003f, 0.0f, 0.002f});
    // e = 1/sqrt 2, 0, 1/sqrt 5. First day -e1^2/2 = -0.25. Day 1 (gap 1):
    // phi 0.5, v 0.75, innovation -0.353553: -0.125/(2 x 0.75) - ln(0.75)/2 =
    // +0.0605077. Day 3 (gap 2): phi 0.25, v 0.9375, innovation 0.447214:
    // -0.2/(2 x 0.9375) - ln(0.9375)/2 = -0.0743974. Plus -ln s - ln sqrt(2 pi)
    // per day: -ln 2 - ln sqrt 5 - 3 x 0.918939.
    const double expect = -0.25 + 0.0605077 - 0.0743974 - std::log(2.0) - 0.5 * std::log(5.0) - 3 * kHalfLog2Pi;
    EXPECT_NEAR(expect, -4.518572, 1e-6);
    EXPECT_NEAR(log_likelihood(m, {}, run), expect, 1e-6);
    m.errors[0].ar1 = 0;
    m.errors[0].ar1_index = 0;
    EXPECT_NEAR(log_likelihood(m, {0.5}, run), expect, 1e-6);
}

TEST(Likelihood, TargetsAndDaysOutsideTheRun)
{
    likelihood_model m = three_days();
    calib_target t;
    t.value = 10;
    t.sigma = 2;
    m.data.targets.push_back(t);
    m.data.target_offset = 0;
    // A run of two days sees days 0 and 1 only (residuals 1 and 0); the
    // target 11 against 10 +- 2 adds -1/8 - ln 2 - ln sqrt(2 pi).
    const member_outcome run = run_of({0.003f, 0.003f}, 11);
    std::vector<double> terms;
    const double ll = log_likelihood(m, {}, run, &terms);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_NEAR(terms[0], -0.125 - std::log(2.0) - kHalfLog2Pi, 1e-9);
    EXPECT_NEAR(terms[1], -0.5 - 2 * kHalfLog2Pi, 1e-6);
    EXPECT_NEAR(ll, terms[0] + terms[1], 1e-12);
    // A model value that is no number makes the point impossible.
    EXPECT_EQ(log_likelihood(m, {}, run_of({NAN, 0.003f}, 11)), -HUGE_VAL);
}

}  // namespace
