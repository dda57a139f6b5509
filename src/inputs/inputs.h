// Inputs: meteorology, time frame, CO2, nitrogen deposition, site and soil,
// ecophysiological constants, initial states and the daily weather.
#pragma once

#include "ini.h"
#include "pointvesk_struct.h"
#include "vesk_struct.h"

int met_init(file init, point_struct* point);
int scc_init(file init, climchange_struct* scc);
int metarr_init(file metf, metarr_struct* metarr, const climchange_struct* scc, const siteconst_struct* sitec,
                int nyears);

// Trailing running mean over w values (w_flag != 0: linearly increasing weights).
int run_avg(const double* input, double* output, int n, int w, int w_flag);
// Centred moving average over w values (w_flag != 0: triangular weights).
int boxcar_smooth(const double* input, double* output, int n, int w, int w_flag);

int time_init(file init, control_struct* ctrl);
int co2_init(file init, co2control_struct* co2, int simyears);
int ndep_init(file init, ndep_control_struct* ndep, int simyears);

int sitec_init(file init, siteconst_struct* sitec);
int soilb_estimation(double sand, double silt, double* soil_b, double* vwc_sat, double* vwc_fc, double* vwc_wp,
                     double* BD, double* RCN);

int epc_init(file init, epconst_struct* epc, control_struct* ctrl);

int wstate_init(file init, const siteconst_struct* sitec, wstate_struct* ws);
int cnstate_init(file init, const epconst_struct* epc, cstate_struct* cs, cinit_struct* cinit, nstate_struct* ns);

int daymet(const control_struct* ctrl, const metarr_struct* metarr, const siteconst_struct* sitec,
           const epconst_struct* epc, const planting_struct* PLT, const harvesting_struct* HRV,
           const wstate_struct* ws, epvar_struct* epv, metvar_struct* metv, const double* tair_annavg_ptr,
           int metday);
int atm_pres(double elev, double* pa);
