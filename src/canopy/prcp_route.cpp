// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int prcp_route(const metvar_struct*, double, double, wflux_struct*)
{
    return 0;
}
