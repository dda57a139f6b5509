// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int epc_init(file, epconst_struct*, control_struct*)
{
    return 0;
}
