// The driver of a whole run: its phases in order (a normal run; or a spinup
// and, with yearly CO2 or N deposition, its transient phase), set up once
// and then stepped day by day or year by year, with the run's observer
// (veskout->observer) called after every day.
#pragma once

#include <memory>

#include "run/driver_setup.h"
#include "run/spinup_vesk.h"
#include "vesk_io.h"

struct run_driver {
    veskin_struct* veskin = nullptr;
    veskout_struct* veskout = nullptr;
    std::unique_ptr<driver_struct> first;      // the normal or the spinup phase
    std::unique_ptr<driver_struct> transient;  // the transient phase, once it has started
    driver_struct* d = nullptr;                // the phase of the next (or the last) day
    driver_struct* last_day = nullptr;         // the phase of the last day simulated (null before the first)
    spinup_search spinup;                      // the spinup's search for a steady state
    bool in_year = false;                      // a year has started and not yet ended
    bool done = false;                         // the run has ended; status holds its result
    int status = 0;                            // 1 once the run has failed
};

// Sets up the first phase on the entry's records (driver_setup): the log
// and control-file headers go to the files veskout holds, which may be
// null. Returns 0, or 1 after a failure (its messages printed; the run is
// then done).
int run_driver_setup(run_driver* r, veskin_struct* veskin, veskout_struct* veskout);

// Simulates the next day of the run: its year starts first when it is the
// first day of a year, and the year (and any phase that ends with it) ends
// right after its last day, so that the run is done once its last day is
// stepped. Does nothing once the run is done. Returns 1 once the run has
// failed, 0 otherwise.
int run_driver_day(run_driver* r);

// Steps to the end of the current year (the next one when none has started).
int run_driver_year(run_driver* r);

// Steps to the end of the run. Returns 1 after a failure, 0 after a complete run.
int run_driver_finish(run_driver* r);
