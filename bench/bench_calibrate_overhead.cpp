// Per-proposal overhead of a calibration: one thread runs the sampler for
// a number of generations (every proposal a run of the model in memory,
// scored by the likelihood, accepted or rejected), recording the points it
// evaluates; then the same points run again as bare in-memory runs
// (model_evaluate alone, the ensemble member). The overhead is the
// sampler's extra time per proposal, as a share of the bare run.
//
// Usage: bench_calibrate_overhead BASE.ini PRIORS.csv OBS.csv [generations [chains]]
// (from the case's folder; GPP and ET compared).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/message.h"
#include "calibrate/calibrate_job.h"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

}  // namespace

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
    for (const std::vector<double>& x : seen) {
        member_outcome out;
        model_evaluate(p.model, x, &out);
    }
    const double bare = since(t0);
    const double n = static_cast<double>(seen.size());
    std::printf("%zu proposals of %d-year runs (%d chains, %ld generations)\n", seen.size(), p.years,
                job.sampler.chains, job.sampler.iterations);
    std::printf("bare in-memory run     %9.3f ms a proposal\n", 1e3 * bare / n);
    std::printf("sampler, one thread    %9.3f ms a proposal\n", 1e3 * sampled / n);
    std::printf("overhead per proposal  %9.3f ms = %.2f %% of the run\n", 1e3 * (sampled - bare) / n,
                100.0 * (sampled - bare) / bare);
    return 0;
}
