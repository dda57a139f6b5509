// Soil: hydraulic state, water movement (tipping bucket and Richards),
// groundwater, rooting and transpiration by layer, temperature,
// decomposition and mineral nitrogen.
#pragma once

#include "vesk_struct.h"

// With potential false the water potential, pF and their profile average,
// which only outputs read, are left as they were.
int multilayer_hydrolparams(const siteconst_struct* sitec, wstate_struct* ws, epvar_struct* epv, metvar_struct* metv,
                            bool potential = true);
int multilayer_hydrolprocess(const control_struct* ctrl, const siteconst_struct* sitec, const epconst_struct* epc,
                             epvar_struct* epv, wstate_struct* ws, wflux_struct* wf);
int tipping(const siteconst_struct* sitec, const epconst_struct* epc, epvar_struct* epv, wstate_struct* ws,
            wflux_struct* wf);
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
int multilayer_rootdepth(const control_struct* ctrl, const epconst_struct* epc, const siteconst_struct* sitec,
                         const phenology_struct* phen, planting_struct* PLT, harvesting_struct* HRV, epvar_struct* epv,
                         nstate_struct* ns);
int multilayer_transpiration(const control_struct* ctrl, const siteconst_struct* sitec, epvar_struct* epv,
                             wstate_struct* ws, wflux_struct* wf);
int multilayer_tsoil(int yday, const epconst_struct* epc, const siteconst_struct* sitec, const wstate_struct* ws,
                     metvar_struct* metv, epvar_struct* epv);
// With trace_gases false the soil N2O and CH4 fluxes, which only outputs
// read, are not estimated (they stay 0).
int decomp(const metvar_struct* metv, const epconst_struct* epc, epvar_struct* epv, const siteconst_struct* sitec,
           cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf, ntemp_struct* nt,
           bool trace_gases = true);
int otherGHGflux_estimation(const epconst_struct* epc, double CNR, double BD, double VWC, double T, double* N2O_flux,
                            double* CH4_flux);
int multilayer_sminn(const epconst_struct* epc, const siteconst_struct* sitec, const epvar_struct* epv,
                     nstate_struct* ns, nflux_struct* nf, const wstate_struct* ws, const wflux_struct* wf);
