// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int ploughing_init(file, const control_struct*, ploughing_struct*)
{
    return 0;
}
