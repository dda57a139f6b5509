// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int check_water_balance(wstate_struct*, int, double*)
{
    return 0;
}

int check_carbon_balance(cstate_struct*, int, double*)
{
    return 0;
}

int check_nitrogen_balance(nstate_struct*, int, double*)
{
    return 0;
}
