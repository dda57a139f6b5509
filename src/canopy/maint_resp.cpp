// Daily maintenance respiration of the living plant pools from their
// nitrogen content, with a Q10 response referenced to 20 degC: leaves by day
// and by night, roots layer by layer at the soil temperature, and optional
// acclimation to the 10-day mean temperature. Also the daytime leaf
// respiration per unit sunlit and shaded leaf area that photosynthesis uses.
#include <cmath>

#include "canopy/canopy.h"

namespace {

constexpr double Q10_FIXED = 2.0;
constexpr double Q10_A = 3.22;        // temperature-dependent Q10 = 3.22 - 0.046 tavg
constexpr double Q10_B = 0.046;
constexpr double T_REF = 20.0;        // [degC]
constexpr double SEC_PER_DAY = 86400.0;
constexpr double UMOL_TO_KGC_DAY = 0.0010377504;  // kgC m-2 d-1 per umol m-2 s-1
constexpr double acclim_const = -0.00794;

// Leaf N per unit leaf area [kgN m-2]; none without leaf area per carbon.
double n_per_area(double proj_sla, double leaf_cn)
{
    return proj_sla > 0 ? 1.0 / (proj_sla * leaf_cn) : 0.0;
}

// Q10 factor q10^((t - 20) / 10) of a temperature t [degC], from the base-2
// logarithm of the day's Q10: one logarithm a day in place of a power per
// temperature, and for the fixed Q10 of 2 (log2 = 1) exactly 2^((t - 20) / 10).
double q10_factor(double log2_q10, double t)
{
    return std::exp2(log2_q10 * ((t - T_REF) / 10.0));
}

// Q10 factor of each rooted layer at its own soil temperature; the fine and
// the live coarse roots share them. Returns the number of rooted layers.
int rooted_factors(const epvar_struct* epv, const metvar_struct* metv, double log2_q10, double factor[N_SOILLAYERS])
{
    int n = 0;
    for (; n < epv->n_rootlayers && n < N_SOILLAYERS; ++n) factor[n] = q10_factor(log2_q10, metv->tsoil[n]);
    return n;
}

// Respiration of a root-distributed pool, each layer at its own temperature.
double rooted_mr(double n, const epvar_struct* epv, double mrpern, const double factor[], int nlayers)
{
    double sum = 0.0;
    for (int layer = 0; layer < nlayers; ++layer) sum += n * epv->rootlength_prop[layer] * mrpern * factor[layer];
    return sum;
}

}  // namespace

int maint_resp(const cstate_struct* cs, const nstate_struct* ns, const epconst_struct* epc, const metvar_struct* metv,
               cflux_struct* cf, epvar_struct* epv)
{
    const double mrpern = epc->mrpern;
    const double q10 = epc->q10depend_flag != 0 ? Q10_A - Q10_B * metv->tavg : Q10_FIXED;
    const double log2_q10 = std::log2(q10);
    const double tavg_factor = q10_factor(log2_q10, metv->tavg);

    if (cs->leafc != 0) {
        const double t1 = ns->leafn * mrpern;  // daily rate at 20 degC
        const double day_factor = q10_factor(log2_q10, metv->tday);
        cf->leaf_day_mr = t1 * day_factor * metv->dayl / SEC_PER_DAY;
        epv->dlmr_area_sun = n_per_area(epv->sun_proj_sla, epc->leaf_cn) * mrpern * day_factor / UMOL_TO_KGC_DAY;
        epv->dlmr_area_shade = n_per_area(epv->shade_proj_sla, epc->leaf_cn) * mrpern * day_factor / UMOL_TO_KGC_DAY;
        const double night_factor = q10_factor(log2_q10, metv->tnight);
        cf->leaf_night_mr = t1 * night_factor * (SEC_PER_DAY - metv->dayl) / SEC_PER_DAY;
    } else {
        cf->leaf_day_mr = 0.0;
        cf->leaf_night_mr = 0.0;
        epv->dlmr_area_sun = 0.0;
        epv->dlmr_area_shade = 0.0;
    }

    double factor[N_SOILLAYERS];
    const int nroot = cs->frootc != 0 || epc->woody != 0 ? rooted_factors(epv, metv, log2_q10, factor) : 0;
    cf->froot_mr = cs->frootc != 0 ? rooted_mr(ns->frootn, epv, mrpern, factor, nroot) : 0.0;
    cf->fruit_mr = cs->fruitc != 0 ? ns->fruitn * mrpern * tavg_factor : 0.0;

    if (epc->woody != 0) {
        cf->softstem_mr = 0.0;
        cf->livestem_mr = ns->livestemn * mrpern * tavg_factor;
        cf->livecroot_mr = rooted_mr(ns->livecrootn, epv, mrpern, factor, nroot);
    } else {
        cf->livestem_mr = 0.0;
        cf->livecroot_mr = 0.0;
        cf->softstem_mr = ns->softstemn * mrpern * tavg_factor;
    }

    // Acclimation to the 10-day mean temperature acts on the daily fluxes
    // only; the per-area leaf respiration of photosynthesis stays as it is.
    if (epc->acclimation_flag == 1 || epc->acclimation_flag == 3) {
        const double f = std::pow(10.0, acclim_const * (metv->tavg10_ra - T_REF));
        cf->leaf_day_mr *= f;
        cf->leaf_night_mr *= f;
        cf->froot_mr *= f;
        cf->fruit_mr *= f;
        cf->livestem_mr *= f;
        cf->livecroot_mr *= f;
        cf->softstem_mr *= f;
    }
    return 0;
}
