// Canopy processes: radiation, precipitation routing and snow, bare-soil
// evaporation, conductance, evapotranspiration, photosynthesis, respiration.
#pragma once

#include <cmath>

#include "base/ini.h"
#include "vesk_struct.h"

// Terms of the daylight air temperature t [degC] that several canopy modules
// of a day use: the slope of the saturation vapour pressure curve
// [Pa K-1] (Penman-Monteith) and the temperature factor of the diffusivity
// of water vapour, ((t + 273.15) / 293.15)^1.75 [-] (boundary-layer
// resistance and conductances).
struct air_terms {
    double t = NAN;  // temperature they were worked out at (NaN: none yet)
    double svp_slope = 0;
    double diffusivity_factor = 0;
};
// The terms at t: those of `cache` when it holds t, otherwise worked out
// into it (into a local record without a cache).
const air_terms& air_terms_at(double t, air_terms* cache);

int radtrans(const cstate_struct* cs, const epconst_struct* epc, metvar_struct* metv, epvar_struct* epv,
             double albedo);
int prcp_route(const metvar_struct* metv, double precip_int_coef, double all_lai, wflux_struct* wf);
int snowmelt(const metvar_struct* metv, wflux_struct* wf, double snoww);
int baresoil_evap(const metvar_struct* metv, wflux_struct* wf, double* dsr_ptr, air_terms* air = nullptr);
int conduct_limit_factors(file logfile, const control_struct* ctrl, const siteconst_struct* sitec,
                          const epconst_struct* epc, epvar_struct* epv);
int conduct_calc(const control_struct* ctrl, const metvar_struct* metv, const epconst_struct* epc,
                 const siteconst_struct* sitec, epvar_struct* epv, int simyr, air_terms* air = nullptr);
int penmon(const pmet_struct* in, int out_flag, double* et, air_terms* air = nullptr);
// Saturation vapour pressure over water [Pa] at t [degC], the Magnus form
// 610.7 exp(17.38 t / (239 + t)) that the Penman-Monteith step and the
// weather import's vapour pressure deficit share.
double sat_vapour_pressure(double t);
int canopy_et(const epconst_struct* epc, const metvar_struct* metv, epvar_struct* epv, wflux_struct* wf,
              air_terms* air = nullptr);
// Temperature terms of photosynthesis at the leaf temperature t [degC]:
// the Michaelis-Menten constants of Rubisco for O2 and CO2 (Ko, Kc [Pa]), its
// activity (act [umol CO2 kg-1 Rubisco s-1]) and, for C4 leaves, the constant
// of PEP carboxylase for CO2 (Kp [Pa]). Both leaf classes of a day share them.
struct psn_temperature_terms {
    double t = NAN;  // temperature they were worked out at (NaN: none yet)
    int c3 = 0;
    double Ko = 0, Kc = 0, act = 0, Kp = 0;
};
void psn_temperature(double t, int c3, psn_temperature_terms* terms);
// Photosynthesis of one leaf class. With `terms`, the temperature terms are
// taken from there when they were worked out at psn->t, and worked out there
// otherwise.
int photosynthesis(const epconst_struct* epc, const metvar_struct* metv, psn_struct* psn,
                   psn_temperature_terms* terms = nullptr);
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
