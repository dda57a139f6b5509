// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int irrigation_init(file, const control_struct*, irrigation_struct*)
{
    return 0;
}
