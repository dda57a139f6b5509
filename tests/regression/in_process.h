// A whole run in the test process, for what the output files do not show:
// the transient phase, which writes no binary output, and the records of
// every day in double precision.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "run/driver_setup.h"

namespace pvreg {

// Called at the end of every simulated day (after the outputs), with the
// driver of the day's phase; a test may also change its state there.
using DayObserver = std::function<void(driver_struct&)>;

// Runs the INI file `ini` of `folder` as the program does (pointvesk_run),
// with `on_day` as the observer of every day of every phase. The run writes
// the files the program writes. Returns the program's exit status.
int run_in_process(const std::filesystem::path& folder, const std::string& ini, const DayObserver& on_day);

}  // namespace pvreg
