// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int penmon(const pmet_struct*, int, double*)
{
    return 0;
}
