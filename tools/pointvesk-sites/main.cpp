// pointvesk-sites: many flux-tower sites at once, in threads and, under
// mpirun, over MPI ranks.
//   pointvesk-sites SITES.csv --out DIR [--threads N] [--chunk I/N] [--merge]
// Every site gets DIR/<site>/ with the files of its runs and scores;
// DIR/scores.csv and DIR/scores.png hold the scoreboard of every site.
// Progress goes to standard error, the summary to standard output; the exit
// status is 0 once the sites ran (failed sites are in the scoreboard) and 1
// when the table or the folder cannot be used.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "base/text_io.h"
#include "ensemble/mpi_dispatch.h"
#include "score/python_helper.h"
#include "sites/site_table.h"
#include "sites/sites_merge.h"
#include "sites/sites_mpi.h"
#include "sites/sites_run.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

// Splits at the first slash and stores both numbers before the bounds are tested, so *i and *n
// mean something only after a true return.
bool parse_chunk(const std::string& text, int* i, int* n)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    // Whole decimal numbers, as every number of the command line (01/2 and
    // 0x1/2 are refused).
    if (!integer_parse(text.substr(0, slash), i) || !integer_parse(text.substr(slash + 1), n)) return false;
    // Chunks count from 1: "3/10" passes, while "0/10", "11/10" and "1/0" are refused.
    return *n >= 1 && *i >= 1 && *i <= *n;
}

// Run by rank 0 alone. The table is written before the figure is drawn, because the plotting
// helper is given the path of scores.csv and not its content. A figure that fails only gives a
// warning: the scores are already in place, and the return value stays 0.
int write_scoreboard(const site_table& table, const sites_options& opt, bool plot)
{
    std::string csv, summary;
    const std::string path = opt.out_dir + "/scores.csv";
    // The file is written only if the merge succeeded, so a failed merge leaves an earlier
    // scores.csv as it was.
    if (messages_to_stderr([&] { return sites_merge(table, opt, &csv, &summary) || write_file_atomic(path, csv); }))
        return 1;
    std::printf("wrote %s: %s", path.c_str(), summary.c_str());
    if (plot) {
        const std::string png = opt.out_dir + "/scores.png";
        const int failed = messages_to_stderr([&] {
            return python_helper(opt.python, opt.python_path, "scoreplot",
                                 {"sites", path, png, "--title",
                                  "pointvesk-sites: " + base_name(table.path) + ", " + std::to_string(table.rows.size()) +
                                      " sites"});
        });
        if (failed) std::fprintf(stderr, "Warning: the summary figure %s was not drawn (above)\n", png.c_str());
        else std::printf("wrote %s\n", png.c_str());
    }
    return 0;
}

}  // namespace

// Parsing, checking, running and merging follow in that order. Under MPI every rank goes through
// the same steps, and only the making of the folder, the chunk message and the scoreboard are left
// to rank 0.
int main(int argc, char** argv)
{
    CLI::App app{"Runs pointvesk at many flux-tower sites: the weather imported, a new site built with new-site's "
                 "default set-up, spinup, run and scores against the tower, in threads and under mpirun over MPI "
                 "ranks (docs/benchmark.md).",
                 "pointvesk-sites"};
    app.set_version_flag("--version", std::string("pointvesk-sites ") + PV_VERSION);
    std::string table_path, out, chunk;
    int threads = 0;
    bool merge = false, no_plot = false;
    sites_options opt;
    app.add_option("SITES.csv", table_path,
                   "site table: site,file,lat,lon,elev,utc_offset,plant,sand,silt and override columns")
        ->required();
    app.add_option("--out", out, "folder of the sites' folders and the scoreboard")->required();
    app.add_option("--threads", threads, "sites at a time in each process (default: every core; 1 per rank under "
                                         "mpirun)")
        ->check(positive_number());
    auto* ch = app.add_option("--chunk", chunk, "run chunk I of N (from 1) of the table into DIR, as one task of "
                                                "a job array; then --merge");
    auto* mg = app.add_flag("--merge", merge, "write DIR/scores.csv from the sites' folders, running nothing");
    // A chunk covers part of the table and --merge runs no site, so the two cannot be asked for
    // together.
    ch->excludes(mg);
    app.add_option("--min-qc", opt.min_qc, "compare only days whose share of measured records is at least Q")
        ->check(CLI::Range(0.0, 1.0));
    app.add_flag("--site-plots", opt.site_plots, "draw a report figure in every site's folder");
    app.add_flag("--no-plot", no_plot, "draw no summary figure DIR/scores.png");
    std::string spinup_mode = "standard";
    add_spinup_mode(app, &spinup_mode, "the sites' spinup");
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;
    // An unset variable leaves the default in opt.python; a set one replaces it.
    if (const char* p = std::getenv("POINTVESK_PYTHON")) opt.python = p;
    opt.python_path = PV_PYTHON_DIR;
    opt.spinup_mode = spinup_mode_code(spinup_mode);
    int ci = 1, cn = 1;
    if (!chunk.empty() && !parse_chunk(chunk, &ci, &cn)) {
        std::fprintf(stderr, "Error: --chunk %s: give I/N with 1 <= I <= N, for example 3/10\n", chunk.c_str());
        return 1;
    }

    // MPI is started only after the command line and the chunk have been accepted, so the returns
    // above need no mpi_stop. Past a successful start, each way out of main has to call it.
    const bool mpi = mpi_launched();
    int rank = 0, size = 1;
    if (mpi && messages_to_stderr([&] { return mpi_start(&argc, &argv, &rank, &size); })) return 1;
    // The option takes only numbers above 0, so 0 here means that --threads was not given.
    if (threads <= 0) threads = default_threads(mpi);

    // Each rank reads the table itself. From here on errors are kept in rc instead of returning,
    // so that all ranks reach the common check below.
    site_table table;
    int rc = messages_to_stderr([&] { return site_table_read(table_path, &table); });
    std::error_code ec;
    if (rc == 0) {
        // File names are formed by appending "/scores.csv" and the like, so closing slashes are
        // removed: "runs/" becomes the absolute path of runs without one. The size test keeps the
        // root folder "/" from becoming empty.
        opt.out_dir = fs::absolute(out).lexically_normal().string();
        while (opt.out_dir.size() > 1 && opt.out_dir.back() == '/') opt.out_dir.pop_back();
        // One rank makes the folder, which spares the others a race for it. Their ec stays clear,
        // so they learn of a failure only through mpi_all_ok.
        if (rank == 0) fs::create_directories(opt.out_dir, ec);
        if (ec || (rank == 0 && !fs::is_directory(opt.out_dir, ec))) {
            std::fprintf(stderr, "Error: cannot make the folder %s (%s)\n", opt.out_dir.c_str(), ec.message().c_str());
            rc = 1;
        }
    }
    if (rc == 0) {
        // The scoreboard must replace neither the table nor a file it names.
        file_roles files;
        add_input(&files, "site table", table_path);
        for (const site_row& row : table.rows) {
            add_input(&files, "weather file of site " + row.site, row.file);
            // A plant with a slash is taken as the path of an EPC file and protected like the
            // other inputs; without one it is a plant type's name and no file to guard.
            if (row.plant.find('/') != std::string::npos) add_input(&files, "EPC file of site " + row.site, row.plant);
        }
        add_output(&files, "scoreboard", opt.out_dir + "/scores.csv");
        if (!no_plot) add_output(&files, "summary figure", opt.out_dir + "/scores.png");
        rc = messages_to_stderr([&] { return file_roles_check(files); });
    }
    // One rank's failure becomes everybody's, so that no rank goes on to the sites while another
    // has left.
    if (mpi && !mpi_all_ok(rc == 0)) rc = 1;
    if (rc) {
        if (mpi) mpi_stop();
        return 1;
    }

    if (!merge) {
        // The rows form a half-open range from 0: begin 10 and end 20 are ten sites, which the
        // chunk message counts from 1 as sites 11 to 20.
        std::size_t begin = 0, end = table.rows.size();
        if (!chunk.empty()) chunk_rows(table.rows.size(), ci, cn, &begin, &end);
        std::size_t done = 0;
        const std::size_t total = end - begin;
        // The first number is a count of the sites reported so far, not the row in the table, as
        // sites can finish in another order. Kept sites count as well, so the count can reach
        // total on a repeated run.
        auto report = [&](const site_row& row, const site_outcome& o) {
            ++done;
            if (o.skipped) std::fprintf(stderr, "[%zu/%zu] %s: done before, kept\n", done, total, row.site.c_str());
            else if (o.warnings == 0)
                std::fprintf(stderr, "[%zu/%zu] %s: %s (%.1f s)\n", done, total, row.site.c_str(), o.status.c_str(),
                             o.seconds);
            else
                std::fprintf(stderr, "[%zu/%zu] %s: %s (%.1f s), %d warning%s in %s/%s/%s_messages.txt\n", done,
                             total, row.site.c_str(), o.status.c_str(), o.seconds, o.warnings,
                             o.warnings == 1 ? "" : "s", opt.out_dir.c_str(), row.site.c_str(), row.site.c_str());
        };
        // Neither branch changes rc: a site that fails shows in its progress line and the
        // scoreboard, not in the exit status.
        if (mpi) {
            messages_to_stderr([&] { return mpi_sites_run(table, begin, end, opt, threads, report); });
        } else {
            std::vector<site_outcome> outcomes;
            messages_to_stderr([&] { return sites_run(table, begin, end, opt, threads, report, &outcomes); });
        }
        // A chunk ends without a scoreboard, since the other chunks may still be running; the
        // message gives the command that merges them.
        if (!chunk.empty()) {
            if (rank == 0)
                std::printf("chunk %d of %d: sites %zu to %zu of %s done in %s; once every chunk is done: "
                            "pointvesk-sites %s --out %s --merge\n",
                            ci, cn, begin + 1, end, table_path.c_str(), opt.out_dir.c_str(), table_path.c_str(),
                            out.c_str());
            if (mpi) mpi_stop();
            return 0;
        }
    }
    // The other ranks still have rc 0 here. mpi_all_ok then spreads the result of rank 0, so every
    // process returns the same status.
    if (rank == 0) rc = write_scoreboard(table, opt, !no_plot);
    if (mpi) {
        rc = mpi_all_ok(rc == 0) ? 0 : 1;
        mpi_stop();
    }
    return rc;
}
