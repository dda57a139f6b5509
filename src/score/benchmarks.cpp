// The empirical benchmarks of PLUMBER (Best et al. 2015, J. Hydrometeorol.
// 16, 1425-1442; Abramowitz et al. 2024, PLUMBER2): ordinary least squares
// of a daily flux on the day's shortwave radiation (1lin), and on
// shortwave radiation, air temperature and vapour pressure deficit (3lin).
// A model that does worse than these regressions uses the weather less well
// than a straight line does.
#include <cmath>

#include "score/benchmarks.h"

namespace {

int regressors(benchmark_kind kind)
{
    return kind == benchmark_kind::lin1 ? 1 : 3;
}

// Regressor j (0-based) of day i.
double regressor(const paired_variable& p, std::size_t i, int j)
{
    return j == 0 ? p.sw[i] : j == 1 ? p.ta[i] : p.vpd[i];
}

bool usable(const paired_variable& p, std::size_t i, int k)
{
    if (std::isnan(p.obs[i])) return false;
    for (int j = 0; j < k; ++j)
        if (!std::isfinite(regressor(p, i, j))) return false;
    return true;
}

}  // namespace

int benchmark_fit(benchmark_kind kind, const std::vector<const paired_variable*>& training, linear_fit* fit)
{
    *fit = linear_fit{};
    fit->kind = kind;
    const int k = regressors(kind);
    // Means first, then the normal equations of the centred values, which
    // keeps them well conditioned whatever the units (W m-2, degC, Pa).
    double n = 0, ymean = 0, xmean[3] = {0, 0, 0};
    for (const paired_variable* p : training)
        for (std::size_t i = 0; i < p->obs.size(); ++i) {
            if (!usable(*p, i, k)) continue;
            n += 1;
            ymean += p->obs[i];
            for (int j = 0; j < k; ++j) xmean[j] += regressor(*p, i, j);
        }
    if (n < k + 2) return 1;
    ymean /= n;
    for (int j = 0; j < k; ++j) xmean[j] /= n;
    double a[3][4] = {};  // [X'X | X'y] of the centred values
    for (const paired_variable* p : training)
        for (std::size_t i = 0; i < p->obs.size(); ++i) {
            if (!usable(*p, i, k)) continue;
            double x[3];
            for (int j = 0; j < k; ++j) x[j] = regressor(*p, i, j) - xmean[j];
            const double y = p->obs[i] - ymean;
            for (int r = 0; r < k; ++r) {
                for (int c = 0; c < k; ++c) a[r][c] += x[r] * x[c];
                a[r][k] += x[r] * y;
            }
        }
    // Gaussian elimination with partial pivoting on the equations scaled to
    // unit diagonal; a pivot below 1e-10 means collinear regressors.
    double scale[3];
    for (int j = 0; j < k; ++j) {
        if (!(a[j][j] > 0)) return 1;
        scale[j] = 1.0 / std::sqrt(a[j][j]);
    }
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) a[r][c] *= scale[r] * scale[c];
        a[r][k] *= scale[r];
    }
    for (int col = 0; col < k; ++col) {
        int piv = col;
        for (int r = col + 1; r < k; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
        if (std::fabs(a[piv][col]) < 1e-10) return 1;
        for (int c = 0; c <= k; ++c) std::swap(a[col][c], a[piv][c]);
        for (int r = 0; r < k; ++r) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (int c = col; c <= k; ++c) a[r][c] -= f * a[col][c];
        }
    }
    double intercept = ymean;
    for (int j = 0; j < k; ++j) {
        const double b = a[j][k] / a[j][j] * scale[j];
        fit->coef[j + 1] = b;
        intercept -= b * xmean[j];
    }
    fit->coef[0] = intercept;
    return 0;
}

void benchmark_predict(const linear_fit& fit, const paired_variable& p, std::vector<double>* out)
{
    const int k = regressors(fit.kind);
    out->assign(p.obs.size(), NAN);
    for (std::size_t i = 0; i < p.obs.size(); ++i) {
        double y = fit.coef[0];
        for (int j = 0; j < k; ++j) y += fit.coef[j + 1] * regressor(p, i, j);
        (*out)[i] = y;
    }
}
