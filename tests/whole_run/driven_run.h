// A normal run driven day by day in-process, as the tests that look at the
// driver's state between days need it: the entry reads the INI file (from
// the current folder) and sets the run's driver up; the test steps it with
// its own look at every day.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "run/driver_setup.h"
#include "run/entry.h"

namespace pvtest {

struct DrivenRun {
    std::unique_ptr<entry_records> r = std::make_unique<entry_records>();
    driver_struct* d = nullptr;  // the driver's first phase, as the entry set it up
};

// Reads `ini` with the program's entry, which sets up the run's driver.
// Returns the entry's status; on 0 run->d is the set-up driver.
int driven_start(const std::string& ini, DrivenRun* run);

using DriverLook = std::function<void(driver_struct&)>;

// Steps the run to its end with on_day called after every day and on_year
// (when given) after every year's end; either may clear d.ok to stop the
// run. Returns 1 after a failure, 0 after a complete run.
int driven_steps(DrivenRun* run, const DriverLook& on_day, const DriverLook& on_year = {});

// The first output code whose variable is not finite today, or -1.
int first_nonfinite_code(const driver_struct& d);

}  // namespace pvtest
