// Pools too small to keep, cleared.
#pragma once

#include "vesk_struct.h"

// What precision control clears as round-off: plant carbon pools below
// PRECISION_CLIM [kgC m-2], plant nitrogen pools below PRECISION_NLIM
// [kgN m-2], every other pool below PRECISION_GLIM [kg m-2] in magnitude.
constexpr double PRECISION_CLIM = 1e-07;
constexpr double PRECISION_NLIM = 1e-08;
constexpr double PRECISION_GLIM = 1e-10;

// Clears tiny and tiny-negative pools left by round-off.
int precision_control(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns);
