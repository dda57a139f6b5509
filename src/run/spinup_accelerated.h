// An opt-in accelerated spinup: the slow pools put at their steady state
// semi-analytically, in place of the years the standard spinup needs to
// fill them. Chosen by `spinup_mode` of the run-control record (never by an
// INI file); `pointvesk` always runs the standard spinup.
#pragma once

#include "run/driver_setup.h"
#include "vesk_io.h"

// Values of the run-control record's spinup_mode.
constexpr int SPINUP_STANDARD = 0;
constexpr int SPINUP_ACCELERATED = 1;

// What the accelerated spinup did.
struct accelerated_spinup_report {
    int years = 0;         // spinup years simulated
    int jumps = 0;         // steady-state solutions applied
    double last_jump = 0;  // largest relative change of a slow pool at the last one [-]
    double trend = 0;      // soil carbon trend of the last two met cycles [kgC m-2 yr-1]
    int steady = 0;        // the trend passed the steady-state tolerance
};

// Runs the spinup years on the driver of a spinup phase (after its set-up,
// before its results), in whole met cycles, and leaves its state spun up:
// 1. a warm-up of two met cycles with the spinup's nitrogen addition, fading
//    from full to none, so that the plant and the fast pools take shape;
// 2. cycles under the day step after each of which the slow pools
//    (dead stem and coarse root wood, coarse woody debris, the slow and the
//    recalcitrant soil organic matter) are set to the steady state of their
//    inputs and losses over the cycle, semi-analytically (Xia et al. 2012,
//    Geosci. Model Dev. 5: 1259-1271): a pool whose mean input is I and whose
//    loss is k times its mean content holds I / k at steady state; the
//    pools are solved down the chain (wood, then the debris it feeds; the
//    slow soil pool, then the recalcitrant one it feeds), each nitrogen pool
//    keeping its C:N ratio; until no pool moves by more than 0.5 %;
// 3. a tail of the day step until the mean soil carbon of two
//    successive met cycles changes by less than the standard spinup's
//    tolerance (0.005 kgC m-2 yr-1).
// The year limit of the run caps it. Clears d->ok on a failure.
void accelerated_spinup(driver_struct* d, veskout_struct* veskout, accelerated_spinup_report* report);
