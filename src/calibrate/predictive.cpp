// The posterior-predictive band; see predictive.h.
#include "calibrate/predictive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "base/text_io.h"
#include "calibrate/diagnostics.h"
#include "calibrate/normal_dist.h"

namespace {

// A value that is not finite leaves its field empty, while the commas are written by the caller,
// so each row keeps its twelve columns.
std::string num(double x)
{
    return std::isfinite(x) ? format_number(x) : "";
}

}  // namespace

// The samples of all chains count as one long list, so the points cover the chains in turn.
// Without kept samples n is 0, the loop is skipped and nothing is divided by 0.
std::vector<std::vector<double>> band_points(const demczs_result& r, std::size_t draws)
{
    const std::size_t total = r.kept() * static_cast<std::size_t>(r.chains);
    const std::size_t n = std::min(draws, total);
    std::vector<std::vector<double>> points;
    for (std::size_t i = 0; i < n; ++i) {
        // With 10 samples and n = 4 this picks 1, 3, 6 and 8. With n equal to total it gives s =
        // i, each sample once. Since n never exceeds total, no sample is picked twice and s stays
        // below total.
        const std::size_t s = (2 * i + 1) * total / (2 * n);  // the middle of the i-th of n equal shares
        points.emplace_back(r.x.begin() + static_cast<long>(s * r.dims),
                            r.x.begin() + static_cast<long>((s + 1) * r.dims));
    }
    return points;
}

// runs[i] must be the outcome of points[i], because the error draw below reads its standard
// deviation from the point of the same index. Returns 1, with text and report untouched, when no
// run succeeded.
int band_text(const calibrate_problem& p, const std::vector<std::vector<double>>& points,
              const std::vector<point_outcome>& runs, const point_outcome& base, std::uint64_t seed,
              std::string* text, std::string* report)
{
    // Indices into runs and points alike, which keeps each run paired with its parameter vector
    // once failed runs are dropped.
    std::vector<std::size_t> ok;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].status == 0) ok.push_back(i);
    // The first successful run sets the first year and the number of days below, so at least one
    // is needed.
    if (ok.empty()) {
        msg_printf("Error: no run of the posterior samples succeeded; no band\n");
        return 1;
    }
    char line[256];
    std::snprintf(line, sizeof line, "Band of %zu posterior samples", ok.size());
    *report = line;
    if (ok.size() < runs.size()) {
        std::snprintf(line, sizeof line, " (%zu more refused by the model)", runs.size() - ok.size());
        *report += line;
    }
    // A failed base case does not stop the band; its column stays empty.
    if (base.status != 0) *report += "; the base case failed: " + base.message;
    *report += "\n";

    // One stream serves every series, taken by series, then observed day, then successful run. The
    // same seed and runs repeat the band exactly; another loop order or an extra draw changes the
    // values that follow.
    random_stream rng;
    random_seed(&rng, seed ^ 0x62616e64ULL);  // a stream of its own, apart from the chains'
    const calib_series* used_of = nullptr;
    std::string s = "series,year,doy,observed,sigma,used,base,model_q05,model_q50,model_q95,pred_q05,pred_q95\n";
    // Both buffers are reused from day to day. Sorting them is harmless because every entry is
    // written anew before it is next read.
    std::vector<double> model(ok.size()), pred(ok.size());
    // all_series, the likelihood's series and its errors run in parallel: index k must mean the
    // same observed series in all three.
    for (std::size_t k = 0; k < p.all_series.size(); ++k) {
        const calib_series& all = p.all_series[k];
        used_of = &p.lik.data.series[k];
        const series_error& e = p.lik.errors[k];
        const std::size_t code = p.lik.data.series_offset + k;
        // The other successful runs are read up to this length without a check, so they must cover
        // the same days.
        const std::vector<float>& first = runs[ok[0]].series[code];
        const std::size_t days = first.size();
        // The observation of each day of the run, if any.
        std::vector<long> obs(days, -1);
        // Places each observation, held-out ones included, on its day of the run. A negative day
        // is skipped, and of two observations on one day the later index stays.
        for (std::size_t i = 0; i < all.value.size(); ++i) {
            const long d = observation_day(all, i, runs[ok[0]].first_year, days);
            if (d >= 0) obs[static_cast<std::size_t>(d)] = static_cast<long>(i);
        }
        std::size_t u = 0;  // walks the used days alongside
        for (std::size_t d = 0; d < days; ++d) {
            // Years have 365 days here, without leap days: with first year 2001, day 400 (from 0)
            // is day 36 of 2002.
            const int year = runs[ok[0]].first_year + static_cast<int>(d / 365);
            const int doy = static_cast<int>(d % 365) + 1;
            s += all.column + "," + std::to_string(year) + "," + std::to_string(doy) + ",";
            const long i = obs[d];
            if (i >= 0) {
                const std::size_t oi = static_cast<std::size_t>(i);
                // Days only move forward, so u never has to go back; this relies on the used
                // observations being in date order. An observation missing from that list is held
                // out and gets 0.
                while (u < used_of->value.size() &&
                       (used_of->year[u] < all.year[oi] ||
                        (used_of->year[u] == all.year[oi] && used_of->yday[u] < all.yday[oi])))
                    ++u;
                const bool used = u < used_of->value.size() && used_of->year[u] == all.year[oi] &&
                                  used_of->yday[u] == all.yday[oi];
                s += num(all.value[oi]) + "," + num(all.sigma[oi]) + "," + (used ? "1" : "0");
            } else {
                // Two commas leave observed, sigma and used all empty; the comma that closes used
                // follows for both branches.
                s += ",,";
            }
            s += ",";
            // The base run's length is checked apart, so days beyond its end get an empty field.
            if (base.status == 0 && d < base.series[code].size())
                s += num(static_cast<double>(base.series[code][d]) * all.factor);
            for (std::size_t r = 0; r < ok.size(); ++r) {
                const point_outcome& run = runs[ok[r]];
                model[r] = static_cast<double>(run.series[code][d]) * all.factor;
                if (i >= 0) {
                    const std::vector<double>& x = points[ok[r]];
                    // A sampled model error is taken from this run's own parameter vector, so its
                    // uncertainty enters the band too; otherwise the fixed value applies.
                    // Variances add: sigma 0.3 and model error 0.4 give a deviate of standard
                    // deviation 0.5.
                    const double sd_m = e.sd_index >= 0 ? x[static_cast<std::size_t>(e.sd_index)] : e.sd;
                    const double sg = all.sigma[static_cast<std::size_t>(i)];
                    pred[r] = model[r] + std::sqrt(sg * sg + sd_m * sd_m) * random_normal(&rng);
                }
            }
            // Sorting breaks the link between model[r] and run r, so it has to wait until the
            // predictive draws are made.
            std::sort(model.begin(), model.end());
            s += "," + num(quantile_sorted(model, 0.05)) + "," + num(quantile_sorted(model, 0.5)) + "," +
                 num(quantile_sorted(model, 0.95)) + ",";
            if (i >= 0) {
                std::sort(pred.begin(), pred.end());
                s += num(quantile_sorted(pred, 0.05)) + "," + num(quantile_sorted(pred, 0.95));
            } else {
                s += ",";
            }
            s += "\n";
        }
    }
    *text = std::move(s);
    return 0;
}
