// Soil surface and layer temperatures of the day.
//
// The surface relaxes toward the daylight air temperature, more slowly under
// snow and when a canopy shades a warming surface. Layer temperatures then
// come either from a logarithmic interpolation between the surface and the
// mean annual air temperature (STCM_flag 0) or from a damped annual wave
// whose damping depth depends on bulk density and soil moisture.
#include <cmath>

#include "soil/soil.h"

namespace {

// Damped annual temperature wave of one layer [degC].
double damped_wave(int yday, double bd, double midpoint, const epconst_struct* epc, const siteconst_struct* sitec,
                   const metvar_struct* metv, const epvar_struct* epv)
{
    // maximum damping depth [mm]
    const double dp = 1000.0 + 2500.0 * bd / (bd + 686.0 * std::exp(-5.63 * bd));
    const double b = std::log(500.0 / dp);
    // Relative water content against a bulk-density based capacity. The
    // site reader refuses bulk densities at which the capacity is not
    // positive (2.47 g cm-3 and above); should one reach this point anyway,
    // the moisture term ((1 - WC) / (1 + WC))^2 takes its dry-soil value 1.
    const double capacity = (0.356 - 0.144 * bd) * sitec->soillayer_depth[5] * 100.0;
    double moist = 1.0;
    if (capacity > 0) {
        const double wc = epv->vwc_avg / capacity;
        const double r = (1.0 - wc) / (1.0 + wc);
        moist = r * r;
    }
    const double dd = dp * std::exp(b * moist);  // damping depth [mm]
    const double alx = (yday - 200) * 0.0174;     // phase of the annual cycle [rad]
    const double ta = sitec->tair_annavg + sitec->tair_annrange * std::cos(alx) / 2.0;
    const double dt = metv->F_temprad_ra - ta;
    const double zd = -midpoint * 1000.0 / dd * epc->c_param_tsoil;
    return sitec->tair_annavg + (sitec->tair_annrange / 2.0 * std::cos(alx + zd) + dt) * std::exp(zd);
}

}  // namespace

int multilayer_tsoil(int yday, const epconst_struct* epc, const siteconst_struct* sitec, const wstate_struct* ws,
                     metvar_struct* metv, epvar_struct* epv, const column_consts* k)
{
    // snow insulates the surface
    const double heating_coef = (ws->snoww == 0) ? 0.25 : 0.1;

    // a canopy slows warming (not cooling), by at most half
    double veg_effect = 1.0;
    if (metv->tday > metv->tsoil_surface_pre && epv->proj_lai > 0) veg_effect = std::exp(-epc->ext_coef * epv->proj_lai);
    if (veg_effect < 0.5) veg_effect = 0.5;

    metv->tsoil_surface += (metv->tday - metv->tsoil_surface_pre) * heating_coef * veg_effect;

    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double mid = sitec->soillayer_midpoint[l];
        if (epc->STCM_flag == 0) {
            const double log_mid = k ? k->log_midpoint[l] : std::log(mid);
            metv->tsoil[l] =
                metv->tsoil_surface + (0.6667 + 0.1448 * log_mid) * (sitec->tair_annavg - metv->tsoil_surface);
        } else {
            metv->tsoil[l] = damped_wave(yday, sitec->BD[l], mid, epc, sitec, metv, epv);
        }
    }

    metv->tsoil_surface_pre = metv->tsoil_surface;
    metv->tday_pre = metv->tday;
    return 0;
}
