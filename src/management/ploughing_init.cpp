// PLOUGHING section.
#include "management/management.h"
#include "management/mgm_section.h"

int ploughing_init(file init, const control_struct* ctrl, ploughing_struct* PLG)
{
    const mgm_array_line arrays[] = {
        {&PLG->PLGdays_array, "Error reading first day of ploughing"},
        {&PLG->PLGdepths_array, "Error reading depth of ploughing"},
        {&PLG->dissolv_coeff_array, "Error reading dissolv_coeff_array"},
    };
    const mgm_section section{"PLOUGHING", "ploughing", "Error opening PLG_file, ploughing_int.c", &PLG->PLG_flag,
                              {}, arrays, &PLG->event_file};
    // Nothing ploughed in yet.
    PLG->PLG_pool_litr1c = PLG->PLG_pool_litr2c = PLG->PLG_pool_litr3c = PLG->PLG_pool_litr4c = 0;
    PLG->PLG_pool_litr1n = PLG->PLG_pool_litr2n = PLG->PLG_pool_litr3n = PLG->PLG_pool_litr4n = 0;
    PLG->DC_act = 0;
    PLG->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
