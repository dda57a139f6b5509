// Values of today's event, read from the event arrays and checked for the
// range in which they make physical sense, shared by the daily event modules.
#pragma once

#include <span>

#include "vesk_struct.h"

// One value of the event slot: array[md][ny] must lie in [lo, hi].
struct event_value {
    const mgm_array* array;
    const char* name;  // array name, used in the message
    double lo, hi;
    double* out;
};

// array[md][ny] into *out; a missing value prints a message naming the array,
// the slot and the year and returns 1 (*out = 0).
int event_at(const mgm_array& a, const char* name, int md, int ny, const char* module, double* out);

// Reads every value of the list for slot md of year ny. A missing value or
// one outside its range (not-a-number included) prints a message naming the
// array, the value, the slot and the year, and makes the call fail; the
// value is then set to 0. Returns 0 when all values are sound, else 1.
int read_event_values(std::span<const event_value> values, int md, int ny, const char* module);
