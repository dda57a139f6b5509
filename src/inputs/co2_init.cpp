// CO2_CONTROL section: a constant atmospheric CO2 concentration, or one
// value per simulation year from a yearly file.
#include <cstdio>

#include "inputs/inputs.h"
#include "inputs/number_tokens.h"

int co2_init(file init, co2control_struct* co2, int simyears)
{
    if (scan_keyword(init, "CO2_CONTROL", "Error reading keyword, co2_init()", true)) return 1;
    if (scan_value(init, &co2->varco2, 'i'))
        return scan_failed(init, 'i', "Error reading variable CO2 flag: co2_init()");
    if (scan_value(init, &co2->co2ppm, 'd'))
        return scan_failed(init, 'd', "Error reading constant CO2 value: co2_init()");
    const long co2ppm_at = std::ftell(init.ptr);  // end of the constant's line, to name it if refused
    co2->file_name.clear();

    int ok = 1;
    if (co2->varco2) {
        file yearly{};
        if (scan_open(init, &yearly, 'i')) {
            print_line("Error opening annual CO2 file");
            return 1;
        }
        co2->file_name = file_path(yearly);
        const yearly_file_messages msg{"annual CO2", "Error allocating for annual CO2 array, co2_init()",
                                       "Error reading annual CO2 array, ctrl_init()", "simyear: year and CO2.",
                                       "Error in co2_init(): co2 (ppm) must be positive"};
        if (read_yearly_values(yearly, simyears, &co2->co2ppm_array, msg)) ok = 0;
        file_close(&yearly);
    } else {
        // The file-name line must be there even when no file is used.
        char name[FILE_NAME_SIZE];
        if (scan_value(init, name, 's', sizeof name))
            ok = !scan_failed(init, 's', "Error scanning annual co2 filename");
    }

    // The constant is checked even when yearly values replace it.
    if (co2->co2ppm < 0.0) {
        print_line("Error in co2_init(): co2 (ppm) must be positive");
        print_place(init, file_line_before(init, co2ppm_at), "constant CO2 concentration");
        ok = 0;
    }
    return ok ? 0 : 1;
}
