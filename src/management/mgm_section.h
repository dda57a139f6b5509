// The one layout shared by the eight management sections of the INI file:
// a keyword line, a flag line (0, 1 or the name of an event file), optional
// value lines of the kind, and one line of seven event slots per event
// array. Each section reader is a table of these parts.
#pragma once

#include <span>
#include <string>

#include "ini.h"
#include "vesk_struct.h"

// One value line read from the INI file whatever the flag says.
struct mgm_value_line {
    void* var;          // destination
    char type;          // 'i' or 'd'
    const char* error;  // printed when the line cannot be read
};

// One event array of the kind, in reading order.
struct mgm_array_line {
    mgm_array* array;
    const char* error;  // printed when the array cannot be read; null: none of its own
};

struct mgm_section {
    const char* keyword;     // section keyword, e.g. "PLANTING"
    const char* kind;        // kind word of the flag-line messages, e.g. "planting"
    const char* open_error;  // printed when the event file cannot be opened
    int* flag;               // the record's flag: 0 none, 1 INI events every year, 2 event file
    std::span<const mgm_value_line> values;
    std::span<const mgm_array_line> arrays;
    std::string* event_file;  // the record's event-file name (flag 2); empty otherwise
};

// Reads one management section. With flag 2 the array lines of the INI file
// are skipped and the arrays are read from the event file, ctrl->simyears
// years each. Returns 0, or 1 after printing the failure lines.
int read_mgm_section(file init, const control_struct* ctrl, const mgm_section& section);
