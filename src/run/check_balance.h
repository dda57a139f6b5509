// The daily water, carbon and nitrogen balance checks.
#pragma once

#include "vesk_struct.h"

// Mass balance checks. old_balance holds the balance of the previous day and
// lives with the run (no static state). Fail only on a negative stock.
int check_water_balance(wstate_struct* ws, int first_balance, double* old_balance);
int check_carbon_balance(cstate_struct* cs, int first_balance, double* old_balance);
int check_nitrogen_balance(nstate_struct* ns, int first_balance, double* old_balance);
