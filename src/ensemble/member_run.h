// The base case of an ensemble, read once, and one member run in memory:
// the drivers run on the base case's inputs with the member's overrides and
// write no file. What the members share (the base case, the plan) is
// read-only while they run, so members can run in any number of threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/file_guard.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "request/run_request.h"

// One INI file of the base case, read once.
using ensemble_case = run_case;

// The base case: the INI file of the run whose daily outputs are collected
// and, optionally, a spinup INI file run first, whose end state starts it
// (handed over in memory in place of the restart file).
struct ensemble_base {
    ensemble_case run;
    ensemble_case spinup;
    bool has_spinup = false;
    // The members' spinup method (the spinup case's, or a base case that is
    // a spinup itself): SPINUP_STANDARD or SPINUP_ACCELERATED
    // (run/spinup_accelerated.h).
    int spinup_mode = 0;
};

int ensemble_base_read(const std::string& ini, const std::string& spinup_ini, ensemble_base* base);

// Every file of the base case and of its spinup case, inputs and outputs,
// as inputs of a tool's file roles (their outputs hold an earlier run,
// which the tool must not destroy either).
void add_base_files_as_inputs(const ensemble_base& base, file_roles* files);

// What every member collects: the summaries, and the codes whose daily
// series are kept.
struct member_plan {
    std::vector<output_spec> outputs;  // summaries, in order
    std::vector<int> series_codes;     // codes whose daily series are kept (calibration)
};

// One member's outcome.
struct member_outcome {
    int status = -1;            // 0 success, 1 failure, -1 not run
    std::string messages;       // every message of the member
    std::vector<double> summaries;
    std::vector<std::vector<float>> series;  // per series code, one value a day
    int first_year = 0;         // calendar year of the first collected day
    int spinup_years = 0;       // years of the member's spinup
    double read_seconds = 0;    // reading the inputs with the overrides
    double run_seconds = 0;     // the drivers
    std::vector<double> scores; // calibration terms (see calibration)
};

// Runs one member: reads the case from memory with the overrides, runs the
// spinup (when the base has one) and the run, and summarises the collected
// days. Never writes a file; the member's messages are captured.
int member_run(const ensemble_base& base, const member_overrides& o, const member_plan& plan, member_outcome* out);

// The first line of a member's messages that is not an information line.
std::string first_message_line(const std::string& messages);
