// Richards-equation soil water method: within one day, on an adaptive
// sub-daily step, water infiltrates into the top layer and moves between
// neighbouring layers 0-6 by gravity drainage and diffusion. Conductivity
// in m/s, fluxes in kg/m2/s, water in kg/m2, time in s.
#include <algorithm>
#include <cmath>

#include "soil/soil.h"

namespace {

constexpr int SECONDS_PER_DAY = 86400;
constexpr double POND_MAX = 20.;  // largest pond kept on the surface [mm]

// 10^n seconds for the step exponents n = 0-4 (larger ones exceed a day).
constexpr int POW10_SECONDS[5] = {1, 10, 100, 1000, 10000};

// What every step needs of a layer and that stays the same all day.
struct layer_consts {
    double hw, fc, sat;  // hygroscopic water, field capacity, saturation [kg/m2]
    double conduct_exp;  // exponent of the conductivity, 2 b + 3
    double diffus_coef;  // b Ksat (-100 psi_sat) / vwc_sat [m2/s]
    double diffus_exp;   // exponent of the diffusivity, b + 2
};

void layer_constants(const siteconst_struct* sitec, layer_consts c[N_SOILLAYERS])
{
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double dz = sitec->soillayer_thickness[l];
        c[l].hw = sitec->vwc_hw[l] * dz * 1000.;
        c[l].fc = sitec->vwc_fc[l] * dz * 1000.;
        c[l].sat = sitec->vwc_sat[l] * dz * 1000.;
        c[l].conduct_exp = 2. * sitec->soil_b[l] + 3.;
        // Clapp-Hornberger diffusivity; the potential at saturation in MPa
        // is taken as -100 x psi_sat m of head.
        c[l].diffus_coef =
            sitec->soil_b[l] * sitec->hydr_conduct_sat[l] * (-100. * sitec->psi_sat[l]) / sitec->vwc_sat[l];
        c[l].diffus_exp = sitec->soil_b[l] + 2.;
    }
}

// Diffusivity of layer i at water content vwc [m2/s].
double layer_diffusivity(const siteconst_struct* sitec, const layer_consts& c, int i, double vwc)
{
    return c.diffus_coef * std::pow(vwc / sitec->vwc_sat[i], c.diffus_exp);
}

double exchange_step(const siteconst_struct* sitec, const layer_consts* lc, int n_sec, double* soilw_act,
                     double* vwc_act, double* hydr_conduct, double* hydr_diffus, wflux_struct* wf,
                     double* into_boundary)
{
    const double* thick = sitec->soillayer_thickness;
    double vwc_diff_max = 0;
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) {
        const double dz0 = thick[l];
        const double dz1 = thick[l + 1];
        const layer_consts& c0l = lc[l];
        const layer_consts& c1l = lc[l + 1];

        // One power of the relative water content of layer l serves its
        // conductivity, (vwc / sat)^(2b + 3), and its diffusivity: (vwc /
        // sat)^(b + 2) is the square root of that power times vwc / sat
        // (equal to within a unit in the last place).
        const double rel0 = vwc_act[l] / sitec->vwc_sat[l];
        const double conduct_rel = std::pow(rel0, c0l.conduct_exp);
        hydr_conduct[l] = sitec->hydr_conduct_sat[l] * conduct_rel;
        double percol = hydr_conduct[l] * 1000.;
        const double D0 = c0l.diffus_coef * std::sqrt(conduct_rel * rel0);
        const double D1 = layer_diffusivity(sitec, c1l, l + 1, vwc_act[l + 1]);
        hydr_diffus[l] = (D0 * dz0 + D1 * dz1) / (dz0 + dz1);
        double diffus = hydr_diffus[l] * (vwc_act[l] - vwc_act[l + 1]) * 1000.;  // positive downward

        double wflux = n_sec * (percol + diffus);
        if (wflux > 0) {
            // The upper layer gives down to field capacity (to hygroscopic
            // water once below it); the lower one takes up to saturation.
            const double give = soilw_act[l] > c0l.fc ? soilw_act[l] - c0l.fc : soilw_act[l] - c0l.hw;
            const double limit = std::min(give, c1l.sat - soilw_act[l + 1]);
            if (wflux > limit) {
                wflux = limit;
                percol = limit / n_sec;
                diffus = 0;
            }
        } else {
            const double give = soilw_act[l + 1] > c1l.fc ? soilw_act[l + 1] - c1l.fc : soilw_act[l + 1] - c1l.hw;
            const double limit = std::min(give, c0l.sat - soilw_act[l]);
            if (limit < std::fabs(wflux)) {
                wflux = -limit;
                diffus = wflux / n_sec;
                percol = 0;
            }
        }

        // Change of water content in one second of this flow.
        const double c0 = std::fabs(vwc_act[l] - (soilw_act[l] - (percol + diffus)) / dz0 / 1000.);
        vwc_diff_max = std::max(vwc_diff_max, c0);
        if (l < N_SOILLAYERS - 2) {
            const double c1 = std::fabs(vwc_act[l + 1] - (soilw_act[l + 1] + percol + diffus) / dz1 / 1000.);
            vwc_diff_max = std::max(vwc_diff_max, c1);
        }

        soilw_act[l] -= wflux;
        soilw_act[l + 1] += wflux;
        vwc_act[l] = soilw_act[l] / dz0 / 1000.;
        vwc_act[l + 1] = soilw_act[l + 1] / dz1 / 1000.;
        wf->soilw_percolated[l] += n_sec * percol;
        wf->soilw_diffused[l] += n_sec * diffus;
        if (l == N_SOILLAYERS - 2) *into_boundary += wflux;
    }
    return vwc_diff_max;
}

}  // namespace

double richards_step(const siteconst_struct* sitec, int n_sec, double* soilw_act, double* vwc_act, double* hydr_conduct,
                     double* hydr_diffus, wflux_struct* wf, double* into_boundary)
{
    layer_consts lc[N_SOILLAYERS];
    layer_constants(sitec, lc);
    return exchange_step(sitec, lc, n_sec, soilw_act, vwc_act, hydr_conduct, hydr_diffus, wf, into_boundary);
}

int richards(const siteconst_struct* sitec, const epconst_struct* epc, epvar_struct* epv, wstate_struct* ws,
             wflux_struct* wf)
{
    const double discretlevel = epc->discretlevel_Richards + 3.;
    const double* thick = sitec->soillayer_thickness;

    double soilw_act[N_SOILLAYERS];
    double vwc_act[N_SOILLAYERS];
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        soilw_act[l] = ws->soilw[l];
        vwc_act[l] = epv->vwc[l];
    }
    // Layer 6 has no lower neighbour, so no flux is computed for it: its
    // conductivity and diffusivity are reported as 0.
    double hydr_conduct[N_SOILLAYERS] = {0};
    double hydr_diffus[N_SOILLAYERS] = {0};
    // Water moved into layer 6, summed step by step: the same as the change
    // of its large store, without the rounding of that store.
    double into_boundary = 0;

    wf->pondw_to_soilw = ws->pond_water;
    double INFILT = wf->pondw_to_soilw + wf->IRG_to_prcp + wf->snoww_to_soilw + wf->prcp_to_soilw +
                    wf->canopyw_to_soilw - wf->prcp_to_runoff;

    layer_consts lc[N_SOILLAYERS];
    layer_constants(sitec, lc);
    const double sat_top = sitec->vwc_sat[0] * thick[0] * 1000.;
    int n_second = 0;
    int n_sec = 1;
    int step = 0;
    while (n_second < SECONDS_PER_DAY) {
        // Whatever the top layer can hold enters it at once.
        const double DRAIN = std::min(INFILT, sat_top - soilw_act[0]);
        soilw_act[0] += DRAIN;
        vwc_act[0] = soilw_act[0] / thick[0] / 1000.;
        INFILT -= DRAIN;

        const double vwc_diff_max =
            exchange_step(sitec, lc, n_sec, soilw_act, vwc_act, hydr_conduct, hydr_diffus, wf, &into_boundary);

        // The step just computed lasted n_sec seconds.
        n_second += n_sec;

        // Next step: 10^|discretlevel + floor(log10(rate))| s while that sum
        // is negative, else 1 s; the rest of the day when nothing moves.
        // Exponents of 5 or more already exceed a day.
        int n_sec_new = SECONDS_PER_DAY;
        if (vwc_diff_max > 0) {
            const double x = discretlevel + std::floor(std::log10(vwc_diff_max));
            const double exponent = x < 0 ? -x : 0.;
            n_sec_new = exponent >= 5 ? SECONDS_PER_DAY : POW10_SECONDS[static_cast<int>(exponent)];
        }

        if (step == 0) {
            std::copy(hydr_conduct, hydr_conduct + N_SOILLAYERS, epv->hydr_conduct_S);
            std::copy(hydr_diffus, hydr_diffus + N_SOILLAYERS, epv->hydr_diffus_S);
        }
        if (n_second >= SECONDS_PER_DAY) {
            std::copy(hydr_conduct, hydr_conduct + N_SOILLAYERS, epv->hydr_conduct_E);
            std::copy(hydr_diffus, hydr_diffus + N_SOILLAYERS, epv->hydr_diffus_E);
        }
        // The last step takes exactly what is left of the day, so that every
        // day integrates 86400 s.
        n_sec = std::min(n_sec_new, SECONDS_PER_DAY - n_second);
        ++step;
    }

    for (int l = 0; l < N_SOILLAYERS - 1; ++l) {
        ws->soilw[l] = soilw_act[l];
        epv->vwc[l] = vwc_act[l];
    }
    // Layer 6 keeps its stored water: what moved into it left the profile.
    wf->soilw_percolated[N_SOILLAYERS - 1] = into_boundary;

    // Infiltration the full top layer could not take goes back to the pond,
    // which replaces the pond offered; above the largest pond it runs off.
    wf->soilw_to_pondw = INFILT;
    ws->pond_water += wf->soilw_to_pondw - wf->pondw_to_soilw;
    if (ws->pond_water > POND_MAX) {
        wf->prcp_to_runoff += ws->pond_water - POND_MAX;
        ws->pond_water = POND_MAX;
    }
    return 0;
}
