// Spinup allocation: the daily allocation with a nitrogen addition that lets
// small starting pools build up (see growth_detail::allocate_day).
#include "growth/allocation_core.h"
#include "growth/growth.h"

int spinup_daily_allocation(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf,
                            cstate_struct* cs, nflux_struct* nf, nstate_struct* ns, epvar_struct* epv,
                            ntemp_struct* nt, double naddfrac)
{
    return growth_detail::allocate_day(epc, sitec, cf, cs, nf, ns, epv, nt, &naddfrac);
}
