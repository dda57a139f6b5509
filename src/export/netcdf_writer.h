// An exported table as a CF-1.8 NetCDF-4 file.
#pragma once

#include <string>

#include "export/export_table.h"

// Site and provenance of a NetCDF file.
struct netcdf_meta {
    double lat = 0;
    double elev = 0;
    bool has_lon = false;
    double lon = 0;
    bool grid = false;  // variables on (time, lat, lon) rather than (time)
    std::string title;        // the INI file's header line
    std::string site;         // name of the time series: the run's output prefix
    std::string ini_file;
    std::string epc_file;
    std::string met_file;
    std::string source_file;  // the binary output the file was made from
};

// NetCDF-4, CF-1.8: time in days since 1 January of the first year, calendar
// noleap, with bounds; scalar latitude, longitude and elevation; compressed.
int write_netcdf(const std::string& path, const export_table& table, const netcdf_meta& meta);
// The same a block of records at a time, each put in the table by `next`
// first.
int write_netcdf_blocks(const std::string& path, export_table& table, const netcdf_meta& meta,
                        const export_block_source& next);
