// Tipping-bucket soil water method: the day's infiltration fills the layers
// from the top, each layer above field capacity drains a fixed share of its
// surplus (limited by the saturated conductivity), water that finds no room
// is pushed back up and finally to the pond, and neighbouring layers then
// exchange water by diffusion within their plant-available range.
// Amounts are in cm of water and conductivities in cm/day inside.
#include <algorithm>
#include <cmath>

#include "soil/soil.h"

namespace {

constexpr int N_PROFILE = N_SOILLAYERS - 1;  // layers moved by the method (0-5)
constexpr double POND_MAX = 20.;             // largest pond kept on the surface [mm]

// Drainage coefficient [d-1] and hydraulic conductivity [cm d-1] of layer
// l that may pass on at most Ksat [cm d-1] (0 or its saturated
// conductivity); both are 0 for a layer that passes nothing on, which spares
// the two powers on most dry days.
double drainage_coef(double Ksat, const column_consts* k, int l)
{
    if (Ksat == 0) return 0.;
    return k ? k->drain_coef_sat[l] : tipping_drain_coef(Ksat);
}

// Ksat (vwc / vwc_sat)^(2b + 3), the power as exp2 of a base-2 logarithm
// (the same to within a unit of the last digit, at less cost).
double conductivity(double Ksat, double vwc, double vwc_sat, double soil_b)
{
    return Ksat == 0 ? 0. : Ksat * std::exp2((2. * soil_b + 3.) * std::log2(vwc / vwc_sat));
}

// Saturated conductivity of layer l [cm d-1].
double ksat_cm_day(const siteconst_struct* sitec, int l)
{
    return sitec->hydr_conduct_sat[l] * 100. * 86400.;
}

}  // namespace

double tipping_drain_coef(double Ksat)
{
    return 0.1122 * std::pow(Ksat, 0.339);
}

void column_constants(const siteconst_struct* sitec, column_consts* k)
{
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        k->log_midpoint[l] = std::log(sitec->soillayer_midpoint[l]);
        k->drain_coef_sat[l] = tipping_drain_coef(ksat_cm_day(sitec, l));
    }
}

int tipping(const siteconst_struct* sitec, const epconst_struct* epc, epvar_struct* epv, wstate_struct* ws,
            wflux_struct* wf, const column_consts* k)
{
    double* vwc = epv->vwc;
    double* soilw = ws->soilw;
    double DRN[N_SOILLAYERS] = {0};

    // The whole pond is offered for infiltration; what cannot enter the soil
    // comes back to the pond below. Water pushed back by several overflowing
    // layers is summed.
    wf->pondw_to_soilw = ws->pond_water;
    wf->soilw_to_pondw = 0;
    double INFILT = (wf->pondw_to_soilw + wf->IRG_to_prcp + wf->snoww_to_soilw + wf->prcp_to_soilw +
                     wf->canopyw_to_soilw - wf->prcp_to_runoff) *
                    0.1;

    if (INFILT > 0) {
        double DRAIN = 0;  // last drainage computed in the pass [cm]
        for (int l = 0; l < N_PROFILE; ++l) {
            const double dz = sitec->soillayer_thickness[l] * 100.;
            // A saturated layer below takes no drainage.
            const bool below_full = !(sitec->vwc_sat[l + 1] - vwc[l + 1] > 1e-10);
            const double Ksat = below_full ? 0. : ksat_cm_day(sitec, l);
            const double SWCON = drainage_coef(Ksat, k, l);
            const double K = conductivity(Ksat, vwc[l], sitec->vwc_sat[l], sitec->soil_b[l]);
            double theta = vwc[l];
            const double HOLD = (sitec->vwc_sat[l] - theta) * dz;

            if (INFILT > 0 && INFILT > HOLD) {
                // The layer overflows: it fills to saturation and drains.
                DRAIN = (sitec->vwc_sat[l] - sitec->vwc_fc[l]) * SWCON * dz;
                DRN[l] = INFILT - HOLD + DRAIN;
                if (DRN[l] > Ksat) {
                    DRN[l] = Ksat;
                    DRAIN = DRN[l] + HOLD - INFILT;
                }
                theta += (INFILT - DRN[l]) / dz;
                if (theta >= sitec->vwc_sat[l]) {
                    double EXCESS = (theta - sitec->vwc_sat[l]) * dz;
                    theta = sitec->vwc_sat[l];
                    if (EXCESS > 0) {
                        // Back up into the layers above, then to the surface.
                        for (int ll = l - 1; ll >= 0; --ll) {
                            const double room =
                                (sitec->vwc_sat[ll] - vwc[ll]) * sitec->soillayer_thickness[ll] * 1000. * 0.1;
                            const double H = std::min(EXCESS, room);
                            soilw[ll] += H / 0.1;
                            vwc[ll] = soilw[ll] / sitec->soillayer_thickness[ll] / 1000.;
                            DRN[ll] = std::max(DRN[ll] - EXCESS, 0.);
                            EXCESS -= H;
                        }
                        wf->soilw_to_pondw += EXCESS / 0.1;
                    }
                }
                INFILT = DRN[l];
            } else {
                theta += INFILT / dz;
                if (theta >= sitec->vwc_fc[l]) {
                    DRAIN = (theta - sitec->vwc_fc[l]) * SWCON * dz;
                    DRN[l] = DRAIN;
                    if (DRN[l] > Ksat) {
                        DRN[l] = Ksat;
                        DRAIN = DRN[l];
                    }
                    theta -= DRAIN / dz;
                    INFILT = DRAIN;
                } else {
                    INFILT = 0;
                    DRN[l] = 0;
                }
            }

            vwc[l] = theta;
            soilw[l] = sitec->soillayer_thickness[l] * theta * 1000.;
            wf->soilw_percolated[l] = DRN[l] / 100. * 1000.;
            epv->drcoeff_tipping[l] = SWCON;
            epv->conduct_tipping[l] = K;
            epv->INFILT_tipping[l] = INFILT;
            epv->DRAIN_tipping[l] = DRAIN;
            epv->DRN_tipping[l] = DRN[l];
            epv->HOLD_tipping[l] = HOLD;
        }
    } else {
        // No water enters: the drainage each layer could pass on is reported,
        // but the water contents stay as they are.
        for (int l = 0; l < N_PROFILE; ++l) {
            const double dz = sitec->soillayer_thickness[l] * 100.;
            const bool below_full = sitec->vwc_sat[l + 1] - vwc[l + 1] < 1e-10;
            const double Ksat = below_full ? ksat_cm_day(sitec, l) : 0.;
            const double SWCON = drainage_coef(Ksat, k, l);
            const double K = conductivity(Ksat, vwc[l], sitec->vwc_sat[l], sitec->soil_b[l]);
            const double theta = vwc[l];
            double DRMX = 0;
            if (theta - sitec->vwc_fc[l] > 1e-10) DRMX = std::max((theta - sitec->vwc_fc[l]) * SWCON * dz, 0.);
            if (l == 0) {
                DRN[0] = DRMX;
            } else {
                const double HOLD = theta < sitec->vwc_fc[l] ? (sitec->vwc_fc[l] - theta) * dz : 0.;
                DRN[l] = std::max(DRN[l - 1] + DRMX - HOLD, 0.);
            }
            if (DRN[l] > Ksat) DRN[l] = Ksat;
            wf->soilw_percolated[l] = DRN[l] / 100. * 1000.;
            epv->drcoeff_tipping[l] = SWCON;
            epv->conduct_tipping[l] = K;
            epv->INFILT_tipping[l] = INFILT;
            epv->DRAIN_tipping[l] = 0;
            epv->DRN_tipping[l] = DRN[l];
        }
    }

    // Pond: what came back replaces what was offered; above the largest pond
    // the surplus runs off.
    ws->pond_water += wf->soilw_to_pondw - wf->pondw_to_soilw;
    if (ws->pond_water > POND_MAX) {
        wf->prcp_to_runoff += ws->pond_water - POND_MAX;
        ws->pond_water = POND_MAX;
    }

    if (epc->SHCM_flag != 2) {
        for (int l = 0; l < N_PROFILE - 1; ++l) {
            const double dz0 = sitec->soillayer_thickness[l] * 100.;
            const double dz1 = sitec->soillayer_thickness[l + 1] * 100.;
            const double ESW0 = sitec->vwc_fc[l] - sitec->vwc_wp[l];
            const double ESW1 = sitec->vwc_fc[l + 1] - sitec->vwc_wp[l + 1];
            const double T0 = std::max(std::min(vwc[l] - sitec->vwc_wp[l], ESW0), 0.);
            const double T1 = std::max(std::min(vwc[l + 1] - sitec->vwc_wp[l + 1], ESW1), 0.);
            const double inner = (T0 * dz0 + T1 * dz1) / (dz0 + dz1);
            const double DBAR = std::min(0.88 * std::exp(17.7 * inner), 100.);
            const double GRAD = (T1 / ESW1 - T0 / ESW0) * (ESW0 * dz0 + ESW1 * dz1) / (dz0 + dz1);
            const double FLOW = DBAR * GRAD / (dz0 + dz1) * 0.5;  // cm, positive upward
            wf->soilw_diffused[l] = std::fabs(FLOW) > 0 ? -FLOW / 100. * 1000. : 0.;
            soilw[l] -= wf->soilw_diffused[l];
            soilw[l + 1] += wf->soilw_diffused[l];
            vwc[l] = soilw[l] / sitec->soillayer_thickness[l] / 1000.;
            vwc[l + 1] = soilw[l + 1] / sitec->soillayer_thickness[l + 1] / 1000.;
        }
    }

    // What drained out of layer 5 leaves the profile.
    wf->soilw_diffused[N_SOILLAYERS - 1] = 0;
    wf->soilw_percolated[N_SOILLAYERS - 1] = INFILT / 0.1;
    return 0;
}
