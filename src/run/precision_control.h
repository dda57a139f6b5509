// Pools too small to keep, cleared.
#pragma once

#include "vesk_struct.h"

// Clears tiny and tiny-negative pools left by round-off.
int precision_control(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns);
