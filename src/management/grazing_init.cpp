// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int grazing_init(file, const control_struct*, grazing_struct*)
{
    return 0;
}
