// The standard normal distribution: its distribution function, its
// quantile function and normal deviates from the ensemble's generator.
#pragma once

#include "ensemble/sampling.h"

// Phi(x), the standard normal distribution function.
double normal_cdf(double x);

// Phi^-1(p) for p in (0, 1); -inf at 0, +inf at 1, NaN outside.
double normal_quantile(double p);

// A standard normal deviate: the quantile of one uniform draw of 53 bits
// (taken at the middle of its interval, so never 0 or 1).
double random_normal(random_stream* r);

// A uniform draw in (0, 1): the middle of one of 2^53 equal intervals.
double random_open_unit(random_stream* r);
