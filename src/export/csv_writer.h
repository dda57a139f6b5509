// An exported table as a CSV file.
#pragma once

#include <ostream>
#include <string>

#include "export/export_table.h"

// CSV: a row of names, a row of units, then one row per record with the date
// columns of its kind (daily: year, yday, date; monthly: year, month;
// annual: year).
int write_csv(const std::string& path, const export_table& table);
void write_csv_stream(std::ostream& out, const export_table& table);
