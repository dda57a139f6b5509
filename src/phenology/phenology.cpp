// Daily phenological fluxes: transfer growth out of the transfer pools,
// litterfall of leaves, fine roots, soft stems and fruit, and the turnover
// of live wood into dead wood.
//
// Evergreen plants move their transfer pools out evenly over the transfer
// period and shed a fixed daily increment. Deciduous plants move them with a
// rate that falls linearly to zero (2 * pool / days left) and shed with a rate
// that rises linearly so that the pools are empty at the end of litterfall.
#include <cstdio>

#include "base/message.h"
#include "phenology/phenology.h"

namespace {

double at_most(double flux, double pool) { return flux > pool ? pool : flux; }

// Transfer growth of the day. `coef` is 1 (even) or 2 (linearly falling);
// with `limit` each flux is kept within its pool, which only bites on the
// last day of a falling-rate period (2 * pool / 1 would overdraw the pool).
void transfer_growth(const epconst_struct* epc, double coef, double remdays, bool limit, const cstate_struct* cs,
                     cflux_struct* cf, const nstate_struct* ns, nflux_struct* nf)
{
    const bool on = remdays > 0.0;
    auto rate = [&](double pool) {
        if (!on) return 0.0;
        const double flux = coef * pool / remdays;
        return limit ? at_most(flux, pool) : flux;
    };
    cf->leafc_transfer_to_leafc = rate(cs->leafc_transfer);
    nf->leafn_transfer_to_leafn = rate(ns->leafn_transfer);
    cf->frootc_transfer_to_frootc = rate(cs->frootc_transfer);
    nf->frootn_transfer_to_frootn = rate(ns->frootn_transfer);
    if (epc->woody) {
        cf->livestemc_transfer_to_livestemc = rate(cs->livestemc_transfer);
        nf->livestemn_transfer_to_livestemn = rate(ns->livestemn_transfer);
        cf->deadstemc_transfer_to_deadstemc = rate(cs->deadstemc_transfer);
        nf->deadstemn_transfer_to_deadstemn = rate(ns->deadstemn_transfer);
        cf->livecrootc_transfer_to_livecrootc = rate(cs->livecrootc_transfer);
        nf->livecrootn_transfer_to_livecrootn = rate(ns->livecrootn_transfer);
        cf->deadcrootc_transfer_to_deadcrootc = rate(cs->deadcrootc_transfer);
        nf->deadcrootn_transfer_to_deadcrootn = rate(ns->deadcrootn_transfer);
    } else {
        cf->softstemc_transfer_to_softstemc = rate(cs->softstemc_transfer);
        nf->softstemn_transfer_to_softstemn = rate(ns->softstemn_transfer);
    }
}

// Litter of a deciduous tissue on a day with r days of litterfall left: the
// current increment, which then grows by 2 * (pool - increment * r) / r^2 so
// that the daily litter rises linearly and the pool is empty after the last
// day; on the last day the whole pool falls.
double deciduous_litter(double r, double pool, double* increment)
{
    if (r == 1.0) return pool;
    const double litter = *increment;
    *increment += 2.0 * (pool - *increment * r) / (r * r);
    return litter;
}

// Live wood of a stem or coarse root turning into dead wood; the nitrogen
// the dead wood does not keep is retranslocated.
void wood_turnover(const epconst_struct* epc, double increment, double livec, double liven, double* c_to_dead,
                   double* n_to_dead, double* n_to_retrans)
{
    const double c = at_most(increment, livec);
    const double n = at_most(increment / epc->livewood_cn, liven);
    if (c != 0.0 && n != 0.0) {
        *c_to_dead = c;
        *n_to_dead = c / epc->deadwood_cn;
        *n_to_retrans = n - *n_to_dead;
    } else {
        *c_to_dead = *n_to_dead = *n_to_retrans = 0.0;
    }
}

}  // namespace

// The day of the year comes with the day's phenology (phen->yday), counted
// like the onset and offset days; the control record is not needed.
int phenology(const control_struct* /*ctrl*/, const epconst_struct* epc, const phenology_struct* phen,
              epvar_struct* epv, cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf)
{
    bool ok = true;
    const bool evergreen = epc->evergreen != 0;

    // Transfer growth.
    if (evergreen)
        transfer_growth(epc, 1.0, phen->remdays_transfer, false, cs, cf, ns, nf);
    else
        transfer_growth(epc, 2.0, phen->remdays_transfer, true, cs, cf, ns, nf);

    // Litterfall of leaves, fine roots and soft stems.
    double leaf_litter = 0.0, froot_litter = 0.0, softstem_litter = 0.0;
    if (evergreen) {
        leaf_litter = epv->day_leafc_litfall_increment;
        froot_litter = epv->day_frootc_litfall_increment;
        softstem_litter = epv->day_softstemc_litfall_increment;
    } else if (phen->remdays_litfall > 0.0) {
        const double r = phen->remdays_litfall;
        leaf_litter = deciduous_litter(r, cs->leafc, &epv->day_leafc_litfall_increment);
        froot_litter = deciduous_litter(r, cs->frootc, &epv->day_frootc_litfall_increment);
        softstem_litter = deciduous_litter(r, cs->softstemc, &epv->day_softstemc_litfall_increment);
    }
    if (ok && leaf_litfall(epc, at_most(leaf_litter, cs->leafc), cf, nf)) {
        msg_printf("Error in call to leaf_litfall() from phenology()\n");
        ok = false;
    }
    if (ok && froot_litfall(epc, at_most(froot_litter, cs->frootc), cf, nf)) {
        msg_printf("Error in call to froot_litfall() from phenology()\n");
        ok = false;
    }
    if (!epc->woody && ok && softstem_litfall(epc, at_most(softstem_litter, cs->softstemc), cf, nf)) {
        msg_printf("Error in call to softstem_litfall() from phenology()\n");
        ok = false;
    }

    // Live wood to dead wood.
    if (epc->woody) {
        wood_turnover(epc, epv->day_livestemc_turnover_increment, cs->livestemc, ns->livestemn,
                      &cf->livestemc_to_deadstemc, &nf->livestemn_to_deadstemn, &nf->livestemn_to_retransn);
        wood_turnover(epc, epv->day_livecrootc_turnover_increment, cs->livecrootc, ns->livecrootn,
                      &cf->livecrootc_to_deadcrootc, &nf->livecrootn_to_deadcrootn, &nf->livecrootn_to_retransn);
    }

    // Fruit: grows from its transfer pool until the offset day while the
    // plant flowers; without flowering or after the offset day it all falls.
    double fruit_litter = 0.0;
    cf->fruitc_transfer_to_fruitc = 0.0;
    nf->fruitn_transfer_to_fruitn = 0.0;
    if (epc->alloc_fruitc_leafc != 0.0) {
        const int nd = phen->offday - phen->yday;  // days to the offset day
        if (epv->flowering == 0 || nd <= 0) {
            fruit_litter = cs->fruitc;
        } else {
            const double k = evergreen ? 1.0 : 2.0;
            cf->fruitc_transfer_to_fruitc = at_most(k * cs->fruitc_transfer / nd, cs->fruitc_transfer);
            nf->fruitn_transfer_to_fruitn = at_most(k * ns->fruitn_transfer / nd, ns->fruitn_transfer);
            fruit_litter = epv->day_fruitc_litfall_increment;
            if (!evergreen)
                epv->day_fruitc_litfall_increment +=
                    2.0 * (cs->fruitc - epv->day_fruitc_litfall_increment * nd) / (static_cast<double>(nd) * nd);
            if (fruit_litter > cs->fruitc || nd == 1) fruit_litter = cs->fruitc;
        }
    }
    if (ok && fruit_litfall(epc, at_most(fruit_litter, cs->fruitc), cf, nf)) {
        msg_printf("Error in call to fruit_litfall() from phenology()\n");
        ok = false;
    }

    // Yearly maxima of the displayed pools.
    if (epc->woody) {
        if (cs->livestemc > epv->annmax_livestemc) epv->annmax_livestemc = cs->livestemc;
        if (cs->livecrootc > epv->annmax_livecrootc) epv->annmax_livecrootc = cs->livecrootc;
    }
    if (cs->leafc > epv->annmax_leafc) epv->annmax_leafc = cs->leafc;
    if (cs->frootc > epv->annmax_frootc) epv->annmax_frootc = cs->frootc;
    if (cs->fruitc > epv->annmax_fruitc) epv->annmax_fruitc = cs->fruitc;
    if (cs->softstemc > epv->annmax_softstemc) epv->annmax_softstemc = cs->softstemc;

    return ok ? 0 : 1;
}
