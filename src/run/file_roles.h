// The files of a run by what they are for, and the check that no output is
// the same file as an input or another output.
#pragma once

#include <string>
#include <vector>

#include "run/entry.h"

// A file of the run by what it is for ("EPC file", "log file").
struct role_name {
    const char* what;
    std::string name;
};

// Every input file the read records name (the INI file, the met file, the
// input restart file, the yearly CO2 and N-deposition files, the EPC file,
// the yearly parameter and groundwater files found, the event files), and
// every output file the run will write (log, binary files, annual text
// file, control and growing-season-index files with screen output, output
// restart file).
void input_file_roles(const entry_records* r, std::vector<role_name>* inputs);
void output_file_roles(const entry_records* r, std::vector<role_name>* outputs);

// Refuses outputs that are the same file as an input or as another output
// (same device and inode, or the same normalised path for files not yet
// created); the output restart file may be the input restart file. Files
// that are not regular files (a device such as /dev/null) are not compared.
// Prints one line per clash and returns 1; *log_involved tells whether the
// log file is one of them.
int check_file_roles(const entry_records* r, bool* log_involved);

// The role of the input that the log file would replace, or null.
const char* log_file_input_role(const entry_records* r);
