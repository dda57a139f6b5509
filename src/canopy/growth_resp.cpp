// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int growth_resp(const epconst_struct*, cflux_struct*)
{
    return 0;
}
