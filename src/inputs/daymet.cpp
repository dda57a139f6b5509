// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int daymet(const control_struct*, const metarr_struct*, const siteconst_struct*, const epconst_struct*, const planting_struct*, const harvesting_struct*, const wstate_struct*, epvar_struct*, metvar_struct*, const double*, int)
{
    return 0;
}
