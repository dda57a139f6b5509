// The parameters an ensemble's members change and their values: EPC values
// by name or position, INI values by section, value line and token, and the
// table of members (MEMBERS.csv). The INI values are replaced in an
// in-memory copy of the INI text.
//
// Like the model, every function of the ensemble returns 0 on success and
// prints its own message (through msg_printf) before returning non-zero.
#pragma once

#include <string>
#include <vector>

#include "base/text_io.h"
#include "inputs/inputs.h"

enum class param_kind { epc, ini };

// A parameter the members change, as named in a header: an EPC value by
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

int param_parse(const std::string& label, param_spec* p);

// Whether two parameters name one value (an EPC value by name and by
// position, or an INI line and one of its tokens).
bool same_value(const param_spec& p, const param_spec& q);

// The values one member gives its parameters.
struct ini_override {
    const param_spec* param;
    std::string value;  // one or more values separated by blanks
};
struct member_overrides {
    std::vector<epc_value_override> epc;
    std::vector<ini_override> ini;
};

// Replaces an INI value in the text of an INI file; the message names the
// file, the section and the line when the section or line does not exist.
int ini_override_apply(const std::string& ini_name, const ini_override& o, std::string* text);

// The EPC text with value k (from 1) of each override replaced (value
// lines are the lines after the ECOPHYS keyword line that hold a value),
// integer values written as whole numbers; the message names the file when
// it has no value k.
int epc_text_with_values(const std::string& name, const std::string& epc,
                         const std::vector<epc_value_override>& values, std::string* out);

// Start and end offsets of line `line` (from 1) of a section's value lines.
int ini_value_line(const std::string& text, const std::string& section, int line, std::size_t* begin,
                   std::size_t* end);

// The first value of a section's value line; empty when there is none.
std::string ini_first_value(const std::string& text, const std::string& section, int line);

// The members of an ensemble: the parameters, then one row of values per
// member, as text (written to the results as given) and as numbers (NaN
// for an INI value that is no number).
struct member_table {
    std::vector<param_spec> params;
    std::vector<std::vector<std::string>> text;
    std::vector<std::vector<double>> value;
};

// Reads MEMBERS.csv: a header of parameter names, one row per member. An
// EPC value must be a number (a whole number for an integer value).
int member_table_read(const std::string& path, member_table* t);
int member_table_parse(const std::vector<csv_row>& rows, const std::string& name, member_table* t);

// The overrides of member m (from 0).
void member_overrides_make(const member_table& t, std::size_t m, member_overrides* o);
