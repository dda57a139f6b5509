// Canopy processes: radiation, precipitation routing and snow, bare-soil
// evaporation, conductance, evapotranspiration, photosynthesis, respiration.
#pragma once

#include "base/ini.h"
#include "vesk_struct.h"

int radtrans(const cstate_struct* cs, const epconst_struct* epc, metvar_struct* metv, epvar_struct* epv,
             double albedo);
int prcp_route(const metvar_struct* metv, double precip_int_coef, double all_lai, wflux_struct* wf);
int snowmelt(const metvar_struct* metv, wflux_struct* wf, double snoww);
int baresoil_evap(const metvar_struct* metv, wflux_struct* wf, double* dsr_ptr);
int conduct_limit_factors(file logfile, const control_struct* ctrl, const siteconst_struct* sitec,
                          const epconst_struct* epc, epvar_struct* epv);
int conduct_calc(const control_struct* ctrl, const metvar_struct* metv, const epconst_struct* epc,
                 const siteconst_struct* sitec, epvar_struct* epv, int simyr);
int penmon(const pmet_struct* in, int out_flag, double* et);
// Saturation vapour pressure over water [Pa] at t [degC], the Magnus form
// 610.7 exp(17.38 t / (239 + t)) that the Penman-Monteith step and the
// weather import's vapour pressure deficit share.
double sat_vapour_pressure(double t);
int canopy_et(const epconst_struct* epc, const metvar_struct* metv, epvar_struct* epv, wflux_struct* wf);
int photosynthesis(const epconst_struct* epc, const metvar_struct* metv, psn_struct* psn);
int maint_resp(const cstate_struct* cs, const nstate_struct* ns, const epconst_struct* epc, const metvar_struct* metv,
               cflux_struct* cf, epvar_struct* epv);
int growth_resp(const epconst_struct* epc, cflux_struct* cf);
