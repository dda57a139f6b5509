// The calibration's samples and summaries as text.
#include "calibrate/posterior_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text_io.h"

namespace {

// A number for a CSV field; empty where it could not be computed.
std::string field(double x)
{
    // Infinities are blanked as well as NaN, so a column of SUMMARY.csv holds either a finite
    // number or nothing.
    return std::isfinite(x) ? format_number(x) : "";
}

constexpr double kRhatLimit = 1.1;
constexpr double kEssLimit = 100;

}  // namespace

// Kept samples lie chain after chain, each with dims consecutive values in r.x, while loglik and
// logpost have one entry a sample. With 100 kept samples and 3 dimensions, sample 5 of chain 1
// (both from 0) is s = 105, and its value 2 is x[317].
chain_draws posterior_draws(const demczs_result& r, std::size_t j)
{
    const std::size_t kept = r.kept();
    chain_draws d(static_cast<std::size_t>(r.chains), std::vector<double>(kept));
    for (std::size_t c = 0; c < d.size(); ++c) {
        for (std::size_t k = 0; k < kept; ++k) {
            const std::size_t s = c * kept + k;
            // Any j above dims also reads logpost, so the caller has to stop at dims + 1, as
            // posterior_summaries does.
            d[c][k] = j < r.dims ? r.x[s * r.dims + j] : j == r.dims ? r.loglik[s] : r.logpost[s];
        }
    }
    return d;
}

// names must hold at least r.dims entries in the order of the sampled dimensions, since names[j]
// is read unchecked.
std::vector<named_summary> posterior_summaries(const std::vector<std::string>& names, const demczs_result& r)
{
    std::vector<named_summary> out;
    for (std::size_t j = 0; j < r.dims + 2; ++j) {
        const std::string name = j < r.dims ? names[j] : j == r.dims ? "loglik" : "logpost";
        out.push_back({name, summarize_draws(posterior_draws(r, j))});
    }
    return out;
}

// The header's columns come from names and the row's from r.dims, so the two must agree or the
// columns shift. Names pass through csv_field because they come from the user's file.
std::string posterior_text(const std::vector<std::string>& names, const demczs_result& r)
{
    std::string s = "chain,iteration";
    for (const std::string& n : names) s.append(",").append(csv_field(n));
    s += ",loglik,logpost\n";
    const std::size_t kept = r.kept();
    for (std::size_t c = 0; c < static_cast<std::size_t>(r.chains); ++c) {
        for (std::size_t k = 0; k < kept; ++k) {
            const std::size_t i = c * kept + k;
            // Chains are numbered from 1 in the file. The iteration is looked up by k alone, as
            // one list of iteration numbers serves every chain.
            s.append(std::to_string(c + 1)).append(",").append(std::to_string(r.iteration[k]));
            for (std::size_t j = 0; j < r.dims; ++j) s.append(",").append(format_number(r.x[i * r.dims + j]));
            s.append(",").append(format_number(r.loglik[i])).append(",").append(format_number(r.logpost[i]));
            s += '\n';
        }
    }
    return s;
}

// Rows keep the order they are given in; from posterior_summaries that is the parameters, then
// loglik and logpost.
std::string summary_text(const std::vector<named_summary>& rows)
{
    std::string s = "name,mean,sd,q05,q50,q95,rhat,ess\n";
    for (const named_summary& n : rows) {
        const draw_summary& d = n.s;
        s += csv_field(n.name) + "," + field(d.mean) + "," + field(d.sd) + "," + field(d.q05) + "," + field(d.q50) +
             "," + field(d.q95) + "," + field(d.rhat) + "," + field(d.ess_bulk) + "\n";
    }
    return s;
}

// Builds the text in a fixed order: counts over all chains, refusals, table, warnings. The rows
// are expected to be summaries of the same r, which is not checked here.
std::string posterior_report(const std::vector<named_summary>& rows, const demczs_result& r)
{
    chain_counts all;
    for (const chain_counts& c : r.counts) {
        all.proposed += c.proposed;
        all.accepted += c.accepted;
        all.outside_prior += c.outside_prior;
        all.failed += c.failed;
    }
    char line[512];
    // Without proposals the divisor becomes 1, so both percentages read 0 instead of NaN.
    const double n = all.proposed > 0 ? static_cast<double>(all.proposed) : 1;
    // Both percentages are shares of all proposals: 500 accepted and 30 refused out of 2000 print
    // as 25.0 % and 1.50 %.
    std::snprintf(line, sizeof line,
                  "%d chains, %ld proposals: %ld accepted (%.1f %%), %ld outside the prior, %ld refused by the model "
                  "(%.2f %%, rejected); %zu samples a chain kept\n",
                  r.chains, all.proposed, all.accepted, 100.0 * static_cast<double>(all.accepted) / n,
                  all.outside_prior, all.failed, 100.0 * static_cast<double>(all.failed) / n, r.kept());
    std::string s = line;
    if (r.start_failures > 0) {
        std::snprintf(line, sizeof line, "%ld prior draws refused by the model before the chains started\n",
                      r.start_failures);
        s += line;
    }
    if (!r.first_failure.empty()) s += "First refusal: " + r.first_failure + "\n";

    // The name column is at least 8 wide and grows to the longest name. Heading and rows share
    // this width and the same numeric widths, so a change to one format string needs the same
    // change in the other.
    std::size_t width = 8;
    for (const named_summary& n : rows) width = std::max(width, n.name.size());
    std::snprintf(line, sizeof line, "%-*s %12s %11s %12s %12s %12s %7s %8s\n", static_cast<int>(width), "name",
                  "mean", "sd", "q05", "q50", "q95", "rhat", "ess");
    s += line;
    for (const named_summary& n : rows) {
        const draw_summary& d = n.s;
        std::snprintf(line, sizeof line, "%-*s %12.6g %11.4g %12.6g %12.6g %12.6g %7.3f %8.0f\n",
                      static_cast<int>(width), n.name.c_str(), d.mean, d.sd, d.q05, d.q50, d.q95, d.rhat, d.ess_bulk);
        s += line;
    }
    for (const named_summary& n : rows) {
        const draw_summary& d = n.s;
        // This test has to come first: NaN compares false with both limits, so a parameter that
        // never moved would otherwise pass without a warning.
        if (std::isnan(d.rhat)) {
            s += "Warning: " + n.name + " did not vary over the samples; R-hat and ESS cannot be computed\n";
            continue;
        }
        if (d.rhat > kRhatLimit) {
            std::snprintf(line, sizeof line,
                          "Warning: R-hat of %s is %.3f (above %.1f): the chains have not converged; run more "
                          "iterations\n",
                          n.name.c_str(), d.rhat, kRhatLimit);
            s += line;
        }
        // Independent of the R-hat test above, so one name can get both warnings.
        if (d.ess_bulk < kEssLimit) {
            std::snprintf(line, sizeof line,
                          "Warning: the effective sample size of %s is %.0f (below %.0f): its summaries are "
                          "uncertain; run more iterations\n",
                          n.name.c_str(), d.ess_bulk, kEssLimit);
            s += line;
        }
    }
    return s;
}
