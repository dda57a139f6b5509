// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int presim_state_init(wstate_struct*, cstate_struct*, nstate_struct*, cinit_struct*)
{
    return 0;
}
