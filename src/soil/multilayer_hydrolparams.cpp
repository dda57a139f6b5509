// Hydraulic state of the soil layers from their stored water: volumetric
// water content, water potential (Clapp-Hornberger retention curve) and pF,
// the thickness-weighted averages of the profile, and the clamp of layers
// slightly above saturation. No module reads the potential or pF: the day
// step asks for them only when an output names their average.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/message.h"
#include "soil/soil.h"

int multilayer_hydrolparams(const siteconst_struct* sitec, wstate_struct* ws, epvar_struct* epv, metvar_struct* metv,
                            bool potential)
{
    int ok = 1;
    double tsoil_avg = 0;
    double vwc_avg = 0;
    double psi_avg = 0;
    // Layers 0-5 form the profile (0-3 m); the boundary layer 6 is left out.
    const double profile_depth = sitec->soillayer_depth[N_SOILLAYERS - 2];

    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double thick = sitec->soillayer_thickness[l];
        const double vwc = ws->soilw[l] / (thick * 1000.);

        // A layer without water (or with a broken value) has no defined
        // potential: stop here rather than pass an infinity or a NaN on.
        if (!(vwc > 0) || !std::isfinite(vwc)) {
            msg_printf("Fatal error: soil water content is zero, negative or not a number in layer %d "
                        "(multilayer_hydrolparams.c)\n",
                        l);
            ok = 0;
            epv->vwc[l] = vwc;
            continue;
        }

        epv->vwc[l] = vwc;
        double psi = 0;
        if (potential) {
            psi = sitec->psi_sat[l] * std::pow(vwc / sitec->vwc_sat[l], -sitec->soil_b[l]);
            epv->psi[l] = psi;
            // 1 MPa = 10000 cm water head. The base-10 logarithm as the natural
            // one times log10(e): equal to within rounding, at half the cost.
            epv->pF[l] = std::log(std::fabs(psi * 10000.)) * std::numbers::log10e;
        }

        if (l < N_SOILLAYERS - 1) {
            const double w = thick / profile_depth;
            tsoil_avg += w * metv->tsoil[l];
            vwc_avg += w * vwc;
            psi_avg += w * psi;
        }

        if (vwc > sitec->vwc_sat[l]) {
            const double excess = vwc - sitec->vwc_sat[l];
            if (excess <= 0.001) {
                // Within rounding of the water movement: the surplus (excess x
                // thickness x 1000, taken as the exact change of the store)
                // drains away.
                const double full = thick * sitec->vwc_sat[l] * 1000.;
                ws->deeppercolation_snk += ws->soilw[l] - full;
                epv->vwc[l] = sitec->vwc_sat[l];
                ws->soilw[l] = full;
            } else {
                msg_printf("Fatal error: soil water content is higher than saturation value "
                            "(multilayer_hydrolparams.c)\n");
                ok = 0;
            }
        }
    }

    epv->vwc_avg = vwc_avg;
    if (potential) epv->psi_avg = psi_avg;
    metv->tsoil_avg = tsoil_avg;
    return ok ? 0 : 1;
}
