// The JSON description of a run for the Python reader.
#pragma once

#include <ostream>
#include <vector>

#include "export/run_locate.h"
#include "run/output_code_table.h"

// A JSON description of the run (files, variables, units, years) for the
// Python reader.
void write_run_description(std::ostream& out, const run_layout& run, const std::vector<code_info>& codes);
