// Calibration of a sampled ensemble against observations: every member is
// scored by the weighted sum of squares of its misfit (chi-square, each
// residual divided by the observation's standard deviation) and by the
// Gaussian log-likelihood of independent errors,
//   ln L = -chi2 / 2 - sum ln sigma - n/2 ln(2 pi),
// then the best members are listed and the parameters averaged with the
// members' likelihood weights (importance sampling of the ensemble as drawn
// from its prior ranges; effective sample size 1 / sum w^2).
//
// Observations are annual targets given by the user (a summary of the run,
// its value and uncertainty) or the daily flux-tower file of the weather
// import (GPP and NEE in gC m-2 d-1, ET in mm d-1).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <cstdlib>
#include <numeric>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "base/message.h"

namespace {

// Used by calibration_score for the n/2 ln(2 pi) part of the log-likelihood.
constexpr double kTwoPi = 6.283185307179586;

// Model output of each observation column and the factor to its units.
struct obs_column {
    const char* name;
    int code;
    double factor;
};
// The name is matched against the file's header and the columns asked for, and the factor brings
// model values to observation units before a residual is taken. A code listed here reaches the
// plan through calibration_plan. The error messages in observations_read spell out the three
// names, so a new row needs them extended too.
constexpr obs_column kColumns[] = {
    {"GPP", 623, 1000.0},  // daily_gpp [kgC m-2 d-1] -> gC m-2 d-1
    {"NEE", 622, 1000.0},  // daily_nee, positive to the air [kgC m-2 d-1] -> gC m-2 d-1
    {"ET", 34, 1.0},       // evapotransp [kg m-2 d-1 = mm d-1]
};

// The match is exact, case included; the first of two equal names wins and -1 means the column is
// absent.
int column_index(const std::vector<std::string>& header, const std::string& name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

// The model's outputs are single-precision numbers. An observed value
// beyond their range could never be met, and an uncertainty below the
// smallest normal float would square a residual past the range of a
// double: either would make a score infinite.
bool value_in_range(double x)
{
    return std::fabs(x) <= FLT_MAX;
}
bool sigma_in_range(double s)
{
    return s >= FLT_MIN && s <= FLT_MAX;
}

// The first column of the header named twice, or -1.
int doubled_column(const std::vector<std::string>& header, int* first)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (header[i] == header[j]) {
                *first = static_cast<int>(j);
                return static_cast<int>(i);
            }
    return -1;
}

// Scores per target and series: the layout of member_outcome::scores.
constexpr std::size_t kTargetScores = 2;  // model value, chi-square term
constexpr std::size_t kSeriesScores = 4;  // chi-square term, values, bias, root mean square error
// Least effective sample size of the likelihood weights for which the
// weighted standard deviation is reported (below it a handful of members
// carry the average and their spread is no posterior spread).
constexpr double kSpreadEss = 30;

}  // namespace

int targets_read(const std::string& path, double rel_error, std::vector<calib_target>* targets)
{
    targets->clear();
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    if (rows.empty() || rows[0].fields != std::vector<std::string>{"output", "reduction", "value", "sigma"}) {
        msg_printf("Error: %s must start with the header output,reduction,value,sigma\n", path.c_str());
        return 1;
    }
    std::vector<int> lines;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const csv_row& row = rows[i];
        if (row.fields.size() != 4) {
            msg_printf("Error in %s, line %d: four fields are needed (output,reduction,value,sigma)\n", path.c_str(),
                       row.line);
            return 1;
        }
        calib_target t;
        std::vector<output_spec> one;
        if (outputs_parse(row.fields[0] + ":" + row.fields[1], &one)) {
            msg_printf("Error in %s, line %d\n", path.c_str(), row.line);
            return 1;
        }
        t.output = one[0];
        for (std::size_t k = 0; k < targets->size(); ++k) {
            const output_spec& o = (*targets)[k].output;
            if (o.code == t.output.code && o.red == t.output.red) {
                msg_printf("Error in %s, line %d: the target %s is given already on line %d; each counts once\n",
                           path.c_str(), row.line, t.output.label.c_str(), lines[k]);
                return 1;
            }
        }
        if (!decimal_parse(row.fields[2], &t.value) || !value_in_range(t.value)) {
            msg_printf("Error in %s, line %d: the value %s must be a decimal number within the range of the "
                       "model's single-precision outputs (at most %g in magnitude)\n",
                       path.c_str(), row.line, row.fields[2].c_str(), FLT_MAX);
            return 1;
        }
        if (row.fields[3].empty()) {
            t.sigma = rel_error * std::fabs(t.value);
            if (!(t.sigma > 0)) {
                msg_printf("Error in %s, line %d: no uncertainty is given and no relative error (--rel-error) to "
                           "take its place\n",
                           path.c_str(), row.line);
                return 1;
            }
        } else if (!decimal_parse(row.fields[3], &t.sigma) || !(t.sigma > 0)) {
            msg_printf("Error in %s, line %d: the uncertainty %s must be a number above 0\n", path.c_str(), row.line,
                       row.fields[3].c_str());
            return 1;
        }
        if (!sigma_in_range(t.sigma)) {
            msg_printf("Error in %s, line %d: the uncertainty %g lies outside %g to %g, where the score of any "
                       "model value stays finite\n",
                       path.c_str(), row.line, t.sigma, FLT_MIN, FLT_MAX);
            return 1;
        }
        targets->push_back(t);
        lines.push_back(row.line);
    }
    if (targets->empty()) {
        msg_printf("Error: %s gives no target\n", path.c_str());
        return 1;
    }
    return 0;
}

int observations_read(const std::string& path, const std::vector<std::string>& columns, double rel_error,
                      double min_qc, std::vector<calib_series>* series)
{
    series->clear();
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    if (rows.empty()) {
        msg_printf("Error: %s is empty\n", path.c_str());
        return 1;
    }
    const std::vector<std::string>& head = rows[0].fields;
    int first = 0;
    if (const int twice = doubled_column(head, &first); twice >= 0) {
        msg_printf("Error in %s, line %d: the column %s appears twice (columns %d and %d)\n", path.c_str(),
                   rows[0].line, head[twice].c_str(), first + 1, twice + 1);
        return 1;
    }
    // The day of the year from 1: doy, or yday in files written before doy.
    const int iyear = column_index(head, "year");
    const int iday = column_index(head, "doy") >= 0 ? column_index(head, "doy") : column_index(head, "yday");
    const char* day_name = column_index(head, "doy") >= 0 ? "doy" : "yday";
    // Beside a doy, yday is the tools' 0-based day (the exported tables).
    const int iyday0 = column_index(head, "doy") >= 0 ? column_index(head, "yday") : -1;
    if (iyear < 0 || iday < 0) {
        msg_printf("Error: %s has no year and doy columns\n", path.c_str());
        return 1;
    }
    // Every row first: its field count, its day, and that no day comes twice.
    std::vector<int> years(rows.size()), days(rows.size());
    std::map<long, int> seen;  // year * 1000 + day -> line
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const csv_row& row = rows[r];
        if (row.fields.size() != head.size()) {
            msg_printf("Error in %s, line %d: %zu fields, the header has %zu\n", path.c_str(), row.line,
                       row.fields.size(), head.size());
            return 1;
        }
        // Digits only, as the score's reader of the same file takes them.
        if (!integer_parse(row.fields[iyear], &years[r]) || !integer_parse(row.fields[iday], &days[r]) ||
            days[r] < 1 || days[r] > 365) {
            msg_printf("Error in %s, line %d: year %s and %s %s must be whole decimal numbers, the day 1 to 365\n",
                       path.c_str(), row.line, row.fields[iyear].c_str(), day_name, row.fields[iday].c_str());
            return 1;
        }
        int yday0 = 0;
        if (iyday0 >= 0 && !(integer_parse(row.fields[iyday0], &yday0) && yday0 == days[r] - 1)) {
            msg_printf("Error in %s, line %d: yday %s is not doy %d less 1 (yday counts the days from 0 beside doy "
                       "from 1)\n",
                       path.c_str(), row.line, row.fields[iyday0].c_str(), days[r]);
            return 1;
        }
        const auto [at, fresh] = seen.emplace(static_cast<long>(years[r]) * 1000 + days[r], row.line);
        if (!fresh) {
            msg_printf("Error in %s, line %d: day %d of %d is observed already on line %d; each day counts once\n",
                       path.c_str(), row.line, days[r], years[r], at->second);
            return 1;
        }
    }
    // Without a choice, every column of the file that holds a value.
    const bool chosen = !columns.empty();
    std::vector<std::string> names = columns;
    if (!chosen)
        for (const obs_column& c : kColumns)
            if (column_index(head, c.name) >= 0) names.push_back(c.name);
    // A series chosen twice would count twice in the likelihood.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (names[i] == names[j]) {
                msg_printf("Error: the observation column %s is chosen twice; each series counts once\n",
                           names[i].c_str());
                return 1;
            }
    for (const std::string& name : names) {
        const obs_column* col = nullptr;
        for (const obs_column& c : kColumns)
            if (name == c.name) col = &c;
        if (col == nullptr) {
            msg_printf("Error: %s is no observation column (GPP, NEE or ET)\n", name.c_str());
            return 1;
        }
        const int iv = column_index(head, name);
        const int iqc = column_index(head, name + "_qc");
        const int iunc = column_index(head, name + "_unc");
        if (iv < 0) {
            msg_printf("Error: %s has no column %s\n", path.c_str(), name.c_str());
            return 1;
        }
        calib_series s;
        s.column = name;
        s.code = col->code;
        s.factor = col->factor;
        std::vector<bool> given_sigma;
        std::vector<int> value_line;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const csv_row& row = rows[r];
            const int year = years[r], yday = days[r];
            const std::string& v = row.fields[iv];
            if (v.empty()) continue;  // not observed
            double x = 0, qc = 1, unc = 0;
            if (!decimal_parse(v, &x) || !value_in_range(x)) {
                msg_printf("Error in %s, line %d: %s value %s must be a decimal number of at most %g in magnitude\n",
                           path.c_str(), row.line, name.c_str(), v.c_str(), FLT_MAX);
                return 1;
            }
            if (iqc >= 0 && !row.fields[iqc].empty() && !decimal_parse(row.fields[iqc], &qc)) {
                msg_printf("Error in %s, line %d: %s_qc value %s is no number\n", path.c_str(), row.line,
                           name.c_str(), row.fields[iqc].c_str());
                return 1;
            }
            if (qc < min_qc) continue;
            const bool has_unc = iunc >= 0 && !row.fields[iunc].empty();
            if (has_unc && (!decimal_parse(row.fields[iunc], &unc) || !sigma_in_range(unc))) {
                msg_printf("Error in %s, line %d: %s_unc value %s must be a number from %g to %g\n", path.c_str(),
                           row.line, name.c_str(), row.fields[iunc].c_str(), FLT_MIN, FLT_MAX);
                return 1;
            }
            s.year.push_back(year);
            s.yday.push_back(yday - 1);
            s.value.push_back(x);
            s.sigma.push_back(unc);
            given_sigma.push_back(has_unc);
            value_line.push_back(row.line);
        }
        if (s.value.empty()) {
            if (!chosen) continue;
            msg_printf("Error: %s has no %s value to compare with\n", path.c_str(), name.c_str());
            return 1;
        }
        // A relative error where no uncertainty is given, at least that of
        // the mean magnitude, so that values near zero keep a finite weight.
        double mean_abs = 0;
        for (double x : s.value) mean_abs += std::fabs(x);
        mean_abs /= static_cast<double>(s.value.size());
        for (std::size_t i = 0; i < s.value.size(); ++i) {
            if (given_sigma[i]) continue;
            s.sigma[i] = rel_error * std::max(std::fabs(s.value[i]), mean_abs);
            if (!(s.sigma[i] > 0)) {
                msg_printf("Error: %s gives no uncertainty of %s (column %s_unc) and no relative error (--rel-error) "
                           "takes its place\n",
                           path.c_str(), name.c_str(), name.c_str());
                return 1;
            }
            if (!sigma_in_range(s.sigma[i])) {
                msg_printf("Error in %s, line %d: the relative error makes the uncertainty of %s %g, outside %g to "
                           "%g, where the score of any model value stays finite\n",
                           path.c_str(), value_line[i], name.c_str(), s.sigma[i], FLT_MIN, FLT_MAX);
                return 1;
            }
        }
        series->push_back(std::move(s));
    }
    if (series->empty()) {
        msg_printf("Error: %s has no GPP, NEE or ET value to compare with\n", path.c_str());
        return 1;
    }
    return 0;
}

// Must run before the members do, since calibration_score finds its data through the offsets set
// here. They are taken before anything is appended, so outputs already in the plan keep their
// places: with three of them, target 1 is found at summaries[4]. A second call would append
// everything again.
void calibration_plan(calibration* c, member_plan* plan)
{
    c->target_offset = plan->outputs.size();
    for (const calib_target& t : c->targets) plan->outputs.push_back(t.output);
    c->series_offset = plan->series_codes.size();
    for (const calib_series& s : c->series) plan->series_codes.push_back(s.code);
}

void calibration_score(const calibration& c, member_outcome* out)
{
    out->scores.clear();
    if (out->status != 0) {
        out->series.clear();
        return;
    }
    double chi2 = 0, log_sigma = 0;
    std::size_t n = 0;
    for (std::size_t t = 0; t < c.targets.size(); ++t) {
        const calib_target& target = c.targets[t];
        const double m = out->summaries[c.target_offset + t];
        const double z = (m - target.value) / target.sigma;
        out->scores.push_back(m);
        out->scores.push_back(z * z);
        chi2 += z * z;
        log_sigma += std::log(target.sigma);
        ++n;
    }
    for (std::size_t k = 0; k < c.series.size(); ++k) {
        const calib_series& s = c.series[k];
        const std::vector<float>& model = out->series[c.series_offset + k];
        double term = 0, bias = 0, sq = 0;
        std::size_t used = 0;
        for (std::size_t i = 0; i < s.value.size(); ++i) {
            const long day = static_cast<long>(s.year[i] - out->first_year) * 365 + s.yday[i];
            if (day < 0 || static_cast<std::size_t>(day) >= model.size()) continue;
            const double r = static_cast<double>(model[static_cast<std::size_t>(day)]) * s.factor - s.value[i];
            term += (r / s.sigma[i]) * (r / s.sigma[i]);
            bias += r;
            sq += r * r;
            log_sigma += std::log(s.sigma[i]);
            ++used;
        }
        const double nu = static_cast<double>(used);
        out->scores.push_back(term);
        out->scores.push_back(nu);
        out->scores.push_back(used ? bias / nu : std::nan(""));
        out->scores.push_back(used ? std::sqrt(sq / nu) : std::nan(""));
        chi2 += term;
        n += used;
    }
    out->scores.push_back(chi2);
    out->scores.push_back(-0.5 * chi2 - log_sigma - 0.5 * static_cast<double>(n) * std::log(kTwoPi));
    out->series.clear();
    // The bounds of the readers keep every score finite; should one not be,
    // the member fails rather than write an infinity into the tables.
    if (!std::isfinite(chi2) || !std::isfinite(out->scores.back())) {
        out->status = 1;
        out->messages += "Error: the member's chi-square (" + format_number(chi2) + ") or log-likelihood is not finite\n";
        out->scores.clear();
    }
    out->series.shrink_to_fit();
}

// Names in the order in which calibration_score pushes the values; a target "34:sum" gives
// target_34:sum and chi2_34:sum.
std::vector<std::string> calibration_columns(const calibration& c)
{
    std::vector<std::string> names;
    for (const calib_target& t : c.targets) {
        names.push_back("target_" + t.output.label);
        names.push_back("chi2_" + t.output.label);
    }
    for (const calib_series& s : c.series) {
        names.push_back("chi2_" + s.column);
        names.push_back("n_" + s.column);
        names.push_back("bias_" + s.column);
        names.push_back("rmse_" + s.column);
    }
    names.push_back("chi2");
    names.push_back("loglik");
    return names;
}

int calibration_report(const calibration& c, const member_table& members, const std::vector<member_outcome>& outcomes,
                       std::size_t best, std::string* csv, std::string* summary)
{
    const std::size_t nscore = c.targets.size() * kTargetScores + c.series.size() * kSeriesScores + 2;
    std::vector<std::size_t> ok;
    for (std::size_t m = 0; m < outcomes.size(); ++m)
        if (outcomes[m].status == 0 && outcomes[m].scores.size() == nscore) ok.push_back(m);
    if (ok.empty()) {
        msg_printf("Error: no member ran to its end; nothing to calibrate\n");
        return 1;
    }
    auto chi2 = [&](std::size_t m) { return outcomes[m].scores[nscore - 2]; };
    auto loglik = [&](std::size_t m) { return outcomes[m].scores[nscore - 1]; };
    std::stable_sort(ok.begin(), ok.end(), [&](std::size_t a, std::size_t b) { return chi2(a) < chi2(b); });

    // Likelihood weights relative to the best member.
    const double top = loglik(ok[0]);
    std::vector<double> w(outcomes.size(), 0.0);
    double wsum = 0;
    for (std::size_t m : ok) wsum += (w[m] = std::exp(loglik(m) - top));
    double w2 = 0;
    for (std::size_t m : ok) {
        w[m] /= wsum;
        w2 += w[m] * w[m];
    }

    const std::size_t k = members.params.size();
    *csv = "rank,member,chi2,loglik,weight";
    for (const param_spec& p : members.params) csv->append(",").append(csv_field(p.label));
    for (const calib_target& t : c.targets) csv->append(",").append(csv_field("target_" + t.output.label));
    for (const calib_series& s : c.series) *csv += ",bias_" + s.column + ",rmse_" + s.column;
    *csv += "\n";
    const std::size_t shown = std::min(best, ok.size());
    for (std::size_t r = 0; r < shown; ++r) {
        const std::size_t m = ok[r];
        const member_outcome& o = outcomes[m];
        *csv += std::to_string(r + 1) + "," + std::to_string(m + 1) + "," + format_number(chi2(m)) + "," +
                format_number(loglik(m)) + "," + format_number(w[m]);
        for (std::size_t i = 0; i < k; ++i) csv->append(",").append(csv_field(members.text[m][i]));
        for (std::size_t t = 0; t < c.targets.size(); ++t)
            csv->append(",").append(format_number(o.scores[t * kTargetScores]));
        const std::size_t s0 = c.targets.size() * kTargetScores;
        for (std::size_t s = 0; s < c.series.size(); ++s)
            csv->append(",").append(format_number(o.scores[s0 + s * kSeriesScores + 2]) + "," +
                    format_number(o.scores[s0 + s * kSeriesScores + 3]));
        *csv += "\n";
    }

    // The summary: the best member against each observation, then the
    // weighted parameter means.
    char line[512];
    const std::size_t b = ok[0];
    std::snprintf(line, sizeof line, "Best member: %zu of %zu (chi-square %.4g, log-likelihood %.6g)\n", b + 1,
                  outcomes.size(), chi2(b), loglik(b));
    *summary = line;
    for (std::size_t i = 0; i < k; ++i)
        *summary += "  " + members.params[i].label + " = " + members.text[b][i] + "\n";
    for (std::size_t t = 0; t < c.targets.size(); ++t) {
        const calib_target& target = c.targets[t];
        const double m = outcomes[b].scores[t * kTargetScores];
        std::snprintf(line, sizeof line, "  %s: model %.6g, observed %.6g +- %.4g, gap %+.4g (%+.2f sigma)\n",
                      target.output.label.c_str(), m, target.value, target.sigma, m - target.value,
                      (m - target.value) / target.sigma);
        *summary += line;
    }
    const std::size_t s0 = c.targets.size() * kTargetScores;
    for (std::size_t s = 0; s < c.series.size(); ++s) {
        const double* v = &outcomes[b].scores[s0 + s * kSeriesScores];
        std::snprintf(line, sizeof line, "  daily %s: %.0f days, bias %+.4g, rmse %.4g, chi-square %.4g\n",
                      c.series[s].column.c_str(), v[1], v[2], v[3], v[0]);
        *summary += line;
    }
    // The weighted spread means something only when the weights rest on
    // enough members; with hundreds of daily values the weights of a
    // prior sample collapse onto one member or a few.
    const double ess = 1.0 / w2;
    const bool spread = ess >= kSpreadEss;
    std::snprintf(line, sizeof line,
                  "Likelihood-weighted parameters (effective sample size %.1f of %zu members run):\n", ess, ok.size());
    *summary += line;
    if (!spread) {
        std::snprintf(line, sizeof line,
                      "Warning: the weights rest on %.1f effective members (below %.0f): the weighted means stay near "
                      "the best members and no spread is given; pointvesk-calibrate samples the posterior itself\n",
                      ess, kSpreadEss);
        *summary += line;
    }
    for (std::size_t i = 0; i < k; ++i) {
        double mean = 0, var = 0;
        bool numeric = true;
        for (std::size_t m : ok) {
            const double x = members.value[m][i];
            if (!std::isfinite(x)) numeric = false;
            mean += w[m] * x;
        }
        if (!numeric) continue;
        for (std::size_t m : ok) var += w[m] * (members.value[m][i] - mean) * (members.value[m][i] - mean);
        if (spread)
            std::snprintf(line, sizeof line, "  %s = %.6g +- %.3g\n", members.params[i].label.c_str(), mean,
                          std::sqrt(var));
        else
            std::snprintf(line, sizeof line, "  %s = %.6g\n", members.params[i].label.c_str(), mean);
        *summary += line;
    }
    return 0;
}
