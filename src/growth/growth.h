// Growth: allocation, daily state updates, annual turnover rates, mortality.
#pragma once

#include "vesk_struct.h"

// Declares the daily and yearly growth steps, which work together through shared flux and state
// structs. Allocation reads the pools and fills the day's growth fluxes, while mortality computes
// its own fluxes and applies them to the pools itself.
int daily_allocation(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf, cstate_struct* cs,
                     nflux_struct* nf, nstate_struct* ns, epvar_struct* epv, ntemp_struct* nt);
int spinup_daily_allocation(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf,
                            cstate_struct* cs, nflux_struct* nf, nstate_struct* ns, epvar_struct* epv,
                            ntemp_struct* nt, double naddfrac);
int daily_water_state_update(wflux_struct* wf, wstate_struct* ws);
int daily_carbon_state_update(cflux_struct* cf, cstate_struct* cs, int alloc, int woody, int evergreen);
int daily_nitrogen_state_update(const epconst_struct* epc, nflux_struct* nf, nstate_struct* ns, int alloc, int woody,
                                int evergreen);
// Clears the peaks it has used, so a repeated call without new peaks sets those increments to
// zero.
int annual_rates(const epconst_struct* epc, epvar_struct* epv);
int mortality(const control_struct* ctrl, const epconst_struct* epc, cstate_struct* cs, cflux_struct* cf,
              nstate_struct* ns, nflux_struct* nf, int simyr);
