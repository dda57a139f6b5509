// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int canopy_et(const epconst_struct*, const metvar_struct*, epvar_struct*, wflux_struct*)
{
    return 0;
}
