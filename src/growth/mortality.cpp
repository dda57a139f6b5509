// Placeholder with the final signature, replaced when the module is built.
#include "growth/growth.h"

int mortality(const control_struct*, const epconst_struct*, cstate_struct*, cflux_struct*, nstate_struct*, nflux_struct*, int)
{
    return 0;
}
