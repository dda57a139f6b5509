// The one layout shared by the eight management sections of the INI file:
// a keyword line, a flag line (0, 1 or the name of an event file), optional
// value lines of the kind, and one line of seven event slots per event
// array. Each section reader is a table of these parts. The values of the
// used event slots are checked as soon as they are read, so that a bad
// value stops the run before its first day rather than on its event day.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "base/ini.h"
#include "vesk_struct.h"

// One value line read from the INI file whatever the flag says.
struct mgm_value_line {
    void* var;          // destination
    char type;          // 'i' or 'd'
    const char* error;  // printed when the line cannot be read
};

// The range of the values of an event array in its used slots.
enum class mgm_range {
    day,           // the event day: 0-364, a whole number; negative marks an unused slot
    period_start,  // first day of a grazing period (a used slot: either day 0 or later)
    period_end,    // last day of a grazing period
    amount,        // an amount, quantity, rate or factor: at least 0
    fraction,      // a share: 0-1
    percent,       // 0-100
    depth_class,   // ploughing depth: 1, 2 or 3
};

// One event array of the kind, in reading order.
struct mgm_array_line {
    mgm_array* array;
    const char* error;  // printed when the array cannot be read; null: none of its own
    const char* name;   // the array's name in the messages of the checks
    mgm_range range;
};

// Where a value was read: for the messages of the checks.
struct mgm_source {
    const char* keyword;  // section keyword
    const char* file;     // INI file (flags 0 and 1) or event file (flag 2)
    int flag;
    int simstartyear;
};

// Checks one used slot beyond the ranges of its arrays (sums and relations
// of several arrays). Prints its refusals with mgm_refuse and returns the
// number of them.
using mgm_slot_check = std::function<int(const mgm_source& src, int slot, int year)>;

struct mgm_section {
    const char* keyword;     // section keyword, e.g. "PLANTING"
    const char* kind;        // kind word of the flag-line messages, e.g. "planting"
    const char* open_error;  // printed when the event file cannot be opened
    int* flag;               // the record's flag: 0 none, 1 INI events every year, 2 event file
    std::span<const mgm_value_line> values;
    std::span<const mgm_array_line> arrays;
    std::string* event_file;  // the record's event-file name (flag 2); empty otherwise
    mgm_slot_check slot_check = nullptr;
};

// Reads one management section. With flag 2 the array lines of the INI file
// are skipped and the arrays are read from the event file, ctrl->simyears
// years each. With flag 1 or 2 every used slot (its day, or either day of a
// grazing period, 0 or later) of every year is then checked. Returns 0, or 1
// after printing the failure lines.
int read_mgm_section(file init, const control_struct* ctrl, const mgm_section& section);

// Prints one refusal of a slot's value: "Error: <what> of event slot <slot>
// <year> <why> (<SECTION> section, <file>)".
void mgm_refuse(const mgm_source& src, int slot, int year, const char* what, const char* why);
