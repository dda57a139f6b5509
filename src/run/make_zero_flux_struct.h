// The flux records with every flux zero.
#pragma once

#include "vesk_struct.h"

int make_zero_flux_struct(wflux_struct* wf, cflux_struct* cf, nflux_struct* nf);
