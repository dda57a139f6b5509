// PLOUGHING section.
#include "management/management.h"
#include "management/mgm_section.h"

// Lists the ploughing arrays with their error texts and ranges, clears the event state, and leaves
// the reading to read_mgm_section, whose result it returns.
int ploughing_init(file init, const control_struct* ctrl, ploughing_struct* PLG)
{
    const mgm_array_line arrays[] = {
        {&PLG->PLGdays_array, "Error reading first day of ploughing", "PLGdays_array", mgm_range::day},
        {&PLG->PLGdepths_array, "Error reading depth of ploughing", "PLGdepths_array", mgm_range::depth_class},
        {&PLG->dissolv_coeff_array, "Error reading dissolv_coeff_array", "dissolv_coeff_array", mgm_range::fraction},
    };
    // The section holds addresses of PLG's own members, so PLG must stay valid until the reader
    // returns.
    const mgm_section section{"PLOUGHING", "ploughing", "Error opening PLG_file, ploughing_int.c", &PLG->PLG_flag,
                              {}, arrays, &PLG->event_file};
    // Nothing ploughed in yet.
    PLG->PLG_pool_litr1c = PLG->PLG_pool_litr2c = PLG->PLG_pool_litr3c = PLG->PLG_pool_litr4c = 0;
    PLG->PLG_pool_litr1n = PLG->PLG_pool_litr2n = PLG->PLG_pool_litr3n = PLG->PLG_pool_litr4n = 0;
    PLG->DC_act = 0;
    // Slots count from 0, so -1 stands for no event.
    PLG->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
