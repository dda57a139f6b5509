// One management event array: N_MGMDAYS slots by simyr years.
#include <algorithm>
#include <cstdio>

#include "management/management.h"
#include "base/message.h"

namespace {

constexpr std::size_t HEADER_TOKEN_SIZE = 1024;  // first token of a block's header line

}  // namespace

int read_mgmarray(int simyr, int MGM_flag, file MGM_file, mgm_array* mgmarray)
{
    if (simyr < 1) {
        msg_printf("Error: %d years of management data to read from %s (read_mgmarray.c)\n", simyr, MGM_file.name);
        return 1;
    }
    // The rows grow with the years read, so that a count of years far beyond
    // the lines of the file cannot exhaust memory before its end is found.
    mgmarray->assign(N_MGMDAYS, std::vector<double>());
    for (std::vector<double>& row : *mgmarray) row.reserve(static_cast<std::size_t>(std::min(simyr, 64)));

    // An event file holds one block per array: a header line, then one line
    // of seven slots per simulation year.
    if (MGM_flag == 2) {
        char header[HEADER_TOKEN_SIZE];
        if (scan_value(MGM_file, header, 's', sizeof header))
            return scan_failed(MGM_file, 's', "Error reading header string: grazing_int.c", sizeof header);
    }

    for (int year = 0; year < simyr; ++year) {
        for (int slot = 0; slot < N_MGMDAYS; ++slot) {
            // The last slot of a line also discards the rest of it.
            double value = 0.0;
            if (scan_array(MGM_file, &value, 'd', slot == N_MGMDAYS - 1))
                return scan_failed(MGM_file, 'd', "Error reading management data (read_mgmarray.c)");
            (*mgmarray)[slot].push_back(value);
        }
    }
    return 0;
}
