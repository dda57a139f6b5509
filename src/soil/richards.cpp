// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int richards(const siteconst_struct*, const epconst_struct*, epvar_struct*, wstate_struct*, wflux_struct*)
{
    return 0;
}
