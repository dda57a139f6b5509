// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int ndep_init(file, ndep_control_struct*, int)
{
    return 0;
}
