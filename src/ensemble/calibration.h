// Calibration of an ensemble against observations: annual targets and daily
// series, the members' scores and the report of the best members.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"

// An annual target: a summary of the run with its observed value and
// uncertainty (one standard deviation).
struct calib_target {
    output_spec output;
    double value = 0;
    double sigma = 0;
};

// A daily observation series compared day by day with a model code.
struct calib_series {
    std::string column;  // GPP, NEE or ET
    int code = 0;        // model output code
    double factor = 1;   // model value x factor = observation units
    std::vector<int> year, yday;  // yday 0-364
    std::vector<double> value, sigma;
};

struct calibration {
    std::vector<calib_target> targets;
    std::vector<calib_series> series;
    std::size_t target_offset = 0;  // position of the targets' summaries in the plan
    std::size_t series_offset = 0;  // position of the series' codes in the plan
};

// Annual targets: header output,reduction,value,sigma (the output by code
// or name); an empty sigma takes rel_error x |value|. A target given twice
// (one output and reduction) is refused; values must lie within the range
// of single-precision numbers (the model's outputs) and uncertainties from
// the smallest to the largest normal float, so that every score is finite.
int targets_read(const std::string& path, double rel_error, std::vector<calib_target>* targets);

// Daily observations in the layout year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc
// (doy from 1, as the met file numbers its days; files written before the
// doy column have yday from 1 in its place), of the columns named; days with
// a quality share below min_qc or no value are left out; an empty
// uncertainty takes rel_error x the larger of |value| and the mean |value|
// of the column. A column named twice, a row with a field count unlike the
// header's and a day given twice are refused; values and uncertainties
// keep the bounds of the targets.
int observations_read(const std::string& path, const std::vector<std::string>& columns, double rel_error,
                      double min_qc, std::vector<calib_series>* series);

// Adds what the calibration needs to a plan.
void calibration_plan(calibration* c, member_plan* plan);

// Scores of one member: per target and series its chi-square term and
// number of values, then the total chi-square and the Gaussian
// log-likelihood. Fills out->scores; the series are released after.
void calibration_score(const calibration& c, member_outcome* out);

// Names of the score columns.
std::vector<std::string> calibration_columns(const calibration& c);

// The calibration report: the best members by chi-square and the
// likelihood-weighted means of the parameters.
int calibration_report(const calibration& c, const member_table& members, const std::vector<member_outcome>& outcomes,
                       std::size_t best, std::string* csv, std::string* summary);
