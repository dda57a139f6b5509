// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int output_map_init(double**, metvar_struct*, wstate_struct*, wflux_struct*, cstate_struct*, cflux_struct*, nstate_struct*, nflux_struct*, phenology_struct*, epvar_struct*, psn_struct*, psn_struct*, summary_struct*)
{
    return 0;
}
