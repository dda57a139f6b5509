// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int output_init(file, output_struct*)
{
    return 0;
}
