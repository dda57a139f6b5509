// Placeholder with the final signature, replaced when the module is built.
#include "canopy/canopy.h"

int radtrans(const cstate_struct*, const epconst_struct*, metvar_struct*, epvar_struct*, double)
{
    return 0;
}
