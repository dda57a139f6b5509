// Daily allocation: the carbon available for growth, its nitrogen demand,
// the competition of plants and soil microbes for mineral N, the new growth
// of every plant compartment and the actual decomposition fluxes.
#include <cstdio>
#include <limits>

#include "growth/allocation_core.h"
#include "growth/growth.h"
#include "base/message.h"

namespace {

// Storage growth respiration paid at allocation (all of it: no storage
// growth respiration pool is filled).
constexpr double G2 = 1.0;
// Top-layer water content above this share of saturation counts as wet.
constexpr double WET_SHARE = 0.95;
// Relative size of a rounding residue of the N budget: a few ulps [-].
constexpr double ROUNDING = 8 * std::numeric_limits<double>::epsilon();
// C:N ratios of the soil organic matter pools
constexpr double CN_S1 = 12.0;
constexpr double CN_S2 = 12.0;
constexpr double CN_S3 = 10.0;
constexpr double CN_S4 = 10.0;
// Respired fractions of the decomposition transfers. Fixed here: the
// potentials of decomposition use the plant type's own fractions.
constexpr double RFL1S1 = 0.39;
constexpr double RFL2S2 = 0.55;
constexpr double RFL4S3 = 0.29;
constexpr double RFS1S2 = 0.28;
constexpr double RFS2S3 = 0.46;
constexpr double RFS3S4 = 0.55;

// On N-short days an immobilising transfer (pmnf > 0) proceeds at the
// fraction fpi of its potential; mineralising transfers are not limited.
void limit_immobilisation(bool nshort, double fpi, double* closs, double* pmnf)
{
    if (nshort && *pmnf > 0) {
        *closs *= fpi;
        *pmnf *= fpi;
    }
}

}  // namespace

namespace growth_detail {

int allocate_day(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf, cstate_struct* cs,
                 nflux_struct* nf, nstate_struct* ns, epvar_struct* epv, ntemp_struct* nt, const double* naddfrac)
{
    int errflag = 0;
    const bool woody = epc->woody != 0;
    const bool flowering = epv->flowering != 0;
    const double f1 = epc->alloc_frootc_leafc;
    const double f2 = epc->alloc_fruitc_leafc;
    const double f3 = epc->alloc_softstemc_leafc;
    const double f4 = epc->alloc_crootc_stemc;
    const double f5 = epc->alloc_newstemc_newleafc;
    const double f6 = epc->alloc_newlivewoodc_newwoodc;
    const double g1 = epc->GR_ratio;
    const double cnl = epc->leaf_cn;
    const double cnf = epc->fruit_cn;
    const double cnss = epc->softstem_cn;
    const double cnfr = epc->froot_cn;
    const double cnlw = epc->livewood_cn;
    const double cndw = epc->deadwood_cn;
    const double pnow = epc->alloc_prop_curgrowth;

    // 1. carbon available for growth; an earlier deficit of cpool is repaid first
    const double day_gpp = cf->psnsun_to_cpool + cf->psnshade_to_cpool;
    double day_mresp = cf->leaf_day_mr + cf->leaf_night_mr + cf->froot_mr + cf->fruit_mr;
    day_mresp += woody ? cf->livestem_mr + cf->livecroot_mr : cf->softstem_mr;
    double avail_c = day_gpp - day_mresp;
    if (avail_c < 0) avail_c = 0;
    if (cs->cpool < 0) avail_c = (avail_c > -cs->cpool) ? avail_c + cs->cpool : 0.0;

    // 2. carbon (with growth respiration) and nitrogen per unit new leaf carbon
    double c_allometry, n_allometry;
    if (woody) {
        c_allometry = (1 + g1) * (1 + f1 + f5 * (1 + f4));
        n_allometry = 1 / cnl + f1 / cnfr + f5 * f6 * (1 + f4) / cnlw + f5 * (1 - f6) * (1 + f4) / cndw;
    } else {
        c_allometry = (1 + g1) * (1 + f1 + f3);
        n_allometry = 1 / cnl + f1 / cnfr + f3 / cnss;
    }
    if (flowering) {
        c_allometry += f2 * (1 + g1);
        n_allometry += f2 / cnf;
    }

    // 3. demands
    const double plant_ndemand = avail_c * n_allometry / c_allometry;
    const double sum_ndemand = nt->potential_immob + plant_ndemand;

    if (naddfrac == nullptr) {
        ns->sum_ndemand = sum_ndemand;
    } else {
        // Spinup: a share of the deficit, reckoned against the top layer
        // alone, enters the top layer as deposition.
        if (sum_ndemand > ns->sminn_RZ) {
            const double dif = sum_ndemand - ns->sminn[0];
            const double add = dif * *naddfrac;
            ns->sminn[0] += add;
            ns->sminn_RZ += add;
            ns->ndep_src += add;
            nf->nplus = dif;
        } else {
            nf->nplus = 0.0;
        }
    }

    // 4. competition for the mineral N of the root zone
    const double potential_immob = nt->potential_immob;
    const double sminn_RZ = ns->sminn_RZ;
    const double retransn = ns->retransn;
    double actual_immob, plant_calloc, fpi = 1.0, excess_c = 0.0;
    double n_limitation;
    if (sminn_RZ >= sum_ndemand) {
        n_limitation = 0;
        actual_immob = potential_immob;
        const double sum_plant_nsupply = retransn + sminn_RZ;
        nf->retransn_to_npool = (sum_plant_nsupply > 0) ? plant_ndemand * retransn / sum_plant_nsupply : 0.0;
        nf->sminn_to_npool = plant_ndemand - nf->retransn_to_npool;
        plant_calloc = avail_c;
        const double excessn = sminn_RZ - sum_ndemand;
        const double bulk_denitrif_prop = (epv->vwc[0] > WET_SHARE * sitec->vwc_sat[0]) ? epc->bulkN_denitrif_prop_WET
                                                                                        : epc->bulkN_denitrif_prop_DRY;
        nf->sminn_to_denitrif = excessn * bulk_denitrif_prop;
    } else {
        // plants and microbes get the same fraction of their demands
        actual_immob = (sum_ndemand > 0) ? sminn_RZ * potential_immob / sum_ndemand : 0.0;
        // With no plant demand the quotient may round above sminn_RZ: the
        // microbes take at most what there is and the plant uptake is never
        // negative.
        if (actual_immob > sminn_RZ) actual_immob = sminn_RZ;
        fpi = (potential_immob > 0) ? actual_immob / potential_immob : 0.0;
        nf->sminn_to_npool = sminn_RZ - actual_immob;
        if (nf->sminn_to_npool < 0) nf->sminn_to_npool = 0;
        // A remaining demand of rounding size is none: it must not pass for
        // an N shortage that cuts back photosynthesis (or, without any,
        // fails the day).
        double plant_remaining_ndemand = plant_ndemand - nf->sminn_to_npool;
        if (plant_remaining_ndemand <= ROUNDING * (plant_ndemand + sminn_RZ)) plant_remaining_ndemand = 0;
        if (retransn >= plant_remaining_ndemand) {
            nf->retransn_to_npool = plant_remaining_ndemand;
            plant_calloc = avail_c;
            n_limitation = 1;
        } else {
            // the N supply limits growth: photosynthesis is cut back to what it supports
            nf->retransn_to_npool = retransn;
            plant_calloc = (nf->retransn_to_npool + nf->sminn_to_npool) * c_allometry / n_allometry;
            excess_c = avail_c - plant_calloc;
            if (day_gpp > 0) {
                cf->psnsun_to_cpool -= excess_c * cf->psnsun_to_cpool / day_gpp;
                cf->psnshade_to_cpool -= excess_c * cf->psnshade_to_cpool / day_gpp;
            } else {
                msg_printf("FATAL ERROR: Negative GPP value (daily_allocation.c)\n");
                errflag = 1;
            }
            n_limitation = 2;
        }
    }
    const bool nshort = n_limitation != 0;
    nt->plant_ndemand = plant_ndemand;
    nt->day_gpp = day_gpp;
    nt->excess_c = excess_c;

    // 5. new leaf carbon of the day, displayed plus stored
    const double nlc = plant_calloc / c_allometry;

    // 6. fruit, on flowering days only
    if (plant_calloc > 0 && flowering) {
        cf->cpool_to_fruitc = nlc * f2 * pnow;
        cf->cpool_to_fruitc_storage = nlc * f2 * (1 - pnow);
        nf->npool_to_fruitn = nlc * f2 / cnf * pnow;
        nf->npool_to_fruitn_storage = nlc * f2 / cnf * (1 - pnow);
    } else {
        cf->cpool_to_fruitc = cf->cpool_to_fruitc_storage = 0.0;
        nf->npool_to_fruitn = nf->npool_to_fruitn_storage = 0.0;
    }

    // 7-8. the other compartments: carbon, and nitrogen by their C:N ratios
    const double leafc = nlc;
    const double frootc = nlc * f1;
    cf->cpool_to_leafc = leafc * pnow;
    cf->cpool_to_leafc_storage = leafc * (1 - pnow);
    cf->cpool_to_frootc = frootc * pnow;
    cf->cpool_to_frootc_storage = frootc * (1 - pnow);
    nf->npool_to_leafn = leafc / cnl * pnow;
    nf->npool_to_leafn_storage = leafc / cnl * (1 - pnow);
    nf->npool_to_frootn = frootc / cnfr * pnow;
    nf->npool_to_frootn_storage = frootc / cnfr * (1 - pnow);
    double storage_c = cf->cpool_to_leafc_storage + cf->cpool_to_frootc_storage + cf->cpool_to_fruitc_storage;
    if (woody) {
        const double livestemc = nlc * f5 * f6;
        const double deadstemc = nlc * f5 * (1 - f6);
        const double livecrootc = nlc * f4 * f5 * f6;
        const double deadcrootc = nlc * f4 * f5 * (1 - f6);
        cf->cpool_to_livestemc = livestemc * pnow;
        cf->cpool_to_livestemc_storage = livestemc * (1 - pnow);
        cf->cpool_to_deadstemc = deadstemc * pnow;
        cf->cpool_to_deadstemc_storage = deadstemc * (1 - pnow);
        cf->cpool_to_livecrootc = livecrootc * pnow;
        cf->cpool_to_livecrootc_storage = livecrootc * (1 - pnow);
        cf->cpool_to_deadcrootc = deadcrootc * pnow;
        cf->cpool_to_deadcrootc_storage = deadcrootc * (1 - pnow);
        nf->npool_to_livestemn = livestemc / cnlw * pnow;
        nf->npool_to_livestemn_storage = livestemc / cnlw * (1 - pnow);
        nf->npool_to_deadstemn = deadstemc / cndw * pnow;
        nf->npool_to_deadstemn_storage = deadstemc / cndw * (1 - pnow);
        nf->npool_to_livecrootn = livecrootc / cnlw * pnow;
        nf->npool_to_livecrootn_storage = livecrootc / cnlw * (1 - pnow);
        nf->npool_to_deadcrootn = deadcrootc / cndw * pnow;
        nf->npool_to_deadcrootn_storage = deadcrootc / cndw * (1 - pnow);
        storage_c += cf->cpool_to_livestemc_storage + cf->cpool_to_deadstemc_storage +
                     cf->cpool_to_livecrootc_storage + cf->cpool_to_deadcrootc_storage;
    } else {
        const double softstemc = nlc * f3;
        cf->cpool_to_softstemc = softstemc * pnow;
        cf->cpool_to_softstemc_storage = softstemc * (1 - pnow);
        nf->npool_to_softstemn = softstemc / cnss * pnow;
        nf->npool_to_softstemn_storage = softstemc / cnss * (1 - pnow);
        storage_c += cf->cpool_to_softstemc_storage;
    }

    // 9. growth respiration of storage growth set aside now (none, as G2 = 1)
    cf->cpool_to_gresp_storage = storage_c * g1 * (1 - G2);

    // 10. actual decomposition fluxes of the pools that hold carbon
    const double cn_l1 = (ns->litr1n > 0) ? cs->litr1c / ns->litr1n : 0.0;
    const double cn_l2 = (ns->litr2n > 0) ? cs->litr2c / ns->litr2n : 0.0;
    const double cn_l4 = (ns->litr4n > 0) ? cs->litr4c / ns->litr4n : 0.0;
    double daily_net_nmin = 0.0;
    if (cs->litr1c > 0) {
        limit_immobilisation(nshort, fpi, &nt->plitr1c_loss, &nt->pmnf_l1s1);
        cf->litr1_hr = RFL1S1 * nt->plitr1c_loss;
        cf->litr1c_to_soil1c = (1 - RFL1S1) * nt->plitr1c_loss;
        nf->litr1n_to_soil1n = (ns->litr1n > 0) ? nt->plitr1c_loss / cn_l1 : 0.0;
        nf->sminn_to_soil1n_l1 = nt->pmnf_l1s1;
        daily_net_nmin -= nt->pmnf_l1s1;
    }
    if (cs->litr2c > 0) {
        limit_immobilisation(nshort, fpi, &nt->plitr2c_loss, &nt->pmnf_l2s2);
        cf->litr2_hr = RFL2S2 * nt->plitr2c_loss;
        cf->litr2c_to_soil2c = (1 - RFL2S2) * nt->plitr2c_loss;
        nf->litr2n_to_soil2n = (ns->litr2n > 0) ? nt->plitr2c_loss / cn_l2 : 0.0;
        nf->sminn_to_soil2n_l2 = nt->pmnf_l2s2;
        daily_net_nmin -= nt->pmnf_l2s2;
    }
    if (cs->litr3c > 0) {
        // shielded cellulose is released at the lignin rate and follows the
        // immobilisation state of the lignin pool
        cf->litr3c_to_litr2c = nt->kl4 * cs->litr3c;
        nf->litr3n_to_litr2n = nt->kl4 * ns->litr3n;
        if (nshort && nt->pmnf_l4s3 > 0) {
            cf->litr3c_to_litr2c *= fpi;
            nf->litr3n_to_litr2n *= fpi;
        }
    }
    if (cs->litr4c > 0) {
        limit_immobilisation(nshort, fpi, &nt->plitr4c_loss, &nt->pmnf_l4s3);
        cf->litr4_hr = RFL4S3 * nt->plitr4c_loss;
        cf->litr4c_to_soil3c = (1 - RFL4S3) * nt->plitr4c_loss;
        nf->litr4n_to_soil3n = (ns->litr4n > 0) ? nt->plitr4c_loss / cn_l4 : 0.0;
        nf->sminn_to_soil3n_l4 = nt->pmnf_l4s3;
        daily_net_nmin -= nt->pmnf_l4s3;
    }
    if (cs->soil1c > 0) {
        limit_immobilisation(nshort, fpi, &nt->psoil1c_loss, &nt->pmnf_s1s2);
        cf->soil1_hr = RFS1S2 * nt->psoil1c_loss;
        cf->soil1c_to_soil2c = (1 - RFS1S2) * nt->psoil1c_loss;
        nf->soil1n_to_soil2n = nt->psoil1c_loss / CN_S1;
        nf->sminn_to_soil2n_s1 = nt->pmnf_s1s2;
        daily_net_nmin -= nt->pmnf_s1s2;
    }
    if (cs->soil2c > 0) {
        limit_immobilisation(nshort, fpi, &nt->psoil2c_loss, &nt->pmnf_s2s3);
        cf->soil2_hr = RFS2S3 * nt->psoil2c_loss;
        cf->soil2c_to_soil3c = (1 - RFS2S3) * nt->psoil2c_loss;
        nf->soil2n_to_soil3n = nt->psoil2c_loss / CN_S2;
        nf->sminn_to_soil3n_s2 = nt->pmnf_s2s3;
        daily_net_nmin -= nt->pmnf_s2s3;
    }
    if (cs->soil3c > 0) {
        limit_immobilisation(nshort, fpi, &nt->psoil3c_loss, &nt->pmnf_s3s4);
        cf->soil3_hr = RFS3S4 * nt->psoil3c_loss;
        cf->soil3c_to_soil4c = (1 - RFS3S4) * nt->psoil3c_loss;
        nf->soil3n_to_soil4n = nt->psoil3c_loss / CN_S3;
        nf->sminn_to_soil4n_s3 = nt->pmnf_s3s4;
        daily_net_nmin -= nt->pmnf_s3s4;
    }
    if (cs->soil4c > 0) {
        // the recalcitrant pool is wholly respired and releases all its N
        cf->soil4_hr = nt->psoil4c_loss;
        nf->soil4n_to_sminn = nt->psoil4c_loss / CN_S4;
        daily_net_nmin += nf->soil4n_to_sminn;
    }

    // 11. diagnostics
    epv->daily_net_nmin = daily_net_nmin;
    epv->daily_gross_nimmob = actual_immob;
    if (naddfrac == nullptr) epv->n_limitation = n_limitation;

    return errflag;
}

}  // namespace growth_detail

int daily_allocation(const epconst_struct* epc, const siteconst_struct* sitec, cflux_struct* cf, cstate_struct* cs,
                     nflux_struct* nf, nstate_struct* ns, epvar_struct* epv, ntemp_struct* nt)
{
    return growth_detail::allocate_day(epc, sitec, cf, cs, nf, ns, epv, nt, nullptr);
}
