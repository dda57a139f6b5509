// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int fertilizing_init(file, const control_struct*, fertilizing_struct*)
{
    return 0;
}
