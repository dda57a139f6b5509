// The content of one binary output by name and unit.
#pragma once

#include <string>
#include <vector>

#include "export/run_locate.h"
#include "export/time_axis.h"
#include "run/output_code_table.h"

// One variable of an exported file.
struct export_variable {
    std::string name;
    std::string unit;           // UDUNITS syntax
    std::string long_name;
    std::string standard_name;  // CF standard name (aliases only), or empty
    std::string positive;       // direction of a flux as CMIP gives it ("up", "down"; aliases only), or empty
    std::string source;         // the model variable (record.field), or how an alias is formed
    int code = -1;              // output code; -1 for an alias
    std::vector<float> values;  // one per record
};

// The content of one binary output, by name.
struct export_table {
    output_kind kind = output_kind::daily;
    int first_year = 0;
    bool spinup = false;
    long records = 0;
    met_calendar calendar = met_calendar::daymet;  // the weather file's rule, for the real dates of days
    std::vector<export_variable> vars;
};

// Builds the table of a binary output from its values (records x codes).
// A code listed more than once is exported once. A value that is not
// finite (a damaged file: the model writes finite values only) is refused
// with a message naming the file, the variable and the record's date.
int make_export_table(const std::vector<code_info>& codes, const output_file_info& file, const run_layout& run,
                      const std::vector<float>& values, export_table* table);

// 0 when every value of the table is finite; otherwise 1 after the message
// naming `file`, the first variable and the record's date.
int check_finite_values(const export_table& table, const std::string& file);
