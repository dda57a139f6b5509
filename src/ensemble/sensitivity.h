// Sensitivity of an ensemble's summaries to its parameters: rank
// correlations and Sobol' indices.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "ensemble/summaries.h"

// Spearman's rank correlation (ties share their mean rank); NaN when a
// series is constant or shorter than 3.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

// First-order and total Sobol' indices of a Saltelli design from its
// outputs y (member order of sample_make; NaN marks a failed member, whose
// base row is left out of every index). Saltelli et al. (2010) estimators;
// with resamples > 0 also the half-widths of their 95 % bootstrap
// intervals (base rows drawn with replacement, a fixed seed).
struct sobol_indices {
    std::vector<double> first;       // S1 per parameter
    std::vector<double> total;       // ST per parameter
    std::vector<double> first_conf;  // 1.96 x bootstrap standard deviation of S1
    std::vector<double> total_conf;
    std::size_t rows_used = 0;
};
int sobol_estimate(const std::vector<double>& y, std::size_t base_rows, std::size_t k, sobol_indices* s,
                   std::size_t resamples = 0);

// The sensitivity table: one row per output and parameter.
int sensitivity_text(const sample_design* design, const member_table& members, const std::vector<output_spec>& outputs,
                     const std::vector<member_outcome>& outcomes, std::string* text);
