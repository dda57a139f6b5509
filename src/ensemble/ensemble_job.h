// A whole ensemble job as the command asks for it: prepared alike on every
// rank, then finished with its tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "ensemble/summaries.h"

// What the command asks for.
struct ensemble_job {
    std::string ini;           // base case
    std::string spinup_ini;    // optional spinup case run first
    int spinup_mode = 0;       // the members' spinup: SPINUP_STANDARD or SPINUP_ACCELERATED
    std::string members_file;  // MEMBERS.csv, or
    std::string sample_file;   // parameter ranges to sample
    sample_method method = sample_method::lhs;
    std::size_t n = 0;         // points (Latin hypercube) or base rows (Sobol')
    std::uint64_t seed = 1;
    std::string outputs;       // "623,34:sum,509:max"
    std::string out;           // RESULTS.csv
    std::string sensitivity;   // sensitivity table, or empty
    std::string targets;       // annual targets, or empty
    std::string observations;  // daily observations, or empty
    std::vector<std::string> obs_columns;  // empty: every one of GPP, NEE, ET the file gives
    double rel_error = 0;      // relative error where no uncertainty is given
    double min_qc = 0;         // least quality share of a daily observation
    std::size_t best = 10;     // best members reported
    std::string calibration_out;  // best members table, or empty
    std::string messages_out;     // every member's messages, or empty
};

// Everything the members need, made from the job on every rank alike.
struct ensemble_prepared {
    ensemble_base base;
    member_table members;
    sample_design design;  // method and base rows of a sampled design (its members are in `members`)
    bool sampled = false;
    std::vector<output_spec> outputs;  // the summaries asked for
    member_plan plan;                  // those, then what the calibration needs
    calibration calib;
    bool calibrating = false;
};

// Reads and checks everything the job names, the base case included, and
// the files of ensemble_job_check_files, before any member runs.
int ensemble_job_prepare(const ensemble_job& job, ensemble_prepared* p);

// Refuses tables the job would write over one of its inputs (the tables it
// reads, the base and spinup cases' INI files, their inputs and the outputs
// of their earlier runs) or over one another.
int ensemble_job_check_files(const ensemble_job& job, const ensemble_base& base);

// Writes the results, the sensitivity table, the calibration table and the
// members' messages; `report` gets the text for standard output.
int ensemble_job_finish(const ensemble_job& job, const ensemble_prepared& p, const std::vector<member_outcome>& outcomes,
                        std::string* report);
