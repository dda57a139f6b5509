// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int harvesting_init(file, const control_struct*, harvesting_struct*)
{
    return 0;
}
