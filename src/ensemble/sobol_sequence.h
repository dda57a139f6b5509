// The Sobol' low-discrepancy sequence.
#pragma once

#include <cstdint>

// The Sobol' sequence (Joe and Kuo direction numbers) in up to
// sobol_max_dimensions() dimensions: point i (from 0) in [0,1)^dims.
int sobol_max_dimensions();
int sobol_point(std::uint64_t i, int dims, double* x);
