// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int zero_srcsnk(cstate_struct*, nstate_struct*, wstate_struct*, summary_struct*)
{
    return 0;
}
