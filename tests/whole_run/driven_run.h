// A normal run driven day by day in-process, as the tests that look at the
// driver's state between days need it: the entry reads the INI file (from
// the current folder) and the driver sets up its first day.
#pragma once

#include <memory>
#include <string>

#include "run/driver_setup.h"
#include "run/entry.h"

namespace pvtest {

struct DrivenRun {
    std::unique_ptr<entry_records> r = std::make_unique<entry_records>();
    std::unique_ptr<driver_struct> d = std::make_unique<driver_struct>();
};

// Reads `ini` with the program's entry and sets up a normal-run driver on
// it. Returns the entry's status; on 0 the set-up's result is in d->ok.
int driven_start(const std::string& ini, DrivenRun* run);

// The first output code whose variable is not finite today, or -1.
int first_nonfinite_code(const driver_struct& d);

}  // namespace pvtest
