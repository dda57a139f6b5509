// IRRIGATION section.
#include "management/management.h"
#include "management/mgm_section.h"

// Describes the irrigation days and water amounts, clears the event slot and returns the outcome
// of read_mgm_section.
int irrigation_init(file init, const control_struct* ctrl, irrigation_struct* IRG)
{
    // The quantity is used unscaled as the day's water in kg m-2.
    const mgm_array_line arrays[] = {
        {&IRG->IRGdays_array, "Error reading IRGdays_array", "IRGdays_array", mgm_range::day},
        {&IRG->IRGquantity_array, "Error reading H2Oquantity_array", "IRGquantity_array", mgm_range::amount},
    };
    const mgm_section section{"IRRIGATION", "irrigation", "Error opening IRG_file, irrigation_int.c",
                              &IRG->IRG_flag, {}, arrays, &IRG->event_file};
    IRG->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
