// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int co2_init(file, co2control_struct*, int)
{
    return 0;
}
