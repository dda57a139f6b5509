// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int multilayer_transpiration(const control_struct*, const siteconst_struct*, epvar_struct*, wstate_struct*, wflux_struct*)
{
    return 0;
}
