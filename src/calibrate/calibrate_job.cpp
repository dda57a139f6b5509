// Preparing a calibration and running its points; see calibrate_job.h.
#include "calibrate/calibrate_job.h"

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <thread>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "base/text_io.h"
#include "ensemble/overrides.h"
#include "run/entry.h"

namespace {

// Sorts a series by day (its reader, observations_read, refuses a day
// observed twice).
void sort_series(calib_series* s)
{
    // The series is held as parallel vectors, so a list of indices is sorted and then applied to
    // all four, which keeps each day's value and sigma with its date.
    std::vector<std::size_t> order(s->value.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Year first, then day of the year. calibrate_prepare relies on this order when it reports
        // the first and last year of the file from front() and back().
        return s->year[a] != s->year[b] ? s->year[a] < s->year[b] : s->yday[a] < s->yday[b];
    });
    // Starting from a copy carries over the members that are not per day, such as the column name.
    calib_series t = *s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        t.year[i] = s->year[order[i]];
        t.yday[i] = s->yday[order[i]];
        t.value[i] = s->value[order[i]];
        t.sigma[i] = s->sigma[order[i]];
    }
    *s = std::move(t);
}

// The days of a series for which keep(year) holds.
calib_series filtered(const calib_series& s, const std::function<bool(int)>& keep)
{
    // Copied whole and then emptied, so that the column name and other members that are not per
    // day survive. The days kept stay in their order.
    calib_series t = s;
    t.year.clear();
    t.yday.clear();
    t.value.clear();
    t.sigma.clear();
    for (std::size_t i = 0; i < s.value.size(); ++i) {
        if (!keep(s.year[i])) continue;
        t.year.push_back(s.year[i]);
        t.yday.push_back(s.yday[i]);
        t.value.push_back(s.value[i]);
        t.sigma.push_back(s.sigma[i]);
    }
    return t;
}

int check_options(const demczs_options& o, std::size_t band_draws)
{
    if (o.chains < 3) {
        msg_printf("Error: --chains must be at least 3, not %d\n", o.chains);
        return 1;
    }
    if (o.iterations < 1 || o.burn_in < 0 || o.burn_in >= o.iterations) {
        msg_printf("Error: --burn-in (%ld) must be at least 0 and below --iterations (%ld)\n", o.burn_in,
                   o.iterations);
        return 1;
    }
    // Must come before the count of kept samples below, which divides by thin.
    if (o.thin < 1) {
        msg_printf("Error: --thin must be at least 1, not %ld\n", o.thin);
        return 1;
    }
    // Integer division, as in the sampler: 1000 iterations with a burn-in of 970 and a thinning of
    // 10 keep 30 / 10 = 3 samples a chain and are refused.
    if ((o.iterations - o.burn_in) / o.thin < 4) {
        msg_printf("Error: %ld iterations after a burn-in of %ld, thinned by %ld, keep fewer than 4 samples a chain\n",
                   o.iterations, o.burn_in, o.thin);
        return 1;
    }
    if (band_draws < 1) {
        msg_printf("Error: --band-draws must be at least 1\n");
        return 1;
    }
    return 0;
}

// The outputs must differ from every input and from each other, and their
// folders must exist, before hours of sampling are spent.
int check_files(const calibrate_job& job, const calibrate_problem& p)
{
    file_roles files;
    add_input(&files, "base INI file", job.ini);
    add_input(&files, "spinup INI file", job.spinup_ini);
    add_input(&files, "priors file", job.priors);
    add_input(&files, "observation file", job.observations);
    add_input(&files, "targets file", job.targets);
    add_base_files_as_inputs(p.base, &files);
    add_output(&files, "posterior samples (--out)", job.out);
    add_output(&files, "summary (--summary)", job.summary);
    add_output(&files, "band (--band)", job.band);
    if (file_roles_check(files)) return 1;
    for (const file_role& o : files.outputs) {
        const std::filesystem::path folder = std::filesystem::path(o.path).parent_path();
        std::error_code ec;
        // A bare file name has an empty parent path and goes to the current folder, so there is
        // nothing to look up. With the error_code form a failed lookup returns false instead of
        // throwing, and is reported as a folder that does not exist.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            msg_printf("Error: the folder %s of the %s %s does not exist\n", folder.string().c_str(), o.role.c_str(),
                       o.path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Checks run from the options through the text files to the base case, and none of them starts a
// model run. Most vectors in *p are appended to, so p must be a fresh problem; after a failure it
// is partly filled and not to be used.
int calibrate_prepare(const calibrate_job& job, calibrate_problem* p)
{
    if (check_options(job.sampler, job.band_draws)) return 1;
    if (priors_read(job.priors, &p->priors)) return 1;

    // The observations.
    if (job.observations.empty() && job.targets.empty()) {
        msg_printf("Error: give daily observations (--observations) or annual targets (--targets) to calibrate "
                   "against\n");
        return 1;
    }
    // A reference into the likelihood: targets and series stored through data are the ones
    // log_likelihood later compares with.
    calibration& data = p->lik.data;
    if (!job.targets.empty() && targets_read(job.targets, job.rel_error, &data.targets)) return 1;
    std::vector<calib_series> series;
    if (!job.observations.empty()) {
        if (observations_read(job.observations, job.obs_columns, job.rel_error, job.min_qc, &series)) return 1;
        for (calib_series& s : series) sort_series(&s);
    }

    // The priors of the error model name observed series.
    for (const prior_spec& q : p->priors) {
        if (q.role == prior_role::model) continue;
        bool found = false;
        // Compared with the series as read, before days are filtered. That is enough, because the
        // filtering below either keeps every series or fails.
        for (const calib_series& s : series) found = found || s.column == q.series;
        if (!found) {
            msg_printf("Error in %s, line %d: %s describes the error of %s, which is not among the observed series "
                       "compared\n",
                       job.priors.c_str(), q.line, q.name.c_str(), q.series.c_str());
            return 1;
        }
    }

    // The base case, read once.
    if (ensemble_base_read(job.ini, job.spinup_ini, &p->base)) return 1;
    p->base.spinup_mode = job.spinup_mode;
    const control_struct& ctrl = p->base.run.records->veskin.ctrl;
    if (ctrl.spinup != 0) {
        msg_printf("Error: the base case %s is a spinup run; calibrate a normal run and give its spinup with "
                   "--spinup\n",
                   job.ini.c_str());
        return 1;
    }
    p->first_year = ctrl.simstartyear;
    p->years = ctrl.simyears;
    // Inclusive: a run of 10 years from 2001 ends in 2010.
    const int last_year = p->first_year + p->years - 1;
    auto in_run = [&](int y) { return y >= p->first_year && y <= last_year; };
    for (int y : job.holdout_years) {
        if (!in_run(y)) {
            msg_printf("Error: the held-out year %d is not a year of the run (%d-%d)\n", y, p->first_year, last_year);
            return 1;
        }
    }
    auto held_out = [&](int y) {
        return std::find(job.holdout_years.begin(), job.holdout_years.end(), y) != job.holdout_years.end();
    };

    // Days inside the run only; the held-out years out of the likelihood.
    for (const calib_series& s : series) {
        // Filtered in two steps because two results are needed: the days inside the run, held-out
        // ones included, go to all_series, and those without the held-out years go to the
        // likelihood. Both vectors receive each series in the same turn, so index k means the same
        // column in both.
        calib_series inside = filtered(s, in_run);
        if (inside.value.empty()) {
            msg_printf("Error: no %s observation of %s falls within the run's years %d-%d (the file gives %d-%d)\n",
                       s.column.c_str(), job.observations.c_str(), p->first_year, last_year, s.year.front(),
                       s.year.back());
            return 1;
        }
        if (inside.value.size() < s.value.size())
            msg_printf("Note: %zu of %zu %s observations lie outside the run's years %d-%d and are left out\n",
                       s.value.size() - inside.value.size(), s.value.size(), s.column.c_str(), p->first_year,
                       last_year);
        calib_series used = filtered(inside, [&](int y) { return !held_out(y); });
        // Refused because a series without days would add nothing to the likelihood, yet its error
        // parameters could still be sampled.
        if (used.value.empty()) {
            msg_printf("Error: every %s observation lies in a held-out year; nothing is left to calibrate on\n",
                       s.column.c_str());
            return 1;
        }
        p->all_series.push_back(std::move(inside));
        data.series.push_back(std::move(used));
    }

    // The parameter vector: the calibrated rows in file order.
    model_setup& m = p->model;
    // The model keeps a pointer to the base inside *p, so the problem must stay where it is: a
    // copied or moved one would still point at the old base.
    m.base = &p->base;
    // errors[k] belongs to data.series[k], so this has to wait until the series are complete.
    p->lik.errors.assign(data.series.size(), series_error{});
    for (std::size_t i = 0; i < p->priors.size(); ++i) {
        const prior_spec& q = p->priors[i];
        const bool fixed = q.kind == prior_kind::fixed;
        // The position in the parameter vector is the size of free before this row is added; a
        // fixed row has none and gets -1. Rows calibrated, fixed, calibrated get 0, -1, 1, and
        // free becomes {0, 2}.
        const int index = fixed ? -1 : static_cast<int>(p->free.size());
        if (!fixed) p->free.push_back(i);
        if (q.role == prior_role::model) {
            if (fixed) {
                m.fixed_params.push_back(q.param);
                m.fixed_values.push_back(q.a);
            } else {
                m.params.push_back(q.param);
                // Parameters of the error model take places in the vector too, so the model's k-th
                // parameter need not be x[k]. With calibrated rows model, model_sd, model, x_index
                // is {0, 2}.
                m.x_index.push_back(static_cast<std::size_t>(index));
            }
            continue;
        }
        for (std::size_t k = 0; k < data.series.size(); ++k) {
            if (data.series[k].column != q.series) continue;
            series_error& e = p->lik.errors[k];
            if (q.role == prior_role::model_sd) {
                // An index of 0 or more says the value is taken from the parameter vector; with -1
                // the fixed value beside it holds. The 0 stored for a calibrated term is only a
                // placeholder.
                e.sd_index = index;
                e.sd = fixed ? q.a : 0;
            } else {
                e.ar1_index = index;
                e.ar1 = fixed ? q.a : 0;
            }
        }
    }

    // An INI value must name a line the base case's files have.
    for (const prior_spec& q : p->priors) {
        if (q.role != prior_role::model || q.param.kind != param_kind::ini) continue;
        // Only the presence of the line is tested, so a calibrated parameter is tried with its
        // lower bound. The override holds a pointer to q.param, which stays valid because the
        // priors no longer change.
        const ini_override o{&q.param, format_number(q.kind == prior_kind::fixed ? q.a : q.lower)};
        // The override is applied to a scratch copy, which leaves the base case's own text as it
        // was read. The spinup text is tried as well, so the line must exist in both files.
        std::string text = p->base.run.ini_text;
        if (ini_override_apply(p->base.run.ini_name, o, &text)) return 1;
        if (p->base.has_spinup) {
            text = p->base.spinup.ini_text;
            if (ini_override_apply(p->base.spinup.ini_name, o, &text)) return 1;
        }
    }

    for (std::size_t k = 0; k < data.series.size(); ++k) {
        const series_error& e = p->lik.errors[k];
        // No index and a value of 0 mean that the term is absent or fixed at zero; either way the
        // run goes on with only a warning.
        if (e.sd_index < 0 && e.sd == 0)
            msg_printf("Warning: %s has no model-error term (model_sd:%s): its daily residuals are weighted by the "
                       "observation uncertainty alone\n",
                       data.series[k].column.c_str(), data.series[k].column.c_str());
    }
    calibration_plan(&data, &m.plan);
    // This check comes last because it needs the base case, whose own files count as inputs that
    // no output may overwrite.
    return check_files(job, *p);
}

void calibrate_point(const calibrate_problem& p, const std::vector<double>& x, bool keep_series, point_outcome* out)
{
    *out = point_outcome{};
    member_outcome run;
    model_evaluate(p.model, x, &run);
    // The status has to be read before the log-likelihood: a failed run returns early and leaves
    // loglik at its initial value, which is not a result.
    out->status = run.status;
    out->first_year = run.first_year;
    if (run.status != 0) {
        out->message = first_message_line(run.messages);
        return;
    }
    // The base case as given has no parameter vector to score, so its log-likelihood is NaN while
    // its status still says that it ran.
    out->loglik = x.empty() ? std::nan("") : log_likelihood(p.lik, x, run);
    if (keep_series) out->series = std::move(run.series);
}

void calibrate_batch(const calibrate_problem& p, int threads, const std::vector<std::vector<double>>& points,
                     bool keep_series, std::vector<point_outcome>* out)
{
    const std::size_t n = points.size();
    // Sized before any thread starts, so the vector never reallocates while threads write, and
    // each writes only to the elements whose index it drew.
    out->assign(n, point_outcome{});
    // The inner max turns 0 or a negative count into 1 before the cast to an unsigned type, where
    // -1 would become huge. The min avoids threads without work; for an empty batch nt is 0 and
    // the call returns at once.
    const std::size_t nt = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), n);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        // fetch_add returns the value before the increment, so each index goes to exactly one
        // thread. Points are taken one by one rather than in equal shares, so a slow run does not
        // hold up the points after it.
        for (std::size_t i; (i = next.fetch_add(1)) < n;) calibrate_point(p, points[i], keep_series, &(*out)[i]);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 4 threads are 3 started here and the
    // caller.
    for (std::size_t t = 1; t < nt; ++t) pool.emplace_back(work);
    work();
    // The threads use next, points and out by reference, so all of them must have ended before
    // this function returns.
    for (std::thread& t : pool) t.join();
}

sampler_problem calibrate_sampler_problem(const calibrate_problem& p)
{
    // The two functions below capture p by reference, so the problem must outlive the
    // sampler_problem and every run that uses it.
    sampler_problem s;
    s.dims = p.free.size();
    s.log_prior = [&p](const std::vector<double>& x) {
        double lp = 0;
        // The priors are independent, so their log densities add up; x[j] belongs to row free[j]
        // of the priors file. A sum of minus infinity makes demczs_run count the proposal as
        // outside the prior and skip its model run.
        for (std::size_t j = 0; j < p.free.size(); ++j) lp += prior_log_density(p.priors[p.free[j]], x[j]);
        return lp;
    };
    s.draw_prior = [&p](random_stream* r, std::vector<double>* x) {
        x->resize(p.free.size());
        // Values are drawn in the order of the parameter vector, so the same stream gives the same
        // point again. Reordering the rows of the priors file therefore changes the draws.
        for (std::size_t j = 0; j < p.free.size(); ++j) (*x)[j] = prior_draw(p.priors[p.free[j]], r);
    };
    // One spread for each calibrated parameter, in vector order: demczs_run refuses another count
    // and scales its random jitter by them.
    for (std::size_t i : p.free) s.spread.push_back(prior_spread(p.priors[i]));
    return s;
}

int calibrate_write(const std::string& path, const std::string& text)
{
    return write_file_atomic(path, text);  // a device is written in place
}

std::vector<std::string> calibrate_names(const calibrate_problem& p)
{
    std::vector<std::string> names;
    // Taken through free, so that name j belongs to x[j]; fixed rows are left out.
    for (std::size_t i : p.free) names.push_back(p.priors[i].name);
    return names;
}
