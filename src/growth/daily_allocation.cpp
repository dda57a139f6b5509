// Placeholder with the final signature, replaced when the module is built.
#include "growth/growth.h"

int daily_allocation(const epconst_struct*, const siteconst_struct*, cflux_struct*, cstate_struct*, nflux_struct*, nstate_struct*, epvar_struct*, ntemp_struct*)
{
    return 0;
}
