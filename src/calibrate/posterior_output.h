// The samples of a calibration and their summaries, as files and as the
// report on standard output.
#pragma once

#include <string>
#include <vector>

#include "calibrate/demczs.h"
#include "calibrate/diagnostics.h"

struct named_summary {
    std::string name;
    draw_summary s;
};

// Draws of value j of the kept samples, one vector per chain (j = dims:
// the log-likelihood, dims + 1: the log-posterior).
chain_draws posterior_draws(const demczs_result& r, std::size_t j);

// Summaries of every parameter, then of loglik and logpost.
std::vector<named_summary> posterior_summaries(const std::vector<std::string>& names, const demczs_result& r);

// POSTERIOR.csv: chain,iteration,<parameters>,loglik,logpost, one row per
// kept sample, chain by chain.
std::string posterior_text(const std::vector<std::string>& names, const demczs_result& r);

// SUMMARY.csv: name,mean,sd,q05,q50,q95,rhat,ess (the bulk ESS).
std::string summary_text(const std::vector<named_summary>& s);

// The report: proposals, acceptance, failures, the summary table and a
// warning for each parameter with R-hat above 1.1 or ESS below 100.
std::string posterior_report(const std::vector<named_summary>& s, const demczs_result& r);
