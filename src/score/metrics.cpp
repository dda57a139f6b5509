// Statistics of a model series against observations and the ILAMB scores
// (Collier et al. 2018, J. Adv. Model. Earth Syst. 10, 2731-2754,
// doi:10.1029/2018MS001354). Standard deviations are those of the
// population (divided by n).
#include <cmath>

#include "base/calendar.h"
#include "score/metrics.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double mean(const std::vector<double>& x)
{
    double s = 0;
    for (double v : x) s += v;
    return x.empty() ? NAN : s / static_cast<double>(x.size());
}

// Day of the 365-day year at the middle of month m (1-12).
double mid_month_day(int m)
{
    return MONTH_START[m - 1] + month_length(m) / 2.0;
}

}  // namespace

double nme_of(const std::vector<double>& obs, const std::vector<double>& model)
{
    if (obs.size() < 2 || obs.size() != model.size()) return NAN;
    const double o_mean = mean(obs);
    double err = 0, spread = 0;
    for (std::size_t i = 0; i < obs.size(); ++i) {
        err += std::fabs(model[i] - obs[i]);
        spread += std::fabs(obs[i] - o_mean);
    }
    return spread > 0 ? err / spread : NAN;
}

void score_statistics(const std::vector<double>& obs, const std::vector<double>& model, score_stats* s)
{
    *s = score_stats{};
    const std::size_t n = obs.size();
    s->n = static_cast<long>(n);
    if (n == 0 || model.size() != n) return;
    s->obs_mean = mean(obs);
    s->model_mean = mean(model);
    s->bias = s->model_mean - s->obs_mean;
    double se = 0, so = 0, sm = 0, som = 0, centred = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = model[i] - obs[i];
        const double a = obs[i] - s->obs_mean, b = model[i] - s->model_mean;
        se += d * d;
        so += a * a;
        sm += b * b;
        som += a * b;
        centred += (b - a) * (b - a);
    }
    s->rmse = std::sqrt(se / n);
    s->nme = nme_of(obs, model);
    const double sd_o = std::sqrt(so / n), sd_m = std::sqrt(sm / n);
    if (n >= 2 && sd_o > 0) {
        s->sd_ratio = sd_m / sd_o;
        // ILAMB: the bias and the centred RMSE relative to the observations'
        // centred RMS (their standard deviation), scored exp(-relative error).
        s->score_bias = std::exp(-std::fabs(s->bias) / sd_o);
        s->score_rmse = std::exp(-std::sqrt(centred / n) / sd_o);
        if (sd_m > 0) s->r = som / std::sqrt(so * sm);
    }
}

void seasonal_scores(const std::vector<int>& month, const std::vector<double>& obs, const std::vector<double>& model,
                     double* score_phase, double* score_iav)
{
    *score_phase = NAN;
    *score_iav = NAN;
    double co[12] = {0}, cm[12] = {0};
    int count[12] = {0};
    for (std::size_t i = 0; i < month.size(); ++i) {
        const int m = month[i] - 1;
        if (m < 0 || m > 11) return;
        co[m] += obs[i];
        cm[m] += model[i];
        ++count[m];
    }
    bool whole = true;
    for (int m = 0; m < 12; ++m) {
        if (count[m] == 0) {
            whole = false;
            continue;
        }
        co[m] /= count[m];
        cm[m] /= count[m];
    }
    if (whole) {
        // Phase: the shift between the months of the largest mean value,
        // scored (1 + cos(2 pi shift / 365)) / 2.
        int mo = 0, mm = 0;
        for (int m = 1; m < 12; ++m) {
            if (co[m] > co[mo]) mo = m;
            if (cm[m] > cm[mm]) mm = m;
        }
        const double shift = mid_month_day(mm + 1) - mid_month_day(mo + 1);
        *score_phase = 0.5 * (1.0 + std::cos(2.0 * kPi * shift / CALENDAR_YEAR_DAYS));
    }
    // Interannual variability: the RMS of the departures from the mean
    // seasonal cycle, scored exp(-|iav_m - iav_o| / iav_o).
    double vo = 0, vm = 0;
    for (std::size_t i = 0; i < month.size(); ++i) {
        const int m = month[i] - 1;
        vo += (obs[i] - co[m]) * (obs[i] - co[m]);
        vm += (model[i] - cm[m]) * (model[i] - cm[m]);
    }
    if (month.empty()) return;
    const double iav_o = std::sqrt(vo / month.size()), iav_m = std::sqrt(vm / month.size());
    // Departures of a month seen once are zero; below rounding the
    // observations have no variability to compare with.
    if (iav_o > 1e-12 * (std::fabs(mean(obs)) + 1e-300)) *score_iav = std::exp(-std::fabs(iav_m - iav_o) / iav_o);
}

double overall_score(double bias, double rmse, double phase, double iav)
{
    double sum = 0, weight = 0;
    const double scores[4] = {bias, rmse, phase, iav};
    const double weights[4] = {1, 2, 1, 1};
    for (int k = 0; k < 4; ++k) {
        if (std::isnan(scores[k])) continue;
        sum += weights[k] * scores[k];
        weight += weights[k];
    }
    return weight > 0 ? sum / weight : NAN;
}
