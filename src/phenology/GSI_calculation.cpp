// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int GSI_calculation(const metarr_struct*, const control_struct*, const siteconst_struct*, const epconst_struct*, GSI_struct*, phenarray_struct*)
{
    return 0;
}
