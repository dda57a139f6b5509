// Placeholder with the final signature, replaced when the module is built.
#include "growth/growth.h"

int annual_rates(const epconst_struct*, epvar_struct*)
{
    return 0;
}
