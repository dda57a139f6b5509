// The table of output codes: the name, unit, element and description of
// every code of the output map, from src/run/output_codes.csv, which the
// build embeds in the library. Exported files, ensembles and every other
// caller naming outputs take names and units from here; the output map
// (output_map_init.h) stays the authority on which variable a code is.
#pragma once

#include <string>
#include <vector>

// One row of the table.
struct code_info {
    int code;
    std::string record;       // record the code points into: metv, ws, ..., summary
    std::string variable;     // field of that record: prcp, vwc[0], ...
    std::string name;         // unique name in exported files: prcp, vwc_0, psn_sun_pa, ...
    std::string unit;         // UDUNITS syntax: kg m-2 d-1, degC, 1, ...
    std::string element;      // carbon, nitrogen, water, or empty
    std::string description;  // short description (names the element when there is one)
};

// The embedded table, in code order. Fails with a message when the embedded
// text is not a well-formed table.
int output_code_table(std::vector<code_info>* table);

// Parses a table in the layout of output_codes.csv (header line included).
int parse_code_table(const std::string& text, std::vector<code_info>* table);

// The row of `code`, or null.
const code_info* find_code(const std::vector<code_info>& table, int code);

// The row of a name ("daily_gpp") or of a record.variable ("summary.daily_gpp",
// "epv.vwc[0]"), or null.
const code_info* find_code_name(const std::vector<code_info>& table, const std::string& name);
