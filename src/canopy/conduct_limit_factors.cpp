// Critical soil water limits of stomatal conductance, once per run: limit 1
// (drought stress below it) and limit 2 (waterlogging stress above it) of
// every soil layer, as water content, water potential and position on the
// wilting-point-to-saturation scale.
#include <cmath>
#include <cstdio>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

bool given(double v)
{
    return v != NODATA;
}

// Water content [m3 m-3] at which the retention relation
// psi = psi_sat * b^(vwc_sat / vwc) gives the potential psi. The relation
// has a solution only for b > 0 and psi / psi_sat > 1 (drier than
// saturation); otherwise the value is refused, the limit is put at
// saturation and *ok is cleared.
double vwc_of_psi(const char* name, double psi, int layer, double soil_b, double psi_sat, double vwc_sat,
                  int* ok)
{
    const double ratio = psi / psi_sat;
    if (soil_b > 0 && ratio > 1) return vwc_sat * std::log(soil_b) / std::log(ratio);
    msg_printf("ERROR: %s data (EPC file) cannot be converted to soil water content in soil layer %d: "
                "%s = %g MPa, psi_sat = %g MPa, soil_b = %g\n",
                name, layer, name, psi, psi_sat, soil_b);
    *ok = 0;
    return vwc_sat;
}

}  // namespace

int conduct_limit_factors(file logfile, const control_struct* ctrl, const siteconst_struct* sitec,
                          const epconst_struct* epc, epvar_struct* epv)
{
    int ok = 1;

    if ((given(epc->relVWC_crit1) && given(epc->PSI_crit1)) || (given(epc->relVWC_crit2) && given(epc->PSI_crit2))) {
        msg_printf("ERROR: critical relSWC and PSI data are set simultaneously in EPC file, please check it!\n");
        ok = 0;
    }
    // The potential of a relative limit is psi_ref * rel^(-b): infinite or
    // undefined for a limit at or below zero water.
    if (given(epc->relVWC_crit1) && !(epc->relVWC_crit1 > 0)) {
        msg_printf("ERROR: relVWC_crit1 data (EPC file) must be positive: relVWC_crit1 = %g\n", epc->relVWC_crit1);
        ok = 0;
    }
    if (given(epc->relVWC_crit2) && !(epc->relVWC_crit2 > 0)) {
        msg_printf("ERROR: relVWC_crit2 data (EPC file) must be positive: relVWC_crit2 = %g\n", epc->relVWC_crit2);
        ok = 0;
    }
    const bool rel1_usable = given(epc->relVWC_crit1) && epc->relVWC_crit1 > 0;
    const bool rel2_usable = given(epc->relVWC_crit2) && epc->relVWC_crit2 > 0;

    for (int layer = 0; layer < N_SOILLAYERS; ++layer) {
        const double soil_b = sitec->soil_b[layer];
        const double psi_sat = sitec->psi_sat[layer];
        const double psi_fc = sitec->psi_fc[layer];
        const double vwc_sat = sitec->vwc_sat[layer];
        const double vwc_fc = sitec->vwc_fc[layer];
        const double vwc_wp = sitec->vwc_wp[layer];
        double vwc_crit1;
        double psi_crit1;
        double vwc_crit2;
        double psi_crit2;

        // limit 1, anchored at field capacity
        if (given(epc->relVWC_crit1)) {
            vwc_crit1 = epc->relVWC_crit1 * vwc_fc;
            psi_crit1 = rel1_usable ? psi_fc * std::pow(epc->relVWC_crit1, -soil_b) : psi_fc;
            if (vwc_crit1 > vwc_sat) {
                msg_printf("ERROR: VWC_crit1 data (calculated from relVWC_crit1 in EPC file) is greater than "
                            "saturation value\n");
                ok = 0;
            }
        } else if (given(epc->PSI_crit1)) {
            psi_crit1 = epc->PSI_crit1;
            if (!(psi_sat > psi_crit1)) {
                msg_printf("ERROR: PSI_crit1 data (EPC file) is greater than saturation value\n");
                ok = 0;
            }
            vwc_crit1 = vwc_of_psi("PSI_crit1", psi_crit1, layer, soil_b, psi_sat, vwc_sat, &ok);
            if (vwc_crit1 > vwc_sat) vwc_crit1 = vwc_sat;
        } else {
            psi_crit1 = psi_fc;
            vwc_crit1 = vwc_fc;
        }

        // limit 2, anchored at saturation
        if (given(epc->relVWC_crit2)) {
            vwc_crit2 = epc->relVWC_crit2 * vwc_sat;
            psi_crit2 = rel2_usable ? psi_sat * std::pow(epc->relVWC_crit2, -soil_b) : psi_sat;
        } else if (given(epc->PSI_crit2)) {
            psi_crit2 = epc->PSI_crit2;
            if (!(psi_sat > psi_crit2)) {
                msg_printf("ERROR: PSI_crit2 data (EPC file) is greater than saturation value\n");
                ok = 0;
            }
            vwc_crit2 = vwc_of_psi("PSI_crit2", psi_crit2, layer, soil_b, psi_sat, vwc_sat, &ok);
            if (vwc_crit2 > vwc_sat) vwc_crit2 = vwc_sat;
        } else {
            psi_crit2 = psi_sat;
            vwc_crit2 = vwc_sat;
        }

        if (vwc_crit2 > vwc_sat) {
            msg_printf("ERROR: VWC_crit2 data (calculated from relVWC_crit2 in EPC file) is greater than "
                        "saturation value\n");
            ok = 0;
        }
        // Checked only on otherwise sound limits, where the order means something.
        if (ok && vwc_crit1 > vwc_crit2) {
            msg_printf("ERROR: VWC_crit1 data is greater then VWC_crit2 data (calculated from relVWC_crit2 in EPC "
                        "file)\n");
            ok = 0;
        }

        const double range = vwc_sat - vwc_wp;
        epv->vwc_ratio_crit1[layer] = (vwc_crit1 - vwc_wp) / range;
        epv->vwc_ratio_crit2[layer] = (vwc_crit2 - vwc_wp) / range;
        epv->vwc_crit1[layer] = vwc_crit1;
        epv->vwc_crit2[layer] = vwc_crit2;
        epv->psi_crit1[layer] = psi_crit1;
        epv->psi_crit2[layer] = psi_crit2;
    }

    // The transient phase follows a spinup whose log already holds the values.
    if (ctrl->spinup <= 1 && logfile.ptr != nullptr) {
        std::fprintf(logfile.ptr, "Limitation values of SWC (m3/m3) and PSI (MPa) in top soil layer\n");
        std::fprintf(logfile.ptr, "SWC (limit1 and limit2):  %12.3f %12.3f\n", epv->vwc_crit1[0], epv->vwc_crit2[0]);
        std::fprintf(logfile.ptr, "PSI (limit1 and limit2):  %12.4f %12.4f\n", epv->psi_crit1[0], epv->psi_crit2[0]);
        std::fprintf(logfile.ptr, " \n");
    }
    return ok ? 0 : 1;
}
