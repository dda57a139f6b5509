// Daily summary: ecosystem carbon totals, the day's carbon fluxes and their
// running totals, litterfall and litter decomposition, the carbon changes
// caused by management and senescence, and the above/below-ground split of
// the litter carbon (the one state this module carries).
#include "run/cnw_summary.h"

// Reads the day's pools and fluxes as they stand at the call and writes totals to `summary`; the
// only fields of `cs` it changes are the two litter split fields. Each flux is first summed into a
// local, and the daily fields, the running totals and the net biome production all use those
// locals, so they agree with each other. It must run once per simulated day, after the day's pools
// and fluxes are final, because a second call would add the day to the running totals again. The
// steps depend on their order: the litter total of step 5 is compared with the split left by the
// previous call, and step 8-9 needs the NEP of step 3. It returns 0 on both paths.
int cnw_summary(int yday, cstate_struct* cs, const cflux_struct* cf, const nstate_struct* ns, const nflux_struct* nf,
                const wflux_struct* wf, const epvar_struct* epv, summary_struct* summary, bool management)
{
    // 1. The annual NPP total restarts with the year.
    if (yday == 0) summary->cum_npp_ann = 0;

    // 2. State totals.
    summary->agc = cs->leafc + cs->fruitc + cs->softstemc;
    // Unlike the total above, this one takes in the storage and transfer pools, the woody stem,
    // the roots and the carbon set aside for growth respiration. A new plant pool has to be added
    // here, or `totalc` will miss it.
    summary->vegc = cs->leafc + cs->leafc_storage + cs->leafc_transfer + cs->frootc + cs->frootc_storage +
                    cs->frootc_transfer + cs->fruitc + cs->fruitc_storage + cs->fruitc_transfer + cs->softstemc +
                    cs->softstemc_storage + cs->softstemc_transfer + cs->livestemc + cs->livestemc_storage +
                    cs->livestemc_transfer + cs->deadstemc + cs->deadstemc_storage + cs->deadstemc_transfer +
                    cs->livecrootc + cs->livecrootc_storage + cs->livecrootc_transfer + cs->deadcrootc +
                    cs->deadcrootc_storage + cs->deadcrootc_transfer + cs->gresp_storage + cs->gresp_transfer;
    // Coarse woody debris counts as litter here but not in `daily_litter` of step 5, so the two
    // differ by `cwdc`. The above/below-ground split follows `daily_litter`, not this total.
    summary->litrc = cs->cwdc + cs->litr1c + cs->litr2c + cs->litr3c + cs->litr4c;
    summary->soilc = cs->soil1c + cs->soil2c + cs->soil3c + cs->soil4c;
    summary->totalc = summary->soilc + summary->litrc + summary->vegc;
    summary->soiln = ns->soil1n + ns->soil2n + ns->soil3n + ns->soil4n;
    double sminn = 0;
    // The loop stops one short of N_SOILLAYERS, so nitrogen held in the last layer never shows in
    // the total.
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) sminn += ns->sminn[l];  // the boundary layer is not soil
    summary->sminn = sminn;

    // 3. Carbon fluxes of the day.
    const double gpp = cf->psnsun_to_cpool + cf->psnshade_to_cpool;
    const double mr = cf->leaf_day_mr + cf->leaf_night_mr + cf->froot_mr + cf->livestem_mr + cf->livecroot_mr +
                      cf->fruit_mr + cf->softstem_mr;
    // Each organ brings three terms: growth displayed today, growth put into storage, and growth
    // from the transfer pool. The below-ground ones are picked out again for `sr`, so a term added
    // for a root organ belongs in both sums.
    const double gr = cf->cpool_leaf_gr + cf->cpool_leaf_storage_gr + cf->transfer_leaf_gr + cf->cpool_froot_gr +
                      cf->cpool_froot_storage_gr + cf->transfer_froot_gr + cf->cpool_livestem_gr +
                      cf->cpool_livestem_storage_gr + cf->transfer_livestem_gr + cf->cpool_deadstem_gr +
                      cf->cpool_deadstem_storage_gr + cf->transfer_deadstem_gr + cf->cpool_livecroot_gr +
                      cf->cpool_livecroot_storage_gr + cf->transfer_livecroot_gr + cf->cpool_deadcroot_gr +
                      cf->cpool_deadcroot_storage_gr + cf->transfer_deadcroot_gr + cf->cpool_fruit_gr +
                      cf->cpool_fruit_storage_gr + cf->transfer_fruit_gr + cf->cpool_softstem_gr +
                      cf->cpool_softstem_storage_gr + cf->transfer_softstem_gr;
    // Negative whenever respiration exceeds the day's assimilation, for example at night-like
    // light levels or in dormancy; nothing below clips it.
    const double npp = gpp - mr - gr;
    // The third litter pool has no respiration term, and it is likewise absent from
    // `daily_litdecomp` in step 5.
    const double hr =
        cf->litr1_hr + cf->litr2_hr + cf->litr4_hr + cf->soil1_hr + cf->soil2_hr + cf->soil3_hr + cf->soil4_hr;
    const double nep = npp - hr;
    // Kept apart from the plant fire losses because `daily_litfire` reports it alone. Burnt coarse
    // woody debris is not part of it and enters only the full fire sum.
    const double litfire = cf->m_litr1c_to_fire + cf->m_litr2c_to_fire + cf->m_litr3c_to_fire + cf->m_litr4c_to_fire;
    const double fire = cf->m_leafc_to_fire + cf->m_leafc_storage_to_fire + cf->m_leafc_transfer_to_fire +
                        cf->m_frootc_to_fire + cf->m_frootc_storage_to_fire + cf->m_frootc_transfer_to_fire +
                        cf->m_fruitc_to_fire + cf->m_fruitc_storage_to_fire + cf->m_fruitc_transfer_to_fire +
                        cf->m_softstemc_to_fire + cf->m_softstemc_storage_to_fire +
                        cf->m_softstemc_transfer_to_fire + cf->m_livestemc_to_fire +
                        cf->m_livestemc_storage_to_fire + cf->m_livestemc_transfer_to_fire +
                        cf->m_deadstemc_to_fire + cf->m_deadstemc_storage_to_fire +
                        cf->m_deadstemc_transfer_to_fire + cf->m_livecrootc_to_fire +
                        cf->m_livecrootc_storage_to_fire + cf->m_livecrootc_transfer_to_fire +
                        cf->m_deadcrootc_to_fire + cf->m_deadcrootc_storage_to_fire +
                        cf->m_deadcrootc_transfer_to_fire + cf->m_gresp_storage_to_fire +
                        cf->m_gresp_transfer_to_fire + litfire + cf->m_cwdc_to_fire;
    // Soil respiration: the roots' share of autotrophic respiration plus all
    // heterotrophic respiration.
    const double sr = cf->froot_mr + cf->livecroot_mr + cf->cpool_froot_gr + cf->cpool_froot_storage_gr +
                      cf->transfer_froot_gr + cf->cpool_livecroot_gr + cf->cpool_livecroot_storage_gr +
                      cf->transfer_livecroot_gr + cf->cpool_deadcroot_gr + cf->cpool_deadcroot_storage_gr +
                      cf->transfer_deadcroot_gr + hr;
    summary->daily_gpp = gpp;
    summary->daily_mr = mr;
    summary->daily_gr = gr;
    summary->daily_npp = npp;
    summary->daily_hr = hr;
    summary->daily_nep = nep;
    summary->daily_fire = fire;
    // With GPP 0.010, maintenance 0.003, growth 0.002 and heterotrophic respiration 0.003, NPP is
    // 0.005 and NEP 0.002. Without fire NEE is -0.002, a sink; a fire loss of 0.005 turns it into
    // +0.003.
    summary->daily_nee = -(nep - fire);  // positive: a net source to the atmosphere
    summary->daily_sr = sr;
    // Fire is left out: this is respiration only, so it equals GPP minus NEP.
    summary->daily_tr = mr + gr + hr;

    // 4. Running totals.
    summary->cum_npp_ann += npp;
    // This total and those below are never reset here, so they span all the days since `summary`
    // was last cleared. The log's results block divides some of them by the number of years to get
    // annual means.
    summary->cum_npp += npp;
    summary->cum_nep += nep;
    // Subtracting NEP minus fire gives the same sign as `daily_nee`: a positive total means a net
    // source over the run.
    summary->cum_nee -= (nep - fire);
    summary->cum_gpp += gpp;
    summary->cum_mr += mr;
    summary->cum_gr += gr;
    summary->cum_hr += hr;
    summary->cum_fire += fire;
    summary->cum_nplus += nf->nplus;
    summary->cum_ET += wf->evapotransp;
    // Holds a sum of daily means in spite of its name. The results block divides it by years times
    // NDAYS_OF_YEAR, so averaging it here would divide twice.
    summary->vwc_annavg += epv->vwc_avg;

    // 5. Litter of the day.
    summary->daily_litter = cs->litr1c + cs->litr2c + cs->litr3c + cs->litr4c;
    // Decomposed carbon is what was respired plus what moved on to the soil pools: litter 1 to
    // soil 1, litter 2 to soil 2 and litter 4 to soil 3.
    summary->daily_litdecomp = cf->litr1_hr + cf->litr2_hr + cf->litr4_hr + cf->litr1c_to_soil1c +
                               cf->litr2c_to_soil2c + cf->litr4c_to_soil3c;
    summary->daily_litfire = litfire;
    // Without management the event terms are 0; adding 0 once keeps the
    // sum what the whole chain gives (a -0 becomes +0).
    const double above_plant =
        cf->m_leafc_to_litr1c + cf->m_leafc_to_litr2c + cf->m_leafc_to_litr3c + cf->m_leafc_to_litr4c +
        cf->m_livestemc_to_cwdc + cf->m_deadstemc_to_cwdc + cf->m_livecrootc_to_cwdc + cf->m_deadcrootc_to_cwdc +
        cf->leafc_to_litr1c + cf->leafc_to_litr2c + cf->leafc_to_litr3c + cf->leafc_to_litr4c +
        cf->softstemc_to_litr1c + cf->softstemc_to_litr2c + cf->softstemc_to_litr3c + cf->softstemc_to_litr4c +
        cf->m_softstemc_to_litr1c + cf->m_softstemc_to_litr2c + cf->m_softstemc_to_litr3c +
        cf->m_softstemc_to_litr4c + cf->fruitc_to_litr1c + cf->fruitc_to_litr2c + cf->fruitc_to_litr3c +
        cf->fruitc_to_litr4c + cf->m_fruitc_to_litr1c + cf->m_fruitc_to_litr2c + cf->m_fruitc_to_litr3c +
        cf->m_fruitc_to_litr4c + cf->SNSC_to_litr1c + cf->SNSC_to_litr2c + cf->SNSC_to_litr3c + cf->SNSC_to_litr4c;
    const double above =
        !management ? above_plant + 0.0
                    : above_plant + cf->MOW_to_litr1c + cf->MOW_to_litr2c + cf->MOW_to_litr3c + cf->MOW_to_litr4c +
                          cf->GRZ_to_litr1c + cf->GRZ_to_litr2c + cf->GRZ_to_litr3c + cf->GRZ_to_litr4c +
                          cf->HRV_to_litr1c + cf->HRV_to_litr2c + cf->HRV_to_litr3c + cf->HRV_to_litr4c +
                          cf->THN_to_litr1c + cf->THN_to_litr2c + cf->THN_to_litr3c + cf->THN_to_litr4c;
    const double below_roots = cf->m_frootc_to_litr1c + cf->m_frootc_to_litr2c + cf->m_frootc_to_litr3c +
                               cf->m_frootc_to_litr4c + cf->frootc_to_litr1c + cf->frootc_to_litr2c +
                               cf->frootc_to_litr3c + cf->frootc_to_litr4c;
    // Ploughed-in plant carbon counts as below-ground litterfall, in line with the ploughing step
    // at the end of step 6, which moves the surface litter under.
    const double below_tilled =
        !management ? below_roots + 0.0
                    : below_roots + cf->PLG_to_litr1c + cf->PLG_to_litr2c + cf->PLG_to_litr3c + cf->PLG_to_litr4c;
    // Storage and transfer pools are booked below ground for every organ, leaves and stems
    // included, as is the growth respiration carbon. All of it enters the first litter pool.
    const double below =
        below_tilled + cf->m_leafc_storage_to_litr1c + cf->m_frootc_storage_to_litr1c +
        cf->m_livestemc_storage_to_litr1c + cf->m_deadstemc_storage_to_litr1c + cf->m_livecrootc_storage_to_litr1c +
        cf->m_deadcrootc_storage_to_litr1c + cf->m_leafc_transfer_to_litr1c + cf->m_frootc_transfer_to_litr1c +
        cf->m_livestemc_transfer_to_litr1c + cf->m_deadstemc_transfer_to_litr1c +
        cf->m_livecrootc_transfer_to_litr1c + cf->m_deadcrootc_transfer_to_litr1c + cf->m_gresp_storage_to_litr1c +
        cf->m_gresp_transfer_to_litr1c + cf->m_fruitc_storage_to_litr1c + cf->m_fruitc_transfer_to_litr1c +
        cf->m_softstemc_storage_to_litr1c + cf->m_softstemc_transfer_to_litr1c;
    summary->daily_litfallc_above = above;
    summary->daily_litfallc_below = below;
    summary->daily_litfallc = above + below;

    // 6. Above/below-ground split of the litter carbon: a gain is shared as
    // the day's litterfall was, anything else in proportion to the split.
    const double litter_preday = cs->litr_aboveground + cs->litr_belowground;
    // Net change since the previous call, with decomposition and fire already taken off. Every
    // branch below hands out exactly this amount, so the two parts add up to `daily_litter` again,
    // apart from rounding, and the next call can rely on that.
    const double change = summary->daily_litter - litter_preday;
    // The litterfall test also guards the division. Example: litter grows by 0.03 on a day with
    // 0.03 falling above and 0.01 below; the shares are 0.03 * 0.03 / 0.04 = 0.0225 and 0.0075.
    if (change > 0 && summary->daily_litfallc > 0) {
        cs->litr_aboveground += change * above / summary->daily_litfallc;
        cs->litr_belowground += change * below / summary->daily_litfallc;
        // A negative surface part is set to 0 and its deficit charged to the other part, which
        // keeps their sum unchanged.
        if (cs->litr_aboveground < 0) {
            cs->litr_belowground += cs->litr_aboveground;
            cs->litr_aboveground = 0;
        }
    } else if (litter_preday > 0) {
        const double a = cs->litr_aboveground, b = cs->litr_belowground;
        // Both parts shrink or grow by the same factor, so their ratio stays. With 0.3 above, 0.7
        // below and a change of -0.1, they lose 0.03 and 0.07 and end at 0.27 and 0.63. A gain on
        // a day without litterfall is shared this way too.
        cs->litr_aboveground += change * (a / litter_preday);
        cs->litr_belowground += change * (b / litter_preday);
    } else {
        // Without earlier litter there is no ratio to follow and the division above would fail, so
        // the change is halved.
        cs->litr_aboveground += change * 0.5;
        cs->litr_belowground += change * 0.5;
    }
    // Comes after the sharing so that the surface litter gained today is turned under as well; the
    // sum of the two parts does not change.
    if (management && cf->leafc_to_PLG > 0) {  // ploughing turns the surface litter under
        cs->litr_belowground += cs->litr_aboveground;
        cs->litr_aboveground = 0;
    }

    // 7. Carbon changes by senescence (positive: gained by the site's
    // litter, negative: taken from the plant).
    summary->Cchange_SNSC =
        cf->SNSC_to_litr1c + cf->SNSC_to_litr2c + cf->SNSC_to_litr3c + cf->SNSC_to_litr4c -
        (cf->m_leafc_to_SNSC + cf->m_leafc_storage_to_SNSC + cf->m_leafc_transfer_to_SNSC + cf->m_fruitc_to_SNSC +
         cf->m_fruitc_storage_to_SNSC + cf->m_fruitc_transfer_to_SNSC + cf->m_softstemc_to_SNSC +
         cf->m_softstemc_storage_to_SNSC + cf->m_softstemc_transfer_to_SNSC + cf->m_frootc_to_SNSC +
         cf->m_frootc_storage_to_SNSC + cf->m_frootc_transfer_to_SNSC) -
        cf->m_gresp_transfer_to_SNSC - cf->m_gresp_storage_to_SNSC;

    // 8-9. Carbon changes and nitrogen additions by management, and the net
    // biome production: NEP plus what management brought in, minus what it
    // took off the site (fire and thinning are not counted). Without
    // management every event flux is 0 and so is each change, as the
    // expressions below give it: -0 for harvest and ploughing (minus their
    // removals), NEP + 0 for the net biome production.
    if (!management) {
        // Each output is set even though it is 0, so no value from an earlier call or an unset
        // field survives. An output added to the managed path below needs its value here too,
        // since this branch returns early.
        summary->Cchange_THN = summary->Cchange_MOW = summary->Cchange_GRZ = 0.0;
        summary->Cchange_HRV = summary->Cchange_PLG = -0.0;
        summary->Cchange_FRZ = summary->Cchange_PLT = 0.0;
        summary->daily_nbp = nep + 0.0;
        summary->Nplus_GRZ = summary->Nplus_FRZ = 0.0;
        return 0;
    }
    // Carbon left on the site as litter or woody debris minus the carbon cut. With 0.5 cut and 0.3
    // left, the change is -0.2.
    summary->Cchange_THN =
        cf->THN_to_cwdc + cf->THN_to_litr1c + cf->THN_to_litr2c + cf->THN_to_litr3c + cf->THN_to_litr4c -
        (cf->leafc_to_THN + cf->leafc_storage_to_THN + cf->leafc_transfer_to_THN + cf->fruitc_to_THN +
         cf->fruitc_storage_to_THN + cf->fruitc_transfer_to_THN + cf->frootc_to_THN + cf->frootc_storage_to_THN +
         cf->frootc_transfer_to_THN + cf->livecrootc_to_THN + cf->livecrootc_storage_to_THN +
         cf->livecrootc_transfer_to_THN + cf->deadcrootc_to_THN + cf->deadcrootc_storage_to_THN +
         cf->deadcrootc_transfer_to_THN + cf->livestemc_to_THN + cf->livestemc_storage_to_THN +
         cf->livestemc_transfer_to_THN + cf->deadstemc_to_THN + cf->deadstemc_storage_to_THN +
         cf->deadstemc_transfer_to_THN) -
        cf->gresp_transfer_to_THN - cf->gresp_storage_to_THN;

    // These sums feed both the change of each event and the net biome production, which keeps the
    // two consistent. Each covers leaf, fruit and soft stem with their storage and transfer pools;
    // the growth respiration carbon is summed separately below.
    const double mow_removed = cf->leafc_to_MOW + cf->leafc_storage_to_MOW + cf->leafc_transfer_to_MOW +
                               cf->fruitc_to_MOW + cf->fruitc_storage_to_MOW + cf->fruitc_transfer_to_MOW +
                               cf->softstemc_to_MOW + cf->softstemc_storage_to_MOW + cf->softstemc_transfer_to_MOW;
    const double hrv_removed = cf->leafc_to_HRV + cf->leafc_storage_to_HRV + cf->leafc_transfer_to_HRV +
                               cf->fruitc_to_HRV + cf->fruitc_storage_to_HRV + cf->fruitc_transfer_to_HRV +
                               cf->softstemc_to_HRV + cf->softstemc_storage_to_HRV + cf->softstemc_transfer_to_HRV;
    const double plg_removed = cf->leafc_to_PLG + cf->leafc_storage_to_PLG + cf->leafc_transfer_to_PLG +
                               cf->fruitc_to_PLG + cf->fruitc_storage_to_PLG + cf->fruitc_transfer_to_PLG +
                               cf->softstemc_to_PLG + cf->softstemc_storage_to_PLG + cf->softstemc_transfer_to_PLG;
    // Fine roots are added for ploughing only; the mowing, harvest and grazing sums take nothing
    // from them.
    const double plg_froot = cf->frootc_to_PLG + cf->frootc_storage_to_PLG + cf->frootc_transfer_to_PLG;
    const double grz_removed = cf->leafc_to_GRZ + cf->leafc_storage_to_GRZ + cf->leafc_transfer_to_GRZ +
                               cf->fruitc_to_GRZ + cf->fruitc_storage_to_GRZ + cf->fruitc_transfer_to_GRZ +
                               cf->softstemc_to_GRZ + cf->softstemc_storage_to_GRZ + cf->softstemc_transfer_to_GRZ;
    const double mow_litter = cf->MOW_to_litr1c + cf->MOW_to_litr2c + cf->MOW_to_litr3c + cf->MOW_to_litr4c;
    const double grz_litter = cf->GRZ_to_litr1c + cf->GRZ_to_litr2c + cf->GRZ_to_litr3c + cf->GRZ_to_litr4c;
    const double frz_litter = cf->FRZ_to_litr1c + cf->FRZ_to_litr2c + cf->FRZ_to_litr3c + cf->FRZ_to_litr4c;
    const double gresp_mow = cf->gresp_storage_to_MOW + cf->gresp_transfer_to_MOW;
    const double gresp_hrv = cf->gresp_storage_to_HRV + cf->gresp_transfer_to_HRV;
    const double gresp_plg = cf->gresp_storage_to_PLG + cf->gresp_transfer_to_PLG;
    const double gresp_grz = cf->gresp_storage_to_GRZ + cf->gresp_transfer_to_GRZ;

    summary->Cchange_MOW = mow_litter - mow_removed - gresp_mow - cf->STDBc_to_MOW;
    summary->Cchange_HRV = -hrv_removed - gresp_hrv;
    summary->Cchange_PLG = -(plg_removed + plg_froot) - gresp_plg;
    summary->Cchange_GRZ = grz_litter - grz_removed - gresp_grz;
    // Fertilizer carbon takes nothing from the plant, so this change has no removal term;
    // planting, next, is also a pure gain.
    summary->Cchange_FRZ = frz_litter;
    summary->Cchange_PLT = cf->leafc_transfer_from_PLT + cf->frootc_transfer_from_PLT +
                           cf->fruitc_transfer_from_PLT + cf->softstemc_transfer_from_PLT;

    // Equal, apart from rounding, to NEP plus the changes by planting, fertilizing, grazing,
    // mowing, harvest and ploughing, so `Cchange_PLT` must be set first. Example for mowing alone:
    // NEP 0.002, 0.010 left as litter, 0.050 removed and 0.001 of growth respiration carbon give
    // -0.039.
    summary->daily_nbp = nep + summary->Cchange_PLT + frz_litter + grz_litter + mow_litter -
                         (mow_removed + hrv_removed + plg_removed + grz_removed) -
                         (gresp_mow + gresp_hrv + gresp_plg + gresp_grz) - plg_froot - cf->STDBc_to_MOW;

    summary->Nplus_GRZ = nf->GRZ_to_litr1n + nf->GRZ_to_litr2n + nf->GRZ_to_litr3n + nf->GRZ_to_litr4n;
    // Fertilizer also brings nitrogen straight into the mineral pool, hence the fifth term that
    // grazing lacks.
    summary->Nplus_FRZ =
        nf->FRZ_to_litr1n + nf->FRZ_to_litr2n + nf->FRZ_to_litr3n + nf->FRZ_to_litr4n + nf->FRZ_to_sminn;
    return 0;
}
