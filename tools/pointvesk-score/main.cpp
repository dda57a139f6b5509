// pointvesk-score: scores a finished run against a tower's daily
// observations (the observation file of pointvesk-met fluxnet).
//   pointvesk-score RUN.ini --observations OBS.csv --out SCORES.csv [--plot REPORT.png] [--min-qc Q]
// The score table goes to --out, a summary to standard output, messages to
// standard error; the exit status is 0 on success and 1 on any failure.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "base/message.h"
#include "score/score_job.h"
#include "tool_main.h"

int main(int argc, char** argv)
{
    CLI::App app{"Scores a finished pointvesk run against a flux tower's daily observations: bias, RMSE, "
                 "normalised mean error, SD ratio, correlation and ILAMB scores of GPP, NEE and ET at daily, "
                 "monthly and annual scale, beside linear regressions on the weather (docs/scoring.md).",
                 "pointvesk-score"};
    app.set_version_flag("--version", std::string("pointvesk-score ") + PV_VERSION);
    score_job job;
    app.add_option("RUN.ini", job.ini, "INI file of the finished normal run")->required();
    app.add_option("--observations", job.observations,
                   "daily observations: year,yday (or doy),GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,... as pointvesk-met "
                   "fluxnet writes them")
        ->required();
    app.add_option("--out", job.out, "score table to write (CSV)")->required();
    app.add_option("--plot", job.plot, "PNG report: daily series, mean seasonal cycle and scatter per variable");
    app.add_option("--pairs", job.pairs_out, "daily comparison file to write: the observed and modelled values "
                                             "and the benchmarks' weather of every day");
    app.add_option("--min-qc", job.min_qc, "compare only days whose share of measured records is at least Q (0-1)")
        ->check(CLI::Range(0.0, 1.0));
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;
    if (const char* p = std::getenv("POINTVESK_PYTHON")) job.python = p;
    job.python_path = PV_PYTHON_DIR;

    std::string report;
    if (messages_to_stderr([&] { return score_job_run(job, &report); })) return 1;
    std::printf("wrote %s%s%s%s%s\n", job.out.c_str(), job.pairs_out.empty() ? "" : ", ", job.pairs_out.c_str(),
                job.plot.empty() ? "" : ", ", job.plot.c_str());
    std::fputs(report.c_str(), stdout);
    return 0;
}
