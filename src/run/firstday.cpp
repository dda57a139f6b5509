// Plant pools of the first simulated day, built from the first-year maximum
// leaf and stem carbon; soil water of every layer at field capacity; the
// daily litterfall and turnover increments.
#include "run/firstday.h"

#include <cmath>
#include <cstdio>

#include "base/ini.h"
#include "base/message.h"

namespace {

// Moves the share prop of a transfer pool into its displayed pool.
void grow_from_transfer(double prop, double* displayed, double* transfer)
{
    // The amount is taken once, before either pool changes, so what leaves one pool is exactly
    // what enters the other. With prop 0.25 and 8 in transfer, 2 moves and 6 stays.
    double moved = prop * *transfer;
    *displayed += moved;
    *transfer -= moved;
}

}  // namespace

// Fills the records in a fixed order, since later steps read earlier results: stems need the leaf
// transfer pool, nitrogen needs the carbon pools, and the respiration reserve and live wood
// turnover need the pools as they stand after the growth before the start. Returns 0, or 1 when a
// woody plant has no live wood turnover or the phenology arrays are empty; the records are filled
// in either case, so a caller has to look at the result before using them. Pools of the other
// plant form (soft stem for woody, wood for non-woody) are not built here.
int firstday(const siteconst_struct* sitec, const epconst_struct* epc, const cinit_struct* cinit, epvar_struct* epv,
             const phenarray_struct* phen, cstate_struct* cs, nstate_struct* ns, metvar_struct* metv)
{
    const bool woody = epc->woody != 0;
    // Live wood is built as the new live wood over its yearly turnover; without
    // turnover there is no live wood to build (pools left at 0, and failure).
    const bool live_wood_ok = !woody || epc->livewood_turnover > 0;
    // Section 6 reads element 0 of these four arrays, so each must hold at least one year.
    const bool phen_ok = !phen->predays_transfer.empty() && !phen->remdays_transfer.empty() &&
                         !phen->predays_litfall.empty() && !phen->remdays_litfall.empty();

    // 1. Reserves start empty.
    cs->leafc_storage = 0;
    cs->frootc_storage = 0;
    cs->livestemc_storage = 0;
    cs->deadstemc_storage = 0;
    cs->livecrootc_storage = 0;
    cs->deadcrootc_storage = 0;
    cs->gresp_storage = 0;
    cs->cpool = 0;
    ns->leafn_storage = 0;
    ns->frootn_storage = 0;
    ns->livestemn_storage = 0;
    ns->deadstemn_storage = 0;
    ns->livecrootn_storage = 0;
    ns->deadcrootn_storage = 0;
    ns->retransn = 0;
    ns->npool = 0;
    cs->fruitc_storage = 0;
    ns->fruitn_storage = 0;
    cs->softstemc_storage = 0;
    ns->softstemn_storage = 0;

    // 2. Soil at field capacity, no stress.
    epv->dsr = 0;
    epv->dsws = 0;
    epv->dsws_FULL = 0;
    epv->flowering = 0;
    epv->maturity = 0;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        epv->vwc[l] = sitec->vwc_fc[l];
        epv->psi[l] = sitec->psi_fc[l];
        epv->hydr_conduct_S[l] = sitec->hydr_conduct_fc[l];
        epv->hydr_conduct_E[l] = sitec->hydr_conduct_fc[l];
        epv->hydr_diffus_S[l] = sitec->hydr_diffus_fc[l];
        epv->hydr_diffus_E[l] = sitec->hydr_diffus_fc[l];
        // The potential is negative, hence the absolute value: -0.033 MPa gives 330 cm and a pF of
        // about 2.52. A potential of 0 has no finite logarithm, so psi_fc must differ from 0.
        epv->pF[l] = std::log10(std::fabs(sitec->psi_fc[l] * 10000));  // MPa -> cm of water
        epv->m_soilstress_layer[l] = 1;
        epv->drcoeff_tipping[l] = 0;
        epv->conduct_tipping[l] = 0;
        epv->INFILT_tipping[l] = 0;
        epv->DRAIN_tipping[l] = 0;
        epv->DRN_tipping[l] = 0;
        epv->HOLD_tipping[l] = 0;
    }
    // The averages start from layer 0 alone, not from a mean over the layers.
    epv->vwc_avg = sitec->vwc_fc[0];
    epv->psi_avg = sitec->psi_fc[0];
    // No daily weather is read here, so the annual mean air temperature stands in for the soil
    // temperature of the day before.
    metv->tsoil_avg = sitec->tair_annavg;
    metv->tsoil_surface_pre = sitec->tair_annavg;
    epv->m_soilstress = 1;

    // 3. Leaf, fine root and fruit: the turnover share of the maximum waits
    // in the transfer pool.
    const double max_leafc = cinit->max_leafc;
    // The two pools add up to the maximum: with a maximum of 2 and a turnover of 0.25, 0.5 waits
    // in transfer and 1.5 is displayed. A turnover of 1 leaves nothing displayed at this step.
    cs->leafc_transfer = max_leafc * epc->leaf_turnover;
    cs->leafc = max_leafc - cs->leafc_transfer;
    // Fine root and fruit maxima are ratios to the leaf maximum. With max_leafc 2 and a ratio of
    // 1.5 the root maximum is 3, split by its own turnover as for the leaf.
    const double max_frootc = max_leafc * epc->alloc_frootc_leafc;
    cs->frootc_transfer = epc->froot_turnover * epc->alloc_frootc_leafc * max_leafc;
    cs->frootc = max_frootc - cs->frootc_transfer;
    const double max_fruitc = max_leafc * epc->alloc_fruitc_leafc;
    cs->fruitc_transfer = epc->fruit_turnover * epc->alloc_fruitc_leafc * max_leafc;
    cs->fruitc = max_fruitc - cs->fruitc_transfer;

    // 4. Stems and coarse roots.
    double max_softstemc = 0;
    // A woody plant keeps max_softstemc at 0, which makes its soft stem litterfall increment in
    // section 8 come out as 0.
    if (!woody) {
        max_softstemc = max_leafc * epc->alloc_softstemc_leafc;
        cs->softstemc_transfer = epc->softstem_turnover * epc->alloc_softstemc_leafc * max_leafc;
        cs->softstemc = max_softstemc - cs->softstemc_transfer;
    } else {
        // New stem growth follows the new leaf growth, not the leaf maximum. With 0.5 in leaf
        // transfer and a ratio of 2, new_stemc is 1; a live share of 0.1 puts 0.1 in live and 0.9
        // in dead stem transfer.
        const double new_stemc = cs->leafc_transfer * epc->alloc_newstemc_newleafc;
        cs->livestemc_transfer = new_stemc * epc->alloc_newlivewoodc_newwoodc;
        // This is the pool whose yearly turnover equals the new live wood: 0.1 over a turnover of
        // 0.5 gives 0.2, of which 0.1 turns over in a year. The guard avoids a division by 0.
        cs->livestemc = live_wood_ok ? cs->livestemc_transfer / epc->livewood_turnover : 0;
        cs->deadstemc_transfer = new_stemc - cs->livestemc_transfer;
        // Dead stem takes what the other three stem pools leave of max_stemc. With a maximum of 3
        // that is 3 - 0.1 - 0.2 - 0.9 = 1.8.
        cs->deadstemc = cinit->max_stemc - cs->livestemc_transfer - cs->livestemc - cs->deadstemc_transfer;
        // A max_stemc smaller than the other three pools together would give a negative pool;
        // after this cut the stem total is above max_stemc.
        if (cs->deadstemc < 0) cs->deadstemc = 0;
        // Coarse roots mirror the four stem pools by one ratio, so they have to follow the cut of
        // deadstemc above.
        cs->livecrootc_transfer = epc->alloc_crootc_stemc * cs->livestemc_transfer;
        cs->livecrootc = epc->alloc_crootc_stemc * cs->livestemc;
        cs->deadcrootc_transfer = epc->alloc_crootc_stemc * cs->deadstemc_transfer;
        cs->deadcrootc = epc->alloc_crootc_stemc * cs->deadstemc;
    }

    // 5. Nitrogen at the tissue C:N ratios.
    ns->leafn = cs->leafc / epc->leaf_cn;
    // Nitrogen is derived before section 6 moves any carbon, so that both can then be moved by the
    // same share. The C:N ratios are divisors that are not checked here and must not be 0.
    ns->leafn_transfer = cs->leafc_transfer / epc->leaf_cn;
    ns->frootn = cs->frootc / epc->froot_cn;
    ns->frootn_transfer = cs->frootc_transfer / epc->froot_cn;
    ns->fruitn = cs->fruitc / epc->fruit_cn;
    ns->fruitn_transfer = cs->fruitc_transfer / epc->fruit_cn;
    if (!woody) {
        ns->softstemn = cs->softstemc / epc->softstem_cn;
        ns->softstemn_transfer = cs->softstemc_transfer / epc->softstem_cn;
    } else {
        // Stem and coarse root share one ratio for live wood and another for dead wood.
        ns->livestemn = cs->livestemc / epc->livewood_cn;
        ns->livestemn_transfer = cs->livestemc_transfer / epc->livewood_cn;
        ns->livecrootn = cs->livecrootc / epc->livewood_cn;
        ns->livecrootn_transfer = cs->livecrootc_transfer / epc->livewood_cn;
        ns->deadstemn = cs->deadstemc / epc->deadwood_cn;
        ns->deadstemn_transfer = cs->deadstemc_transfer / epc->deadwood_cn;
        ns->deadcrootn = cs->deadcrootc / epc->deadwood_cn;
        ns->deadcrootn_transfer = cs->deadcrootc_transfer / epc->deadwood_cn;
    }

    // 6. Transfer growth and litterfall of the first year that lie before
    // the first simulated day.
    const int predays_transfer = phen_ok ? phen->predays_transfer[0] : 0;
    // With no days before the start there is nothing to move, and the test also keeps 0 / 0 out of
    // the share below. Empty phenology arrays arrive here as 0 and skip the whole block.
    if (predays_transfer > 0) {
        const double prop_transfer =
            static_cast<double>(predays_transfer) / (phen->remdays_transfer[0] + predays_transfer);
        // Carbon and nitrogen move by the same share, which keeps each pool at its C:N ratio. If
        // 10 days lie before the start and 30 remain, the share is 10 / 40 = 0.25.
        grow_from_transfer(prop_transfer, &cs->leafc, &cs->leafc_transfer);
        grow_from_transfer(prop_transfer, &ns->leafn, &ns->leafn_transfer);
        grow_from_transfer(prop_transfer, &cs->frootc, &cs->frootc_transfer);
        grow_from_transfer(prop_transfer, &ns->frootn, &ns->frootn_transfer);
        grow_from_transfer(prop_transfer, &cs->fruitc, &cs->fruitc_transfer);
        grow_from_transfer(prop_transfer, &ns->fruitn, &ns->fruitn_transfer);
        if (!woody) {
            grow_from_transfer(prop_transfer, &cs->softstemc, &cs->softstemc_transfer);
            grow_from_transfer(prop_transfer, &ns->softstemn, &ns->softstemn_transfer);
        } else {
            grow_from_transfer(prop_transfer, &cs->livestemc, &cs->livestemc_transfer);
            grow_from_transfer(prop_transfer, &ns->livestemn, &ns->livestemn_transfer);
            grow_from_transfer(prop_transfer, &cs->deadstemc, &cs->deadstemc_transfer);
            grow_from_transfer(prop_transfer, &ns->deadstemn, &ns->deadstemn_transfer);
            grow_from_transfer(prop_transfer, &cs->livecrootc, &cs->livecrootc_transfer);
            grow_from_transfer(prop_transfer, &ns->livecrootn, &ns->livecrootn_transfer);
            grow_from_transfer(prop_transfer, &cs->deadcrootc, &cs->deadcrootc_transfer);
            grow_from_transfer(prop_transfer, &ns->deadcrootn, &ns->deadcrootn_transfer);
        }

        // Litterfall before the start is considered only when transfer growth lies before it too,
        // and it acts on the pools already enlarged by that growth.
        const int predays_litfall = phen->predays_litfall[0];
        if (predays_litfall > 0) {
            // The share is counted like the transfer share: 5 days gone and 15 left give 0.25.
            // With a turnover of 0.5 a leaf pool of 2 then loses 2 * 0.5 * 0.25 = 0.25.
            const double prop_litfall =
                static_cast<double>(predays_litfall) / (phen->remdays_litfall[0] + predays_litfall);
            // Carbon only: the litterfall before the start goes nowhere.
            cs->leafc -= epc->leaf_turnover * cs->leafc * prop_litfall;
            cs->frootc -= epc->froot_turnover * cs->frootc * prop_litfall;
            cs->fruitc -= epc->fruit_turnover * cs->fruitc * prop_litfall;
            cs->softstemc -= epc->softstem_turnover * cs->softstemc * prop_litfall;
        }
    }

    // 7. Growth respiration reserve for the transfer pools.
    cs->gresp_transfer = epc->GR_ratio * (cs->leafc_transfer + cs->frootc_transfer + cs->fruitc_transfer);
    // The transfer pools are read after section 6, so the reserve covers just the carbon that
    // still waits to grow.
    if (!woody)
        cs->gresp_transfer += epc->GR_ratio * cs->softstemc_transfer;
    else
        cs->gresp_transfer += epc->GR_ratio * (cs->livestemc_transfer + cs->deadstemc_transfer +
                                               cs->livecrootc_transfer + cs->deadcrootc_transfer);

    // 8. Evergreen plants shed their turnover share evenly over the year.
    if (epc->evergreen) {
        // The increments rest on the maxima of section 3, not on the pools changed since. A
        // maximum of 2 with a turnover of 0.25 sheds 0.5 / NDAYS_OF_YEAR a day, which adds up to
        // 0.5 over the year.
        epv->day_leafc_litfall_increment = epc->leaf_turnover * max_leafc / NDAYS_OF_YEAR;
        epv->day_frootc_litfall_increment = epc->froot_turnover * max_frootc / NDAYS_OF_YEAR;
        epv->day_fruitc_litfall_increment = epc->fruit_turnover * max_fruitc / NDAYS_OF_YEAR;
        epv->day_softstemc_litfall_increment = epc->softstem_turnover * max_softstemc / NDAYS_OF_YEAR;
    } else {
        epv->day_leafc_litfall_increment = 0;
        epv->day_frootc_litfall_increment = 0;
        epv->day_fruitc_litfall_increment = 0;
        epv->day_softstemc_litfall_increment = 0;
    }

    // 9.
    epv->annmax_leafc = 0;
    // The yearly maxima start at 0 and not at the pools built above.
    epv->annmax_frootc = 0;
    epv->annmax_fruitc = 0;
    epv->annmax_softstemc = 0;
    epv->annmax_livestemc = 0;
    epv->annmax_livecrootc = 0;

    // 10. Live wood turnover of the first year.
    epv->day_livestemc_turnover_increment = epc->livewood_turnover * cs->livestemc / NDAYS_OF_YEAR;
    // Unlike the litterfall increments, these use the current pools, including the growth of
    // section 6, and are set for evergreen and other plants alike.
    epv->day_livecrootc_turnover_increment = epc->livewood_turnover * cs->livecrootc / NDAYS_OF_YEAR;

    // Both faults are reported at the end and independently, so one call can print both messages.
    if (!live_wood_ok)
        msg_printf("Error in firstday(): livewood turnover must be above 0 for a woody plant (%g)\n",
                    epc->livewood_turnover);
    if (!phen_ok) print_line("Error in firstday(): the phenology arrays are empty (prephenology not run)");
    return live_wood_ok && phen_ok ? 0 : 1;
}
