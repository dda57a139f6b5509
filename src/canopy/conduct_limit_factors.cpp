// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int conduct_limit_factors(file, const control_struct*, const siteconst_struct*, const epconst_struct*, epvar_struct*)
{
    return 0;
}
