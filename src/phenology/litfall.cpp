// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int leaf_litfall(const epconst_struct*, double, cflux_struct*, nflux_struct*)
{
    return 0;
}

int froot_litfall(const epconst_struct*, double, cflux_struct*, nflux_struct*)
{
    return 0;
}

int fruit_litfall(const epconst_struct*, double, cflux_struct*, nflux_struct*)
{
    return 0;
}

int softstem_litfall(const epconst_struct*, double, cflux_struct*, nflux_struct*)
{
    return 0;
}
