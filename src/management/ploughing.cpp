// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int ploughing(const control_struct*, const epconst_struct*, siteconst_struct*, metvar_struct*, epvar_struct*, ploughing_struct*, cflux_struct*, nflux_struct*, wflux_struct*, cstate_struct*, nstate_struct*, wstate_struct*)
{
    return 0;
}
