// The spinup run's phase and its search for a steady state, stepped by the
// run driver (run/run_driver.h).
#pragma once

#include "run/driver_setup.h"
#include "run/spinup_accelerated.h"
#include "vesk_io.h"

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

// The search as the spinup goes: its blocks, the cycle position and the
// daily sums of the soil carbon (and total carbon) of the measured blocks.
struct spinup_search {
    int nblock = 0;  // years of a block
    spinup_state st{0, 0, 0, 1};
    double tally1 = 0, tally2 = 0, tally1b = 0, tally2b = 0;
    // The accelerated spinup's state, which takes the blocks' place when the
    // run-control record's spinup_mode asks for it.
    bool accelerated = false;
    accelerated_search fast;
};

// After the set-up: the first block starts.
void spinup_begin(driver_struct* d, spinup_search* s);

// Whether another spinup year follows: at the end of a block the search
// compares the measured blocks and, while it goes on, starts the next one.
bool spinup_year_follows(driver_struct* d, spinup_search* s);

// Before the first day of a spinup year / after each of its days (the sums
// of the measured blocks) / after its last day (the annual binary record).
// What every spinup year starts with, whatever the method: the weather
// years wrap, the screen's progress mark, the year's set-up.
void spinup_year_begin(driver_struct* d);
void spinup_year_start(driver_struct* d, spinup_search* s);
void spinup_day_tally(const driver_struct* d, spinup_search* s);
void spinup_year_end(driver_struct* d, veskout_struct* veskout);

// After the last spinup year: the results block of the log and the
// residual trend. Returns whether a transient phase follows (yearly CO2 or
// N deposition after a spinup without failure).
bool spinup_end(driver_struct* d, veskout_struct* veskout, const spinup_search& s);

// The end of the whole spinup run, after its transient phase if it had
// one: the restart record of the spun-up state, and the report of a
// failure. Returns 0 after a complete run, 1 after a failure.
int spinup_final(driver_struct* d, veskout_struct* veskout);
