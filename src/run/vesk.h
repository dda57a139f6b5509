// The normal run's phase: its years and its end, stepped by the run driver
// (run/run_driver.h).
#pragma once

#include "run/driver_setup.h"
#include "vesk_io.h"

// Whether another year of the normal run follows.
bool normal_continues(const driver_struct* d);

// Before the first day of a year: the cyclic met years, the yearly values.
void normal_year_start(driver_struct* d);

// After the last day of a year: the annual binary record and text line.
void normal_year_end(driver_struct* d, veskout_struct* veskout);

// After the last year: the results block of the log and the restart
// record; a failure is reported with its year and day. Returns 0 after a
// complete run, 1 after a failure.
int normal_end(driver_struct* d, veskout_struct* veskout);
