// Placeholder with the final signature, replaced when the module is built.
#include "soil/soil.h"

int otherGHGflux_estimation(const epconst_struct*, double, double, double, double, double*, double*)
{
    return 0;
}
