// Placeholder with the final signature, replaced when the module is built.
#include "growth/growth.h"

int daily_water_state_update(wflux_struct*, wstate_struct*)
{
    return 0;
}

int daily_carbon_state_update(cflux_struct*, cstate_struct*, int, int, int)
{
    return 0;
}

int daily_nitrogen_state_update(const epconst_struct*, nflux_struct*, nstate_struct*, int, int, int)
{
    return 0;
}
