// Daily soil water movement: curve-number runoff, the chosen soil water
// method (Richards solver or tipping bucket), bare-soil evaporation from the
// top layer, the bottom boundary layer, pond evaporation and the admissible
// range of every layer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

int multilayer_hydrolprocess(const control_struct* ctrl, const siteconst_struct* sitec, const epconst_struct* epc,
                             epvar_struct* epv, wstate_struct* ws, wflux_struct* wf, const column_consts* k)
{
    int ok = 1;

    // A curve number outside (0, 100] gives no meaningful retention (an
    // infinite or negative S) and would turn the runoff into nonsense.
    if (!(sitec->RCN > 0 && sitec->RCN <= 100)) {
        msg_printf("Error in multilayer_hydrolprocess(): runoff curve number %g must be greater than 0 and at "
                    "most 100\n",
                    sitec->RCN);
        return 1;
    }

    // 1. Surface runoff by the curve number (canopy drip does not run off).
    const double P = wf->prcp_to_soilw + wf->snoww_to_soilw + wf->IRG_to_prcp + ws->pond_water;
    const double S = 254. * (100. / sitec->RCN - 1.);  // retention [mm]
    const double c = 0.15 * (sitec->vwc_sat[0] - epv->vwc[0]) / (sitec->vwc_sat[0] - sitec->vwc_hw[0]);
    const double Ia = S * c;  // initial abstraction [mm]
    wf->prcp_to_runoff = P > Ia ? (P - Ia) * (P - Ia) / (P + S * (1. - c)) : 0.;

    // 2. Infiltration and movement through the layers.
    if (epc->SHCM_flag == 0) {
        if (richards(sitec, epc, epv, ws, wf)) {
            msg_printf("Error in richards() from vesk()\n");
            ok = 0;
        }
    } else if (tipping(sitec, epc, epv, ws, wf, k)) {
        msg_printf("Error in tipping() from vesk()\n");
        ok = 0;
    }

    // 3. Bare-soil evaporation, never drying the top layer below hygroscopic water.
    const double thick0 = sitec->soillayer_thickness[0];
    const double available = ws->soilw[0] - wf->soilw_evap - thick0 * sitec->vwc_hw[0] * 1000.;
    if (available < 0) wf->soilw_evap += available;
    ws->soilw[0] -= wf->soilw_evap;
    epv->vwc[0] = ws->soilw[0] / 1000. / thick0;

    // 4. Without a water table inside the profile the boundary layer is held
    // at field capacity; the water this takes or gives is deep percolation.
    // A table at exactly the bottom of the profile saturates nothing, so it
    // counts as below the profile.
    const int last = N_SOILLAYERS - 1;
    if (sitec->gwd_act == NODATA || sitec->gwd_act >= sitec->soillayer_depth[last]) {
        const double fc_water = sitec->soillayer_thickness[last] * sitec->vwc_fc[last] * 1000.;
        ws->deeppercolation_snk += ws->soilw[last] - fc_water;
        ws->soilw[last] = fc_water;
        epv->vwc[last] = sitec->vwc_fc[last];
    }

    // 5. Pond evaporation (applied by the water state update).
    if (ws->pond_water > 0) {
        if (ctrl->onscreen && ctrl->spinup == 0)
            msg_printf("INFORMATION: pond water on soil surface on yday: %3i\n", ctrl->yday);
        wf->pondw_evap = std::min(ws->pond_water, wf->pot_evap);
    }

    // 6. Admissible range. Small departures are rounding of the methods and
    // are corrected against deep percolation; larger ones are faults. For
    // the boundary layer the correction goes into its percolation flux
    // only, which the water state update books into the sink.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double thick = sitec->soillayer_thickness[l];
        if (!std::isfinite(ws->soilw[l]) || !std::isfinite(epv->vwc[l])) {
            msg_printf("FATAL ERROR in soil water content calculation (multilayer_hydrolprocess.c)\n");
            ok = 0;
            continue;
        }
        if (epv->vwc[l] < sitec->vwc_hw[l]) {
            const double d = sitec->vwc_hw[l] - epv->vwc[l];
            if (d < 0.001) {
                // the missing water, d x thickness x 1000, taken as the exact
                // change of the store so that the balance closes to rounding
                const double filled = sitec->vwc_hw[l] * thick * 1000.;
                const double water = filled - ws->soilw[l];
                wf->soilw_percolated[l] -= water;
                if (l != last) ws->deeppercolation_snk -= water;
                epv->vwc[l] = sitec->vwc_hw[l];
                ws->soilw[l] = filled;
            } else {
                msg_printf("FATAL ERROR in soil water content calculation (multilayer_hydrolprocess.c)\n");
                ok = 0;
            }
        }
        if (epv->vwc[l] > sitec->vwc_sat[l]) {
            const double e = epv->vwc[l] - sitec->vwc_sat[l];
            if (e < 0.01) {
                const double full = sitec->vwc_sat[l] * thick * 1000.;
                const double water = ws->soilw[l] - full;  // e x thickness x 1000
                wf->soilw_percolated[l] += water;
                if (l != last) ws->deeppercolation_snk += water;
                epv->vwc[l] = sitec->vwc_sat[l];
                ws->soilw[l] = full;
            } else {
                msg_printf("FATAL ERROR in soil water content calculation (multilayer_hydrolprocess)\n");
                ok = 0;
            }
        }
    }

    return ok ? 0 : 1;
}
