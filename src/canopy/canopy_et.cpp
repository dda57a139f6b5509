// Daily canopy evapotranspiration: the water intercepted by the canopy
// evaporates first, and the leaves transpire for what is left of the
// daylight period once the canopy is dry.
#include <cmath>
#include <cstdio>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

// Resistance [s m-1] of a conductance [m s-1]; none for a closed path.
double resistance(double g)
{
    return g > 0 ? 1.0 / g : INFINITY;
}

// Transpiration of the sunlit and shaded leaves over `seconds` of daylight
// [kg m-2], from the leaf-scale rates scaled up by the leaf area of each class.
double transpiration(const metvar_struct* metv, const epvar_struct* epv, pmet_struct* pmet, double seconds,
                     air_terms* air, int* status)
{
    double t = 0.0;
    pmet->rv = resistance(epv->gl_t_wv_sun);
    pmet->rh = resistance(epv->gl_sh);
    pmet->irad = metv->swabs_per_plaisun;
    if (penmon(pmet, 0, &t, air) != 0) {
        msg_printf("ERROR: penmon() for adjusted transpiration... \n");
        *status = 1;
    }
    const double trans_sun = t * seconds * epv->plaisun;

    pmet->rv = resistance(epv->gl_t_wv_shade);
    pmet->rh = resistance(epv->gl_sh);
    pmet->irad = metv->swabs_per_plaishade;
    if (penmon(pmet, 0, &t, air) != 0) {
        msg_printf("ERROR: penmon() for adjusted transpiration... \n");
        *status = 1;
    }
    const double trans_shade = t * seconds * epv->plaishade;
    return trans_sun + trans_shade;
}

}  // namespace

int canopy_et(const epconst_struct*, const metvar_struct* metv, epvar_struct* epv, wflux_struct* wf, air_terms* air)
{
    air_terms own;
    if (air == nullptr) air = &own;
    int status = 0;
    double trans = 0.0;
    double cwe = 0.0;  // canopy water evaporation [kg m-2]
    const double dayl = metv->dayl;
    const double intercepted = wf->prcp_to_canopyw;

    pmet_struct pmet{};
    pmet.ta = metv->tday;
    pmet.pa = metv->pa;
    pmet.vpd = metv->vpd;

    if (intercepted != 0) {
        pmet.rv = resistance(epv->gc_e_wv);
        pmet.rh = resistance(epv->gc_sh);
        pmet.irad = metv->swabs;
        double e = 0.0;  // [kg m-2 s-1]
        if (penmon(&pmet, 0, &e, air) != 0) {
            msg_printf("ERROR: penmon() for canopy evap... \n");
            status = 1;
        }
        if (e > 0 && intercepted / e <= dayl) {
            // dry before the end of the day: transpire for the rest of it
            const double e_dayl = intercepted / e;
            cwe = intercepted;
            trans = transpiration(metv, epv, &pmet, dayl - e_dayl, air, &status);
        } else {
            // Wet all day. Without an evaporative demand (e <= 0) nothing
            // evaporates and no dew is added to the canopy.
            cwe = e > 0 ? e * dayl : 0.0;
            trans = 0.0;
        }
    } else {
        trans = transpiration(metv, epv, &pmet, dayl, air, &status);
    }

    // Soil water stress acts on transpiration again, beyond its effect on
    // the stomatal conductance.
    wf->soilw_trans_SUM = epv->m_soilstress * trans;
    wf->canopyw_evap = cwe;
    wf->canopyw_to_soilw = intercepted - cwe;
    return status;
}
