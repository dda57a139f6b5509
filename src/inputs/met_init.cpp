// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int met_init(file, point_struct*)
{
    return 0;
}
