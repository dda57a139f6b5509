// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int thinning(const control_struct*, const epconst_struct*, thinning_struct*, cflux_struct*, nflux_struct*, wflux_struct*, cstate_struct*, nstate_struct*, wstate_struct*)
{
    return 0;
}
