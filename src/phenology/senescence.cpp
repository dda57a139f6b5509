// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int senescence(const epconst_struct*, const grazing_struct*, cstate_struct*, cflux_struct*, nstate_struct*, nflux_struct*, epvar_struct*)
{
    return 0;
}
