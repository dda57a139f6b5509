// A whole ensemble job as the command runs it: the base case, the members
// (a table or a sampled design), the outputs and the calibration data read
// and checked before any member runs; the results written after.
#include <cmath>

#include "base/file_guard.h"
#include "base/temp_file.h"
#include "ensemble/calibration.h"
#include "ensemble/ensemble_job.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/results_csv.h"
#include "ensemble/sampling.h"
#include "ensemble/sensitivity.h"
#include "ensemble/summaries.h"
#include "base/message.h"

// Turns a job's file names and settings into the data the members share, checks the files the job
// would write, and after the run turns the outcomes into tables. Preparing stops at the first step
// that fails, whereas finishing tries each table and remembers a failure in its return code. The
// two halves meet in the prepared struct, whose sampled and calibrating flags, set while
// preparing, choose what finishing passes on and writes.
int ensemble_job_prepare(const ensemble_job& job, ensemble_prepared* p)
{
    // Equal emptiness means both names were given or neither was, so exactly one source of members
    // gets past this test.
    if (job.members_file.empty() == job.sample_file.empty()) {
        msg_printf("Error: give either a members table or a sampling of parameter ranges\n");
        return 1;
    }
    if (outputs_parse(job.outputs, &p->outputs)) return 1;

    if (!job.members_file.empty()) {
        if (member_table_read(job.members_file, &p->members)) return 1;
    } else {
        std::vector<param_range> ranges;
        if (ranges_read(job.sample_file, &ranges)) return 1;
        if (sample_make(ranges, job.method, job.n, job.seed, &p->design)) return 1;
        // The members move to the place both sources share, and the design keeps its method and
        // row count for the sensitivity table.
        p->members = std::move(p->design.members);
        p->design.members = member_table{};
        p->sampled = true;
    }
    if (p->members.text.empty()) {
        msg_printf("Error: the ensemble has no member\n");
        return 1;
    }

    // The plan starts as a copy because calibration_plan adds to it, while the results table keeps
    // to the summaries asked for.
    p->plan.outputs = p->outputs;
    p->calibrating = !job.targets.empty() || !job.observations.empty();
    if (!job.targets.empty() && targets_read(job.targets, job.rel_error, &p->calib.targets))
        return 1;
    if (!job.observations.empty() &&
        observations_read(job.observations, job.obs_columns, job.rel_error, job.min_qc, &p->calib.series))
        return 1;
    if (p->calibrating) calibration_plan(&p->calib, &p->plan);

    p->base.spinup_mode = job.spinup_mode;
    if (ensemble_base_read(job.ini, job.spinup_ini, &p->base)) return 1;
    // Comes last because the base case's own files are known only once it has been read.
    return ensemble_job_check_files(job, p->base);
}

int ensemble_job_check_files(const ensemble_job& job, const ensemble_base& base)
{
    file_roles files;
    add_input(&files, "members table", job.members_file);
    add_input(&files, "parameter ranges", job.sample_file);
    add_input(&files, "targets file", job.targets);
    add_input(&files, "observation file", job.observations);
    add_base_files_as_inputs(base, &files);
    add_output(&files, "results table", job.out);
    add_output(&files, "sensitivity table", job.sensitivity);
    add_output(&files, "calibration table", job.calibration_out);
    add_output(&files, "messages file", job.messages_out);
    return file_roles_check(files);
}

int ensemble_job_finish(const ensemble_job& job, const ensemble_prepared& p, const std::vector<member_outcome>& outcomes,
                        std::string* report)
{
    report->clear();
    std::size_t failed = 0;
    // A member still at -1, never run, counts as failed too.
    for (const member_outcome& o : outcomes)
        if (o.status != 0) ++failed;

    int rc = 0;
    const calibration* calib = p.calibrating ? &p.calib : nullptr;
    // A failed write only sets rc, so the remaining tables still get their turn.
    if (write_file_atomic(job.out, results_text(p.members, p.outputs, calib, outcomes))) rc = 1;
    if (!job.messages_out.empty() && write_file_atomic(job.messages_out, messages_text(outcomes))) rc = 1;
    if (!job.sensitivity.empty()) {
        std::string text;
        // Members read from a table have no design, hence the null pointer.
        if (sensitivity_text(p.sampled ? &p.design : nullptr, p.members, p.outputs, outcomes, &text) ||
            write_file_atomic(job.sensitivity, text))
            rc = 1;
    }
    if (p.calibrating) {
        std::string csv, summary;
        if (calibration_report(p.calib, p.members, outcomes, job.best, &csv, &summary)) {
            rc = 1;
        } else {
            *report += summary;
            if (!job.calibration_out.empty() && write_file_atomic(job.calibration_out, csv)) rc = 1;
        }
    }
    char line[200];
    std::snprintf(line, sizeof line, "%zu members run, %zu failed; results in %s\n", outcomes.size(), failed,
                  job.out.c_str());
    *report = line + *report;
    return rc;
}
