// CO2_CONTROL section: a constant atmospheric CO2 concentration, or one
// value per simulation year from a yearly file.
#include <cstdio>

#include "base/message.h"
#include "inputs/inputs.h"
#include "inputs/number_tokens.h"

namespace {

// A mole fraction of one: the whole atmosphere CO2 [ppm].
constexpr double CO2_PPM_MAX = 1e6;

}  // namespace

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
        for (std::size_t i = 0; ok && i < co2->co2ppm_array.size(); ++i)
            if (co2->co2ppm_array[i] > CO2_PPM_MAX) {
                msg_printf("Error in co2_init(): annual CO2 file %s, record %zu: %g ppm is above %g ppm, an "
                           "atmosphere of CO2 alone\n",
                           co2->file_name.c_str(), i + 1, co2->co2ppm_array[i], CO2_PPM_MAX);
                ok = 0;
            }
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
    } else if (co2->co2ppm > CO2_PPM_MAX) {
        msg_printf("Error in co2_init(): the constant CO2 concentration %g ppm is above %g ppm, an atmosphere of CO2 "
                   "alone\n",
                   co2->co2ppm, CO2_PPM_MAX);
        print_place(init, file_line_before(init, co2ppm_at), "constant CO2 concentration");
        ok = 0;
    }
    return ok ? 0 : 1;
}
