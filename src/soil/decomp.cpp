// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int decomp(const metvar_struct*, const epconst_struct*, epvar_struct*, const siteconst_struct*, cstate_struct*, cflux_struct*, nstate_struct*, nflux_struct*, ntemp_struct*)
{
    return 0;
}
