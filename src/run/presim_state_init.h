// The states zeroed before a simulation.
#pragma once

#include "vesk_struct.h"

int presim_state_init(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns, cinit_struct* cinit);
