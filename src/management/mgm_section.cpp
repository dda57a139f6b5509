// Reading scheme shared by the eight management sections.
#include "management/mgm_section.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "management/management.h"
#include "base/message.h"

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

bool is_day_range(mgm_range r)
{
    return r == mgm_range::day || r == mgm_range::period_start || r == mgm_range::period_end;
}

// A slot of a year is used when one of its days is 0 or later.
bool slot_used(const mgm_section& s, int slot, int year)
{
    for (const mgm_array_line& a : s.arrays)
        if (is_day_range(a.range) && (*a.array)[slot][year] >= 0) return true;
    return false;
}

// The value's range check; the reason of a refusal in *why.
bool in_range(mgm_range r, double x, const char** why)
{
    switch (r) {
    case mgm_range::day:
    case mgm_range::period_start:
    case mgm_range::period_end:
        *why = "is not a whole day of the year from 0 to 364, nor negative for an unused slot";
        return x >= 0 && x < NDAYS_OF_YEAR && x == std::floor(x);
    case mgm_range::amount:
        *why = "is below 0";
        return x >= 0;
    case mgm_range::fraction:
        *why = "is outside 0 to 1";
        return x >= 0 && x <= 1;
    case mgm_range::percent:
        *why = "is outside 0 to 100 %";
        return x >= 0 && x <= 100;
    case mgm_range::depth_class:
        *why = "is not a depth class 1, 2 or 3";
        return x == 1 || x == 2 || x == 3;
    }
    return false;
}

// Checks every used slot of every year read; returns the number of refusals.
int check_slots(const mgm_section& s, const mgm_source& src, int years)
{
    int refused = 0;
    for (int year = 0; year < years; ++year) {
        for (int slot = 0; slot < N_MGMDAYS; ++slot) {
            if (!slot_used(s, slot, year)) continue;
            for (const mgm_array_line& a : s.arrays) {
                const double x = (*a.array)[slot][year];
                const char* why = "";
                if (in_range(a.range, x, &why)) continue;
                char what[160];
                std::snprintf(what, sizeof what, "%s value %g", a.name, x);
                mgm_refuse(src, slot, year, what, why);
                ++refused;
            }
            if (s.slot_check) refused += s.slot_check(src, slot, year);
        }
    }
    return refused;
}

}  // namespace

void mgm_refuse(const mgm_source& src, int slot, int year, const char* what, const char* why)
{
    char when[80];
    if (src.flag == 2)
        std::snprintf(when, sizeof when, "in simulation year %d (%d)", year, src.simstartyear + year);
    else
        std::snprintf(when, sizeof when, "(every year)");
    msg_printf("Error: %s of event slot %d %s %s (%s section, %s file %s)\n", what, slot, when, why, src.keyword,
               src.flag == 2 ? "event" : "INI", src.file);
}

int read_mgm_section(file init, const control_struct* ctrl, const mgm_section& s)
{
    if (scan_keyword(init, s.keyword, "Error reading keyword for control data")) return 1;

    file event_file{};
    event_file.folder = init.folder;
    s.event_file->clear();
    if (read_flag(init, ctrl, s, &event_file)) return 1;
    if (*s.flag == 2) *s.event_file = file_path(event_file);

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
        // Flag 0: the lines are read but no event ever happens.
        if (*s.flag == 0) return 0;
        const mgm_source src{s.keyword, init.name, *s.flag, ctrl->simstartyear};
        return check_slots(s, src, 1) ? 1 : 0;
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
    if (rc == 0) {
        const mgm_source src{s.keyword, event_file.name, 2, ctrl->simstartyear};
        if (check_slots(s, src, ctrl->simyears)) rc = 1;
    }
    file_close(&event_file);
    return rc;
}
