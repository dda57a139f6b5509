/*
 * Runs the program's entry and driver inside the test process, passing each observer callback on
 * to the test's own functions. driven_start must succeed before driven_steps, which uses the
 * driver it set up.
 */
#include "whole_run/driven_run.h"

#include <cmath>

namespace pvtest {

namespace {

struct Looks {
    const DriverLook* day;
    const DriverLook* year;
};

void look_day(void* context, driver_struct* d)
{
    (*static_cast<Looks*>(context)->day)(*d);
}

void look_year(void* context, driver_struct* d)
{
    // An empty year function is skipped; the day function is called unchecked, so it must be set.
    const DriverLook* year = static_cast<Looks*>(context)->year;
    if (*year) (*year)(*d);
}

}  // namespace

int driven_start(const std::string& ini, DrivenRun* run)
{
    // argv needs writable characters, hence the copy of the name.
    std::string name = ini;
    char arg0[] = "pointvesk";
    char* argv[] = {arg0, name.data()};
    if (int status = entry_read(2, argv, run->r.get())) return status;
    run->d = run->r->driver.d;
    return 0;
}

int driven_steps(DrivenRun* run, const DriverLook& on_day, const DriverLook& on_year)
{
    Looks looks{&on_day, &on_year};
    day_observer observer;
    observer.context = &looks;
    observer.day = look_day;
    observer.year = look_year;
    run->r->veskout.observer = &observer;
    const int failed = run_driver_finish(&run->r->driver);
    // The observer lives on this stack frame, so the run must not keep its address.
    run->r->veskout.observer = nullptr;
    return failed;
}

int first_nonfinite_code(const driver_struct& d)
{
    const int n = static_cast<int>(d.output_map.size());
    for (int code = 0; code < n; ++code) {
        const double* v = d.output_map[static_cast<std::size_t>(code)];
        // Codes without a variable hold null and are passed over.
        if (v && !std::isfinite(*v)) return code;
    }
    return -1;
}

}  // namespace pvtest
