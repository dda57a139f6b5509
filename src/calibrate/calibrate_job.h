// A calibration as the command runs it: the base case, the priors and the
// observations read and checked before any run; the sampler driven over a
// batch evaluator (threads here, MPI ranks in the MPI library); the
// samples, their summary and the posterior-predictive band written after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calibrate/demczs.h"
#include "calibrate/likelihood.h"
#include "calibrate/model_eval.h"
#include "calibrate/priors.h"
#include "ensemble/calibration.h"
#include "ensemble/member_run.h"

// What the command asks for.
struct calibrate_job {
    std::string ini;         // base case (a normal run)
    std::string spinup_ini;  // optional spinup run first by every proposal
    int spinup_mode = 0;     // its method: SPINUP_STANDARD or SPINUP_ACCELERATED
    std::string priors;      // PRIORS.csv
    std::string observations;  // daily observations, or empty
    std::vector<std::string> obs_columns;  // empty: GPP, NEE and ET where the file gives them
    std::string targets;     // annual targets, or empty
    std::vector<int> holdout_years;  // observations of these years are left out of the likelihood
    double rel_error = 0;    // relative error of an observation without uncertainty
    double min_qc = 0;       // least quality share of a daily observation
    std::string out;         // POSTERIOR.csv
    std::string summary;     // SUMMARY.csv, or empty
    std::string band;        // posterior-predictive band, or empty
    std::size_t band_draws = 100;
    demczs_options sampler;
};

// Everything the runs share, made from the job on every rank alike and
// read-only while proposals run.
struct calibrate_problem {
    ensemble_base base;
    std::vector<prior_spec> priors;  // every row of the priors file
    std::vector<std::size_t> free;   // rows calibrated, in the order of the parameter vector
    model_setup model;
    likelihood_model lik;            // the observations the likelihood uses
    std::vector<calib_series> all_series;  // every observed day, held-out ones too (band)
    int first_year = 0, years = 0;   // calendar years of the run
};

int calibrate_prepare(const calibrate_job& job, calibrate_problem* p);

// One evaluated point: the run's status, its log-likelihood and, when
// asked, its daily series of the observed columns (in observation units).
struct point_outcome {
    int status = 1;
    double loglik = 0;
    std::string message;  // the first line of a failed run's messages
    std::vector<std::vector<float>> series;
    int first_year = 0;
};

// Runs one point (an empty x: the base case as given, no likelihood).
void calibrate_point(const calibrate_problem& p, const std::vector<double>& x, bool keep_series, point_outcome* out);

// Runs a batch of points, `threads` at a time; outcome i is that of point
// i whatever the number of threads.
void calibrate_batch(const calibrate_problem& p, int threads, const std::vector<std::vector<double>>& points,
                     bool keep_series, std::vector<point_outcome>* out);

// The prior of the parameter vector and its draws, for the sampler.
sampler_problem calibrate_sampler_problem(const calibrate_problem& p);

// Writes an output of the calibration: a regular file through a temporary
// file renamed into place; a character device (/dev/null) in place, never
// replaced.
int calibrate_write(const std::string& path, const std::string& text);

// Names of the parameter vector's values, in order.
std::vector<std::string> calibrate_names(const calibrate_problem& p);
