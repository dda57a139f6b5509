// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int irrigation(const control_struct*, irrigation_struct*, wstate_struct*, wflux_struct*)
{
    return 0;
}
