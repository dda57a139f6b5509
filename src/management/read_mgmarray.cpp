// Placeholder with the final signature, replaced when the module is built.
#include "management/management.h"

int read_mgmarray(int, int, file, mgm_array*)
{
    return 0;
}
