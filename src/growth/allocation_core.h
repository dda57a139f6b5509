// Allocation of the day shared by the normal and the spinup allocation.
#pragma once

#include "vesk_struct.h"

namespace growth_detail {

// Closes the day's carbon and nitrogen budget. With naddfrac null this is the
// normal allocation. With naddfrac given (spinup), the share *naddfrac of the
// day's nitrogen deficit is first added to the top layer's mineral N as
// deposition, and sum_ndemand and n_limitation are not stored.
int allocate_day(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf, cstate_struct* cs,
                 nflux_struct* nf, nstate_struct* ns, epvar_struct* epv, ntemp_struct* nt, const double* naddfrac);

}  // namespace growth_detail
