// CLIM_CHANGE section: offsets and factors of the climate-change scenario.
#include <cstdio>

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
    // End of each value's line, to name it if a check refuses it.
    long at[5] = {-1, -1, -1, -1, -1};
    for (int k = 0; k < 5 && ok; ++k) {
        if (scan_value(init, scalars[k].var, 'd'))
            ok = !scan_failed(init, 'd', scalars[k].error);
        else
            at[k] = std::ftell(init.ptr);
    }

    // Factors scale amounts that cannot be negative; zero switches a driver off.
    struct factor {
        int k;
        const char* error;
    };
    const factor factors[] = {
        {2, "Error in scc_init(): prcp scalar must be positive"},
        {3, "Error in scc_init(): vpd scalar must be positive"},
        {4, "Error in scc_init(): swavgfd scalar must be positive"},
    };
    for (const factor& f : factors) {
        if (*scalars[f.k].var < 0.0) {
            print_line(f.error);
            if (at[f.k] >= 0) print_place(init, file_line_before(init, at[f.k]), "negative factor");
            ok = 0;
        }
    }
    return ok ? 0 : 1;
}
