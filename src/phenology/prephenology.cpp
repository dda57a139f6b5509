// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int prephenology(file, const control_struct*, const epconst_struct*, const siteconst_struct*, const metarr_struct*, phenarray_struct*)
{
    return 0;
}

int free_phenmem(phenarray_struct*)
{
    return 0;
}
