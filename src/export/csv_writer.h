// An exported table as a CSV file.
#pragma once

#include <ostream>
#include <string>

#include "export/export_table.h"

// CSV: a row of names, a row of units, then one row per record with the date
// columns of its kind (daily: year, yday from 0 as the INI file counts days,
// doy from 1 as the met and observation files number them, and the real
// date of the weather record by the met file's leap-year rule; monthly:
// year, month; annual: year), then the model's variables (the benchmarking
// aliases go to the NetCDF files only).
int write_csv(const std::string& path, const export_table& table);
// The same a block of records at a time, each put in the table by `next`
// first.
int write_csv_blocks(const std::string& path, export_table& table, const export_block_source& next);
void write_csv_stream(std::ostream& out, const export_table& table);
