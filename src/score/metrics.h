// Statistics of a model series against observations and the ILAMB scores
// (Collier et al. 2018).
#pragma once

#include <cmath>
#include <vector>

struct score_stats {
    long n = 0;
    double obs_mean = NAN, model_mean = NAN;
    double bias = NAN;      // model - observed mean
    double rmse = NAN;
    double nme = NAN;       // sum |m - o| / sum |o - mean(o)|
    double sd_ratio = NAN;  // sd(m) / sd(o)
    double r = NAN;         // Pearson correlation
    double score_bias = NAN, score_rmse = NAN;  // ILAMB, 0-1
};
// Statistics of model against obs (equal lengths).
void score_statistics(const std::vector<double>& obs, const std::vector<double>& model, score_stats* s);

// Normalised mean error alone (NaN for fewer than two values or constant
// observations).
double nme_of(const std::vector<double>& obs, const std::vector<double>& model);

// ILAMB's seasonal-cycle phase and interannual-variability scores from
// monthly values: NaN where they are undefined (a month of the year
// missing from the cycle; no variability of the observations about it).
void seasonal_scores(const std::vector<int>& month, const std::vector<double>& obs, const std::vector<double>& model,
                     double* score_phase, double* score_iav);

// The ILAMB overall score: (bias + 2 RMSE + phase + IAV) / 5 over the
// scores that are defined (their weights only); NaN when none is.
double overall_score(double bias, double rmse, double phase, double iav);
