// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int make_zero_flux_struct(wflux_struct*, cflux_struct*, nflux_struct*)
{
    return 0;
}
