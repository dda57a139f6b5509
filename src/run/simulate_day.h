// One simulated day of a driver, and the start of its years.
#pragma once

#include "run/driver_setup.h"
#include "vesk_io.h"

// One simulated day: every module of the fixed daily order, then the
// control-file line, the outputs and the annual sums. After a failure the
// day still finishes the steps that are not module calls.
void simulate_day(driver_struct* d, veskout_struct* veskout);

// Start of a year: annual sums, year-to-date maxima, CO2 and N deposition.
void start_year(driver_struct* d);
