// The empirical benchmarks of PLUMBER (Best et al. 2015): linear
// regressions of a daily flux on the day's weather.
#pragma once

#include <cmath>
#include <vector>

#include "score/pairing.h"

enum class benchmark_kind { lin1, lin3 };  // flux ~ SW; flux ~ SW + TA + VPD

// Ordinary least squares of a flux on the weather: coef[0] intercept, then
// one coefficient per regressor.
struct linear_fit {
    benchmark_kind kind = benchmark_kind::lin1;
    double coef[4] = {NAN, NAN, NAN, NAN};
};
// Fits on the compared days of every series given (pooled). Fails (no
// message) with too few days or collinear regressors.
int benchmark_fit(benchmark_kind kind, const std::vector<const paired_variable*>& training, linear_fit* fit);
// The fitted flux on every day of p (NaN where a regressor is missing).
void benchmark_predict(const linear_fit& fit, const paired_variable& p, std::vector<double>* out);
