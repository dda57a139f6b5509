// Export of a finished run's binary outputs by name and unit: the table of
// output codes, the run's layout read from its INI file, the binary reader,
// the time axis of the 365-day calendar, the CSV and NetCDF writers and the
// benchmarking aliases.
//
// Like the model, every function returns 0 on success and prints its own
// message (through msg_printf) before returning non-zero.
#pragma once

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "base/temp_file.h"
#include "run/output_code_table.h"

// Program version written into every exported file.
const char* export_version();

// ---------------------------------------------------------------- run layout

enum class output_kind { daily, monthly, annual_avg, annual };

// The four binary outputs in their fixed order, and their names.
constexpr output_kind OUTPUT_KINDS[] = {output_kind::daily, output_kind::monthly, output_kind::annual_avg,
                                        output_kind::annual};
const char* output_kind_name(output_kind kind);    // daily, monthly, annual_avg, annual
const char* output_kind_suffix(output_kind kind);  // .dayout, .monavgout, .annavgout, .annout
int records_per_year(output_kind kind);            // 365, 12, 1, 1

// One binary output file the run's INI file asks for.
struct output_file_info {
    output_kind kind;
    std::string path;        // the binary file, as the run names it
    std::vector<int> codes;  // output codes, in record order
    long records = 0;        // records the file must hold
};

// What the exporter needs to know of one run, taken from its INI file and log.
struct run_layout {
    std::string ini;            // the INI file
    std::string title;          // its header line
    std::string prefix;         // output prefix
    bool spinup = false;        // a spinup run (binary outputs of the spinup years)
    int first_year = 0;         // calendar year of the first output year (1 for the first spinup year)
    int years = 0;              // simulated years in the binary outputs
    double lat = 0;             // latitude [degrees north]
    double elev = 0;            // elevation [m]
    double lon = NAN;           // longitude [degrees east] of the weather file's site line; NaN: not given
    std::string epc_file;       // EPC file named by the INI file
    std::string met_file;       // weather file named by the INI file
    std::string log_file;       // prefix.log
    std::string ann_text_file;  // prefix_ann.txt
    std::vector<output_file_info> outputs;  // the binary outputs the INI file asks for
};

// Reads the INI file without opening any of the run's outputs for writing,
// checks from its log that the run finished successfully, and lists the
// binary outputs with the number of records each must hold. Names are
// relative to the folder the run was made in (the working directory). The
// INI file has no longitude; a weather file written by pointvesk-met names
// one in its site line ("site lat .. lon .. elev ..").
int run_locate(const std::string& ini, run_layout* layout);

// The log's verdict: 0 when the log ends with the success status; otherwise
// a message naming the log and the reason. For a spinup run *spinyears gets
// the number of spinup years the log reports (-1 when it reports none).
int check_run_log(const std::string& log_file, int* spinyears);

// ---------------------------------------------------------------- binary reader

// Reads a binary output of nvar 4-byte little-endian floats per record.
// Fails when the file is missing or does not hold exactly `records` records.
int read_binary_output(const std::string& path, int nvar, long records, std::vector<float>* values);

// ---------------------------------------------------------------- time axis

// The date of record i of an output, in the 365-day calendar. Days of the
// year count from 0 (as the INI file does); months and days of the month
// from 1.
struct record_date {
    int year;
    int month;  // 1-12; for annual records 12
    int mday;   // 1-31; for monthly and annual records the last day
    int yday;   // 0-364; the record's last day
};
record_date output_record_date(output_kind kind, int first_year, long i);

// The record's time span in days since 1 January of first_year: [start, end).
// Daily records span their day, monthly ones their month, annual averages
// their year; an annual record is the state at the end of the year and
// spans its last day.
void output_record_span(output_kind kind, long i, double* start, double* end);

// "YYYY-MM-DD" with the year written with at least four digits.
std::string iso_date(int year, int month, int mday);

// ---------------------------------------------------------------- exported tables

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

// Appends the benchmarking aliases that the table's variables allow: the
// common fluxes and states under their conventional names and units (gpp in
// kg m-2 s-1, ...). Fluxes only where a record is a time mean (every file but
// the end-of-year annual one).
void add_benchmark_aliases(export_table* table);

// ---------------------------------------------------------------- writers

// CSV: a row of names, a row of units, then one row per record with the date
// columns of its kind (daily: year, yday, date; monthly: year, month;
// annual: year).
int write_csv(const std::string& path, const export_table& table);
void write_csv_stream(std::ostream& out, const export_table& table);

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

// ---------------------------------------------------------------- whole export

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

// A JSON description of the run (files, variables, units, years) for the
// Python reader.
void write_run_description(std::ostream& out, const run_layout& run, const std::vector<code_info>& codes);
