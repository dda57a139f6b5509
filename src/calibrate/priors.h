// Prior distributions of the calibrated parameters, read from PRIORS.csv:
//   name,distribution,a,b[,lower,upper]
// with distribution uniform (a = lower, b = upper end), normal (a = mean,
// b = sd), lognormal (a = meanlog, b = sdlog: the logarithm of the value is
// normal) or fixed (the value a, not calibrated). Optional lower and upper
// truncate the distribution. A model parameter is named as the ensemble's
// (an EPC value name, EPC:N, SECTION:LINE[:TOKEN]); an EPC value's prior
// must lie inside the value's domain (epc_domain.h), and a normal prior is
// truncated to it. Two further names describe the error of a daily
// observed series: model_sd:SERIES (the model-error standard deviation, in
// the series' units) and ar1:SERIES (the lag-one autocorrelation of its
// standardised residuals).
#pragma once

#include <string>
#include <vector>

#include "base/text_io.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"

enum class prior_kind { uniform, normal, lognormal, fixed };

enum class prior_role {
    model,     // a value of the model's inputs
    model_sd,  // model-error standard deviation of a daily series
    ar1,       // lag-one autocorrelation of a daily series' residuals
};

struct prior_spec {
    std::string name;  // as written
    int line = 0;      // line of the priors file
    prior_role role = prior_role::model;
    param_spec param;    // role model: the value changed
    std::string series;  // roles model_sd and ar1: GPP, NEE or ET
    prior_kind kind = prior_kind::uniform;
    double a = 0, b = 0;
    double lower = 0, upper = 0;  // support: the distribution's, the truncation's and the domain's
    bool lower_open = false, upper_open = false;  // the bound itself lies outside
    double log_norm = 0;          // log of the density's normalising constant over the support
};

const char* prior_kind_name(prior_kind k);

// Reads and checks the priors; every error names the file and the line.
int priors_read(const std::string& path, std::vector<prior_spec>* priors);
int priors_parse(const std::vector<csv_row>& rows, const std::string& name, std::vector<prior_spec>* priors);

// Log density at x (normalised over the support); -inf outside it.
double prior_log_density(const prior_spec& p, double x);

// A draw from the prior (the quantile of one uniform draw, so each draw
// takes exactly one number of the stream).
double prior_draw(const prior_spec& p, random_stream* r);

// The prior's standard deviation, or a spread of the same size where the
// distribution has none in closed form (used to scale the sampler's jitter).
double prior_spread(const prior_spec& p);
