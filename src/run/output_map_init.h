// The output map: every output code and the variable it names.
#pragma once

#include "vesk_struct.h"

constexpr int OUTPUT_MAP_SIZE = 700;  // output codes 0-699

// True for the output codes that name a variable (the codes output_map_init assigns).
bool output_code_assigned(int code);
// The field name ("prcp", "vwc[0]") and the record ("metv", "psn_sun", ...)
// of an assigned code; null for any other code.
const char* output_code_variable(int code);
const char* output_code_record(int code);

// Points every assigned output code at its variable; unassigned codes stay null.
int output_map_init(double** output_map, metvar_struct* metv, wstate_struct* ws, wflux_struct* wf,
                    cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf,
                    phenology_struct* phen, epvar_struct* epv, psn_struct* psn_sun, psn_struct* psn_shade,
                    summary_struct* summary);
