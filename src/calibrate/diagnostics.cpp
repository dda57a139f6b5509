// MCMC diagnostics after Vehtari et al. (2021); see diagnostics.h.
#include "calibrate/diagnostics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "calibrate/normal_dist.h"

namespace {

// Stands for a statistic that is undefined, such as a quantile of no draws or an R-hat without
// spread within the chains.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double mean_of(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

// Sample variance (n - 1 in the denominator).
double var_of(const std::vector<double>& v)
{
    const double m = mean_of(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    // Needs at least two values, since a single one gives 0 / 0; the callers below check the sizes
    // first.
    return s / static_cast<double>(v.size() - 1);
}

// Joins the draws chain after chain; rank_normalize relies on this order to hand the ranks back to
// their chains.
std::vector<double> pooled(const chain_draws& chains)
{
    std::vector<double> all;
    for (const std::vector<double>& c : chains) all.insert(all.end(), c.begin(), c.end());
    return all;
}

// Applies f to each draw with the same second argument a, the median or a quantile of the pooled
// draws, and leaves the chain lengths as they are.
chain_draws map_draws(const chain_draws& chains, double (*f)(double, double), double a)
{
    chain_draws out = chains;
    for (std::vector<double>& c : out)
        for (double& x : c) x = f(x, a);
    return out;
}

// Distance from the median turns a difference in spread into a difference in location, so R-hat on
// folded draws also notices chains that agree in their centre but not in their width.
double folded(double x, double median) { return std::fabs(x - median); }
double at_or_below(double x, double q) { return x <= q ? 1.0 : 0.0; }

}  // namespace

double quantile_sorted(const std::vector<double>& sorted, double p)
{
    if (sorted.empty()) return kNaN;
    // The position h is fractional: 5 values and p = 0.05 give h = 0.2, a fifth of the way from
    // the first value to the second. At p = 1, lo is already the last index, so hi is held there.
    const double h = (static_cast<double>(sorted.size()) - 1) * p;
    const std::size_t lo = static_cast<std::size_t>(std::floor(h));
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

chain_draws split_chains(const chain_draws& chains)
{
    chain_draws out;
    for (const std::vector<double>& c : chains) {
        // Integer division: 5 draws give half = 2, so the parts are draws 0-1 and 3-4 and both
        // have equal length, as the statistics below assume.
        const std::size_t half = c.size() / 2;
        out.emplace_back(c.begin(), c.begin() + static_cast<long>(half));
        out.emplace_back(c.end() - static_cast<long>(half), c.end());
    }
    return out;
}

chain_draws rank_normalize(const chain_draws& chains)
{
    const std::vector<double> all = pooled(chains);
    const std::size_t n = all.size();
    // Positions in the pooled vector, sorted by the value they point to; the draws themselves stay
    // in place.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return all[a] < all[b]; });
    std::vector<double> rank(n);
    // Each pass handles one run of equal values, i to j in sorted order. For draws 3, 1, 3 the
    // value 1 gets rank 1, and the two 3s (i = 1, j = 2) share 0.5 * 3 + 1 = 2.5.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && all[order[j + 1]] == all[order[i]]) ++j;
        const double r = 0.5 * static_cast<double>(i + j) + 1;  // mean of the ranks i+1 ... j+1
        for (std::size_t k = i; k <= j; ++k) rank[order[k]] = r;
        i = j + 1;
    }
    chain_draws out = chains;
    // Counts through the chains in the order pooled() joined them. The offsets keep the
    // probability strictly inside 0 to 1, where the normal quantile is finite: with n = 4, ranks 1
    // and 4 give 0.147 and 0.853.
    std::size_t k = 0;
    for (std::vector<double>& c : out)
        for (double& x : c) x = normal_quantile((rank[k++] - 0.375) / (static_cast<double>(n) + 0.25));
    return out;
}

double rhat_basic(const chain_draws& chains)
{
    if (chains.size() < 2 || chains[0].size() < 2) return kNaN;
    const double n = static_cast<double>(chains[0].size());
    std::vector<double> means, vars;
    for (const std::vector<double>& c : chains) {
        means.push_back(mean_of(c));
        vars.push_back(var_of(c));
    }
    const double w = mean_of(vars);
    const double b_over_n = var_of(means);
    // Written as a negation so that a NaN variance is caught as well as zero.
    if (!(w > 0)) return kNaN;
    // With n = 100, w = 1 and chain means of variance 0.1 this is sqrt(0.99 + 0.1) = 1.044; chains
    // with equal means come out just below 1.
    return std::sqrt(((n - 1) / n * w + b_over_n) / w);
}

double ess_basic(const chain_draws& chains)
{
    const std::size_t m = chains.size();
    if (m == 0 || chains[0].size() < 4) return kNaN;
    const std::size_t n = chains[0].size();
    const double dn = static_cast<double>(n);
    std::vector<double> means;
    for (const std::vector<double>& c : chains) means.push_back(mean_of(c));

    // Mean over the chains of the autocovariance at lag t (divided by n).
    auto acov_mean = [&](std::size_t t) {
        double s = 0;
        for (std::size_t c = 0; c < m; ++c) {
            const std::vector<double>& v = chains[c];
            double a = 0;
            for (std::size_t i = 0; i + t < n; ++i) a += (v[i] - means[c]) * (v[i + t] - means[c]);
            s += a / dn;
        }
        return s / static_cast<double>(m);
    };
    // The autocovariance divides by n; the factor n / (n - 1) turns lag 0 into the usual
    // within-chain sample variance.
    const double mean_var = acov_mean(0) * dn / (dn - 1);
    double var_plus = mean_var * (dn - 1) / dn;
    // Disagreeing chain means enlarge var_plus, which raises the autocorrelations below and so
    // lowers the effective size. A single chain has no such term.
    if (m > 1) var_plus += var_of(means);
    if (!(var_plus > 0)) return kNaN;

    std::vector<double> rho(n, 0.0);
    rho[0] = 1;
    double even = 1;
    double odd = 1 - (mean_var - acov_mean(1)) / var_plus;
    rho[1] = odd;
    std::size_t t = 0;
    // Lags are taken in pairs (even, odd) until a pair's sum is no longer positive or the lags run
    // out. A final negative pair is not stored, so its entries stay 0.
    while (t + 5 < n && !std::isnan(even + odd) && even + odd > 0) {
        t += 2;
        even = 1 - (mean_var - acov_mean(t)) / var_plus;
        odd = 1 - (mean_var - acov_mean(t + 1)) / var_plus;
        if (even + odd >= 0) {
            rho[t] = even;
            rho[t + 1] = odd;
        }
    }
    const std::size_t max_t = t;
    // The last even lag may still be positive although its pair was not; it is kept alone and
    // counts once, not twice, in tau.
    if (even > 0) rho[max_t] = even;
    // Geyer's initial monotone sequence: the sums of pairs never increase.
    for (t = 2; t + 2 <= max_t; t += 2) {
        if (rho[t] + rho[t + 1] > rho[t - 2] + rho[t - 1]) {
            rho[t] = rho[t + 1] = 0.5 * (rho[t - 2] + rho[t - 1]);
        }
    }
    const double total = static_cast<double>(m) * dn;
    // Starts at -1 because rho[0] = 1 is doubled in the sum, which leaves 1 + 2 * (later lags).
    // When max_t is 0, as with chains of 4 or 5 draws, tau comes to 0 and the floor below decides.
    double tau = -1;
    for (std::size_t k = 0; k < max_t; ++k) tau += 2 * rho[k];
    tau += rho[max_t];
    // Bounds the result at total * log10(total) when negative autocorrelation makes tau tiny: 1000
    // draws give at most 3000.
    tau = std::max(tau, 1 / std::log10(total));
    return total / tau;
}

draw_summary summarize_draws(const chain_draws& chains)
{
    draw_summary s;
    std::vector<double> all = pooled(chains);
    s.mean = mean_of(all);
    s.sd = all.size() > 1 ? std::sqrt(var_of(all)) : kNaN;
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    s.q05 = quantile_sorted(sorted, 0.05);
    s.q50 = quantile_sorted(sorted, 0.5);
    s.q95 = quantile_sorted(sorted, 0.95);
    // Constant draws still have a mean and quantiles, but no variance to compare between or within
    // chains.
    if (sorted.front() == sorted.back()) {
        s.rhat = s.ess_bulk = s.ess_tail = kNaN;
        return s;
    }
    const chain_draws split = split_chains(chains);
    const double bulk = rhat_basic(rank_normalize(split));
    const double tail = rhat_basic(rank_normalize(split_chains(map_draws(chains, folded, s.q50))));
    // The folded draws can be constant when the draws are not: equally many 0s and 1s have median
    // 0.5 and all fold to 0.5. The bulk value then stands alone.
    s.rhat = std::isnan(tail) ? bulk : std::max(bulk, tail);
    s.ess_bulk = ess_basic(rank_normalize(split));
    const double e05 = ess_basic(split_chains(map_draws(chains, at_or_below, s.q05)));
    const double e95 = ess_basic(split_chains(map_draws(chains, at_or_below, s.q95)));
    s.ess_tail = std::min(e05, e95);
    return s;
}
