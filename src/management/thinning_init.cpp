// THINNING section.
#include "management/management.h"
#include "management/mgm_section.h"

// Describes the thinning section as a table of four arrays with their ranges, then lets
// read_mgm_section do the reading and returns its result.
int thinning_init(file init, const control_struct* ctrl, thinning_struct* THN)
{
    const mgm_array_line arrays[] = {
        {&THN->THNdays_array, "Error reading first day of thinning", "THNdays_array", mgm_range::day},
        {&THN->thinning_rate_array, "Error reading thinninng rate", "thinning_rate_array", mgm_range::fraction},
        {&THN->transpcoeff_woody_array, "Error reading transpcoeff_woody", "transpcoeff_woody_array",
         mgm_range::percent},
        {&THN->transpcoeff_nwoody_array, "Error reading transpcoeff_nwoody", "transpcoeff_nwoody_array",
         mgm_range::percent},
    };
    const mgm_section section{"THINNING", "thinning", "Error opening THN_file, thinning_int.c", &THN->THN_flag, {},
                              arrays, &THN->event_file};
    // thinning() looks up event values only when mgmd is 0 or more, so -1 keeps its share at 0,
    // meaning no cut.
    THN->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
