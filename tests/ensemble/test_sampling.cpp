// Sampling designs: the generator's published values, the strata of a
// Latin hypercube, the Sobol' sequence's points and nets, the layout of a
// Saltelli design and the ranges' scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ensemble/sampling.h"
#include "ensemble/sobol_sequence.h"
#include "base/message.h"

namespace {

// Exact values are compared because a seed must give the same design everywhere. The state is
// checked before the first draw, since every draw changes it.
TEST(Random, SeedingAndStreamAreThePublishedAlgorithms)
{
    random_stream r;
    random_seed(&r, 1234567);
    // SplitMix64 from 1234567 (the reference test vector) fills the state.
    EXPECT_EQ(r.s[0], 6457827717110365317ULL);
    EXPECT_EQ(r.s[1], 3203168211198807973ULL);
    EXPECT_EQ(r.s[2], 9817491932198370423ULL);
    EXPECT_EQ(r.s[3], 4593380528125082431ULL);
    // xoshiro256** from that state, worked out by hand from its definition.
    EXPECT_EQ(random_next(&r), 3504822795582309479ULL);
    EXPECT_EQ(random_next(&r), 1819558768956484042ULL);
    EXPECT_EQ(random_next(&r), 1250851346055027673ULL);
    // The unit draw is half-open, 0 included and 1 excluded, and random_below(&r, 7) gives 0 to 6.
    // Both draw from the same stream in turn.
    for (int i = 0; i < 1000; ++i) {
        const double u = random_unit(&r);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(random_below(&r, 7), 7u);
    }
}

TEST(LatinHypercube, OnePointInEveryStratumOfEveryCoordinate)
{
    const std::size_t n = 37, k = 5;
    std::vector<std::vector<double>> u, again, other;
    latin_hypercube(n, k, 42, &u);
    latin_hypercube(n, k, 42, &again);
    latin_hypercube(n, k, 43, &other);
    ASSERT_EQ(u.size(), n);
    for (std::size_t j = 0; j < k; ++j) {
        std::set<long> strata;
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_GE(u[i][j], 0.0);
            ASSERT_LT(u[i][j], 1.0);
            strata.insert(static_cast<long>(std::floor(u[i][j] * n)));
        }
        EXPECT_EQ(strata.size(), n) << "coordinate " << j;
    }
    EXPECT_EQ(u, again);
    EXPECT_NE(u, other);

    // Each coordinate has its own permutation of the strata: points on the
    // diagonal (one permutation for all) would tie every pair of parameters
    // together. The rank correlation of two independent permutations of 37
    // has a standard deviation of 1 / 6; ranks are the strata here.
    auto stratum = [&](std::size_t i, std::size_t j) { return std::floor(u[i][j] * n); };
    for (std::size_t j = 0; j < k; ++j) {
        for (std::size_t l = 0; l < j; ++l) {
            double d2 = 0;
            bool same = true;
            for (std::size_t i = 0; i < n; ++i) {
                const double d = stratum(i, j) - stratum(i, l);
                d2 += d * d;
                same = same && d == 0;
            }
            const double rho = 1 - 6 * d2 / (static_cast<double>(n) * (static_cast<double>(n * n) - 1));
            EXPECT_FALSE(same) << "coordinates " << l << " and " << j;
            EXPECT_LT(std::fabs(rho), 0.6) << "coordinates " << l << " and " << j;
        }
    }
}

TEST(Sobol, FirstPointsAndTheNetOfEveryDimension)
{
    // The first points of the sequence in three dimensions.
    const double expect[4][3] = {{0, 0, 0}, {0.5, 0.5, 0.5}, {0.75, 0.25, 0.25}, {0.25, 0.75, 0.75}};
    // Room for the largest number of dimensions, which is asserted to be 64 below; sobol_point
    // fills as many entries as it is asked for.
    double x[64];
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(sobol_point(static_cast<std::uint64_t>(i), 3, x), 0);
        for (int d = 0; d < 3; ++d) EXPECT_EQ(x[d], expect[i][d]) << i << " " << d;
    }
    // Each of the 64 dimensions alone: the first 2^m points fall one in each
    // interval of length 2^-m.
    const int dims = sobol_max_dimensions();
    ASSERT_EQ(dims, 64);
    for (int m : {4, 8}) {
        const int n = 1 << m;
        std::vector<std::set<int>> cells(dims);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(sobol_point(static_cast<std::uint64_t>(i), dims, x), 0);
            // Multiplying by a power of two is exact in floating point, so a point on a cell's
            // edge falls in the right cell: 0.75 * 16 is 12, with no rounding.
            for (int d = 0; d < dims; ++d) cells[d].insert(static_cast<int>(x[d] * n));
        }
        for (int d = 0; d < dims; ++d) EXPECT_EQ(cells[d].size(), static_cast<std::size_t>(n)) << "dimension " << d;
    }
    // Pairs of dimensions cover the unit square evenly: with 2^10 points every
    // one of the 4 x 4 cells holds 64 points.
    for (int a = 0; a < dims; a += 7) {
        // The steps of 7 and 11 take a sample of the pairs, as each pair walks through 1024
        // points. The even share is 1024 / 16 = 64 points a cell.
        for (int b = a + 1; b < dims; b += 11) {
            int count[4][4] = {};
            for (int i = 0; i < 1024; ++i) {
                sobol_point(static_cast<std::uint64_t>(i), dims, x);
                ++count[static_cast<int>(x[a] * 4)][static_cast<int>(x[b] * 4)];
            }
            for (auto& row : count)
                for (int c : row) EXPECT_EQ(c, 64) << a << "," << b;
        }
    }
    std::string m;
    message_capture capture(&m);
    // Point 0 is a good index, so the refusal can only come from the dimension, one above the
    // maximum.
    EXPECT_EQ(sobol_point(0, 65, x), 1);
}

// Gives the design tests one range of each sort, in a fixed column order they rely on: 0 is real
// on a log scale, 1 is an integer with its scale left empty, 2 is an INI value on a linear scale.
// The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<param_range> three_ranges()
{
    std::vector<csv_row> rows;
    std::vector<param_range> r;
    std::string m;
    message_capture capture(&m);
    EXPECT_EQ(csv_parse("parameter,min,max,scale\ngl_smax,0.002,0.01,log\nn_stressdays_crit,3,7,\n"
                        "CLIM_CHANGE:3,0.8,1.2,linear\n",
                        "r.csv", &rows),
              0);
    EXPECT_EQ(ranges_parse(rows, "r.csv", &r), 0) << m;
    return r;
}

TEST(Design, SaltelliLayoutOfABAndTheMixedMatrices)
{
    const std::vector<param_range> r = three_ranges();
    sample_design d;
    ASSERT_EQ(sample_make(r, sample_method::sobol, 16, 1, &d), 0);
    // The 16 * (3 + 2) = 80 rows lie in blocks of n: A in rows 0 to 15, B in rows 16 to 31, then
    // one mixed block for each parameter. sobol_estimate reads its outputs in this order.
    const std::size_t n = 16, k = 3;
    ASSERT_EQ(d.base_rows, n);
    ASSERT_EQ(d.members.value.size(), n * (k + 2));
    const auto& v = d.members.value;
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Mixed block i is A with column i taken from B. For i = 1 and j = 3 this is row 3 *
            // 16 + 3 = 51, which equals row 3 except for column 1, which comes from row 19.
            const std::vector<double>& ab = v[(2 + i) * n + j];
            for (std::size_t c = 0; c < k; ++c) EXPECT_EQ(ab[c], c == i ? v[n + j][c] : v[j][c]) << i << j << c;
        }
    }
    for (const std::vector<double>& row : v) {
        EXPECT_GE(row[0], 0.002);
        EXPECT_LE(row[0], 0.01);
        EXPECT_EQ(row[1], std::floor(row[1]));  // an integer value takes whole numbers
        EXPECT_GE(row[1], 3);
        EXPECT_LE(row[1], 7);
    }
    // The text column must hold the same number as the value column, since INI overrides are
    // written from the text.
    EXPECT_EQ(d.members.text[0][1], format_number(v[0][1]));
}

TEST(Design, ScalesOfTheRanges)
{
    const std::vector<param_range> r = three_ranges();
    EXPECT_TRUE(r[0].log);
    EXPECT_TRUE(r[1].param.integer);
    // About 0.00447, where a linear scale would give 0.006.
    EXPECT_NEAR(range_value(r[0], 0.5), std::sqrt(0.002 * 0.01), 1e-15);  // the geometric middle
    // The whole numbers 3 to 7 share the unit interval in five equal parts, both ends included:
    // 0.5 lies in the third part, 0.4 to 0.6, and gives 5.
    EXPECT_EQ(range_value(r[1], 0.0), 3);
    EXPECT_EQ(range_value(r[1], 0.999999), 7);
    EXPECT_EQ(range_value(r[1], 0.5), 5);
    // 0.8 + 0.25 * 0.4 = 0.9, compared with a tolerance of a few last digits for the rounding.
    EXPECT_DOUBLE_EQ(range_value(r[2], 0.25), 0.9);

    // Latin hypercube members over the ranges: the integer value takes
    // each of its 5 values about equally often.
    sample_design d;
    ASSERT_EQ(sample_make(r, sample_method::lhs, 50, 7, &d), 0);
    // Indexed by the drawn value itself, so it needs entries up to 7; 0 to 2 stay unused.
    int count[8] = {};
    for (const std::vector<double>& row : d.members.value) ++count[static_cast<int>(row[1])];
    // The count is exact whatever the seed: the 50 strata are 0.02 wide, so each fifth of the unit
    // interval holds 10 of them with one member each.
    for (int v = 3; v <= 7; ++v) EXPECT_EQ(count[v], 10) << v;
}

TEST(Design, BadRangesAreRefusedWithTheirLine)
{
    struct Case {
        const char* csv;
        const char* message;
    };
    const Case cases[] = {
        {"name,min,max\ngl_smax,1,2\n", "must start with the header"},
        {"parameter,min,max\ngl_smax,2,1\n", "r.csv, line 2: the range of gl_smax"},
        {"parameter,min,max,scale\ngl_smax,0,1,log\n", "a log scale needs a range above 0"},
        {"parameter,min,max,scale\ngl_smax,1,2,cubic\n", "scale cubic"},
        {"parameter,min,max\nn_stressdays_crit,3.2,3.8\n", "holds no whole number"},
        {"parameter,min,max\ngl_smax,1,2\ngl_smax,1,3\n", "line 3: gl_smax has a range already (gl_smax, line 2)"},
        {"parameter,min,max\ngl_smax,1,2\nEPC:52,1,3\n", "line 3: EPC:52 has a range already (gl_smax, line 2)"},
        {"parameter,min,max\ngl_smax,0x1,2\n", "r.csv, line 2: the range of gl_smax must be two numbers"},
        {"parameter,min,max\ngl_smax,1,02\n", "r.csv, line 2: the range of gl_smax must be two numbers"},
        {"parameter,min,max\ngl_smax,1,2,log,x\n", "line 2: 5 fields, the header has 3"},
        {"parameter,min,max\n", "gives no parameter range"},
    };
    for (const Case& c : cases) {
        std::vector<csv_row> rows;
        std::vector<param_range> r;
        std::string m;
        message_capture capture(&m);
        ASSERT_EQ(csv_parse(c.csv, "r.csv", &rows), 0);
        EXPECT_EQ(ranges_parse(rows, "r.csv", &r), 1) << c.csv;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.csv << ": " << m;
    }
}

}  // namespace
