// The Gaussian likelihood with model error and AR(1) residuals; the
// formulas are in likelihood.h. Reference: G. Schoups, J. A. Vrugt, A
// formal likelihood function for parameter and predictive inference of
// hydrologic models with correlated, heteroscedastic, and non-Gaussian
// errors, Water Resour. Res. 46 (2010) W10531.
#include "calibrate/likelihood.h"

#include <cmath>

namespace {

// The constant ln(2 pi) / 2 of the normal log density, subtracted once per observation and per
// target.
constexpr double kHalfLog2Pi = 0.91893853320467274178;

double series_loglik(const calib_series& s, const series_error& e, const std::vector<double>& x,
                     const std::vector<float>& model, int first_year)
{
    // An index of 0 or more takes the value from the sampled vector, otherwise the fixed one
    // applies.
    const double sd_m = e.sd_index >= 0 ? x[static_cast<std::size_t>(e.sd_index)] : e.sd;
    const double rho = e.ar1_index >= 0 ? x[static_cast<std::size_t>(e.ar1_index)] : e.ar1;
    const double var_m = sd_m * sd_m;
    double ll = 0;
    double prev_e = 0;
    // -1 means no observation used yet; the first one then takes the plain normal term.
    long prev_day = -1;
    for (std::size_t i = 0; i < s.value.size(); ++i) {
        const long day = observation_day(s, i, first_year, model.size());
        // A skipped observation leaves prev_e and prev_day alone, so the next gap is counted from
        // the last one used.
        if (day < 0) continue;
        const double r = static_cast<double>(model[static_cast<std::size_t>(day)]) * s.factor - s.value[i];
        const double sd = std::sqrt(s.sigma[i] * s.sigma[i] + var_m);
        const double z = r / sd;
        ll -= std::log(sd) + kHalfLog2Pi;
        if (rho != 0 && prev_day >= 0) {
            // With rho = 0.8 and a gap of 3 days, phi = 0.512 and v = 0.738. The days must
            // increase strictly and rho stay inside -1 to 1: a repeated day would give phi = 1 and
            // v = 0, a division by zero.
            const double phi = std::pow(rho, static_cast<double>(day - prev_day));
            const double v = 1 - phi * phi;
            const double innovation = z - phi * prev_e;
            ll -= 0.5 * innovation * innovation / v + 0.5 * std::log(v);
        } else {
            ll -= 0.5 * z * z;
        }
        prev_e = z;
        prev_day = day;
    }
    return ll;
}

}  // namespace

long observation_day(const calib_series& s, std::size_t i, int first_year, std::size_t days)
{
    // The day of the year counts from 0: in a run from 2001, yday 10 of 2003 is 2 * 365 + 10 =
    // 740.
    const long day = static_cast<long>(s.year[i] - first_year) * 365 + s.yday[i];
    return day >= 0 && static_cast<std::size_t>(day) < days ? day : -1;
}

double log_likelihood(const likelihood_model& m, const std::vector<double>& x, const member_outcome& run,
                      std::vector<double>* terms)
{
    // Cleared first, then filled with the targets in order, followed by the series.
    if (terms != nullptr) terms->clear();
    double total = 0;
    for (std::size_t t = 0; t < m.data.targets.size(); ++t) {
        const calib_target& target = m.data.targets[t];
        const double z = (run.summaries[m.data.target_offset + t] - target.value) / target.sigma;
        const double term = -0.5 * z * z - std::log(target.sigma) - kHalfLog2Pi;
        if (terms != nullptr) terms->push_back(term);
        total += term;
    }
    for (std::size_t k = 0; k < m.data.series.size(); ++k) {
        const double term = series_loglik(m.data.series[k], m.errors[k], x, run.series[m.data.series_offset + k],
                                          run.first_year);
        if (terms != nullptr) terms->push_back(term);
        total += term;
    }
    // NaN would spoil later comparisons; minus infinity is the log of a zero likelihood. The
    // entries in terms keep their NaN.
    return std::isnan(total) ? -HUGE_VAL : total;
}
