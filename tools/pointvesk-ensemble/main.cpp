// pointvesk-ensemble: runs many members of one case in-process, in threads
// and, when started by mpirun, over MPI ranks; writes one results row per
// member, and optionally sensitivity indices and a calibration against
// observations.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "base/message.h"
#include "base/text_io.h"
#include "ensemble/calibration.h"
#include "ensemble/ensemble_job.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/member_files.h"
#include "ensemble/member_run.h"
#include "ensemble/mpi_dispatch.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "ensemble/summaries.h"
#include "tool_main.h"

// Works in one of two ways: with --write-member it writes the files of one member and ends,
// without MPI; otherwise it runs all members and lets rank 0 finish the results. Under MPI the
// order matters, as members already run while MPI is being started.
int main(int argc, char** argv)
{
    CLI::App app{"Runs an ensemble of one pointvesk case in-process: members from a table or sampled from "
                 "parameter ranges, summaries of daily outputs, sensitivity indices and calibration scores."};
    app.set_version_flag("--version", std::string("pointvesk-ensemble ") + PV_VERSION);
    ensemble_job job;
    // Zero stands for "not given" and is replaced once it is known whether mpirun started the
    // program.
    int threads = 0;
    std::string method = "lhs";
    std::string obs_columns;
    app.add_option("ini", job.ini, "INI file of the base case (the run whose outputs are summarised)")->required();
    app.add_option("--spinup", job.spinup_ini,
                   "spinup INI file run first by every member; its end state starts the base case");
    std::string spinup_mode = "standard";
    add_spinup_mode(app, &spinup_mode, "spinup method");
    auto* members = app.add_option("--members", job.members_file,
                                   "members table: a header of parameter names (EPC names, EPC:N, SECTION:LINE), "
                                   "one row per member");
    auto* sample = app.add_option("--sample", job.sample_file, "parameter ranges to sample: parameter,min,max[,scale]");
    // The members come either from a table or from sampling, so giving both is refused while
    // parsing.
    members->excludes(sample);
    app.add_option("--method", method, "sampling: lhs (Latin hypercube) or sobol (Saltelli design)")
        ->check(CLI::IsMember({"lhs", "sobol"}));
    // The two methods count differently: with 128 points and 3 parameters the Latin hypercube has
    // 128 members, the Saltelli design 128 * (3 + 2) = 640.
    app.add_option("-n,--n", job.n, "points of the Latin hypercube, or base rows of the Saltelli design (members "
                                    "N (k + 2))");
    app.add_option("--seed", job.seed, "seed of the Latin hypercube");
    app.add_option("--outputs", job.outputs, "outputs by code or name (docs/output-codes.md), each with :mean (default), :sum or :max")
        ->required();
    app.add_option("--out", job.out, "results table (one row per member); required unless --write-member");
    app.add_option("--threads", threads, "threads per process (default: every core; 1 per rank under mpirun)")
        ->check(positive_number());
    app.add_option("--sensitivity", job.sensitivity, "sensitivity table: rank correlations, or Sobol' indices");
    app.add_option("--targets", job.targets, "annual targets: output,reduction,value,sigma");
    app.add_option("--observations", job.observations,
                   "daily observations: year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc (doy 1-365; yday in its place in older files)");
    app.add_option("--obs-columns", obs_columns, "observation columns compared (default: GPP, NEE and ET where given)");
    app.add_option("--rel-error", job.rel_error, "relative error of an observation given without uncertainty")
        ->check(positive_number());
    app.add_option("--min-qc", job.min_qc, "least share of measured records of a daily observation")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--best", job.best, "best members reported by the calibration (default 10)");
    app.add_option("--calibration", job.calibration_out, "table of the best members");
    app.add_option("--messages", job.messages_out, "every member's messages, in member order");
    // Zero means that the option was not given. The validator refuses a typed 0, so the two cannot
    // be confused.
    std::size_t write_member = 0;
    std::string member_dir;
    auto* wm = app.add_option("--write-member", write_member,
                              "instead of running, write member K's INI and EPC files for the program into "
                              "--member-dir (its daily file holds the --outputs codes)")
                   ->check(CLI::Validator(
                       [](std::string& k) { return k == "0" ? std::string("members count from 1, not 0") : ""; }, ""));
    app.add_option("--member-dir", member_dir, "folder of the files of --write-member")->needs(wm);
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;
    // Checked by hand because the parser cannot mark --out as required: it is needed only when no
    // member is to be written.
    if (write_member == 0 && job.out.empty()) {
        std::fprintf(stderr, "--out is required\n");
        return 1;
    }
    // The parser lets only two names through, so whatever is not sobol is lhs.
    job.method = method == "sobol" ? sample_method::sobol : sample_method::lhs;
    job.spinup_mode = spinup_mode_code(spinup_mode);
    if (!obs_columns.empty()) job.obs_columns = split_list(obs_columns);
    if (!job.sample_file.empty() && job.n == 0) {
        std::fprintf(stderr, "Error: --sample needs the number of points (-n)\n");
        return 1;
    }

    // This branch returns before anything of MPI is touched, so it needs no cleanup.
    if (write_member > 0) {
        // The member's own files, to run it with the program.
        ensemble_prepared p;
        std::vector<std::string> inis;
        const int rc = messages_to_stderr([&] {
            if (ensemble_job_prepare(job, &p)) return 1;
            // Can be checked only now, as the number of members is known once the table is read or
            // the sample drawn. It also keeps the index below in range.
            if (write_member > p.members.text.size()) {
                msg_printf("Error: the ensemble has %zu members, not %zu\n", p.members.text.size(), write_member);
                return 1;
            }
            member_overrides o;
            // Users count members from 1, the table from 0: member 3 is row 2.
            member_overrides_make(p.members, write_member - 1, &o);
            std::vector<int> codes;
            // Only the codes go into the files, as the program writes daily values; the reduction
            // of each output, such as :sum, is dropped.
            for (const output_spec& s : p.outputs) codes.push_back(s.code);
            // Without --member-dir the files go to the current folder; member 3 gets names with
            // "member3".
            return member_write_files(p.base, o, member_dir.empty() ? "." : member_dir,
                                      "member" + std::to_string(write_member), codes, &inis);
        });
        // Prints the commands that run the files just written, in the order in which they were
        // listed.
        for (const std::string& ini : inis) std::printf("pointvesk %s\n", ini.c_str());
        return rc;
    }

    int rank = 0, size = 1;
    const bool mpi = mpi_launched();
    // Depends on the launch alone, not on a started MPI, which is why it can come this early.
    if (mpi) mpi_prefer_shared_memory();  // before the early members' threads
    if (threads <= 0) threads = default_threads(mpi);

    // Every rank reads the job and the base case; all stop when one fails.
    // The other ranks' messages are shown only when they fail alone.
    ensemble_prepared p;
    std::string read_messages;
    int own_ok;
    {
        // The messages are kept until the ranks have compared their results, which is possible
        // only after MPI has started.
        message_capture capture(&read_messages);
        own_ok = ensemble_job_prepare(job, &p) == 0;
    }
    ensemble_options options;
    options.threads = threads;
    // Points into p, which therefore has to outlive the run; p is declared before the options and
    // the early members, and so is destroyed after them.
    options.calib = p.calibrating ? &p.calib : nullptr;

    // Under MPI the ranks start on members while MPI starts.
    auto early = mpi && own_ok ? mpi_ensemble_start(p.base, p.members, p.plan, options, mpi_launch_place())
                               : decltype(mpi_ensemble_start(p.base, p.members, p.plan, options, {})){nullptr, nullptr};
    // The early members are released by their owner when this return is taken.
    if (mpi && messages_to_stderr([&] { return mpi_start(&argc, &argv, &rank, &size); })) return 1;
    // A rank that failed to read started no members but still has to join this call, as the others
    // wait for it.
    const int ok = mpi ? mpi_all_ok(own_ok) : own_ok;
    if (rank == 0 || !own_ok) std::fputs(read_messages.c_str(), stderr);
    if (!ok) {
        // A rank that read well may have members under way when another one failed. They are let
        // go before MPI stops, the same order as at the normal end.
        early.reset();
        if (mpi) mpi_stop();
        return 1;
    }

    // Under MPI the clock starts after the early members, so the time shown leaves out what they
    // did before this point.
    const auto start = std::chrono::steady_clock::now();
    // Drawn in place on one line, hence only on a terminal and only by rank 0.
    if (rank == 0 && isatty(2)) {
        options.progress = [start](std::size_t done, std::size_t total) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "\r%s   ", progress_line(done, total, s).c_str());
            if (done == total) std::fputc('\n', stderr);
        };
    }
    std::vector<member_outcome> outcomes;
    // The progress function is passed separately under MPI, because the early start was given the
    // options before it was set. The early handle is not null here: every rank has read its job
    // well, or the program would have ended above.
    int rc = mpi ? messages_to_stderr([&] { return mpi_ensemble_finish(early.get(), options.progress, &outcomes); })
                 : messages_to_stderr([&] { return ensemble_run(p.base, p.members, p.plan, options, &outcomes); });
    // Released before MPI stops; without MPI it is null and this does nothing.
    early.reset();
    // The outcomes are turned into tables and a report by rank 0 alone, so no two ranks write the
    // same file.
    if (rc == 0 && rank == 0) {
        std::string report;
        rc = messages_to_stderr([&] { return ensemble_job_finish(job, p, outcomes, &report); });
        // Printed even when finishing failed, with as much of the report as was made by then.
        std::fputs(report.c_str(), stdout);
    }
    if (mpi) mpi_stop();
    // Any nonzero result becomes exit code 1, so scripts can rely on just two values.
    return rc == 0 ? 0 : 1;
}
