// TIME_DEFINE section: length of the met series and of the simulation, and
// whether a spinup comes first.
#include "inputs/inputs.h"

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
        if (scan_value(init, e.var, 'i')) {
            print_line(e.error);
            return 1;
        }
    }
    // Any non-zero flag asks for a spinup; the modules read the phase as
    // 0 (normal), 1 (spinup) or 2 (transient), so it is stored as 1.
    if (ctrl->spinup != 0) ctrl->spinup = 1;
    return 0;
}
