// The transient phase, which continues a spinup, stepped by the run driver
// (run/run_driver.h).
#pragma once

#include "run/driver_setup.h"
#include "vesk_io.h"

// Whether another year of the transient phase follows.
bool transient_continues(const driver_struct* d);

// Before the first day of a year / after its last day (the annual text
// line and the cyclic met years).
void transient_year_start(driver_struct* d);
void transient_year_end(driver_struct* d, veskout_struct* veskout);

// After the last year: the end state goes back to veskin for the spinup's
// restart record, and the results block to the log. Returns 0 after a
// complete phase, 1 after a failure.
int transient_end(driver_struct* d, veskin_struct* veskin, veskout_struct* veskout);
