// Radiation transfer through a two-leaf canopy: leaf area from leaf carbon,
// the sunlit/shaded split, and the shortwave and PAR absorbed by the canopy,
// transmitted to the ground and absorbed per unit sunlit and shaded leaf area.
#include <cmath>
#include <cstdio>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

constexpr double crit_albedo = 0.23;      // albedo that a closing canopy approaches
constexpr double ALBEDO_LAI_DECAY = 0.75;  // decay of the soil albedo's weight with LAI
constexpr double PAR_ALBEDO_DIVISOR = 3.0; // PAR albedo = site albedo / 3
constexpr double PAR_TO_PPFD = 4.55;       // umol J-1

// Share absorbed by a canopy of optical depth x, 1 - exp(-x). expm1 keeps it
// at or below x for a vanishing canopy, so the shaded remainder is not made
// negative by rounding.
double absorbed_share(double x)
{
    return -std::expm1(-x);
}

// Radiation per unit leaf area of one leaf class; a class without area gets none.
double per_area(double absorbed, double area)
{
    return area > 0 ? absorbed / area : 0.0;
}

}  // namespace

int radtrans(const cstate_struct* cs, const epconst_struct* epc, metvar_struct* metv, epvar_struct* epv,
             double albedo)
{
    int status = 0;
    const double leafc = cs->leafc;

    // A non-positive ratio has no meaning (shaded leaves of zero or negative
    // specific area) and would give infinite or undefined SLAs.
    if (!(epc->sla_ratio > 0)) {
        msg_printf("FATAL ERROR: shaded to sunlit SLA ratio must be positive (sla_ratio = %lf)\n", epc->sla_ratio);
        status = 1;
    }

    if (leafc > 0) {
        epv->proj_lai = leafc * epc->avg_proj_sla;
        epv->all_lai = epv->proj_lai * epc->lai_ratio;
        epv->plaisun = absorbed_share(epv->proj_lai);
        epv->plaishade = epv->proj_lai - epv->plaisun;
        if (epv->plaishade < 0) {
            msg_printf("FATAL ERROR: Negative plaishade\n");
            msg_printf("LAI of shaded canopy = %lf\n", epv->plaishade);
            status = 1;
        }
        if (epc->sla_ratio > 0) {
            epv->sun_proj_sla = (epv->plaisun + epv->plaishade / epc->sla_ratio) / leafc;
            epv->shade_proj_sla = epv->sun_proj_sla * epc->sla_ratio;
        } else {
            // Without a usable ratio both classes take the canopy average.
            epv->sun_proj_sla = epc->avg_proj_sla;
            epv->shade_proj_sla = epc->avg_proj_sla;
        }
    } else if (leafc == 0) {
        epv->proj_lai = 0;
        epv->all_lai = 0;
        epv->plaisun = 0;
        epv->plaishade = 0;
        epv->sun_proj_sla = 0;
        epv->shade_proj_sla = 0;
    } else {
        // Negative or not a number: keep yesterday's leaf area for the
        // radiation below; the caller stops the run.
        msg_printf("FATAL ERROR: Negative leaf carbon pool\n");
        msg_printf("leafc = %.7e\n", leafc);
        status = 1;
    }

    const double proj_lai = epv->proj_lai;
    const double plaisun = epv->plaisun;
    const double plaishade = epv->plaishade;

    // The canopy albedo moves from the site albedo towards crit_albedo as
    // the canopy closes; a brighter site keeps its own albedo.
    double albedo_sw = albedo;
    if (albedo < crit_albedo) albedo_sw = crit_albedo - (crit_albedo - albedo) * std::exp(-ALBEDO_LAI_DECAY * proj_lai);

    const double k = epc->ext_coef;  // the same extinction for shortwave and PAR

    const double sw = (1.0 - albedo_sw) * metv->swavgfd;
    const double swabs = sw * absorbed_share(k * proj_lai);
    const double swtrans = sw - swabs;

    const double albedo_par = albedo / PAR_ALBEDO_DIVISOR;
    const double par = (1.0 - albedo_par) * metv->par;
    const double parabs = par * absorbed_share(k * proj_lai);

    // Sunlit leaves absorb what their area intercepts at the top of the
    // canopy; the shaded leaves get the rest of the canopy absorption.
    const double swabs_plaisun = k * sw * plaisun;
    const double swabs_plaishade = swabs - swabs_plaisun;
    if (swabs_plaishade < 0) {
        msg_printf("FATAL ERROR: negative swabs_plaishade (%lf)\n", swabs_plaishade);
        status = 1;
    }
    double swabs_per_plaisun = 0.0;
    double swabs_per_plaishade = 0.0;
    if (proj_lai > 0) {
        swabs_per_plaisun = per_area(swabs_plaisun, plaisun);
        swabs_per_plaishade = per_area(swabs_plaishade, plaishade);
    }

    const double parabs_plaisun = k * par * plaisun;
    const double parabs_plaishade = parabs - parabs_plaisun;
    if (parabs_plaishade < 0) {
        msg_printf("FATAL ERROR: negative parabs_plaishade (%lf)\n", parabs_plaishade);
        status = 1;
    }
    double parabs_per_plaisun = 0.0;
    double parabs_per_plaishade = 0.0;
    if (proj_lai > 0) {
        parabs_per_plaisun = per_area(parabs_plaisun, plaisun);
        parabs_per_plaishade = per_area(parabs_plaishade, plaishade);
    }

    metv->swabs = swabs;
    metv->swtrans = swtrans;
    metv->swabs_per_plaisun = swabs_per_plaisun;
    metv->swabs_per_plaishade = swabs_per_plaishade;
    metv->ppfd_per_plaisun = parabs_per_plaisun * PAR_TO_PPFD;
    metv->ppfd_per_plaishade = parabs_per_plaishade * PAR_TO_PPFD;
    metv->parabs = parabs;
    return status;
}
