// Sampling designs over parameter ranges: a Latin hypercube (McKay,
// Beckman and Conover 1979) from a seeded generator, and a Saltelli design
// (Saltelli 2002; Saltelli et al. 2010) from the Sobol' sequence for
// variance-based sensitivity indices. Every number is made by the code
// here, so a seed gives the same members on every platform.
//
// Generator: xoshiro256** seeded through SplitMix64 (Blackman and Vigna,
// Scrambled linear pseudorandom number generators, ACM TOMS 47, 2021).
#include <cmath>

#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "ensemble/sobol_sequence.h"
#include "base/message.h"

namespace {

// k must lie in 1 ... 63, because a shift by 64 bits is undefined.
std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Steps the state by an odd constant, wrapping around, and mixes a copy of it. Every mixing step
// can be inverted, so different states give different words.
std::uint64_t splitmix64(std::uint64_t* state)
{
    std::uint64_t z = (*state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

// Any seed will do, 0 included: the four words come from four different states and so cannot all
// be zero, a state xoshiro256** would never leave.
void random_seed(random_stream* r, std::uint64_t seed)
{
    std::uint64_t s = seed;
    for (std::uint64_t& w : r->s) w = splitmix64(&s);
}

std::uint64_t random_next(random_stream* r)
{
    std::uint64_t* s = r->s;
    // The result and t both need s[1] as it was before the update. The XOR lines below feed one
    // another, so changing their order changes the stream.
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

double random_unit(random_stream* r)
{
    // Keeps the top 53 bits, which a double holds exactly. The largest result is 1 - 2^-53, so 1
    // is never returned.
    return static_cast<double>(random_next(r) >> 11) * 0x1.0p-53;
}

// n must be at least 1. A call may use more than one word of the stream.
std::uint64_t random_below(random_stream* r, std::uint64_t n)
{
    // Rejection of the incomplete last block keeps every value equally likely.
    const std::uint64_t limit = n == 0 ? 0 : UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    // For n = 10 the limit is 18446744073709551610, a multiple of 10; the six words from there up
    // are drawn again.
    do x = random_next(r);
    while (x >= limit);
    return x % n;
}

// Each coordinate gets its own shuffle, then its n offsets, all from one stream. The order of
// these draws is part of what a seed means: moving one changes the design for every seed.
void latin_hypercube(std::size_t n, std::size_t k, std::uint64_t seed, std::vector<std::vector<double>>* u)
{
    random_stream rng;
    random_seed(&rng, seed);
    u->assign(n, std::vector<double>(k, 0.0));
    std::vector<std::size_t> strata(n);
    for (std::size_t j = 0; j < k; ++j) {
        // A random permutation of the strata (Fisher-Yates), one point in each.
        for (std::size_t i = 0; i < n; ++i) strata[i] = i;
        for (std::size_t i = n; i > 1; --i) {
            // The draw may pick i - 1 itself and leave the element in place; without that choice
            // the permutations would not be equally likely.
            const std::size_t r = static_cast<std::size_t>(random_below(&rng, i));
            std::swap(strata[i - 1], strata[r]);
        }
        // With n = 4, stratum 2 and an offset of 0.5 the coordinate is 2.5 / 4 = 0.625, inside
        // [0.5, 0.75).
        for (std::size_t i = 0; i < n; ++i)
            (*u)[i][j] = (static_cast<double>(strata[i]) + random_unit(&rng)) / static_cast<double>(n);
    }
}

// Expects a range that ranges_parse would accept: above 0 for a log scale, and holding a whole
// number for an integer parameter.
double range_value(const param_range& r, double u)
{
    if (r.param.integer) {
        // Whole numbers min ... max, each with an equal share of [0, 1).
        const double lo = std::ceil(r.min), hi = std::floor(r.max);
        // A range of 1.2 to 4.7 gives lo = 2 and hi = 4; u = 0.5 then yields 2 + floor(1.5) = 3.
        const double v = lo + std::floor(u * (hi - lo + 1));
        // For u just below 1 the product can round up to the full count, which would give hi + 1.
        return v > hi ? hi : v;
    }
    // Equal steps of u multiply the value by equal factors: from 1 to 100, u = 0.5 gives 10.
    if (r.log) return std::exp(std::log(r.min) + u * (std::log(r.max) - std::log(r.min)));
    return r.min + u * (r.max - r.min);
}

// Checks each row fully before adding it, so every entry in `ranges` can go to range_value. After
// an error the list holds the rows before the bad one.
int ranges_parse(const std::vector<csv_row>& rows, const std::string& name, std::vector<param_range>* ranges)
{
    ranges->clear();
    // The size test comes first because the tests after it index the first three fields.
    if (rows.empty() || rows[0].fields.size() < 3 || rows[0].fields[0] != "parameter" || rows[0].fields[1] != "min" ||
        rows[0].fields[2] != "max" || (rows[0].fields.size() == 4 && rows[0].fields[3] != "scale") ||
        rows[0].fields.size() > 4) {
        msg_printf("Error: %s must start with the header parameter,min,max or parameter,min,max,scale\n",
                   name.c_str());
        return 1;
    }
    const std::size_t ncol = rows[0].fields.size();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const csv_row& row = rows[i];
        if (row.fields.size() != ncol) {
            msg_printf("Error in %s, line %d: %zu fields, the header has %zu\n", name.c_str(), row.line,
                       row.fields.size(), ncol);
            return 1;
        }
        param_range r;
        if (param_parse(row.fields[0], &r.param)) {
            msg_printf("Error in %s, line %d\n", name.c_str(), row.line);
            return 1;
        }
        // The negated comparison also refuses a NaN bound. Equal bounds are allowed and hold the
        // parameter constant.
        if (!decimal_parse(row.fields[1], &r.min) || !decimal_parse(row.fields[2], &r.max) ||
            !(r.min <= r.max)) {
            msg_printf("Error in %s, line %d: the range of %s must be two numbers, min <= max, not %s and %s\n",
                       name.c_str(), row.line, row.fields[0].c_str(), row.fields[1].c_str(), row.fields[2].c_str());
            return 1;
        }
        // An empty scale means linear. Neither it nor "linear" clears an integer flag already set
        // on the parameter, so a range for such a value still yields whole numbers.
        if (ncol == 4 && !row.fields[3].empty()) {
            if (row.fields[3] == "log") r.log = true;
            else if (row.fields[3] == "integer") r.param.integer = true;
            else if (row.fields[3] != "linear") {
                msg_printf("Error in %s, line %d: scale %s is not linear, log or integer\n", name.c_str(), row.line,
                           row.fields[3].c_str());
                return 1;
            }
        }
        if (r.log && r.param.integer) {
            msg_printf("Error in %s, line %d: the integer value %s takes a linear scale\n", name.c_str(), row.line,
                       row.fields[0].c_str());
            return 1;
        }
        if (r.log && !(r.min > 0)) {
            msg_printf("Error in %s, line %d: a log scale needs a range above 0 (%s)\n", name.c_str(), row.line,
                       row.fields[0].c_str());
            return 1;
        }
        // A range of 2.1 to 2.9 fails here, as 3 > 2; in range_value it would make hi smaller than
        // lo.
        if (r.param.integer && std::ceil(r.min) > std::floor(r.max)) {
            msg_printf("Error in %s, line %d: the range of the integer value %s holds no whole number\n",
                       name.c_str(), row.line, row.fields[0].c_str());
            return 1;
        }
        for (std::size_t j = 0; j < ranges->size(); ++j) {
            if (same_value((*ranges)[j].param, r.param)) {
                // Each earlier data row added exactly one range, so range j came from rows[j + 1],
                // after the header.
                msg_printf("Error in %s, line %d: %s has a range already (%s, line %d)\n", name.c_str(), row.line,
                           row.fields[0].c_str(), (*ranges)[j].param.label.c_str(), rows[j + 1].line);
                return 1;
            }
        }
        ranges->push_back(r);
    }
    if (ranges->empty()) {
        msg_printf("Error: %s gives no parameter range\n", name.c_str());
        return 1;
    }
    return 0;
}

int ranges_read(const std::string& path, std::vector<param_range>* ranges)
{
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    return ranges_parse(rows, path, ranges);
}

// Builds points in the unit cube by either method, then scales them all in one loop at the end.
// The parameters keep the order of `ranges`, so column j of a point belongs to ranges[j].
int sample_make(const std::vector<param_range>& ranges, sample_method method, std::size_t n, std::uint64_t seed,
                sample_design* design)
{
    *design = sample_design{};
    design->method = method;
    const std::size_t k = ranges.size();
    member_table& t = design->members;
    for (const param_range& r : ranges) t.params.push_back(r.param);
    if (n == 0) {
        msg_printf("Error: a design needs at least one point\n");
        return 1;
    }

    std::vector<std::vector<double>> u;  // unit points, one per member
    if (method == sample_method::lhs) {
        latin_hypercube(n, k, seed, &u);
    } else {
        // A point needs 2k coordinates, k for A and k for B, so the sequence's limit allows half
        // as many parameters.
        if (2 * static_cast<int>(k) > sobol_max_dimensions()) {
            msg_printf("Error: the Sobol' design takes at most %d parameters, not %zu\n", sobol_max_dimensions() / 2,
                       k);
            return 1;
        }
        // Saltelli design: A and B from the two halves of a point of the
        // sequence in 2k dimensions (the first point, the origin, skipped;
        // the seed is not used), then AB_i = A with column i of B.
        design->base_rows = n;
        std::vector<double> x(2 * k);
        std::vector<std::vector<double>> a(n), b(n);
        for (std::size_t j = 0; j < n; ++j) {
            if (sobol_point(j + 1, static_cast<int>(2 * k), x.data())) return 1;
            a[j].assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(k));
            b[j].assign(x.begin() + static_cast<std::ptrdiff_t>(k), x.end());
        }
        // The order of the members is a contract with sobol_estimate, which finds A at j, B at n +
        // j and AB_i at (2 + i) n + j. With n = 4 and k = 3 there are 20 members, and row 2 of
        // AB_1 (i from 0) is member 14.
        u = a;
        u.insert(u.end(), b.begin(), b.end());
        for (std::size_t i = 0; i < k; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                std::vector<double> ab = a[j];
                // Only coordinate i differs from row j of A, so a change in the output between the
                // two comes from parameter i alone.
                ab[i] = b[j][i];
                u.push_back(std::move(ab));
            }
        }
    }

    for (const std::vector<double>& p : u) {
        std::vector<double> values(k);
        std::vector<std::string> text(k);
        for (std::size_t j = 0; j < k; ++j) {
            values[j] = range_value(ranges[j], p[j]);
            // The text is made from the scaled value, so the results table shows the number the
            // member was given.
            text[j] = format_number(values[j]);
        }
        t.value.push_back(std::move(values));
        t.text.push_back(std::move(text));
    }
    return 0;
}
