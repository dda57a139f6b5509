// GROWING_SEASON section: parameters of the growing season index.
#include <cstdio>

#include "base/message.h"
#include "phenology/phenology.h"

namespace {

struct gsi_line {
    void* var;
    char type;
    const char* error;
};

}  // namespace

int GSI_init(file init, GSI_struct* GSI)
{
    if (scan_keyword(init, "GROWING_SEASON", "Error reading keyword for GSI file: GSI_init()")) return 1;

    // Every line is read whether or not the index is used.
    const gsi_line lines[] = {
        {&GSI->snowcover_limit, 'd', "Error reading snowcover_limit parameter: GSI_init()"},
        {&GSI->GSI_flag, 'i', "Error reading flag indicating usage of GSI file: GSI_init()"},
        {&GSI->heatsum_limit1, 'd', "Error reading heatsum_limit1 parameter: GSI_init()"},
        {&GSI->heatsum_limit2, 'd', "Error reading heatsum_limit2 parameter: GSI_init()"},
        {&GSI->tmin_limit1, 'd', "Error reading tmin_limit1 parameter: GSI_init()"},
        {&GSI->tmin_limit2, 'd', "Error reading tmin_limit2 parameter: GSI_init()"},
        {&GSI->vpd_limit1, 'd', "Error reading vpd_limit1 parameter: GSI_init()"},
        {&GSI->vpd_limit2, 'd', "Error reading vpd_limit2 parameter: GSI_init()"},
        {&GSI->dayl_limit1, 'd', "Error reading dayl_limit1 parameter: GSI_init()"},
        {&GSI->dayl_limit2, 'd', "Error reading dayl_limit2 parameter: GSI_init()"},
        {&GSI->n_moving_avg, 'i', "Error reading n_moving_avg parameter: GSI_init()"},
        {&GSI->GSI_limit_SGS, 'd', "Error reading GSI_limit_SGS parameter: GSI_init()"},
        {&GSI->GSI_limit_EGS, 'd', "Error reading GSI_limit_EGS parameter: GSI_init()"},
        {GSI->GSI_file.name, 's', "Error reading GSI filename: GSI_init()"},
    };
    GSI->GSI_file.ptr = nullptr;  // opened by the program entry when screen output is on
    GSI->GSI_file.folder = init.folder;
    for (const gsi_line& line : lines) {
        if (scan_value(init, line.var, line.type)) return scan_failed(init, line.type, line.error);
        // The index is a mean over the window: an empty window has no mean.
        if (line.var == &GSI->n_moving_avg && GSI->n_moving_avg < 1) {
            msg_printf("Error: n_moving_avg must be at least 1 day, not %d (%s): GSI_init()\n", GSI->n_moving_avg,
                        init.name);
            print_place(init, file_last_line(init), "n_moving_avg");
            return 1;
        }
    }
    return 0;
}
