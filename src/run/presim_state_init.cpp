// Zeroes the state records before the INI file is read, so that every pool
// no section fills starts at 0.
#include "run/presim_state_init.h"

int presim_state_init(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns, cinit_struct* cinit)
{
    *ws = wstate_struct{};
    *cs = cstate_struct{};
    *ns = nstate_struct{};
    *cinit = cinit_struct{};
    return 0;
}
