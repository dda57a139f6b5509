// Per-proposal overhead of a calibration. End to end, one thread runs the
// sampler for a number of generations (every proposal a run of the model
// in memory, scored by the likelihood, accepted or rejected), recording
// the points it evaluates; then the same points run again as bare
// in-memory runs (model_evaluate alone, the ensemble member). Since the
// difference of two such timings is within the noise of a shared machine,
// the two parts a proposal adds to its run are also timed alone: the
// likelihood of a run's outcome and the sampler's step (with an evaluator
// that runs nothing). The overhead is their sum as a share of the bare run.
//
// Usage: bench_calibrate_overhead BASE.ini PRIORS.csv OBS.csv [generations [chains]]
// (from the case's folder; GPP and ET compared).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/message.h"
#include "bench_timing.h"
#include "calibrate/calibrate_job.h"
#include "calibrate/likelihood.h"

using pvbench::clock_type;
using pvbench::since;

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BASE.ini PRIORS.csv OBS.csv [generations [chains]]\n", argv[0]);
        return 1;
    }
    calibrate_job job;
    job.ini = argv[1];
    job.priors = argv[2];
    job.observations = argv[3];
    job.obs_columns = {"GPP", "ET"};
    job.out = "/dev/null";
    job.sampler.iterations = argc > 4 ? std::atol(argv[4]) : 100;
    job.sampler.burn_in = job.sampler.iterations / 2;
    job.sampler.chains = argc > 5 ? std::atoi(argv[5]) : 4;
    std::string messages;
    calibrate_problem p;
    {
        message_capture capture(&messages);
        if (calibrate_prepare(job, &p)) {
            std::fprintf(stderr, "%s", messages.c_str());
            return 1;
        }
    }

    // 1. End to end: the sampler on one thread, recording its points,
    // then the same points as bare in-memory runs.
    std::vector<std::vector<double>> seen;
    batch_evaluator evaluate = [&](const std::vector<std::vector<double>>& points, std::vector<point_eval>* evals) {
        std::vector<point_outcome> out;
        calibrate_batch(p, 1, points, false, &out);
        evals->resize(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) (*evals)[i] = {out[i].status, out[i].loglik, out[i].message};
        seen.insert(seen.end(), points.begin(), points.end());
        return 0;
    };
    demczs_result result;
    auto t0 = clock_type::now();
    int rc;
    {
        message_capture capture(&messages);
        rc = demczs_run(calibrate_sampler_problem(p), job.sampler, evaluate, &result);
    }
    const double sampled = since(t0);
    if (rc) {
        std::fprintf(stderr, "%s", messages.c_str());
        return 1;
    }
    t0 = clock_type::now();
    member_outcome run;
    for (const std::vector<double>& x : seen) model_evaluate(p.model, x, &run);
    const double bare = since(t0);
    const double n = static_cast<double>(seen.size());

    // 2. The parts a proposal adds to its run, each timed alone (the
    // difference of two timings of seconds cannot resolve them on a busy
    // machine): the likelihood of a run's outcome, and the sampler's own
    // step with an evaluator that runs nothing.
    const int reps = 2000;
    double sink = 0;
    t0 = clock_type::now();
    for (int k = 0; k < reps; ++k) sink += log_likelihood(p.lik, seen.back(), run);
    const double lik = since(t0) / reps;
    batch_evaluator nothing = [&](const std::vector<std::vector<double>>& points, std::vector<point_eval>* evals) {
        evals->assign(points.size(), point_eval{0, -1.0, ""});
        for (std::size_t i = 0; i < points.size(); ++i) (*evals)[i].loglik = -points[i][0];
        return 0;
    };
    demczs_options many = job.sampler;
    many.iterations = 20000;
    many.burn_in = 10000;
    std::size_t runs_asked = 0;
    batch_evaluator counted = [&](const std::vector<std::vector<double>>& points, std::vector<point_eval>* evals) {
        runs_asked += points.size();
        return nothing(points, evals);
    };
    t0 = clock_type::now();
    demczs_run(calibrate_sampler_problem(p), many, counted, &result);
    const double step = since(t0) / static_cast<double>(runs_asked);

    std::printf("%zu proposals of %d-year runs (%d chains, %ld generations); likelihood of %zu series (%g)\n",
                seen.size(), p.years, job.sampler.chains, job.sampler.iterations, p.lik.data.series.size(), sink);
    std::printf("bare in-memory run        %9.3f ms a proposal\n", 1e3 * bare / n);
    std::printf("sampler, one thread       %9.3f ms a proposal (end to end: %+.2f %%)\n", 1e3 * sampled / n,
                100.0 * (sampled - bare) / bare);
    std::printf("likelihood                %9.4f ms a proposal\n", 1e3 * lik);
    std::printf("sampler's step            %9.4f ms a proposal\n", 1e3 * step);
    std::printf("overhead per proposal     %9.4f ms = %.2f %% of the run\n", 1e3 * (lik + step),
                100.0 * (lik + step) / (bare / n));
    return 0;
}
