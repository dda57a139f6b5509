// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int photosynthesis(const epconst_struct*, const metvar_struct*, psn_struct*)
{
    return 0;
}
