// The files of a run by what they are for, for the file-role guard of
// base/file_guard.h: the program's own check, and the lists a tool reading
// a run (the exporter, the ensemble) adds to its own.
#pragma once

#include <string>

#include "base/file_guard.h"
#include "run/entry.h"

// Adds every input file the read records name (the INI file, the met file,
// the input restart file, the yearly CO2 and N-deposition files, the EPC
// file, the yearly parameter and groundwater files found, the event files)
// to roles->inputs, and every output file the run writes (log, binary
// files, annual text file, control and growing-season-index files with
// screen output, output restart file) to roles->outputs. Each role is named
// with `of` appended ("met file" + of), so that a tool can say whose file
// it is.
void add_run_inputs(const entry_records* r, file_roles* roles, const std::string& of = "");
void add_run_outputs(const entry_records* r, file_roles* roles, const std::string& of = "");

// The run's inputs and outputs, all as inputs of a tool that reads the run
// or a case of it and must destroy none of them ("met file of the base
// case").
void add_run_files_as_inputs(const entry_records* r, file_roles* roles, const std::string& of);

// The program's check: refuses outputs that are the same file as an input
// or another output, and existing outputs that are special files other
// than character devices (see file_roles_check); the output restart file
// may be the input restart file. Prints one line per fault, prefixed
// "Error in <ini>: ", and returns 1; *log_involved tells whether the log
// file is one of the faulty files.
int check_file_roles(const entry_records* r, bool* log_involved);

// The role of the input that the log file would replace; empty when none.
std::string log_file_input_role(const entry_records* r);
