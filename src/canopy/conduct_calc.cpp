// Daily leaf and canopy conductances: a maximum stomatal conductance,
// optionally scaled by CO2, reduced by multipliers for light, root-zone soil
// water, night frost and vapour pressure deficit, corrected for temperature
// and pressure, and combined with cuticular and boundary-layer conductances.
#include <cmath>
#include <cstdio>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

constexpr double P_REF = 101300.0;  // [Pa]
constexpr double PPFD_HALF = 75.0;  // PPFD of half-open stomata [umol m-2 s-1]
constexpr double CO2_COEF = 39.43;
constexpr double CO2_EXP = -0.64;
constexpr double p_co2 = 0.9115766171874484;  // CO2 response at 360 ppm, so that the multiplier is 1 there
constexpr double WATERLOG_END = 1.01;          // end of the waterlogging ramp on the wp-to-saturation scale
constexpr double TMIN_CLOSED = -8.0;           // [degC]
constexpr double TMIN_SLOPE = 0.125;           // [degC-1]

double light_multiplier(double ppfd)
{
    return ppfd / (ppfd + PPFD_HALF);
}

// Two conductances in series; no path when both are closed.
double in_series(double g1, double g2)
{
    const double sum = g1 + g2;
    return sum > 0 ? g1 * g2 / sum : 0.0;
}

}  // namespace

int conduct_calc(const control_struct* ctrl, const metvar_struct* metv, const epconst_struct* epc,
                 const siteconst_struct* sitec, epvar_struct* epv, int simyr, air_terms* air)
{
    int status = 0;

    // conductances rise with the diffusivity of water vapour
    air_terms own;
    const double gcorr = air_terms_at(metv->tday, air != nullptr ? air : &own).diffusivity_factor * P_REF / metv->pa;
    const double gl_bl = epc->gl_bl * gcorr;
    const double gl_c = epc->gl_c * gcorr;

    const double m_ppfd_sun = light_multiplier(metv->ppfd_per_plaisun);
    const double m_ppfd_shade = light_multiplier(metv->ppfd_per_plaishade);

    // The empirical CO2 response diverges at 0 ppm: refused there.
    double m_co2 = 1.0;
    if (epc->CO2conduct_flag != 0) {
        if (metv->co2 > 0) {
            m_co2 = CO2_COEF * std::pow(metv->co2, CO2_EXP) / p_co2;
        } else {
            msg_printf("ERROR: the CO2 effect on stomatal conductance needs a positive CO2 concentration "
                        "(co2 = %g ppm), conduct_calc()\n",
                        metv->co2);
            status = 1;
        }
    }

    // The yearly maximum conductance serves the normal run and the transient
    // phase, never the spinup.
    double gl_smax = epc->gl_smax;
    if (ctrl->varMSC_flag != 0 && ctrl->spinup != 1) {
        if (simyr >= 0 && static_cast<std::size_t>(simyr) < epc->msc_array.size()) {
            gl_smax = epc->msc_array[static_cast<std::size_t>(simyr)];
        } else {
            msg_printf("ERROR: no annual maximum stomatal conductance for simulation year %d (%zu years given), "
                        "conduct_calc()\n",
                        simyr, epc->msc_array.size());
            status = 1;
        }
    }
    const double max_conduct = gl_smax * m_co2;

    // Root-zone soil water: drought below limit 1, waterlogging above limit
    // 2, weighted by the root length in each layer.
    double m_soilstress_avg = 0.0;
    for (int layer = 0; layer < N_SOILLAYERS; ++layer) {
        const double vwc = epv->vwc[layer];
        const double vwc_wp = sitec->vwc_wp[layer];
        const double vwc_ratio = vwc <= vwc_wp ? 0.0 : (vwc - vwc_wp) / (sitec->vwc_sat[layer] - vwc_wp);
        const double crit1 = epv->vwc_ratio_crit1[layer];
        const double crit2 = epv->vwc_ratio_crit2[layer];
        double m_vwcR_layer;
        if (vwc_ratio < crit1)
            m_vwcR_layer = vwc_ratio / crit1;
        else if (vwc_ratio <= crit2)
            m_vwcR_layer = 1.0;
        else
            m_vwcR_layer = (WATERLOG_END - vwc_ratio) / (WATERLOG_END - crit2);
        epv->m_soilstress_layer[layer] = m_vwcR_layer;
        m_soilstress_avg += m_vwcR_layer * epv->rootlength_prop[layer];
    }

    double m_tmin;
    if (metv->tmin > 0)
        m_tmin = 1.0;
    else if (metv->tmin >= TMIN_CLOSED)
        m_tmin = 1.0 + TMIN_SLOPE * metv->tmin;
    else
        m_tmin = 0.0;

    // Equal opening and closing deficits make a step: closed at and above it.
    const double vpd = metv->vpd;
    double m_vpd;
    if (vpd < epc->vpd_open)
        m_vpd = 1.0;
    else if (vpd <= epc->vpd_close)
        m_vpd = epc->vpd_close > epc->vpd_open ? (epc->vpd_close - vpd) / (epc->vpd_close - epc->vpd_open) : 0.0;
    else
        m_vpd = 0.0;

    const double m_final_sun = m_ppfd_sun * m_soilstress_avg * m_tmin * m_vpd;
    const double m_final_shade = m_ppfd_shade * m_soilstress_avg * m_tmin * m_vpd;

    const double gl_s_sun = max_conduct * m_final_sun * gcorr;
    const double gl_s_shade = max_conduct * m_final_shade * gcorr;

    const double gl_e_wv = gl_bl;
    // stomata and cuticle in parallel, in series with the boundary layer
    const double gl_t_wv_sun = in_series(gl_bl, gl_s_sun + gl_c);
    const double gl_t_wv_shade = in_series(gl_bl, gl_s_shade + gl_c);
    const double gl_sh = gl_bl;

    epv->gl_t_wv_sun = gl_t_wv_sun;
    epv->gl_t_wv_shade = gl_t_wv_shade;
    epv->max_conduct = max_conduct;
    epv->m_ppfd_sun = m_ppfd_sun;
    epv->m_ppfd_shade = m_ppfd_shade;
    epv->m_soilstress = m_soilstress_avg;
    epv->m_tmin = m_tmin;
    epv->m_vpd = m_vpd;
    epv->m_final_sun = m_final_sun;
    epv->m_final_shade = m_final_shade;
    epv->gl_bl = gl_bl;
    epv->gl_c = gl_c;
    epv->gl_s_sun = gl_s_sun;
    epv->gl_s_shade = gl_s_shade;
    epv->gl_e_wv = gl_e_wv;
    epv->gl_sh = gl_sh;
    epv->gc_e_wv = gl_e_wv * epv->proj_lai;
    epv->gc_sh = gl_sh * epv->proj_lai;
    return status;
}
