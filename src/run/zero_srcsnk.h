// Sources and sinks set to zero at the start of a run.
#pragma once

#include "vesk_struct.h"

int zero_srcsnk(cstate_struct* cs, nstate_struct* ns, wstate_struct* ws, summary_struct* summary);
