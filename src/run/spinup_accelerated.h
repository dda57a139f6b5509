// An opt-in accelerated spinup: the slow pools and the ecosystem's
// nitrogen put at their steady state semi-analytically, in place of the
// years the standard spinup needs to fill them. Chosen by `spinup_mode` of the run-control record (never by an
// INI file); `pointvesk` always runs the standard spinup. Stepped year by
// year by the spinup phase (run/spinup_vesk.h) in place of its blocks.
#pragma once

#include "run/driver_setup.h"

// Values of the run-control record's spinup_mode.
constexpr int SPINUP_STANDARD = 0;
constexpr int SPINUP_ACCELERATED = 1;

// What the accelerated spinup did.
struct accelerated_spinup_report {
    int years = 0;         // spinup years simulated
    int jumps = 0;         // steady-state solutions applied
    double last_jump = 0;  // largest relative change of a slow pool at the last one [-]
    double trend = 0;      // soil carbon trend of the last two windows [kgC m-2 yr-1]
    int steady = 0;        // the trend passed the steady-state tolerance
};

// A slow pool over a window: sums of its content, inputs and losses over
// the days [kgC m-2, kgC m-2 d-1 summed].
struct pool_sums {
    double content = 0;
    double input = 0;
    double loss = 0;
};

struct cycle_sums {
    int days = 0;
    int days_total = 0;  // of the whole window
    pool_sums deadstem, deadcroot, cwd, soil3, soil4;
    double wood_to_cwd_stem = 0;   // mortality of dead stem wood into the debris
    double wood_to_cwd_croot = 0;  // of dead coarse root wood
    double soil3_to_soil4 = 0;
    double soilc = 0;              // soil carbon of the daily summaries, summed
    // The ecosystem's nitrogen: its inputs (deposition, fixation) and
    // losses (leaching, volatilisation, fire, diffusion out of the profile)
    // as the cumulative sources and sinks stood after the window's first
    // day [kgN m-2].
    double n_input_start = 0;
    double n_loss_start = 0;
};

// The method's state as its years go:
// 1. a warm-up of one block of the standard spinup (its first, with the
//    nitrogen addition fading from full to none), so that the plant and the
//    fast pools take shape;
// 2. windows of whole met cycles (at least ten years) under the day step
//    after each of which the slow pools (dead stem and coarse root wood,
//    coarse woody debris, the slow and the recalcitrant soil organic
//    matter) go 70 % of the way to the steady state of their inputs and
//    losses over the window, semi-analytically (Xia et al. 2012, Geosci.
//    Model Dev. 5: 1259-1271): a pool whose mean input is I and whose loss
//    is k times its mean content holds I / k at steady state; the pools are
//    solved down the chain (wood, then the debris it feeds; the slow soil
//    pool, then the recalcitrant one it feeds), each nitrogen pool keeping
//    its C:N ratio. What they can hold is set by the ecosystem's nitrogen,
//    which the same relation, taken for the ecosystem as one nitrogen pool
//    (its inputs deposition and fixation, its losses leaching,
//    volatilisation, fire and diffusion, in proportion to its content),
//    puts at inputs / losses times its content, both over the window's
//    second half (the first answers the last solution): the slow pools'
//    steady states are scaled by 70 % of that factor's step, within a
//    trust region of at most 1.5 (or 1 / 1.5) that a step against the last
//    one narrows. Until no pool moves by more than 0.5 %, or two blocks of
//    years in all with the tail;
// 3. a tail of the day step until the mean soil carbon of two successive
//    windows changes by less than the standard spinup's tolerance
//    (0.005 kgC m-2 yr-1).
// The year limit of the run caps it.
struct accelerated_search {
    int stage = 0;        // warm-up, solutions, tail, done
    int block = 0;        // years of the warm-up: a block of the standard spinup
    int window = 0;       // years of a window
    int budget = 0;       // years after which the solutions stop
    int year = 0;         // years begun of the current warm-up or window
    int tail_windows = 0;
    double previous = 0;  // mean soil carbon of the tail's last window (NaN: none)
    cycle_sums sums;      // of the current window
    double n_limit = 1;   // largest factor of the ecosystem's nitrogen in a solution
    double n_last = 1;    // the factor of the last solution
    bool n_held = false;  // the last one was held back by the limit
    accelerated_spinup_report report;
};

// After the set-up of the spinup phase.
void accelerated_begin(driver_struct* d, accelerated_search* s);
// Whether another year follows; at the end of a window, the steady states
// or the tail's comparison.
bool accelerated_year_follows(driver_struct* d, accelerated_search* s);
// Before the first day of a year / after each day.
void accelerated_year_start(driver_struct* d, accelerated_search* s);
void accelerated_day(const driver_struct* d, accelerated_search* s);
