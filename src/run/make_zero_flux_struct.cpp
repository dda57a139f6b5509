// The all-zero flux records the drivers copy over the live ones every day.
#include "run/make_zero_flux_struct.h"

int make_zero_flux_struct(wflux_struct* wf, cflux_struct* cf, nflux_struct* nf)
{
    *wf = wflux_struct{};
    *cf = cflux_struct{};
    *nf = nflux_struct{};
    return 0;
}
