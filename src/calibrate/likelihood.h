// The likelihood of a calibration. Each daily series i (GPP, NEE or ET) is
// compared day by day with the model; the residual r_t = model - observed
// has the standard deviation
//   s_t = sqrt(sigma_t^2 + sigma_m^2),
// sigma_t the observation's own uncertainty and sigma_m the model-error
// standard deviation of the series (a calibrated parameter or a fixed
// value, 0 when none is given). Without autocorrelation the standardised
// residuals e_t = r_t / s_t are independent standard normal:
//   ln L_i = sum_t [ -e_t^2 / 2 - ln s_t - ln(2 pi) / 2 ].
// With an AR(1) coefficient rho they follow a stationary AR(1) process
// observed on the days t_1 < t_2 < ... (gaps left by missing days or the
// quality filter): with phi = rho^(t_k - t_(k-1)),
//   ln L_i = -e_1^2 / 2 + sum_(k>1) [ -(e_k - phi e_(k-1))^2 / (2 (1 - phi^2))
//            - ln(1 - phi^2) / 2 ] - sum_k [ ln s_k + ln(2 pi) / 2 ]
// (residual AR(1) on standardised residuals: Schoups and Vrugt 2010; the
// power of rho over a gap is the AR(1) process sampled at those days).
// Annual targets add -z^2 / 2 - ln sigma - ln(2 pi) / 2 each, z = (model -
// value) / sigma. The series add up: L = prod_i L_i x prod_targets.
#pragma once

#include <vector>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"

// The error model of one daily series: each of the two values is a
// parameter of the sampled vector (its index) or fixed.
struct series_error {
    int sd_index = -1;     // index of model_sd:SERIES in the parameter vector, or -1
    double sd = 0;         // fixed model-error standard deviation
    int ar1_index = -1;    // index of ar1:SERIES, or -1
    double ar1 = 0;        // fixed AR(1) coefficient (0: independent residuals)
};

struct likelihood_model {
    calibration data;                  // the targets and the observed days used (plan offsets set)
    std::vector<series_error> errors;  // one per daily series of data
};

// Day index of each observation within a run's daily series (365 days a
// year from the run's first collected year); -1 outside the run.
long observation_day(const calib_series& s, std::size_t i, int first_year, std::size_t days);

// Log-likelihood of a run (its summaries and daily series, collected by a
// plan that calibration_plan extended) given the parameter vector x (for
// the error parameters). Per series and target terms go to `terms` when
// it is not null.
double log_likelihood(const likelihood_model& m, const std::vector<double>& x, const member_outcome& run,
                      std::vector<double>* terms = nullptr);
