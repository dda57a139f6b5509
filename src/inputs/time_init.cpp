// TIME_DEFINE section: length of the met series and of the simulation, and
// whether a spinup comes first.
#include <algorithm>
#include <climits>

#include "inputs/inputs.h"
#include "base/message.h"

int time_init(file init, control_struct* ctrl)
{
    if (scan_keyword(init, "TIME_DEFINE", "Error reading keyword for control data")) return 1;

    struct entry {
        int* var;
        const char* error;
    };
    const entry entries[] = {
        {&ctrl->metyears, "Error reading number of met years: time_init()"},
        {&ctrl->simyears, "Error reading simyears: time_init(), time_init.c"},
        {&ctrl->simstartyear, "Error reading simstartyear: time_init(), time_init.c"},
        {&ctrl->spinup, "Error reading spinup flag: time_init(), time_init.c"},
        {&ctrl->maxspinyears, "Error reading max spinup years: time_init(), time_init.c"},
    };
    for (const entry& e : entries) {
        if (scan_value(init, e.var, 'i')) return scan_failed(init, 'i', e.error);
        // Calendar years are counted on from the start year (the annual text
        // file, the growing-season-index file): the last one must be an int.
        if (e.var == &ctrl->simstartyear) {
            const long long years = std::max(ctrl->simyears, ctrl->metyears);
            const long long last = static_cast<long long>(ctrl->simstartyear) + years - 1;
            if (years > 0 && last > INT_MAX) {
                msg_printf("Error in time_init(): the calendar year %lld of a run of %lld years from %d is beyond "
                           "%d\n",
                           last, years, ctrl->simstartyear, INT_MAX);
                print_place(init, file_last_line(init), "first calendar year of the simulation");
                return 1;
            }
        }
    }
    // Any non-zero flag asks for a spinup; the modules read the phase as
    // 0 (normal), 1 (spinup) or 2 (transient), so it is stored as 1.
    if (ctrl->spinup != 0) ctrl->spinup = 1;
    return 0;
}
