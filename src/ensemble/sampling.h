// Sampled designs of an ensemble: parameter ranges, a portable random
// stream, Latin hypercubes and Saltelli designs from the Sobol' sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_io.h"
#include "ensemble/overrides.h"

// A parameter's range: uniform in [min, max], uniform in the logarithm, or
// whole numbers (integer EPC values always).
struct param_range {
    param_spec param;
    double min = 0;
    double max = 0;
    bool log = false;
};

// Reads the ranges: header parameter,min,max[,scale] with scale linear, log
// (uniform in the logarithm) or integer (whole numbers min ... max).
int ranges_read(const std::string& path, std::vector<param_range>* ranges);
int ranges_parse(const std::vector<csv_row>& rows, const std::string& name, std::vector<param_range>* ranges);

enum class sample_method { lhs, sobol };

// A sampled design: its members, and for the Sobol' design the layout of a
// Saltelli design (matrices A, B and the k matrices AB_i, N rows each).
struct sample_design {
    sample_method method = sample_method::lhs;
    std::size_t base_rows = 0;  // N of the Saltelli design
    member_table members;
};

// A small counter-free generator of 64-bit words (SplitMix64 seeding
// xoshiro256**), identical on every platform.
struct random_stream {
    std::uint64_t s[4];
};
void random_seed(random_stream* r, std::uint64_t seed);
std::uint64_t random_next(random_stream* r);
double random_unit(random_stream* r);  // uniform in [0, 1), 53 bits
std::uint64_t random_below(random_stream* r, std::uint64_t n);  // uniform in [0, n)

// Latin hypercube: n points in [0,1)^k, one in each of the n strata of
// every coordinate.
void latin_hypercube(std::size_t n, std::size_t k, std::uint64_t seed, std::vector<std::vector<double>>* u);

// The members of a design: `n` points of a Latin hypercube, or a Saltelli
// design of N = n base rows from the Sobol' sequence in 2k dimensions
// (N (k + 2) members). Integer EPC values take whole numbers.
int sample_make(const std::vector<param_range>& ranges, sample_method method, std::size_t n, std::uint64_t seed,
                sample_design* design);

// Scales a unit coordinate into a range.
double range_value(const param_range& r, double u);
