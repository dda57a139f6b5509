// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int sitec_init(file, siteconst_struct*)
{
    return 0;
}
