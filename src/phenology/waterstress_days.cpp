// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int waterstress_days(int, const phenology_struct*, epvar_struct*, const epconst_struct*)
{
    return 0;
}
