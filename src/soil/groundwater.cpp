// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int groundwater_init(siteconst_struct*, control_struct*)
{
    return 0;
}

int groundwater(const control_struct*, siteconst_struct*, epvar_struct*, wstate_struct*, wflux_struct*)
{
    return 0;
}
