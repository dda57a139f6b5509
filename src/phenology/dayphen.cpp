// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int dayphen(const phenarray_struct*, phenology_struct*, int, int)
{
    return 0;
}
