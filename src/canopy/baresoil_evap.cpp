// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int baresoil_evap(const metvar_struct*, wflux_struct*, double*)
{
    return 0;
}
