// HARVESTING section.
#include "management/management.h"
#include "management/mgm_section.h"

// Describes the harvest day, stubble and transport arrays, resets the event state and lets
// read_mgm_section do the reading and give the result.
int harvesting_init(file init, const control_struct* ctrl, harvesting_struct* HRV)
{
    // harvesting() compares the snag value with soft stem carbon, and a transport of 30 % leaves
    // 0.7 as residue.
    const mgm_array_line arrays[] = {
        {&HRV->HRVdays_array, "Error reading first day of harvesting", "HRVdays_array", mgm_range::day},
        {&HRV->snag_array, "Error reading LAI_snag", "snag_array", mgm_range::amount},
        {&HRV->transport_coeff_array, "Error reading transport_coef", "transport_coeff_array", mgm_range::percent},
    };
    const mgm_section section{"HARVESTING", "harvesting", "Error opening HRV_file  (harvesting_init.c)",
                              &HRV->HRV_flag, {}, arrays, &HRV->event_file};
    HRV->mgmd = -1;
    HRV->afterHRV = 0;
    return read_mgm_section(init, ctrl, section);
}
