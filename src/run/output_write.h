// The outputs of a driver's day and year: binary records, the control file,
// the annual text file.
#pragma once

#include "run/driver_setup.h"
#include "vesk_io.h"

// Daily, monthly-average and annual-average binary records of the day.
void daily_outputs(driver_struct* d, veskout_struct* veskout);

// Whether an output code of the run (daily or annual, written in this phase
// or not, or read by the run's observer) names the variable; needs the output map.
bool output_selected(const driver_struct* d, const double* var);

// The day's line of the control file.
void control_line(const driver_struct* d, const veskout_struct* veskout);

// Annual binary output (after the last day of a year).
void annual_output(driver_struct* d, veskout_struct* veskout);

// One line of the annual text file (normal and transient runs).
void annual_text_line(driver_struct* d, veskout_struct* veskout);
