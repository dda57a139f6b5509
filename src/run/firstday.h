// The states of the first simulated day without a restart record.
#pragma once

#include "vesk_struct.h"

int firstday(const siteconst_struct* sitec, const epconst_struct* epc, const cinit_struct* cinit, epvar_struct* epv,
             const phenarray_struct* phen, cstate_struct* cs, nstate_struct* ns, metvar_struct* metv);
