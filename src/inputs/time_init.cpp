// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int time_init(file, control_struct*)
{
    return 0;
}
