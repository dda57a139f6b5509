// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int mowing_init(file, const control_struct*, mowing_struct*)
{
    return 0;
}
