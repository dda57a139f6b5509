// Every member of an ensemble run in a pool of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"

struct ensemble_options {
    int threads = 1;
    const calibration* calib = nullptr;  // scores each member when set
    // Called from the calling thread now and then while members run.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Runs every member of the table in a pool of threads; outcome m is that
// of member m whatever the number of threads. A failed member never stops
// the others.
int ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                 const ensemble_options& options, std::vector<member_outcome>* outcomes);

// Runs member m of the table and scores it: the work of one member, the same
// in a thread and on an MPI rank.
void ensemble_member(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const calibration* calib, std::size_t m, member_outcome* out);

// Progress line: members done, rate, time left.
std::string progress_line(std::size_t done, std::size_t total, double seconds);
