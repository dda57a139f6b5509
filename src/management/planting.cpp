// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int planting(const control_struct*, const epconst_struct*, planting_struct*, cflux_struct*, nflux_struct*, cstate_struct*, nstate_struct*)
{
    return 0;
}
