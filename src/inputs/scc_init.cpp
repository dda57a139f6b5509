// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int scc_init(file, climchange_struct*)
{
    return 0;
}
