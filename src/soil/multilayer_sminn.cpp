// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int multilayer_sminn(const epconst_struct*, const siteconst_struct*, const epvar_struct*, nstate_struct*, nflux_struct*, const wstate_struct*, const wflux_struct*)
{
    return 0;
}
