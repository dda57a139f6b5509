// A population MCMC sampler: differential evolution Markov chains from
// past states with snooker updates (DE-MCzs; C. J. F. ter Braak, J. A.
// Vrugt, Differential Evolution Markov Chain with snooker updater and fewer
// chains, Stat. Comput. 18 (2008) 435-446).
//
// Every chain proposes from differences of states drawn from an archive Z
// of past states of all chains, so that the chains of one generation are
// independent of each other: their proposals are evaluated together (in
// threads or over MPI ranks) and the result depends on the seed only. Each
// chain draws from its own random stream, seeded from the seed and the
// chain's number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ensemble/sampling.h"

// What the sampler explores: the prior (log density and draws) and a
// scale per dimension for the jitter of its proposals.
struct sampler_problem {
    std::size_t dims = 0;
    std::function<double(const std::vector<double>&)> log_prior;  // -inf outside the support
    std::function<void(random_stream*, std::vector<double>*)> draw_prior;
    std::vector<double> spread;  // per dimension, e.g. the prior's standard deviation
};

// The evaluation of one point: status 0 with its log-likelihood, or a
// failure (the model refused the values) with its message.
struct point_eval {
    int status = 0;
    double loglik = 0;
    std::string message;
};

// Evaluates a batch of points (the proposals of one generation); results
// in the order of the points. Returns non-zero when the batch could not be
// evaluated at all (then the sampler stops).
using batch_evaluator = std::function<int(const std::vector<std::vector<double>>& points, std::vector<point_eval>* out)>;

struct demczs_options {
    int chains = 4;
    long iterations = 2000;  // generations per chain, burn-in included
    long burn_in = 1000;     // first generations left out of the samples
    long thin = 1;           // every thin-th generation after burn-in is kept
    std::uint64_t seed = 1;
    double snooker = 0.1;       // share of snooker updates
    double gamma1 = 0.1;        // share of parallel updates with gamma = 1 (jumps between modes)
    int archive_every = 10;     // the chains' states join the archive every this many generations
    std::size_t initial_archive = 0;  // prior draws that start the archive; 0: max(10 dims, chains)
    double jitter = 1e-4;       // sd of the additive noise, relative to the spread
    int start_tries = 100;      // prior draws tried per chain for a start the model accepts
    // Called after each generation (generation, total).
    std::function<void(long, long)> progress;
};

struct chain_counts {
    long proposed = 0;
    long accepted = 0;
    long outside_prior = 0;  // rejected without a run
    long failed = 0;         // the model refused the values: rejected
};

struct demczs_result {
    std::size_t dims = 0;
    int chains = 0;
    std::vector<long> iteration;  // generation (from 1) of each kept sample
    // Kept samples, chain by chain: x[(c * kept + k) * dims + j].
    std::vector<double> x;
    std::vector<double> loglik, logpost;  // [c * kept + k]
    std::vector<chain_counts> counts;
    long start_failures = 0;    // prior draws the model refused while chains looked for a start
    std::string first_failure;  // message of the first failed proposal
    std::size_t kept() const { return iteration.size(); }
};

int demczs_run(const sampler_problem& problem, const demczs_options& options, const batch_evaluator& evaluate,
               demczs_result* result);
