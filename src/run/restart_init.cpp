// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int restart_init(file, restart_ctrl_struct*)
{
    return 0;
}
