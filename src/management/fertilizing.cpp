// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int fertilizing(const control_struct*, fertilizing_struct*, cstate_struct*, nstate_struct*, cflux_struct*, nflux_struct*)
{
    return 0;
}
