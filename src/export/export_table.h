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
    std::vector<export_variable> vars;
};

// Builds the table of a binary output from its values (records x codes).
// A code listed more than once is exported once.
int make_export_table(const std::vector<code_info>& codes, const output_file_info& file, const run_layout& run,
                      const std::vector<float>& values, export_table* table);
