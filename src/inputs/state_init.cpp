// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int wstate_init(file, const siteconst_struct*, wstate_struct*)
{
    return 0;
}

int cnstate_init(file, const epconst_struct*, cstate_struct*, cinit_struct*, nstate_struct*)
{
    return 0;
}
