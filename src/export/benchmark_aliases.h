// The benchmarking aliases of an exported table.
#pragma once

#include "export/export_table.h"

// Appends the benchmarking aliases that the table's variables allow: the
// common fluxes and states under their conventional names and units (gpp in
// kg m-2 s-1, ...). Fluxes only where a record is a time mean (every file but
// the end-of-year annual one).
void add_benchmark_aliases(export_table* table);
