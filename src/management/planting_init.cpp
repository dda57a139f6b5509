// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int planting_init(file, const control_struct*, planting_struct*)
{
    return 0;
}
