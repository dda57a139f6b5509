// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int thinning_init(file, const control_struct*, thinning_struct*)
{
    return 0;
}
