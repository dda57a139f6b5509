// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int conduct_calc(const control_struct*, const metvar_struct*, const epconst_struct*, const siteconst_struct*, epvar_struct*, int)
{
    return 0;
}
