// Daily check of the outputs: a value that is not a number, is infinite or
// lies beyond the single-precision range of the binary outputs stops the
// run on the day it appears, naming the variable, rather than running on to
// a "successful" end with such values in the outputs.
//
// Checked every day: every output code the run writes, and the records
// every other output is made of: the water, carbon and nitrogen states
// (every flux of the day ends in them, by the state update or by the
// modules that change states directly), the water fluxes, the weather,
// the plant variables and the daily summary, from which the annual text
// file, the control file and the log's results are made. The carbon and
// nitrogen fluxes and the photosynthesis and phenology records are checked
// through the states they change (the trace-gas estimates change none and
// feed no other output: they are checked when an output names them).
#include "run/output_check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/message.h"
#include "run/driver_setup.h"
#include "run/output_map_init.h"
#include "run/output_write.h"

namespace {

// A value the binary outputs can hold (NaN fails the comparison too).
bool float_finite(double x)
{
    return std::fabs(x) <= FLT_MAX;
}

}  // namespace

void output_check_ranges(driver_struct* d)
{
    static constexpr const char* books[] = {"metv", "ws", "wf", "cs", "ns", "epv", "summary"};
    std::vector<const double*> vars;
    const int n = static_cast<int>(d->output_map.size());
    for (int code = 0; code < n; ++code) {
        const double* x = d->output_map[static_cast<std::size_t>(code)];
        if (x == nullptr) continue;
        bool checked = output_selected(d, x);
        for (const char* rec : books) checked = checked || std::strcmp(output_code_record(code), rec) == 0;
        if (checked) vars.push_back(x);
    }
    std::sort(vars.begin(), vars.end());
    vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
    d->output_ranges.clear();
    for (const double* x : vars) {
        if (!d->output_ranges.empty()) {
            output_range& last = d->output_ranges.back();
            if (last.first + last.n == x) {
                ++last.n;
                continue;
            }
        }
        d->output_ranges.push_back({x, 1});
    }
}

int check_output_values(const driver_struct* d)
{
    // Nearly always every value is fine: one pass over the runs of
    // neighbouring variables, without a branch per variable, tells so.
    if (!d->output_ranges.empty()) {
        int bad = 0;
        for (const output_range& r : d->output_ranges) {
#pragma GCC unroll 4
            for (std::size_t i = 0; i < r.n; ++i) bad += !float_finite(r.first[i]);
        }
        if (bad == 0) return 0;
    }

    // The first variable in code order that is not fine is named (the
    // search covers every variable of the map).
    const std::vector<double*>& map = d->output_map;
    const int n = static_cast<int>(map.size());
    for (int code = 0; code < n; ++code) {
        const double* x = map[static_cast<std::size_t>(code)];
        if (x == nullptr || float_finite(*x)) continue;
        const char* phase = d->phase == PHASE_SPINUP ? "spinup year" : "simulation year";
        const int year = d->phase == PHASE_SPINUP ? d->spinyears : d->simyr;
        msg_printf("Error: output variable %s.%s (code %d) is %g in %s %d on day %d, not a finite "
                   "single-precision value\n",
                   output_code_record(code), output_code_variable(code), code, *x, phase, year, d->yday);
        return 1;
    }
    return 0;
}
