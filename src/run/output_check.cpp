// Daily check of every output variable: a value that is not a number, is
// infinite or lies beyond the single-precision range of the binary outputs
// stops the run on the day it appears, naming the variable, rather than
// running on to a "successful" end with such values in the outputs.
#include <cfloat>
#include <cmath>

#include "message.h"
#include "run/driver.h"
#include "run/run.h"

int check_output_values(const driver_struct* d)
{
    const std::vector<double*>& map = d->output_map;
    const int n = static_cast<int>(map.size());
    for (int code = 0; code < n; ++code) {
        const double* x = map[static_cast<std::size_t>(code)];
        if (x == nullptr || std::fabs(*x) <= FLT_MAX) continue;  // NaN fails the comparison too
        const char* phase = d->phase == PHASE_SPINUP ? "spinup year" : "simulation year";
        const int year = d->phase == PHASE_SPINUP ? d->spinyears : d->simyr;
        msg_printf("Error: output variable %s.%s (code %d) is %g in %s %d on day %d, not a finite "
                   "single-precision value\n",
                   output_code_record(code), output_code_variable(code), code, *x, phase, year, d->yday);
        return 1;
    }
    return 0;
}
