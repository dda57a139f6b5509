// The values of a case that a run changes, named as a parameter: an EPC
// value by its name or position, or an INI value by section, value line and
// token. The INI values are replaced in an in-memory copy of the INI text;
// the EPC values as the EPC file is read (epc_hook).
#pragma once

#include <cstddef>
#include <string>

enum class param_kind { epc, ini };

// A value of the case, as named by a caller (a run request, the header of
// an ensemble's members table): an EPC value by
// its name ("gl_smax") or position ("EPC:52"), or an INI value as
// SECTION:LINE or SECTION:LINE:TOKEN. LINE counts the value lines of the
// section from 1, the line after the keyword line being 1 (blank lines do
// not count); TOKEN counts the values of that line from 1 (the first token
// and the numbers right after it; the rest of the line is its comment).
struct param_spec {
    std::string label;     // as written
    param_kind kind = param_kind::epc;
    int epc_position = 0;  // EPC value, from 1
    bool integer = false;  // the EPC value is an integer
    std::string section;   // INI section keyword
    int line = 0;          // value line of the section, from 1
    int token = 0;         // value of that line, from 1; 0: the text's values replace the first ones
};

// Parses a name; prints why and returns 1 when it names no value.
int param_parse(const std::string& label, param_spec* p);

// The text an INI value is replaced by.
struct ini_override {
    const param_spec* param;
    std::string value;  // one or more values separated by blanks
};

// Replaces an INI value in the text of an INI file; the message names the
// file, the section and the line when the section or line does not exist.
int ini_override_apply(const std::string& ini_name, const ini_override& o, std::string* text);

// Start and end offsets of line `line` (from 1) of a section's value lines.
int ini_value_line(const std::string& text, const std::string& section, int line, std::size_t* begin,
                   std::size_t* end);

// The first value of a section's value line; empty when there is none.
std::string ini_first_value(const std::string& text, const std::string& section, int line);
