// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int phenology(const control_struct*, const epconst_struct*, const phenology_struct*, epvar_struct*, cstate_struct*, cflux_struct*, nstate_struct*, nflux_struct*)
{
    return 0;
}
