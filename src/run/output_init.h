// The output sections of the INI file and the opening of the output files.
#pragma once

#include "base/ini.h"
#include "vesk_io.h"

// OUTPUT_CONTROL, DAILY_OUTPUT and ANNUAL_OUTPUT sections: flags, codes and
// the names of the output files (prefix + suffix). Opens nothing.
int output_init(file init, output_struct* output);
// Checks that every output file the flags ask for can be written, without
// touching an existing file.
int output_probe(output_struct* output);
// Opens the log, the binary files the flags ask for and the annual text
// file, and writes the header of the annual text file.
int output_open(output_struct* output);
