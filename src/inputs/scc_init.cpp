// CLIM_CHANGE section: offsets and factors of the climate-change scenario.
#include "inputs/inputs.h"

int scc_init(file init, climchange_struct* scc)
{
    int ok = scan_keyword(init, "CLIM_CHANGE", "Error reading keyword, scc_init()", true) == 0;

    struct scalar {
        double* var;
        const char* error;
    };
    const scalar scalars[] = {
        {&scc->s_tmax, "Error reading scalar for tmax, scc_init()"},
        {&scc->s_tmin, "Error reading scalar for tmin, scc_init()"},
        {&scc->s_prcp, "Error reading scalar for prcp, scc_init()"},
        {&scc->s_vpd, "Error reading scalar for vpd, scc_init()"},
        {&scc->s_swavgfd, "Error reading scalar for swavgfd, scc_init()"},
    };
    for (const scalar& s : scalars) {
        if (!ok) break;
        if (scan_value(init, s.var, 'd')) {
            print_line(s.error);
            ok = 0;
        }
    }

    // Factors scale amounts that cannot be negative; zero switches a driver off.
    if (scc->s_prcp < 0.0) {
        print_line("Error in scc_init(): prcp scalar must be positive");
        ok = 0;
    }
    if (scc->s_vpd < 0.0) {
        print_line("Error in scc_init(): vpd scalar must be positive");
        ok = 0;
    }
    if (scc->s_swavgfd < 0.0) {
        print_line("Error in scc_init(): swavgfd scalar must be positive");
        ok = 0;
    }
    return ok ? 0 : 1;
}
