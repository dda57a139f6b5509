// Soil: hydraulic state, water movement (tipping bucket and Richards),
// groundwater, rooting and transpiration by layer, temperature,
// decomposition and mineral nitrogen.
#pragma once

#include <cmath>

#include "vesk_struct.h"

// With potential false the water potential, pF and their profile average,
// which only outputs read, are left as they were.
// Values of the soil column that stay the same for a whole run and that
// the day's modules would otherwise work out again every day.
struct column_consts {
    double log_midpoint[N_SOILLAYERS];    // ln of the layer's midpoint depth (temperature profile) [ln m]
    double drain_coef_sat[N_SOILLAYERS];  // tipping-bucket drainage coefficient at the saturated conductivity [d-1]
};
void column_constants(const siteconst_struct* sitec, column_consts* k);
// Tipping-bucket drainage coefficient [d-1] of a layer passing on at most
// Ksat [cm d-1]: 0.1122 Ksat^0.339.
double tipping_drain_coef(double Ksat);

int multilayer_hydrolparams(const siteconst_struct* sitec, wstate_struct* ws, epvar_struct* epv, metvar_struct* metv,
                            bool potential = true);
// With the run's column constants k the tipping bucket takes its drainage
// coefficients from them (the same values); without, it computes them.
int multilayer_hydrolprocess(const control_struct* ctrl, const siteconst_struct* sitec, const epconst_struct* epc,
                             epvar_struct* epv, wstate_struct* ws, wflux_struct* wf, const column_consts* k = nullptr);
int tipping(const siteconst_struct* sitec, const epconst_struct* epc, epvar_struct* epv, wstate_struct* ws,
            wflux_struct* wf, const column_consts* k = nullptr);
int richards(const siteconst_struct* sitec, const epconst_struct* epc, epvar_struct* epv, wstate_struct* ws,
             wflux_struct* wf);
// One step of n_sec seconds of the Richards exchange between layers 0-6 on
// the working arrays (kg/m2, m3/m3); adds the step's percolation and
// diffusion to wf and the water moved into layer 6 to *into_boundary.
// Returns the largest change of water content in one second of the step's
// flows [1/s], which sets the length of the next step.
double richards_step(const siteconst_struct* sitec, int n_sec, double* soilw_act, double* vwc_act, double* hydr_conduct,
                     double* hydr_diffus, wflux_struct* wf, double* into_boundary);
int groundwater_init(siteconst_struct* sitec, control_struct* ctrl);
int groundwater(const control_struct* ctrl, siteconst_struct* sitec, epvar_struct* epv, wstate_struct* ws,
                wflux_struct* wf);
// The root profile of one soil column at a rooting depth: the share of
// root length in each layer, kept by the depth and the profile parameter it
// was worked out for, so that a day at the same depth (a woody plant's every
// day) takes it as it is.
struct root_profile {
    double depth = NAN;  // rooting depth it was worked out at [m] (NaN: none yet)
    double param = NAN;  // the profile parameter (rootdistrib_param) it was worked out with
    double prop[N_SOILLAYERS] = {};
};
// With `profile` (one per soil column), the shares of root length come from
// it when it holds the day's depth and parameter, and are kept there when
// worked out.
int multilayer_rootdepth(const control_struct* ctrl, const epconst_struct* epc, const siteconst_struct* sitec,
                         const phenology_struct* phen, planting_struct* PLT, harvesting_struct* HRV, epvar_struct* epv,
                         nstate_struct* ns, root_profile* profile = nullptr);
int multilayer_transpiration(const control_struct* ctrl, const siteconst_struct* sitec, epvar_struct* epv,
                             wstate_struct* ws, wflux_struct* wf);
// With the run's column constants k the logarithmic profile takes the
// layers' ln midpoints from them (the same values).
int multilayer_tsoil(int yday, const epconst_struct* epc, const siteconst_struct* sitec, const wstate_struct* ws,
                     metvar_struct* metv, epvar_struct* epv, const column_consts* k = nullptr);
// With trace_gases false the soil N2O and CH4 fluxes, which only outputs
// read, are not estimated (they stay 0).
int decomp(const metvar_struct* metv, const epconst_struct* epc, epvar_struct* epv, const siteconst_struct* sitec,
           cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf, ntemp_struct* nt,
           bool trace_gases = true);
int otherGHGflux_estimation(const epconst_struct* epc, double CNR, double BD, double VWC, double T, double* N2O_flux,
                            double* CH4_flux);
int multilayer_sminn(const epconst_struct* epc, const siteconst_struct* sitec, const epvar_struct* epv,
                     nstate_struct* ns, nflux_struct* nf, const wstate_struct* ws, const wflux_struct* wf);
