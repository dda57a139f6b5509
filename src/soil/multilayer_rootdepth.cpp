// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int multilayer_rootdepth(const control_struct*, const epconst_struct*, const siteconst_struct*, const phenology_struct*, planting_struct*, harvesting_struct*, epvar_struct*, nstate_struct*)
{
    return 0;
}
