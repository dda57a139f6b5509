// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int soilb_estimation(double, double, double*, double*, double*, double*, double*, double*)
{
    return 0;
}
