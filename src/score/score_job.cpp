// pointvesk-score's work: a finished run and an observation file to a score
// table, and optionally the daily comparison file and a PNG report drawn by
// the Python package.
#include "score/score_job.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "score/pairing.h"
#include "score/python_helper.h"
#include "score/score_files.h"
#include "score/score_rows.h"

namespace fs = std::filesystem;

namespace {

std::string report_text(const std::vector<score_row>& rows)
{
    std::string s = "variable  scale    n      observed     model      bias      r     NME  (1lin, 3lin in sample)  score\n";
    char line[256];
    for (const score_row& r : rows) {
        // Undefined statistics are printed as "nan" here, where the score table leaves them empty.
        // snprintf cuts a line that would outgrow the buffer instead of writing past it.
        std::snprintf(line, sizeof line, "%-8s  %-7s %5ld  %10.4g  %10.4g  %9.3g  %5.2f  %6.3f  (%6.3f, %6.3f)  %5.2f\n",
                      r.variable.c_str(), scale_name(r.scale), r.stats.n, r.stats.obs_mean, r.stats.model_mean,
                      r.stats.bias, r.stats.r, r.stats.nme, r.nme_1lin, r.nme_3lin, r.score);
        s += line;
    }
    s += "(means in the observation file's units, per day; NME of the model beside the in-sample linear "
         "regressions on the weather)\n";
    return s;
}

}  // namespace

// All reading, the check of the file roles and the pairing come before the first write, so a
// failure there leaves the outputs as they were. A later failure does not take back files already
// written. *report is filled only at the very end and stays empty on failure.
int score_job_run(const score_job& job, std::string* report)
{
    report->clear();
    obs_table obs;
    if (obs_table_read(job.observations, &obs)) return 1;
    model_series model;
    weather_days weather;
    std::string note;
    file_roles files;
    if (run_series_read(job.ini, &model, &weather, &note, &files)) return 1;
    // Nothing written may replace a file of the run, the observations or another output.
    add_input(&files, "observation file", job.observations);
    add_output(&files, "score table", job.out);
    add_output(&files, "comparison file", job.pairs_out);
    add_output(&files, "plot", job.plot);
    // This has to run before anything is written, and after run_series_read has added the files of
    // the run to the list.
    if (file_roles_check(files)) return 1;
    std::vector<paired_variable> pairs;
    std::string notes;
    if (pair_observations(obs, model, weather, job.min_qc, &pairs, &notes)) return 1;
    // The notes are passed as arguments, not as the format, so a percent sign in a path is printed
    // as it stands. They come before the test for empty pairs, so that the reasons for left-out
    // columns are seen even when nothing remains to score.
    if (!note.empty()) msg_printf("%s\n", note.c_str());
    if (!notes.empty()) msg_printf("%s", notes.c_str());
    if (pairs.empty()) {
        msg_printf("Error: nothing to score: no column of %s has its model counterpart among the daily outputs of "
                   "%s\n",
                   job.observations.c_str(), job.ini.c_str());
        return 1;
    }
    std::vector<score_row> rows;
    score_in_sample(pairs, &rows);
    if (write_file_atomic(job.out, score_table_text(rows))) return 1;
    if (!job.pairs_out.empty() && write_file_atomic(job.pairs_out, pairs_text(pairs))) return 1;
    if (!job.plot.empty()) {
        std::string tmp;
        // The plot helper reads its data from a comparison file. It gets a temporary one whether
        // or not pairs_out is set, so the plot does not depend on that option.
        if (temp_file_create(job.plot, &tmp)) return 1;
        // The || runs the helper only when the temporary file was written, and turns either
        // failure into 1.
        const int failed = write_file_atomic(tmp, pairs_text(pairs)) ||
                           python_helper(job.python, job.python_path, "scoreplot",
                                         {"site", tmp, job.plot, "--title", job.ini + " against " + job.observations});
        // Removed before the result is looked at, so that a failed plot leaves no temporary file
        // behind.
        std::remove(tmp.c_str());
        if (failed) return 1;
    }
    *report = report_text(rows);
    return 0;
}
