// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int snowmelt(const metvar_struct*, wflux_struct*, double)
{
    return 0;
}
