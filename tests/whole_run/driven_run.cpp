/*
 * Calls the program's entry as if from a command line, then hands its records to the driver; a
 * nonzero entry status returns before any driver set-up.
 */
#include "whole_run/driven_run.h"

#include <cmath>

namespace pvtest {

int driven_start(const std::string& ini, DrivenRun* run)
{
    std::string name = ini;
    char arg0[] = "pointvesk";
    char* argv[] = {arg0, name.data()};
    if (int status = entry_read(2, argv, run->r.get())) return status;
    run->d->phase = PHASE_NORMAL;
    driver_setup(run->d.get(), &run->r->veskin, &run->r->veskout);
    return 0;
}

int first_nonfinite_code(const driver_struct& d)
{
    const int n = static_cast<int>(d.output_map.size());
    for (int code = 0; code < n; ++code) {
        // Codes with a null entry have no variable to check.
        const double* v = d.output_map[static_cast<std::size_t>(code)];
        if (v && !std::isfinite(*v)) return code;
    }
    return -1;
}

}  // namespace pvtest
