// The observed days paired with the model's days of the same calendar day.
#pragma once

#include <string>
#include <vector>

#include "score/obs_table.h"
#include "score/run_series.h"

// One variable on the days of the observation file that lie in the run:
// the model's value every such day, the observation only where it is given
// and passes the quality filter (NaN otherwise), and the day's weather.
struct paired_variable {
    const score_variable* var = nullptr;
    std::vector<int> year, doy;
    std::vector<double> obs;    // NaN: not compared
    std::vector<double> model;  // in the observation file's unit
    std::vector<double> sw, ta, vpd;  // NaN when the weather file has no such day
};

// Pairs every column of the table that the run has codes for. Days whose
// quality share is below min_qc are not compared (with min_qc > 0, neither
// are days without a quality share). Fails, naming both, when no observed
// day lies in the run; *notes gets a line for each column left out.
int pair_observations(const obs_table& obs, const model_series& model, const weather_days& weather, double min_qc,
                      std::vector<paired_variable>* pairs, std::string* notes);
