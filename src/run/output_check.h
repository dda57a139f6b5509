// The daily check that every output variable is a finite single-precision value.
#pragma once

#include "run/driver_setup.h"

// Every variable of the output map must be a finite single-precision
// value: otherwise prints a line naming the variable, its code, the year and
// the day, and returns 1.
int check_output_values(const driver_struct* d);

// The output map's variables as runs of neighbouring doubles, which the
// daily check reads as arrays (once the map is set; without them the check
// goes by the map alone).
void output_check_ranges(driver_struct* d);
