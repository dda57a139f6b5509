// How a calibration runs the model: one function takes the values of the
// calibrated parameters and returns the run's collected outputs. It runs
// the member in memory (no file is read or written after the base case);
// every other part of the calibration sees the model only through it.
#pragma once

#include <vector>

#include "ensemble/member_run.h"
#include "ensemble/overrides.h"

struct model_setup {
    const ensemble_base* base = nullptr;  // read once, shared read-only
    member_plan plan;                     // what each run collects
    std::vector<param_spec> params;       // the calibrated model values
    std::vector<std::size_t> x_index;     // position of each in the parameter vector
    std::vector<param_spec> fixed_params;  // values fixed for every run
    std::vector<double> fixed_values;
};

// Runs the model with x (the sampled vector: its model values are taken
// at x_index, the fixed values added). An empty x runs the base case as
// its files give it, with no value changed. The outcome's status is 0 when
// the run succeeded; its messages hold why it did not.
int model_evaluate(const model_setup& m, const std::vector<double>& x, member_outcome* out);
