// The flux records with every flux zero, and the clearing of runs of doubles.
#pragma once

#include <cstddef>

#include "vesk_struct.h"

int make_zero_flux_struct(wflux_struct* wf, cflux_struct* cf, nflux_struct* nf);

// A run of n neighbouring doubles that the day step writes.
struct double_run {
    double* first;
    std::size_t n;
};

// Sets every double of the runs to 0.
void clear_runs(const double_run* runs, std::size_t nruns);
