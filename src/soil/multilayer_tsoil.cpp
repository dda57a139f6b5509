// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int multilayer_tsoil(int, const epconst_struct*, const siteconst_struct*, const wstate_struct*, metvar_struct*, epvar_struct*)
{
    return 0;
}
