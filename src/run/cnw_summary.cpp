// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int cnw_summary(int, cstate_struct*, const cflux_struct*, const nstate_struct*, const nflux_struct*, const wflux_struct*, const epvar_struct*, summary_struct*)
{
    return 0;
}
