// The observation file of a tower, as pointvesk-met fluxnet writes it.
#pragma once

#include <string>
#include <vector>

#include "score/variables.h"

// The daily observations of one variable: one value per day of the file
// (NaN where the file gives none) and its quality share (NaN without a
// `<name>_qc` column or value).
struct obs_column {
    const score_variable* var = nullptr;
    std::vector<double> value;
    std::vector<double> qc;
};

// An observation file (year, a 1-based day of the year as `doy` or `yday`,
// then columns by name): the days in file order and the columns that have a
// model counterpart.
struct obs_table {
    std::string path;
    std::vector<int> year;
    std::vector<int> doy;  // 1-365, the met file's 365-day calendar
    std::vector<obs_column> columns;
};

// Reads it; refuses duplicated column names, rows whose field count differs
// from the header's, numbers written in any form but plain decimal or
// exponent notation (no hexadecimal, no leading zeros), days outside 1-365
// and days given twice, naming the file, the line and the value. An empty
// field or -9999 is a day without a value.
int obs_table_read(const std::string& path, obs_table* t);
