// The parameters an ensemble's members change and their values (named as
// in request/case_overrides.h), and the table of members (MEMBERS.csv).
//
// Like the model, every function of the ensemble returns 0 on success and
// prints its own message (through msg_printf) before returning non-zero.
#pragma once

#include <string>
#include <vector>

#include "base/text_io.h"
#include "inputs/inputs.h"
#include "request/case_overrides.h"

// Whether two parameters name one value (an EPC value by name and by
// position, or an INI line and one of its tokens).
bool same_value(const param_spec& p, const param_spec& q);

// The values one member gives its parameters.
struct member_overrides {
    std::vector<epc_value_override> epc;
    std::vector<ini_override> ini;
};

// The EPC text with value k (from 1) of each override replaced (value
// lines are the lines after the ECOPHYS keyword line that hold a value),
// integer values written as whole numbers; the message names the file when
// it has no value k.
int epc_text_with_values(const std::string& name, const std::string& epc,
                         const std::vector<epc_value_override>& values, std::string* out);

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
