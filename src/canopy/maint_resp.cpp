// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int maint_resp(const cstate_struct*, const nstate_struct*, const epconst_struct*, const metvar_struct*, cflux_struct*, epvar_struct*)
{
    return 0;
}
