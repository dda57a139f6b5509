// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int precision_control(wstate_struct*, cstate_struct*, nstate_struct*)
{
    return 0;
}
