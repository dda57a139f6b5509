// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int metarr_init(file, metarr_struct*, const climchange_struct*, const siteconst_struct*, int)
{
    return 0;
}
