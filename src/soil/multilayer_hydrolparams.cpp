// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int multilayer_hydrolparams(const siteconst_struct*, wstate_struct*, epvar_struct*, metvar_struct*)
{
    return 0;
}
