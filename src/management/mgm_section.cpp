// Reading scheme shared by the eight management sections.
#include "management/mgm_section.h"

#include <cctype>
#include <cstdio>

#include "management/management.h"
#include "message.h"

namespace {

// Flag line: an integer 0 or 1, or the name of an event file (flag 2). The
// integer is tried first; a token that is not wholly an integer (a file
// name, also one beginning with digits such as "2001_plt.txt") is read
// again as the file name, after the int reader's own message.
int read_flag(file init, const control_struct* ctrl, const mgm_section& s, file* event_file)
{
    int value = 0;
    if (scan_value(init, &value, 'i') == 0) {
        if (value != 0 && value != 1) {
            msg_printf("Error reading %s flag: %d is not 0, 1 or the name of an event file (%s, line %ld)\n",
                       s.kind, value, init.name, file_last_line(init));
            return 1;
        }
        *s.flag = value;
        return 0;
    }
    if (scan_value(init, event_file->name, 's')) {
        msg_printf("Error reading %s calculating file\n", s.kind);
        scan_failure_place(init, 's');
        return 1;
    }
    *s.flag = 2;
    if (ctrl->onscreen) {
        msg_printf("But it is not a problem (it is only due to the reading of %s file)\n", s.kind);
        msg_printf("INFORMATION: %s information from file\n", s.kind);
    }
    return 0;
}

void array_error(const mgm_array_line& a)
{
    if (a.error) print_line(a.error);
}

}  // namespace

int read_mgm_section(file init, const control_struct* ctrl, const mgm_section& s)
{
    if (scan_keyword(init, s.keyword, "Error reading keyword for control data")) return 1;

    file event_file{};
    s.event_file->clear();
    if (read_flag(init, ctrl, s, &event_file)) return 1;
    if (*s.flag == 2) *s.event_file = event_file.name;

    for (const mgm_value_line& v : s.values) {
        if (scan_value(init, v.var, v.type)) return scan_failed(init, v.type, v.error);
    }

    if (*s.flag != 2) {
        for (const mgm_array_line& a : s.arrays) {
            if (read_mgmarray(1, *s.flag, init, a.array)) {
                array_error(a);
                return 1;
            }
        }
        return 0;
    }

    // The INI array lines are still present; only their first number is read.
    for (const mgm_array_line& a : s.arrays) {
        double skipped;
        if (scan_value(init, &skipped, 'd')) {
            array_error(a);
            scan_failure_place(init, 'd');
            return 1;
        }
    }
    if (file_open(&event_file, 'i')) {
        print_line(s.open_error);
        return 1;
    }
    int rc = 0;
    for (const mgm_array_line& a : s.arrays) {
        if (read_mgmarray(ctrl->simyears, 2, event_file, a.array)) {
            array_error(a);
            rc = 1;
            break;
        }
    }
    file_close(&event_file);
    return rc;
}
