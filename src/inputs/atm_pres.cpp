// Placeholder with the final signature, replaced when the module is built.
#include "inputs/inputs.h"

int atm_pres(double, double*)
{
    return 0;
}
