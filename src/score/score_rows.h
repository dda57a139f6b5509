// The score rows of a variable at the three scales, with the benchmarks'
// normalised mean errors beside the model's.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "score/aggregate.h"
#include "score/metrics.h"
#include "score/pairing.h"

struct score_row {
    std::string variable;
    std::string unit;
    score_scale scale = score_scale::daily;
    score_stats stats;
    double score_phase = NAN, score_iav = NAN, score = NAN;
    double nme_1lin = NAN, nme_3lin = NAN;
};

// The rows of one variable at the three scales. bench1 and bench3 are the
// benchmark fluxes on every day of p, or null when there are none.
void score_variable_rows(const paired_variable& p, const std::vector<double>* bench1, const std::vector<double>* bench3,
                         std::vector<score_row>* rows);

// Rows of every pair with benchmarks fitted on the pairs themselves (in
// sample, as pointvesk-score reports them).
void score_in_sample(const std::vector<paired_variable>& pairs, std::vector<score_row>* rows);
