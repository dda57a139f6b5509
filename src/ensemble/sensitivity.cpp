// Sensitivity of the members' summaries to their parameters: Spearman's
// rank correlation for any set of members, and the variance-based
// first-order and total Sobol' indices for a Saltelli design.
//
// Estimators (A, B the two base matrices, AB_i = A with column i of B, V the
// variance of f over A and B together, N base rows):
//   S_i  = mean_j (f(B)_j - f0) (f(AB_i)_j - f(A)_j) / V  (Saltelli et al. 2010,
//          with f centred on its mean f0 as Sobol' 2001 advises)
//   ST_i = mean_j (f(A)_j - f(AB_i)_j)^2 / (2 V)          (Jansen 1999)
// A. Saltelli et al., Variance based sensitivity analysis of model output,
// Comput. Phys. Commun. 181 (2010) 259-270; I. M. Sobol', Global
// sensitivity indices for nonlinear mathematical models and their Monte
// Carlo estimates, Math. Comput. Simul. 55 (2001) 271-280. The intervals
// are those of a bootstrap over the base rows (Archer, Saltelli and Sobol'
// 1997).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "ensemble/sensitivity.h"
#include "ensemble/summaries.h"
#include "base/message.h"

namespace {

// Ranks from 1, ties sharing the mean of their ranks.
std::vector<double> ranks(const std::vector<double>& v)
{
    const std::size_t n = v.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && v[order[j + 1]] == v[order[i]]) ++j;
        const double mean_rank = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
        for (std::size_t k = i; k <= j; ++k) r[order[k]] = mean_rank;
        i = j + 1;
    }
    return r;
}

double pearson(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    if (sxx <= 0 || syy <= 0) return std::nan("");
    return sxy / std::sqrt(sxx * syy);
}

std::string number_or_empty(double x)
{
    return std::isfinite(x) ? format_number(x) : "";
}

constexpr std::size_t kResamples = 200;  // bootstrap resamples of the Sobol' indices

}  // namespace

double spearman(const std::vector<double>& x, const std::vector<double>& y)
{
    // Pairs with a missing value on either side are left out.
    std::vector<double> a, b;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            a.push_back(x[i]);
            b.push_back(y[i]);
        }
    }
    if (a.size() < 3) return std::nan("");
    return pearson(ranks(a), ranks(b));
}

namespace {

// The two indices of every parameter from the base rows listed (a row may
// appear more than once).
void indices_of_rows(const std::vector<double>& y, std::size_t n, std::size_t k, const std::vector<std::size_t>& rows,
                     std::vector<double>* first, std::vector<double>* total)
{
    auto fa = [&](std::size_t j) { return y[j]; };
    auto fb = [&](std::size_t j) { return y[n + j]; };
    auto fab = [&](std::size_t i, std::size_t j) { return y[(2 + i) * n + j]; };
    first->assign(k, std::nan(""));
    total->assign(k, std::nan(""));
    if (rows.size() < 2) return;
    const double m = static_cast<double>(rows.size());
    double mean = 0;
    for (std::size_t j : rows) mean += fa(j) + fb(j);
    mean /= 2.0 * m;
    double var = 0;
    for (std::size_t j : rows) var += (fa(j) - mean) * (fa(j) - mean) + (fb(j) - mean) * (fb(j) - mean);
    var /= 2.0 * m - 1.0;
    if (!(var > 0)) return;
    for (std::size_t i = 0; i < k; ++i) {
        double s1 = 0, st = 0;
        for (std::size_t j : rows) {
            // f(B) centred on the mean: the same expectation (f(AB_i) - f(A)
            // has mean 0), far less scatter when the mean is large.
            s1 += (fb(j) - mean) * (fab(i, j) - fa(j));
            st += (fa(j) - fab(i, j)) * (fa(j) - fab(i, j));
        }
        (*first)[i] = s1 / m / var;
        (*total)[i] = st / (2.0 * m) / var;
    }
}

}  // namespace

int sobol_estimate(const std::vector<double>& y, std::size_t base_rows, std::size_t k, sobol_indices* s,
                   std::size_t resamples)
{
    *s = sobol_indices{};
    const std::size_t n = base_rows;
    if (y.size() != n * (k + 2)) {
        msg_printf("Error: a Saltelli design of %zu base rows and %zu parameters has %zu members, not %zu\n", n, k,
                   n * (k + 2), y.size());
        return 1;
    }
    std::vector<std::size_t> rows;
    for (std::size_t j = 0; j < n; ++j) {
        bool whole = std::isfinite(y[j]) && std::isfinite(y[n + j]);
        for (std::size_t i = 0; whole && i < k; ++i) whole = std::isfinite(y[(2 + i) * n + j]);
        if (whole) rows.push_back(j);
    }
    s->rows_used = rows.size();
    indices_of_rows(y, n, k, rows, &s->first, &s->total);
    s->first_conf.assign(k, std::nan(""));
    s->total_conf.assign(k, std::nan(""));
    if (resamples < 2 || rows.size() < 2) return 0;

    random_stream rng;
    random_seed(&rng, 20100101);
    std::vector<double> sum1(k, 0), sq1(k, 0), sumt(k, 0), sqt(k, 0);
    std::vector<std::size_t> pick(rows.size());
    std::vector<double> f, t;
    for (std::size_t b = 0; b < resamples; ++b) {
        for (std::size_t& r : pick) r = rows[random_below(&rng, rows.size())];
        indices_of_rows(y, n, k, pick, &f, &t);
        for (std::size_t i = 0; i < k; ++i) {
            sum1[i] += f[i];
            sq1[i] += f[i] * f[i];
            sumt[i] += t[i];
            sqt[i] += t[i] * t[i];
        }
    }
    const double r = static_cast<double>(resamples);
    for (std::size_t i = 0; i < k; ++i) {
        const double v1 = (sq1[i] - sum1[i] * sum1[i] / r) / (r - 1);
        const double vt = (sqt[i] - sumt[i] * sumt[i] / r) / (r - 1);
        s->first_conf[i] = 1.96 * std::sqrt(std::max(v1, 0.0));
        s->total_conf[i] = 1.96 * std::sqrt(std::max(vt, 0.0));
    }
    return 0;
}

int sensitivity_text(const sample_design* design, const member_table& members, const std::vector<output_spec>& outputs,
                     const std::vector<member_outcome>& outcomes, std::string* text)
{
    const std::size_t k = members.params.size();
    const bool sobol = design != nullptr && design->method == sample_method::sobol;
    *text = sobol ? "output,parameter,S1,S1_conf,ST,ST_conf,rows\n" : "output,parameter,spearman,members\n";
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        std::vector<double> y(outcomes.size(), std::nan(""));
        for (std::size_t m = 0; m < outcomes.size(); ++m)
            if (outcomes[m].status == 0 && o < outcomes[m].summaries.size()) y[m] = outcomes[m].summaries[o];
        if (sobol) {
            sobol_indices s;
            if (sobol_estimate(y, design->base_rows, k, &s, kResamples)) return 1;
            for (std::size_t i = 0; i < k; ++i)
                *text += csv_field(outputs[o].label) + "," + csv_field(members.params[i].label) + "," +
                         number_or_empty(s.first[i]) + "," + number_or_empty(s.first_conf[i]) + "," +
                         number_or_empty(s.total[i]) + "," + number_or_empty(s.total_conf[i]) + "," +
                         std::to_string(s.rows_used) + "\n";
        } else {
            for (std::size_t i = 0; i < k; ++i) {
                std::vector<double> x(members.value.size());
                std::size_t used = 0;
                for (std::size_t m = 0; m < x.size(); ++m) {
                    x[m] = members.value[m][i];
                    if (std::isfinite(x[m]) && std::isfinite(y[m])) ++used;
                }
                *text += csv_field(outputs[o].label) + "," + csv_field(members.params[i].label) + "," +
                         number_or_empty(spearman(x, y)) + "," + std::to_string(used) + "\n";
            }
        }
    }
    return 0;
}
