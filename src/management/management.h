// Management: the INI sections and event files, the daily calendar and the
// daily effect of each event kind.
#pragma once

#include "base/ini.h"
#include "vesk_struct.h"

// Event arrays filled when the INI sections are read become one slot index per kind and day, and
// that index steers the day's changes to the pools. management() writes today's slot, or -1, into
// each record's mgmd. Irrigation, harvesting and mowing then read array[mgmd][year], with year
// simyr for flag 2 and 0 otherwise, so management() has to run before them each day.
int planting_init(file init, const control_struct* ctrl, planting_struct* PLT);
int thinning_init(file init, const control_struct* ctrl, thinning_struct* THN);
int mowing_init(file init, const control_struct* ctrl, mowing_struct* MOW);
int grazing_init(file init, const control_struct* ctrl, grazing_struct* GRZ);
int harvesting_init(file init, const control_struct* ctrl, harvesting_struct* HRV);
int ploughing_init(file init, const control_struct* ctrl, ploughing_struct* PLG);
int fertilizing_init(file init, const control_struct* ctrl, fertilizing_struct* FRZ);
int irrigation_init(file init, const control_struct* ctrl, irrigation_struct* IRG);

// Allocates and fills one event array: simyr years (1 for flags 0 and 1)
// of N_MGMDAYS slots from MGM_file (flag 2: after the block's header line).
int read_mgmarray(int simyr, int MGM_flag, file MGM_file, mgm_array* mgmarray);

// Results are OR-ed, so a kind whose arrays lack the year makes the call return 1 while the other
// kinds are still marked. Of two overlapping slots the later wins: with grazing on days 100-120
// and 115-130, day 118 takes the second.
int management(const control_struct* ctrl, fertilizing_struct* FRZ, grazing_struct* GRZ, harvesting_struct* HRV,
               mowing_struct* MOW, planting_struct* PLT, ploughing_struct* PLG, thinning_struct* THN,
               irrigation_struct* IRG);

int planting(const control_struct* ctrl, const epconst_struct* epc, planting_struct* PLT, cflux_struct* cf,
             nflux_struct* nf, cstate_struct* cs, nstate_struct* ns);
// Sets the flux on each call, 0 without an event, and adds it to IRGsrc, so a second call on one
// day counts the water twice.
int irrigation(const control_struct* ctrl, irrigation_struct* IRG, wstate_struct* ws, wflux_struct* wf);
int thinning(const control_struct* ctrl, const epconst_struct* epc, thinning_struct* THN, cflux_struct* cf,
             nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws);
// Leaf area index 4 with limit 1 cuts 1 - 1/4 = 0.75 of the stand.
int mowing(const control_struct* ctrl, const epconst_struct* epc, mowing_struct* MOW, cflux_struct* cf,
           nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws);
int grazing(const control_struct* ctrl, const epconst_struct* epc, grazing_struct* GRZ, cflux_struct* cf,
            nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws);
// Call it on days without an event too, since residue of earlier cuts is released here. Soft stem
// 0.05 with snag 0.01 loses 1 - 0.01/0.05 = 0.8.
int harvesting(const control_struct* ctrl, const epconst_struct* epc, harvesting_struct* HRV, cflux_struct* cf,
               nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws);
int ploughing(const control_struct* ctrl, const epconst_struct* epc, siteconst_struct* sitec, metvar_struct* metv,
              epvar_struct* epv, ploughing_struct* PLG, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf,
              cstate_struct* cs, nstate_struct* ns, wstate_struct* ws);
int fertilizing(const control_struct* ctrl, fertilizing_struct* FRZ, cstate_struct* cs, nstate_struct* ns,
                cflux_struct* cf, nflux_struct* nf);
