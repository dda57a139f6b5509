// Placeholder with the final signature, replaced when the module is built.
#include "phenology/phenology.h"

int GSI_init(file, GSI_struct*)
{
    return 0;
}
