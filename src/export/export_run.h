// The export of a whole run: every binary output read and checked, then
// written as CSV and NetCDF files.
#pragma once

#include <string>
#include <vector>

#include "export/run_locate.h"
#include "export/time_axis.h"

// Program version written into every exported file.
const char* export_version();

struct export_options {
    bool csv = true;
    bool netcdf = true;
    bool aliases = true;
    bool grid = false;
    bool has_lon = false;
    double lon = 0;
    std::string output_dir;  // empty: beside the binary outputs
};

// Reads every binary output of the run, checks them all, then writes the
// CSV and NetCDF files; `written` gets their names.
int export_run(const run_layout& run, const export_options& opt, std::vector<std::string>* written);

// The exported file of one output: <prefix>_<kind>.<ext>, in opt.output_dir
// when given.
std::string export_file_name(const run_layout& run, output_kind kind, const std::string& ext,
                             const export_options& opt);
