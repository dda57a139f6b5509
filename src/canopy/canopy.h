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

// Opt-in canopy extensions (canopy_extensions.cpp), used only when the INI
// section CANOPY_EXTENSIONS switches one on.
// The day's net longwave loss [W m-2] of the canopy and of the ground
// (0 unless the longwave switch is on).
struct canopy_energy_struct {
    double lw_canopy;
    double lw_ground;
};
bool canopy_ext_any(const canopy_ext_struct* ext);
// Aerodynamic conductance between a canopy and the air above it [m s-1].
double aerodynamic_conductance(int woody);
// The day's mean net longwave loss of the surface [W m-2] (FAO-56 eq. 39).
double net_longwave(const metvar_struct* metv, double lat, double elev, int yday);
// Shade-leaf conductance: the shaded leaves' stomatal conductance in
// proportion to their nitrogen per area (after conduct_calc).
int conduct_ext(const canopy_ext_struct* ext, const epconst_struct* epc, const metvar_struct* metv,
                epvar_struct* epv);
int canopy_ext_energy(const canopy_ext_struct* ext, const metvar_struct* metv, const siteconst_struct* sitec,
                      int yday, canopy_energy_struct* e);
int prcp_route_ext(const canopy_ext_struct* ext, const metvar_struct* metv, double precip_int_coef, double all_lai,
                   double proj_lai, wflux_struct* wf);
int snowmelt_ext(const canopy_energy_struct* e, const metvar_struct* metv, wflux_struct* wf, double snoww);
int baresoil_evap_ext(const canopy_ext_struct* ext, const canopy_energy_struct* e, const metvar_struct* metv,
                      const siteconst_struct* sitec, const epvar_struct* epv, wflux_struct* wf, double* dsr_ptr);
int canopy_et_ext(const canopy_ext_struct* ext, const canopy_energy_struct* e, const epconst_struct* epc,
                  const metvar_struct* metv, epvar_struct* epv, wflux_struct* wf);
// Reads the optional section CANOPY_EXTENSIONS where the closing keyword
// END_INIT is expected: when the next keyword is another, the stream is
// left where it was and every switch is 0.
int canopy_ext_init(file init, canopy_ext_struct* ext);
