// The daily carbon, nitrogen and water summary.
#pragma once

#include "vesk_struct.h"

// Daily carbon, nitrogen and water summary. With `management` false (a run
// without management events, whose event fluxes are all 0) the event fluxes
// are not added up: the values are the same.
int cnw_summary(int yday, cstate_struct* cs, const cflux_struct* cf, const nstate_struct* ns, const nflux_struct* nf,
                const wflux_struct* wf, const epvar_struct* epv, summary_struct* summary, bool management = true);
