// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int run_avg(const double*, double*, int, int, int)
{
    return 0;
}

int boxcar_smooth(const double*, double*, int, int, int)
{
    return 0;
}
