// Where a finished run's outputs are and what they must hold, from its INI
// file (read in read-only mode) and its log.
//
// Like the model, every function of the exporter returns 0 on success and
// prints its own message (through msg_printf) before returning non-zero.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/file_guard.h"
#include "export/time_axis.h"

// One binary output file the run's INI file asks for.
struct output_file_info {
    output_kind kind;
    std::string path;        // the binary file, as the run names it
    std::vector<int> codes;  // output codes, in record order
    long records = 0;        // records the file must hold
};

// What the exporter needs to know of one run, taken from its INI file and log.
struct run_layout {
    std::string ini;            // the INI file, as named to run_locate (in the run's folder)
    std::string ini_path;       // the INI file's path from here
    std::string title;          // its header line
    std::string prefix;         // output prefix
    bool spinup = false;        // a spinup run (binary outputs of the spinup years)
    int first_year = 0;         // calendar year of the first output year (1 for the first spinup year)
    int years = 0;              // simulated years in the binary outputs
    double lat = 0;             // latitude [degrees north]
    double elev = 0;            // elevation [m]
    double lon = NAN;           // longitude [degrees east] of the weather file's site line; NaN: not given
    std::string epc_file;       // EPC file named by the INI file (its path from here)
    std::string met_file;       // weather file named by the INI file (its path from here)
    std::string epc_name;       // the EPC file as the INI file names it
    std::string met_name;       // the weather file as the INI file names it
    met_calendar calendar = met_calendar::daymet;  // the weather file's leap-year rule (its header lines)
    std::string log_file;       // prefix.log
    std::string ann_text_file;  // prefix_ann.txt
    std::vector<output_file_info> outputs;  // the binary outputs the INI file asks for
    file_roles run_files;                   // every input and output of the run, as inputs of a tool reading it
};

// Reads the INI file without opening any of the run's outputs for writing,
// checks from its log that the run finished successfully, and lists the
// binary outputs with the number of records each must hold. Names are
// relative to the folder the run was made in: `folder`, or the working
// directory when that is empty; the layout's files are paths by which they
// open from here. The INI file has no longitude; a weather file written by
// pointvesk-met names one in its site line ("site lat .. lon .. elev ..").
int run_locate(const std::string& ini, run_layout* layout, const std::string& folder = "");

// The log's verdict: 0 when the log ends with the success status; otherwise
// a message naming the log and the reason. For a spinup run *spinyears gets
// the number of spinup years the log reports (-1 when it reports none).
int check_run_log(const std::string& log_file, int* spinyears);
