// pointvesk-calibrate: Bayesian calibration of one pointvesk case against
// daily observations and annual targets by a population MCMC (DE-MCzs),
// in threads and, when started by mpirun, over MPI ranks; writes the
// posterior samples, their summary with convergence diagnostics and the
// posterior-predictive band of each observed series.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "base/message.h"
#include "calibrate/calibrate_job.h"
#include "calibrate/mpi_batch.h"
#include "calibrate/posterior_output.h"
#include "calibrate/predictive.h"
#include "base/text_io.h"
#include "ensemble/mpi_dispatch.h"
#include "tool_main.h"

// Prepares the problem, samples, writes the samples and then runs the band. Under MPI every rank
// walks through the same steps, because the shared calls must be reached by all of them; files and
// standard output belong to rank 0.
int main(int argc, char** argv)
{
    CLI::App app{"Calibrates one pointvesk case against daily observations and annual targets by Markov chain Monte "
                 "Carlo (DE-MCzs): posterior samples, their summary with R-hat and effective sample sizes, and the "
                 "posterior-predictive band of each observed series."};
    app.set_version_flag("--version", std::string("pointvesk-calibrate ") + PV_VERSION);
    // Most options write straight into this job, so one that is not given leaves the default that
    // the job was built with.
    calibrate_job job;
    // Zero stands for "not given"; the check on the option keeps it from being entered.
    int threads = 0;
    std::string obs_columns, holdout;
    // A negative value stands for "not given", since 0 is a valid burn-in that keeps the chains
    // from their start.
    long burn_in = -1;
    app.add_option("ini", job.ini, "INI file of the base case (a normal run)")->required();
    app.add_option("--spinup", job.spinup_ini, "spinup INI file run first by every proposal; its end state starts the "
                                               "base case");
    std::string spinup_mode = "standard";
    add_spinup_mode(app, &spinup_mode, "spinup method of --spinup");
    app.add_option("--priors", job.priors,
                   "priors: name,distribution,a,b[,lower,upper] with uniform, normal, lognormal or fixed")
        ->required();
    app.add_option("--observations", job.observations,
                   "daily observations: year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc (doy 1-365; yday in its place in older files)");
    app.add_option("--obs-columns", obs_columns, "observation columns compared (default: GPP, NEE and ET where given)");
    app.add_option("--targets", job.targets, "annual targets: output,reduction,value,sigma");
    app.add_option("--rel-error", job.rel_error, "relative error of an observation given without uncertainty")
        ->check(positive_number());
    app.add_option("--min-qc", job.min_qc, "least share of measured records of a daily observation")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--holdout", holdout, "years left out of the likelihood, comma-separated (scored in the band)");
    app.add_option("--out", job.out, "posterior samples: chain,iteration,<parameters>,loglik,logpost")->required();
    app.add_option("--summary", job.summary, "summary: name,mean,sd,q05,q50,q95,rhat,ess");
    app.add_option("--band", job.band, "posterior-predictive band of each observed series, one row a day");
    app.add_option("--band-draws", job.band_draws, "posterior samples run for the band (default 100)");
    app.add_option("--chains", job.sampler.chains, "chains (at least 3; default 4)");
    app.add_option("--iterations", job.sampler.iterations, "generations per chain, burn-in included (default 2000)");
    app.add_option("--burn-in", burn_in, "first generations of each chain left out (default: half the iterations)");
    app.add_option("--thin", job.sampler.thin, "keep every K-th generation after the burn-in (default 1)");
    app.add_option("--threads", threads,
                   "threads per process (default: every core, at most one per chain; 1 per rank under mpirun)")
        ->check(positive_number());
    app.add_option("--seed", job.sampler.seed, "seed of the chains' random streams (default 1)");
    // A result of zero or more is the exit code and ends the program here; a negative one means
    // that the run goes on.
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;
    job.spinup_mode = spinup_mode_code(spinup_mode);
    // Has to wait for the parsing, as the default depends on the iterations given: 2000 iterations
    // leave out 1000, and 2001 also 1000, by whole division.
    job.sampler.burn_in = burn_in >= 0 ? burn_in : job.sampler.iterations / 2;
    if (!obs_columns.empty()) job.obs_columns = split_list(obs_columns);
    for (const std::string& y : holdout.empty() ? std::vector<std::string>{} : split_list(holdout)) {
        int v = 0;
        // The first bad entry ends the program. MPI has not been started yet, so there is nothing
        // to stop.
        if (!integer_parse(y, &v)) {
            std::fprintf(stderr, "Error: --holdout takes years in plain decimal, comma-separated, not \"%s\"\n",
                         y.c_str());
            return 1;
        }
        job.holdout_years.push_back(v);
    }

    // Without MPI these values stay, so the tests for rank 0 below hold for a single process too.
    int rank = 0, size = 1;
    const bool mpi = mpi_launched();
    if (mpi && messages_to_stderr([&] { return mpi_start(&argc, &argv, &rank, &size); })) return 1;
    // A generation has as many runs as chains: more threads would wait.
    const bool threads_given = threads > 0;
    // By default no more threads than chains: 4 chains on 16 cores get 4 threads. Under MPI the
    // ranks are the parallel part, with one thread each.
    if (!threads_given)
        threads = mpi ? 1 : std::min(job.sampler.chains, default_threads(false));
    // Only a note, and the run goes on as asked. With 4 chains, 2 ranks of 4 threads make 8
    // threads for 4 runs, so half of them would idle.
    if (rank == 0 && threads_given && threads * size > job.sampler.chains)
        std::fprintf(stderr, "Note: %d chains propose %d runs a generation; %d threads%s cannot all be busy\n",
                     job.sampler.chains, job.sampler.chains, threads * size, mpi ? " over the ranks" : "");

    // Every rank reads the job and the base case; all stop when one fails.
    calibrate_problem p;
    std::string read_messages;
    int own_ok;
    {
        // Messages are held back until it is known which ranks failed, so that the ranks do not
        // all print the same text.
        message_capture capture(&read_messages);
        own_ok = calibrate_prepare(job, &p) == 0;
    }
    // Every rank has to make this call, a failed one too, as the others wait for its answer.
    const int ok = mpi ? mpi_all_ok(own_ok) : own_ok;
    // Rank 0 shows its messages in any case, another rank only when its own reading failed.
    if (rank == 0 || !own_ok) std::fputs(read_messages.c_str(), stderr);
    if (!ok) {
        if (mpi) mpi_stop();
        return 1;
    }

    // A single rank under mpirun has nobody to share with and takes the plain threaded path.
    const bool ranks = mpi && size > 1;
    // Runs a set of points on the ranks or on local threads and gives nonzero only when the MPI
    // exchange fails. A point that fails by itself is no error here: its status travels in its
    // outcome.
    auto batch = [&](const std::vector<std::vector<double>>& points, bool keep, std::vector<point_outcome>* out) {
        if (ranks) return messages_to_stderr([&] { return mpi_calibrate_batch(p, threads, points, keep, out); });
        calibrate_batch(p, threads, points, keep, out);
        return 0;
    };
    // Hands the sampler only the status, likelihood and message of each point, in the order of the
    // points, so that entry i of the result belongs to proposal i.
    batch_evaluator evaluate = [&](const std::vector<std::vector<double>>& points, std::vector<point_eval>* evals) {
        std::vector<point_outcome> out;
        if (batch(points, false, &out)) return 1;
        evals->resize(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) (*evals)[i] = {out[i].status, out[i].loglik, out[i].message};
        return 0;
    };
    // Started after the preparation, so that the rate reported below covers sampling alone.
    const auto start = std::chrono::steady_clock::now();
    // The progress line redraws itself with a carriage return, which would only clutter a log
    // file.
    if (rank == 0 && isatty(2)) {
        job.sampler.progress = [start](long t, long total) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (t % 10 != 0 && t != total) return;
            // The time left assumes an even pace: 500 of 2000 generations in 60 s give 60 / 500 *
            // 1500 = 180 s.
            std::fprintf(stderr, "\rgeneration %ld of %ld, %.0f s, %.0f s left   ", t, total, s,
                         s / static_cast<double>(t) * static_cast<double>(total - t));
            if (t == total) std::fputc('\n', stderr);
        };
    }

    // Every run the sampler asks for, timed (standard error: the samples
    // themselves never depend on the machine).
    std::size_t runs_done = 0;
    batch_evaluator counted = [&](const std::vector<std::vector<double>>& points, std::vector<point_eval>* evals) {
        // Counts points as they are asked for, so failed runs are included.
        runs_done += points.size();
        return evaluate(points, evals);
    };
    // The sampler runs on every rank, not on rank 0 alone, because each of its batches needs all
    // ranks to take part.
    demczs_result result;
    int rc =
        messages_to_stderr([&] { return demczs_run(calibrate_sampler_problem(p), job.sampler, counted, &result); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc == 0 && rank == 0)
        std::fprintf(stderr, "Sampling: %zu runs in %.2f s, %.2f runs/s (%d threads%s)\n", runs_done, seconds,
                     static_cast<double>(runs_done) / seconds, threads,
                     ranks ? (" on each of " + std::to_string(size) + " ranks").c_str() : "");
    const std::vector<std::string> names = calibrate_names(p);
    std::string report;
    if (rc == 0 && rank == 0) {
        const std::vector<named_summary> summaries = posterior_summaries(names, result);
        report = posterior_report(summaries, result);
        // The samples are written first; if that fails, the summary is not tried. The report has
        // been made by then and is printed at the end even so.
        rc = messages_to_stderr([&] {
            if (calibrate_write(job.out, posterior_text(names, result))) return 1;
            if (!job.summary.empty() && calibrate_write(job.summary, summary_text(summaries))) return 1;
            return 0;
        });
    }
    // Every rank runs the band's points together: all go on only when rank
    // 0 wrote the samples.
    if (mpi) rc = mpi_all_ok(rc == 0) ? 0 : 1;
    if (rc == 0 && !job.band.empty()) {
        // The base case first (an empty vector), then the samples.
        std::vector<std::vector<double>> points = band_points(result, job.band_draws);
        // Shifts the samples by one place: 100 points become 101 runs, with the base case as run
        // 0.
        points.insert(points.begin(), std::vector<double>{});
        std::vector<point_outcome> runs;
        // Outcomes are kept in full here, unlike in sampling, because the band is built from the
        // runs and not only from their likelihoods.
        rc = batch(points, true, &runs);
        if (rc == 0 && rank == 0) {
            // A copy and not a reference, since the erase below moves the other runs into its
            // place. Dropping the first entry of both lists makes runs[i] belong to points[i]
            // again.
            const point_outcome base = runs.front();
            runs.erase(runs.begin());
            points.erase(points.begin());
            std::string text, band_report;
            rc = messages_to_stderr([&] {
                if (band_text(p, points, runs, base, job.sampler.seed, &text, &band_report)) return 1;
                return calibrate_write(job.band, text);
            });
            report += band_report;
        }
    }
    // Standard output carries nothing but this report; progress, notes and errors go to standard
    // error.
    if (rank == 0) std::fputs(report.c_str(), stdout);
    if (mpi) mpi_stop();
    return rc == 0 ? 0 : 1;
}
