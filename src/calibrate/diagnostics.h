// Summaries and convergence diagnostics of MCMC samples: the mean,
// standard deviation and quantiles of the pooled draws, the rank-normalised
// split R-hat and the bulk effective sample size of A. Vehtari, A. Gelman,
// D. Simpson, B. Carpenter, P.-C. Buerkner, Rank-normalization, folding,
// and localization: an improved R-hat for assessing convergence of MCMC,
// Bayesian Anal. 16 (2021) 667-718.
#pragma once

#include <vector>

// Draws of one quantity: one vector per chain, all of the same length.
using chain_draws = std::vector<std::vector<double>>;

// Quantile p of sorted values, linear between order statistics
// (Hyndman and Fan 1996, type 7: h = (n - 1) p).
double quantile_sorted(const std::vector<double>& sorted, double p);

// Each chain cut into its first and second half (the middle draw of an odd
// length left out).
chain_draws split_chains(const chain_draws& chains);

// Ranks of the pooled draws (ties share their mean rank) taken to normal
// scores: z = Phi^-1((r - 3/8) / (S + 1/4)), S draws in all.
chain_draws rank_normalize(const chain_draws& chains);

// The potential scale reduction of chains as given (Gelman et al. 2013):
// sqrt(((n - 1) / n W + B / n) / W), W the mean within-chain variance, B / n
// the variance of the chain means. NaN when W is 0.
double rhat_basic(const chain_draws& chains);

// The effective sample size of chains as given, from the multi-chain
// autocorrelations and Geyer's initial monotone sequence (as Vehtari et
// al. 2021 and Stan compute it). NaN when the draws do not vary.
double ess_basic(const chain_draws& chains);

struct draw_summary {
    double mean = 0, sd = 0, q05 = 0, q50 = 0, q95 = 0;
    double rhat = 0;      // max of the bulk and tail (folded) rank-normalised split R-hat
    double ess_bulk = 0;  // ESS of the rank-normalised split chains
    double ess_tail = 0;  // the smaller ESS of the indicators of the 5 % and 95 % quantiles
};

// Every summary of one quantity; chains of at least 4 draws each.
draw_summary summarize_draws(const chain_draws& chains);
