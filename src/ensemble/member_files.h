// The files of one ensemble member for the program, so that a member can be
// run again on its own and checked against its in-process run.
#pragma once

#include <string>
#include <vector>

#include "ensemble/member_run.h"
#include "ensemble/overrides.h"

// Writes the files of one member for the program: its INI files (and EPC
// files when EPC values change) in `dir`, named `tag` + "_" + the base's
// file names, with the output prefix and the restart file moved into `dir`
// (the spinup writes the restart file the run reads). With `codes`
// non-empty the run writes exactly these codes to its daily file. Other
// names in the files keep their meaning from the current folder; `inis`
// gets the INI files in the order to run them.
int member_write_files(const ensemble_base& base, const member_overrides& o, const std::string& dir,
                       const std::string& tag, const std::vector<int>& codes, std::vector<std::string>* inis);
