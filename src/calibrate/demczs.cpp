// DE-MCzs (ter Braak and Vrugt 2008), as described in demczs.h.
//
// Parallel direction update: x* = x_i + gamma (z_1 - z_2) + e, z_1 != z_2
// drawn from the archive, gamma = 2.38 / sqrt(2 d) (or 1 in a share gamma1
// of the updates, to jump between modes), e ~ N(0, (jitter spread_j)^2).
// Snooker update (a share `snooker` of the updates): z, z_1, z_2 distinct
// from the archive; z_1 and z_2 projected on the line through x_i and z,
//   x* = x_i + gamma_s ((z_1 - z_2) . u) u,  u = (x_i - z) / |x_i - z|,
// gamma_s uniform in [1.2, 2.2]; the acceptance ratio carries the factor
// (|x* - z| / |x_i - z|)^(d - 1). Proposals are accepted with probability
// min(1, pi(x*) / pi(x_i)) (times that factor). The archive starts with
// draws from the prior and receives the chains' states every K
// generations.
#include "calibrate/demczs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/message.h"
#include "calibrate/normal_dist.h"

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

// The stream of chain c and the stream of the archive's prior draws.
std::uint64_t stream_seed(std::uint64_t seed, std::uint64_t which)
{
    return seed * 0x9e3779b97f4a7c15ULL + (which + 1) * 0xd1b54a32d192ed03ULL;
}

struct proposal {
    std::vector<double> x;
    double log_prior = kNegInf;
    double log_factor = 0;  // snooker: (d - 1) ln(|x* - z| / |x - z|)
    double log_u = 0;       // log of the acceptance draw
};

double norm2(const std::vector<double>& a, const std::vector<double>& b)
{
    double s = 0;
    for (std::size_t j = 0; j < a.size(); ++j) s += (a[j] - b[j]) * (a[j] - b[j]);
    return s;
}

// Distinct indices of the archive.
void pick(random_stream* r, std::size_t n, std::size_t count, std::size_t* out)
{
    for (std::size_t k = 0; k < count; ++k) {
        bool again;
        do {
            out[k] = static_cast<std::size_t>(random_below(r, n));
            again = false;
            for (std::size_t q = 0; q < k; ++q) again = again || out[q] == out[k];
        } while (again);
    }
}

void propose(const sampler_problem& pb, const demczs_options& o, const std::vector<std::vector<double>>& archive,
             const std::vector<double>& x, random_stream* r, proposal* p)
{
    const std::size_t d = pb.dims;
    p->x = x;
    p->log_factor = 0;
    std::size_t idx[3];
    if (random_unit(r) < o.snooker) {
        pick(r, archive.size(), 3, idx);
        const std::vector<double>& z = archive[idx[0]];
        const std::vector<double>& z1 = archive[idx[1]];
        const std::vector<double>& z2 = archive[idx[2]];
        const double gamma_s = 1.2 + random_unit(r);
        const double dd = norm2(x, z);
        if (dd > 0) {
            double proj = 0;
            for (std::size_t j = 0; j < d; ++j) proj += (z1[j] - z2[j]) * (x[j] - z[j]);
            for (std::size_t j = 0; j < d; ++j) p->x[j] = x[j] + gamma_s * proj / dd * (x[j] - z[j]);
            const double after = norm2(p->x, z);
            p->log_factor = after > 0 ? 0.5 * static_cast<double>(d - 1) * std::log(after / dd) : kNegInf;
        }
    } else {
        pick(r, archive.size(), 2, idx);
        const std::vector<double>& z1 = archive[idx[0]];
        const std::vector<double>& z2 = archive[idx[1]];
        const double gamma = random_unit(r) < o.gamma1 ? 1.0 : 2.38 / std::sqrt(2.0 * static_cast<double>(d));
        for (std::size_t j = 0; j < d; ++j)
            p->x[j] = x[j] + gamma * (z1[j] - z2[j]) + o.jitter * pb.spread[j] * random_normal(r);
    }
    p->log_u = std::log(random_open_unit(r));
    p->log_prior = p->log_factor == kNegInf ? kNegInf : pb.log_prior(p->x);
}

}  // namespace

int demczs_run(const sampler_problem& pb, const demczs_options& o, const batch_evaluator& evaluate,
               demczs_result* res)
{
    *res = demczs_result{};
    const std::size_t d = pb.dims;
    const std::size_t nc = static_cast<std::size_t>(o.chains);
    if (o.chains < 3 || d == 0 || o.iterations < 1 || o.burn_in < 0 || o.burn_in >= o.iterations || o.thin < 1 ||
        pb.spread.size() != d) {
        msg_printf("Error: the sampler needs at least 3 chains, a parameter, more iterations than burn-in and a "
                   "thinning of at least 1\n");
        return 1;
    }
    res->dims = d;
    res->chains = o.chains;
    res->counts.assign(nc, chain_counts{});

    // The archive starts with draws from the prior (their own stream).
    std::vector<std::vector<double>> archive;
    {
        random_stream r;
        random_seed(&r, stream_seed(o.seed, 0));
        const std::size_t m0 = o.initial_archive > 0 ? o.initial_archive : std::max<std::size_t>(10 * d, nc);
        std::vector<double> z(d);
        for (std::size_t k = 0; k < m0; ++k) {
            pb.draw_prior(&r, &z);
            archive.push_back(z);
        }
    }
    std::vector<random_stream> rng(nc);
    for (std::size_t c = 0; c < nc; ++c) random_seed(&rng[c], stream_seed(o.seed, c + 1));

    // Starting states: prior draws of each chain's stream until the model
    // accepts one, the chains that still need one evaluated together.
    std::vector<std::vector<double>> x(nc, std::vector<double>(d));
    std::vector<double> ll(nc, kNegInf), lp(nc, kNegInf);
    std::vector<int> tries(nc, 0);
    std::vector<std::size_t> need(nc);
    for (std::size_t c = 0; c < nc; ++c) need[c] = c;
    std::vector<std::vector<double>> points;
    std::vector<point_eval> evals;
    while (!need.empty()) {
        points.clear();
        for (std::size_t c : need) {
            pb.draw_prior(&rng[c], &x[c]);
            points.push_back(x[c]);
            ++tries[c];
        }
        if (evaluate(points, &evals)) return 1;
        std::vector<std::size_t> still;
        for (std::size_t k = 0; k < need.size(); ++k) {
            const std::size_t c = need[k];
            lp[c] = pb.log_prior(x[c]);
            if (evals[k].status == 0 && std::isfinite(evals[k].loglik) && std::isfinite(lp[c])) {
                ll[c] = evals[k].loglik;
                continue;
            }
            ++res->start_failures;
            if (res->first_failure.empty() && !evals[k].message.empty()) res->first_failure = evals[k].message;
            if (tries[c] >= o.start_tries) {
                msg_printf("Error: chain %zu found no starting point in %d draws from the prior that the model "
                           "runs with (%s)\n",
                           c + 1, o.start_tries, res->first_failure.c_str());
                return 1;
            }
            still.push_back(c);
        }
        need.swap(still);
    }
    for (std::size_t c = 0; c < nc; ++c) archive.push_back(x[c]);

    const long kept_total = (o.iterations - o.burn_in) / o.thin;
    res->iteration.reserve(static_cast<std::size_t>(kept_total));
    std::vector<std::vector<double>> kx(nc), kll(nc), klp(nc);
    std::vector<proposal> prop(nc);
    std::vector<std::size_t> run;  // chains whose proposal is evaluated
    for (long t = 1; t <= o.iterations; ++t) {
        points.clear();
        run.clear();
        for (std::size_t c = 0; c < nc; ++c) {
            propose(pb, o, archive, x[c], &rng[c], &prop[c]);
            ++res->counts[c].proposed;
            if (prop[c].log_prior == kNegInf) {
                ++res->counts[c].outside_prior;
                continue;
            }
            run.push_back(c);
            points.push_back(prop[c].x);
        }
        if (!points.empty() && evaluate(points, &evals)) return 1;
        for (std::size_t k = 0; k < run.size(); ++k) {
            const std::size_t c = run[k];
            const point_eval& e = evals[k];
            if (e.status != 0 || !std::isfinite(e.loglik)) {
                ++res->counts[c].failed;
                if (res->first_failure.empty() && !e.message.empty()) res->first_failure = e.message;
                continue;
            }
            const double log_alpha = prop[c].log_prior + e.loglik - (lp[c] + ll[c]) + prop[c].log_factor;
            if (prop[c].log_u < log_alpha) {
                x[c] = prop[c].x;
                ll[c] = e.loglik;
                lp[c] = prop[c].log_prior;
                ++res->counts[c].accepted;
            }
        }
        if (t % o.archive_every == 0)
            for (std::size_t c = 0; c < nc; ++c) archive.push_back(x[c]);
        if (t > o.burn_in && (t - o.burn_in) % o.thin == 0) {
            res->iteration.push_back(t);
            for (std::size_t c = 0; c < nc; ++c) {
                kx[c].insert(kx[c].end(), x[c].begin(), x[c].end());
                kll[c].push_back(ll[c]);
                klp[c].push_back(ll[c] + lp[c]);
            }
        }
        if (o.progress) o.progress(t, o.iterations);
    }
    for (std::size_t c = 0; c < nc; ++c) {
        res->x.insert(res->x.end(), kx[c].begin(), kx[c].end());
        res->loglik.insert(res->loglik.end(), kll[c].begin(), kll[c].end());
        res->logpost.insert(res->logpost.end(), klp[c].begin(), klp[c].end());
    }
    return 0;
}
