// MANAGEMENT_SECTION header lines and the PLANTING section.
#include "management/management.h"
#include "management/mgm_section.h"

// Takes the title lines that precede the first section, then describes the PLANTING section as a
// table and lets the shared section reader fill and check the record.
int planting_init(file init, const control_struct* ctrl, planting_struct* PLT)
{
    // The management part of the INI file opens with a framed title.
    for (const char* keyword : {"-------------------", "MANAGEMENT_SECTION", "-------------------"}) {
        if (scan_keyword(init, keyword, "Error reading keyword for management section")) return 1;
    }

    // Rows stand in the order of the lines in the file; the day row decides which slots count as
    // used and are checked.
    const mgm_array_line arrays[] = {
        {&PLT->PLTdays_array, "Error reading PLTdays_array", "PLTdays_array", mgm_range::day},
        {&PLT->seed_quantity_array, "Error reading seed_quantity_array", "seed_quantity_array", mgm_range::amount},
        {&PLT->seed_carbon_array, "Error reading seed_carbon_array", "seed_carbon_array", mgm_range::percent},
        {&PLT->utiliz_coeff_array, "Error reading utiliz_coeff_array", "utiliz_coeff_array", mgm_range::percent},
    };
    const mgm_section section{"PLANTING", "planting", "Error opening PLT_file, planting_int.c", &PLT->PLT_flag, {},
                              arrays, &PLT->event_file};
    // No slot is active yet: planting() returns at once while this is negative.
    PLT->mgmd = -1;
    PLT->afterPLT = 0;
    return read_mgm_section(init, ctrl, section);
}
