// MOWING section: the fixed-LAI mowing lines come between the flag line and
// the event arrays and are always read from the INI file.
#include "management/management.h"
#include "management/mgm_section.h"

int mowing_init(file init, const control_struct* ctrl, mowing_struct* MOW)
{
    const mgm_value_line values[] = {
        {&MOW->fixday_or_fixLAI_flag, 'i', "Error reading fixday_or_fixLAI_flag"},
        {&MOW->fixLAI_befMOW, 'd', "Error reading fixLAI_befMOW"},
        {&MOW->fixLAI_aftMOW, 'd', "Error reading fixLAI_aftMOW"},
    };
    const mgm_array_line arrays[] = {
        {&MOW->MOWdays_array, "Error reading MOWdays_array"},
        {&MOW->LAI_limit_array, "Error reading LAI_limit_array"},
        {&MOW->transport_coeff_array, "Error reading transport_coeff_array"},
    };
    const mgm_section section{"MOWING", "mowing", "Error opening MOW_file, mowing_int.c", &MOW->MOW_flag, values,
                              arrays, &MOW->event_file};
    MOW->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
