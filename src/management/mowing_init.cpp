// MOWING section: the fixed-LAI mowing lines come between the flag line and
// the event arrays and are always read from the INI file.
#include <cstdio>

#include "management/management.h"
#include "management/mgm_section.h"
#include "base/message.h"

namespace {

// The leaf-area mode mows whenever the leaf area index exceeds its trigger,
// with the first transport value of the INI file, also when the mowing
// flag is 0: its values are checked whenever it is on.
int check_lai_mode(file init, const mowing_struct* MOW)
{
    if (MOW->fixday_or_fixLAI_flag == 0 || MOW->MOW_flag == 2) return 0;
    int refused = 0;
    const struct {
        const char* name;
        double value;
    } limits[] = {{"fixLAI_befMOW", MOW->fixLAI_befMOW}, {"fixLAI_aftMOW", MOW->fixLAI_aftMOW}};
    for (const auto& l : limits) {
        if (!(l.value >= 0)) {
            msg_printf("Error: %s value %g of the leaf-area mowing mode is below 0 (MOWING section, INI file %s)\n",
                       l.name, l.value, init.name);
            ++refused;
        }
    }
    const double transport = MOW->transport_coeff_array[0][0];
    if (!(transport >= 0 && transport <= 100)) {
        msg_printf("Error: transport_coeff_array value %g of event slot 0, used by the leaf-area mowing mode, is "
                   "outside 0 to 100 %% (MOWING section, INI file %s)\n",
                   transport, init.name);
        ++refused;
    }
    return refused;
}

}  // namespace

int mowing_init(file init, const control_struct* ctrl, mowing_struct* MOW)
{
    const mgm_value_line values[] = {
        {&MOW->fixday_or_fixLAI_flag, 'i', "Error reading fixday_or_fixLAI_flag"},
        {&MOW->fixLAI_befMOW, 'd', "Error reading fixLAI_befMOW"},
        {&MOW->fixLAI_aftMOW, 'd', "Error reading fixLAI_aftMOW"},
    };
    const mgm_array_line arrays[] = {
        {&MOW->MOWdays_array, "Error reading MOWdays_array", "MOWdays_array", mgm_range::day},
        {&MOW->LAI_limit_array, "Error reading LAI_limit_array", "LAI_limit_array", mgm_range::amount},
        {&MOW->transport_coeff_array, "Error reading transport_coeff_array", "transport_coeff_array",
         mgm_range::percent},
    };
    const mgm_section section{"MOWING", "mowing", "Error opening MOW_file, mowing_int.c", &MOW->MOW_flag, values,
                              arrays, &MOW->event_file};
    MOW->mgmd = -1;
    if (read_mgm_section(init, ctrl, section)) return 1;
    return check_lai_mode(init, MOW) ? 1 : 0;
}
