// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int firstday(const siteconst_struct*, const epconst_struct*, const cinit_struct*, epvar_struct*, const phenarray_struct*, cstate_struct*, nstate_struct*, metvar_struct*)
{
    return 0;
}
