// NDEP_CONTROL section: a constant yearly nitrogen deposition, or one value
// per simulation year from a yearly file.
#include "inputs/inputs.h"
#include "inputs/number_tokens.h"

int ndep_init(file init, ndep_control_struct* ndep, int simyears)
{
    if (scan_keyword(init, "NDEP_CONTROL", "Error reading keyword, ndep_init()", true)) return 1;
    if (scan_value(init, &ndep->varndep, 'i'))
        return scan_failed(init, 'i', "Error reading varied Ndep flag: ndep_init()");
    if (scan_value(init, &ndep->ndep, 'd')) return scan_failed(init, 'd', "Error reading N deposition, ndep_init()");

    ndep->file_name.clear();
    if (ndep->varndep) {
        file yearly{};
        if (scan_open(init, &yearly, 'i')) {
            print_line("Error opening annual Ndep file");
            return 1;
        }
        ndep->file_name = file_path(yearly);
        const yearly_file_messages msg{"annual Ndep", "Error allocating for annual Ndep array, ndep_init()",
                                       "Error reading annual Ndep array, ctrl_init()", "simyear: year and Ndep.",
                                       "Error in ndep_init(): Ndep must be positive"};
        int rc = read_yearly_values(yearly, simyears, &ndep->ndep_array, msg);
        file_close(&yearly);
        return rc;
    }
    // The file-name line must be there even when no file is used.
    char name[FILE_NAME_SIZE];
    if (scan_value(init, name, 's', sizeof name)) return scan_failed(init, 's', "Error scanning annual Ndep filename");
    return 0;
}
