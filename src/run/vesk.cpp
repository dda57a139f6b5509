// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int vesk(veskin_struct*, veskout_struct*)
{
    return 0;
}
