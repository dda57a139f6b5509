// The Sobol' low-discrepancy sequence: base-2 digital sequence whose
// dimensions are set by primitive polynomials and initial direction
// numbers. Point i is the XOR of the direction numbers of the bits of the
// Gray code of i, so any point can be made without its predecessors.
//
// Direction numbers: S. Joe and F. Y. Kuo, Constructing Sobol sequences
// with better two-dimensional projections, SIAM J. Sci. Comput. 30 (2008)
// 2635-2654 (the set new-joe-kuo-6.21201, first 64 dimensions).
// Generation: P. Bratley and B. L. Fox, Algorithm 659, ACM TOMS 14 (1988).
#include <cstdint>

#include "ensemble/sobol_sequence.h"
#include "base/message.h"

namespace {

constexpr int kBits = 32;  // bits of each coordinate

// Dimensions 2 to 64: the primitive polynomial, written with its leading and
// constant terms as bits (x^3 + x + 1 = 0b1011 = 11), and the initial
// direction numbers m_1 ... m_s (s the degree); m_k is odd and below 2^k.
struct Direction {
    unsigned poly;
    unsigned m[9];
};

constexpr Direction kDirections[] = {
    {3, {1}}, {7, {1, 3}}, {11, {1, 3, 1}}, {13, {1, 1, 1}}, {19, {1, 1, 3, 3}}, {25, {1, 3, 5, 13}},
    {37, {1, 1, 5, 5, 17}}, {41, {1, 1, 5, 5, 5}}, {47, {1, 1, 7, 11, 19}}, {55, {1, 1, 5, 1, 1}},
    {59, {1, 1, 1, 3, 11}}, {61, {1, 3, 5, 5, 31}}, {67, {1, 3, 3, 9, 7, 49}}, {91, {1, 1, 1, 15, 21, 21}},
    {97, {1, 3, 1, 13, 27, 49}}, {103, {1, 1, 1, 15, 7, 5}}, {109, {1, 3, 1, 15, 13, 25}},
    {115, {1, 1, 5, 5, 19, 61}}, {131, {1, 3, 7, 11, 23, 15, 103}}, {137, {1, 3, 7, 13, 13, 15, 69}},
    {143, {1, 1, 3, 13, 7, 35, 63}}, {145, {1, 3, 5, 9, 1, 25, 53}}, {157, {1, 3, 1, 13, 9, 35, 107}},
    {167, {1, 3, 1, 5, 27, 61, 31}}, {171, {1, 1, 5, 11, 19, 41, 61}}, {185, {1, 3, 5, 3, 3, 13, 69}},
    {191, {1, 1, 7, 13, 1, 19, 1}}, {193, {1, 3, 7, 5, 13, 19, 59}}, {203, {1, 1, 3, 9, 25, 29, 41}},
    {211, {1, 3, 5, 13, 23, 1, 55}}, {213, {1, 3, 7, 3, 13, 59, 17}}, {229, {1, 3, 1, 3, 5, 53, 69}},
    {239, {1, 1, 5, 5, 23, 33, 13}}, {241, {1, 1, 7, 7, 1, 61, 123}}, {247, {1, 1, 7, 9, 13, 61, 49}},
    {253, {1, 3, 3, 5, 3, 55, 33}}, {285, {1, 3, 1, 15, 31, 13, 49, 245}}, {299, {1, 3, 5, 15, 31, 59, 63, 97}},
    {301, {1, 3, 1, 11, 11, 11, 77, 249}}, {333, {1, 3, 1, 11, 27, 43, 71, 9}}, {351, {1, 1, 7, 15, 21, 11, 81, 45}},
    {355, {1, 3, 7, 3, 25, 31, 65, 79}}, {357, {1, 3, 1, 1, 19, 11, 3, 205}}, {361, {1, 1, 5, 9, 19, 21, 29, 157}},
    {369, {1, 3, 7, 11, 1, 33, 89, 185}}, {391, {1, 3, 3, 3, 15, 9, 79, 71}}, {397, {1, 3, 7, 11, 15, 39, 119, 27}},
    {425, {1, 1, 3, 1, 11, 31, 97, 225}}, {451, {1, 1, 1, 3, 23, 43, 57, 177}}, {463, {1, 3, 7, 7, 17, 17, 37, 71}},
    {487, {1, 3, 1, 5, 27, 63, 123, 213}}, {501, {1, 1, 3, 5, 11, 43, 53, 133}},
    {529, {1, 3, 5, 5, 29, 17, 47, 173, 479}}, {539, {1, 3, 3, 11, 3, 1, 109, 9, 69}},
    {545, {1, 1, 1, 5, 17, 39, 23, 5, 343}}, {557, {1, 3, 1, 5, 25, 15, 31, 103, 499}},
    {563, {1, 1, 1, 11, 11, 17, 63, 105, 183}}, {601, {1, 1, 5, 11, 9, 29, 97, 231, 363}},
    {607, {1, 1, 5, 15, 19, 45, 41, 7, 383}}, {617, {1, 3, 7, 7, 31, 19, 83, 137, 221}},
    {623, {1, 1, 1, 3, 23, 15, 111, 223, 83}}, {631, {1, 1, 5, 13, 31, 15, 55, 25, 161}},
    {637, {1, 1, 3, 13, 25, 47, 39, 87, 257}},
};
constexpr int kDimensions = 1 + static_cast<int>(sizeof kDirections / sizeof kDirections[0]);
static_assert(kDimensions == 64);

constexpr int degree(unsigned poly)
{
    int s = -1;
    for (unsigned p = poly; p != 0; p >>= 1) ++s;
    return s;
}

// The 32 direction numbers v_1 ... v_32 of dimension d (from 0), as
// fractions scaled by 2^32.
constexpr void direction_numbers(int d, std::uint32_t v[kBits])
{
    if (d == 0) {
        // The first dimension is the van der Corput sequence: every m_k = 1.
        for (int k = 0; k < kBits; ++k) v[k] = std::uint32_t{1} << (kBits - 1 - k);
        return;
    }
    const Direction& dir = kDirections[d - 1];
    const int s = degree(dir.poly);
    for (int k = 0; k < s && k < kBits; ++k) v[k] = dir.m[k] << (kBits - 1 - k);
    // v_k = a_1 v_{k-1} ^ ... ^ a_{s-1} v_{k-s+1} ^ v_{k-s} ^ (v_{k-s} >> s)
    for (int k = s; k < kBits; ++k) {
        std::uint32_t x = v[k - s] ^ (v[k - s] >> s);
        for (int j = 1; j < s; ++j)
            if ((dir.poly >> (s - j)) & 1u) x ^= v[k - j];
        v[k] = x;
    }
}

// Every dimension's direction numbers, made once by the compiler.
struct DirectionTable {
    std::uint32_t v[kDimensions][kBits];
};
constexpr DirectionTable make_table()
{
    DirectionTable t{};
    for (int d = 0; d < kDimensions; ++d) direction_numbers(d, t.v[d]);
    return t;
}
constexpr DirectionTable kTable = make_table();

}  // namespace

int sobol_max_dimensions()
{
    return kDimensions;
}

int sobol_point(std::uint64_t i, int dims, double* x)
{
    if (dims < 1 || dims > kDimensions) {
        msg_printf("Error: the Sobol' sequence has 1 to %d dimensions, not %d\n", kDimensions, dims);
        return 1;
    }
    if (i >= (std::uint64_t{1} << kBits)) {
        msg_printf("Error: the Sobol' sequence has at most 2^%d points\n", kBits);
        return 1;
    }
    const std::uint64_t gray = i ^ (i >> 1);
    for (int d = 0; d < dims; ++d) {
        const std::uint32_t* v = kTable.v[d];
        std::uint32_t xi = 0;
        for (int k = 0; k < kBits; ++k)
            if ((gray >> k) & 1u) xi ^= v[k];
        x[d] = static_cast<double>(xi) / 4294967296.0;
    }
    return 0;
}
