// The spinup run's driver and its search for a steady state.
#pragma once

#include "vesk_io.h"

// The spinup run, which may continue into a transient run (transient_vesk).
// Returns 0 after a complete run, 1 after a failure.
int spinup_vesk(veskin_struct* veskin, veskout_struct* veskout);

// Steady-state search of the spinup: blocks of met years in cycles of three
// (a block that may add nitrogen, then two measured blocks compared).
struct spinup_state {
    int metcycle;  // position of the current block in the cycle: 0, 1, 2
    int steady1;   // the last comparison found the soil carbon steady
    int steady2;   // the confirming comparison found it steady too
    int rising;    // the soil carbon rose at the last comparison
};

// Years of a spinup block: whole met cycles of at least about 100 years.
int spinup_block_years(int metyears);

// After a block: with the mean soil carbon of the two measured blocks
// (after the second one) compares them and returns the trend [kgC m-2 yr-1]
// in *t1; otherwise moves on to the next block of the cycle.
void spinup_after_block(spinup_state* s, double mean1, double mean2, int nblock, double* t1);

// Whether another block runs: not after a failure, not once steady twice,
// and past the year limit only to complete the cycle.
bool spinup_continues(const spinup_state* s, int ok, int spinyears, int maxspinyears);
