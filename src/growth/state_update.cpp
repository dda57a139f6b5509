// Daily state updates: the day's water, carbon and nitrogen fluxes applied
// to the stores, in a fixed order, with every flow across the ecosystem
// boundary added to its source or sink total.
#include <cmath>

#include "growth/growth.h"

namespace {

// Moves flux f from pool *from to pool *to.
inline void move(double f, double* from, double* to)
{
    *to += f;
    *from -= f;
}

// Deciduous leaves and fine roots left with a rounding remainder after the
// season are cleared. A pool that is clearly negative is kept so that the
// balance check reports it instead of carbon or nitrogen being created.
inline void clear_remainder(double* pool)
{
    // The band covers both signs, so 3e-12 and -5e-11 both become 0 while -1e-6 stays. What is
    // dropped goes to no sink total, which is tolerable only because each call discards less than
    // 1e-10.
    if (std::fabs(*pool) < 1e-10) *pool = 0.0;
}

}  // namespace

// Only the canopy, snow and pond stores change here; the soil layers are only read. The source and
// sink totals grow with every call, so a second call for the same day would count its fluxes
// twice, while soilw_SUM and evapotransp are simply overwritten. Nothing is limited at zero, so
// the fluxes must already fit the stores. The result is 0 in every case.
int daily_water_state_update(wflux_struct* wf, wstate_struct* ws)
{
    // 1. precipitation
    ws->canopyw += wf->prcp_to_canopyw;
    ws->prcp_src += wf->prcp_to_canopyw;
    // The soil share is booked as a source but added to no store here, because the layers already
    // carry the day's changes when this function runs. Adding it to soilw as well would count the
    // water twice.
    ws->prcp_src += wf->prcp_to_soilw;
    ws->prcp_src += wf->prcp_to_snoww;
    ws->snoww += wf->prcp_to_snoww;

    // 2. canopy water: evaporation and drip to the soil
    ws->canopyevap_snk += wf->canopyw_evap;
    ws->canopyw -= wf->canopyw_evap;
    // Drip stays inside the ecosystem, so unlike evaporation it has no sink total.
    ws->canopyw -= wf->canopyw_to_soilw;

    // 3. pond evaporation
    ws->pondwevap_snk += wf->pondw_evap;
    ws->pond_water -= wf->pondw_evap;

    // 4. snowmelt and sublimation
    ws->snoww -= wf->snoww_to_soilw;
    // Only sublimation leaves the ecosystem. Meltwater goes to the soil and therefore lowers snoww
    // without a sink entry.
    ws->snowsubl_snk += wf->snoww_subl;
    ws->snoww -= wf->snoww_subl;

    // 5. soil evaporation, transpiration and runoff (the layers were changed
    // by the soil hydrology)
    ws->soilevap_snk += wf->soilw_evap;
    ws->trans_snk += wf->soilw_trans_SUM;
    ws->runoff_snk += wf->prcp_to_runoff;

    // 6. exchanges of the deepest layer
    ws->deeppercolation_snk += wf->soilw_percolated[N_SOILLAYERS - 1];
    // Exchanges between upper layers cancel within the column, so just the bottom layer's
    // percolation and diffusion count as losses.
    ws->deepdiffusion_snk += wf->soilw_diffused[N_SOILLAYERS - 1];
    // This one is a source, unlike its neighbours: the balance treats water transpired from the
    // deepest layer as supplied from outside the column.
    ws->deeptrans_src += wf->soilw_trans[N_SOILLAYERS - 1];

    // 7. column total and groundwater supply
    double soilw_sum = 0.0;
    // Both sums are built in locals because they end differently: the layer sum replaces
    // soilw_SUM, while the groundwater sum is added to a running total. With soilw of 10, 20 and
    // 30 in the layers that hold water, soilw_SUM becomes 60 whatever it held before.
    double from_gw = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        soilw_sum += ws->soilw[l];
        from_gw += wf->soilw_from_GW[l];
    }
    ws->soilw_SUM = soilw_sum;
    ws->groundwater_src += from_gw;

    // 8. evapotranspiration of the day
    wf->evapotransp = wf->canopyw_evap + wf->soilw_evap + wf->soilw_trans_SUM + wf->snoww_subl;
    return 0;
}

// Each flux is a fixed amount taken from one pool and given to another, so the order of steps 1 to
// 8 affects only intermediate values and rounding. Step 9 is different: it reads the pools, so it
// must follow every change to them. No pool is limited at zero, and evergreen matters only when
// alloc is set. The fluxes are left as given, except the storage-to-transfer ones, which are
// computed here.
int daily_carbon_state_update(cflux_struct* cf, cstate_struct* cs, int alloc, int woody, int evergreen)
{
    // 1. transfer growth
    move(cf->leafc_transfer_to_leafc, &cs->leafc_transfer, &cs->leafc);
    move(cf->frootc_transfer_to_frootc, &cs->frootc_transfer, &cs->frootc);
    move(cf->fruitc_transfer_to_fruitc, &cs->fruitc_transfer, &cs->fruitc);
    // The same flag selects the stem pools in every later step. Fluxes of the other plant type are
    // ignored on both the giving and the receiving side, so a stray value there cannot unbalance
    // the pools.
    if (woody) {
        move(cf->livestemc_transfer_to_livestemc, &cs->livestemc_transfer, &cs->livestemc);
        move(cf->deadstemc_transfer_to_deadstemc, &cs->deadstemc_transfer, &cs->deadstemc);
        move(cf->livecrootc_transfer_to_livecrootc, &cs->livecrootc_transfer, &cs->livecrootc);
        move(cf->deadcrootc_transfer_to_deadcrootc, &cs->deadcrootc_transfer, &cs->deadcrootc);
    } else {
        move(cf->softstemc_transfer_to_softstemc, &cs->softstemc_transfer, &cs->softstemc);
    }

    // 2. litterfall; live wood turning into dead wood
    move(cf->leafc_to_litr1c, &cs->leafc, &cs->litr1c);
    // The four litter fluxes are separate withdrawals from the same pool. With shares of 4, 3, 2
    // and 1, leafc falls by 10 and the litter pools together gain 10.
    move(cf->leafc_to_litr2c, &cs->leafc, &cs->litr2c);
    move(cf->leafc_to_litr3c, &cs->leafc, &cs->litr3c);
    move(cf->leafc_to_litr4c, &cs->leafc, &cs->litr4c);
    move(cf->frootc_to_litr1c, &cs->frootc, &cs->litr1c);
    move(cf->frootc_to_litr2c, &cs->frootc, &cs->litr2c);
    move(cf->frootc_to_litr3c, &cs->frootc, &cs->litr3c);
    move(cf->frootc_to_litr4c, &cs->frootc, &cs->litr4c);
    move(cf->fruitc_to_litr1c, &cs->fruitc, &cs->litr1c);
    move(cf->fruitc_to_litr2c, &cs->fruitc, &cs->litr2c);
    move(cf->fruitc_to_litr3c, &cs->fruitc, &cs->litr3c);
    move(cf->fruitc_to_litr4c, &cs->fruitc, &cs->litr4c);
    if (woody) {
        // Carbon turned into dead wood stays in the plant, so this step feeds no litter pool. Soft
        // stems have no dead wood counterpart and go to litter instead.
        move(cf->livestemc_to_deadstemc, &cs->livestemc, &cs->deadstemc);
        move(cf->livecrootc_to_deadcrootc, &cs->livecrootc, &cs->deadcrootc);
    } else {
        move(cf->softstemc_to_litr1c, &cs->softstemc, &cs->litr1c);
        move(cf->softstemc_to_litr2c, &cs->softstemc, &cs->litr2c);
        move(cf->softstemc_to_litr3c, &cs->softstemc, &cs->litr3c);
        move(cf->softstemc_to_litr4c, &cs->softstemc, &cs->litr4c);
    }

    // 3. maintenance respiration from the available carbon
    move(cf->leaf_day_mr, &cs->cpool, &cs->leaf_mr_snk);
    // Day and night respiration share one sink, so the split between them survives only in the
    // fluxes.
    move(cf->leaf_night_mr, &cs->cpool, &cs->leaf_mr_snk);
    move(cf->froot_mr, &cs->cpool, &cs->froot_mr_snk);
    move(cf->fruit_mr, &cs->cpool, &cs->fruit_mr_snk);
    if (woody) {
        move(cf->livestem_mr, &cs->cpool, &cs->livestem_mr_snk);
        move(cf->livecroot_mr, &cs->cpool, &cs->livecroot_mr_snk);
    } else {
        move(cf->softstem_mr, &cs->cpool, &cs->softstem_mr_snk);
    }

    // 4. photosynthesis
    cs->cpool += cf->psnsun_to_cpool;
    // A source total has to rise together with the pool, so move(), which would lower it, cannot
    // be used. Because respiration was taken first, cpool may be negative for a moment: starting
    // at 1, with respiration 3 and photosynthesis 5, it goes to -2 and ends at 3.
    cs->psnsun_src += cf->psnsun_to_cpool;
    cs->cpool += cf->psnshade_to_cpool;
    cs->psnshade_src += cf->psnshade_to_cpool;

    // 5. coarse woody debris fragmenting into litter
    move(cf->cwdc_to_litr2c, &cs->cwdc, &cs->litr2c);
    move(cf->cwdc_to_litr3c, &cs->cwdc, &cs->litr3c);
    move(cf->cwdc_to_litr4c, &cs->cwdc, &cs->litr4c);

    // 6. decomposition and heterotrophic respiration
    move(cf->litr1_hr, &cs->litr1c, &cs->litr1_hr_snk);
    // A decomposing pool loses carbon in two parts: the respired part ends in a sink and the rest
    // moves to the next pool. Both must be applied, or the pool would keep carbon that has already
    // been counted elsewhere.
    move(cf->litr1c_to_soil1c, &cs->litr1c, &cs->soil1c);
    move(cf->litr2_hr, &cs->litr2c, &cs->litr2_hr_snk);
    move(cf->litr2c_to_soil2c, &cs->litr2c, &cs->soil2c);
    // This transfer has no respiration partner. The carbon is respired later, as part of litr2c.
    move(cf->litr3c_to_litr2c, &cs->litr3c, &cs->litr2c);
    move(cf->litr4_hr, &cs->litr4c, &cs->litr4_hr_snk);
    // The fourth litter pool skips the first two soil pools and feeds the third directly.
    move(cf->litr4c_to_soil3c, &cs->litr4c, &cs->soil3c);
    move(cf->soil1_hr, &cs->soil1c, &cs->soil1_hr_snk);
    move(cf->soil1c_to_soil2c, &cs->soil1c, &cs->soil2c);
    move(cf->soil2_hr, &cs->soil2c, &cs->soil2_hr_snk);
    move(cf->soil2c_to_soil3c, &cs->soil2c, &cs->soil3c);
    move(cf->soil3_hr, &cs->soil3c, &cs->soil3_hr_snk);
    move(cf->soil3c_to_soil4c, &cs->soil3c, &cs->soil4c);
    // The last soil pool has no successor, so respiration is its only way out.
    move(cf->soil4_hr, &cs->soil4c, &cs->soil4_hr_snk);

    // 7. allocation from the available carbon
    move(cf->cpool_to_leafc, &cs->cpool, &cs->leafc);
    // Storage carbon does not add to the living pools today. It waits until an allocation day
    // makes it transfer carbon, which step 1 then releases into growth on later days.
    move(cf->cpool_to_leafc_storage, &cs->cpool, &cs->leafc_storage);
    move(cf->cpool_to_frootc, &cs->cpool, &cs->frootc);
    move(cf->cpool_to_frootc_storage, &cs->cpool, &cs->frootc_storage);
    move(cf->cpool_to_fruitc, &cs->cpool, &cs->fruitc);
    move(cf->cpool_to_fruitc_storage, &cs->cpool, &cs->fruitc_storage);
    if (woody) {
        move(cf->cpool_to_livestemc, &cs->cpool, &cs->livestemc);
        move(cf->cpool_to_livestemc_storage, &cs->cpool, &cs->livestemc_storage);
        move(cf->cpool_to_deadstemc, &cs->cpool, &cs->deadstemc);
        move(cf->cpool_to_deadstemc_storage, &cs->cpool, &cs->deadstemc_storage);
        move(cf->cpool_to_livecrootc, &cs->cpool, &cs->livecrootc);
        move(cf->cpool_to_livecrootc_storage, &cs->cpool, &cs->livecrootc_storage);
        move(cf->cpool_to_deadcrootc, &cs->cpool, &cs->deadcrootc);
        move(cf->cpool_to_deadcrootc_storage, &cs->cpool, &cs->deadcrootc_storage);
    } else {
        move(cf->cpool_to_softstemc, &cs->cpool, &cs->softstemc);
        move(cf->cpool_to_softstemc_storage, &cs->cpool, &cs->softstemc_storage);
    }
    // This reserve accompanies the stored carbon. It becomes gresp_transfer in step 9 and pays the
    // transfer growth respiration in step 8 of later days.
    move(cf->cpool_to_gresp_storage, &cs->cpool, &cs->gresp_storage);

    // 8. growth respiration: current and storage growth paid from cpool,
    // transfer growth from the growth respiration reserve
    move(cf->cpool_leaf_gr, &cs->cpool, &cs->leaf_gr_snk);
    move(cf->cpool_leaf_storage_gr, &cs->cpool, &cs->leaf_gr_snk);
    // Charging this to cpool would pay from today's carbon for growth whose cost was set aside
    // earlier. All three leaf terms still meet in one sink.
    move(cf->transfer_leaf_gr, &cs->gresp_transfer, &cs->leaf_gr_snk);
    move(cf->cpool_froot_gr, &cs->cpool, &cs->froot_gr_snk);
    move(cf->cpool_froot_storage_gr, &cs->cpool, &cs->froot_gr_snk);
    move(cf->transfer_froot_gr, &cs->gresp_transfer, &cs->froot_gr_snk);
    move(cf->cpool_fruit_gr, &cs->cpool, &cs->fruit_gr_snk);
    move(cf->cpool_fruit_storage_gr, &cs->cpool, &cs->fruit_gr_snk);
    move(cf->transfer_fruit_gr, &cs->gresp_transfer, &cs->fruit_gr_snk);
    if (woody) {
        move(cf->cpool_livestem_gr, &cs->cpool, &cs->livestem_gr_snk);
        move(cf->cpool_livestem_storage_gr, &cs->cpool, &cs->livestem_gr_snk);
        move(cf->transfer_livestem_gr, &cs->gresp_transfer, &cs->livestem_gr_snk);
        move(cf->cpool_deadstem_gr, &cs->cpool, &cs->deadstem_gr_snk);
        move(cf->cpool_deadstem_storage_gr, &cs->cpool, &cs->deadstem_gr_snk);
        move(cf->transfer_deadstem_gr, &cs->gresp_transfer, &cs->deadstem_gr_snk);
        move(cf->cpool_livecroot_gr, &cs->cpool, &cs->livecroot_gr_snk);
        move(cf->cpool_livecroot_storage_gr, &cs->cpool, &cs->livecroot_gr_snk);
        move(cf->transfer_livecroot_gr, &cs->gresp_transfer, &cs->livecroot_gr_snk);
        move(cf->cpool_deadcroot_gr, &cs->cpool, &cs->deadcroot_gr_snk);
        move(cf->cpool_deadcroot_storage_gr, &cs->cpool, &cs->deadcroot_gr_snk);
        move(cf->transfer_deadcroot_gr, &cs->gresp_transfer, &cs->deadcroot_gr_snk);
    } else {
        move(cf->cpool_softstem_gr, &cs->cpool, &cs->softstem_gr_snk);
        move(cf->cpool_softstem_storage_gr, &cs->cpool, &cs->softstem_gr_snk);
        move(cf->transfer_softstem_gr, &cs->gresp_transfer, &cs->softstem_gr_snk);
    }

    // 9. annual allocation day: every storage pool, today's allocation
    // included, becomes next season's transfer pool
    if (alloc) {
        // Setting the flux to the whole pool makes the subtraction end at exactly 0. With 12 in
        // storage and 0.5 left in transfer, the result is 0 and 12.5, so an unspent transfer
        // remainder is carried on. On other days this flux is neither written nor applied here.
        cf->leafc_storage_to_leafc_transfer = cs->leafc_storage;
        move(cf->leafc_storage_to_leafc_transfer, &cs->leafc_storage, &cs->leafc_transfer);
        cf->frootc_storage_to_frootc_transfer = cs->frootc_storage;
        move(cf->frootc_storage_to_frootc_transfer, &cs->frootc_storage, &cs->frootc_transfer);
        // The respiration reserve has to turn over on the same day as the tissue storage,
        // otherwise next season's transfer growth would draw on an empty gresp_transfer.
        cf->gresp_storage_to_gresp_transfer = cs->gresp_storage;
        move(cf->gresp_storage_to_gresp_transfer, &cs->gresp_storage, &cs->gresp_transfer);
        cf->fruitc_storage_to_fruitc_transfer = cs->fruitc_storage;
        move(cf->fruitc_storage_to_fruitc_transfer, &cs->fruitc_storage, &cs->fruitc_transfer);
        if (woody) {
            cf->livestemc_storage_to_livestemc_transfer = cs->livestemc_storage;
            move(cf->livestemc_storage_to_livestemc_transfer, &cs->livestemc_storage, &cs->livestemc_transfer);
            cf->deadstemc_storage_to_deadstemc_transfer = cs->deadstemc_storage;
            move(cf->deadstemc_storage_to_deadstemc_transfer, &cs->deadstemc_storage, &cs->deadstemc_transfer);
            cf->livecrootc_storage_to_livecrootc_transfer = cs->livecrootc_storage;
            move(cf->livecrootc_storage_to_livecrootc_transfer, &cs->livecrootc_storage, &cs->livecrootc_transfer);
            cf->deadcrootc_storage_to_deadcrootc_transfer = cs->deadcrootc_storage;
            move(cf->deadcrootc_storage_to_deadcrootc_transfer, &cs->deadcrootc_storage, &cs->deadcrootc_transfer);
        } else {
            cf->softstemc_storage_to_softstemc_transfer = cs->softstemc_storage;
            move(cf->softstemc_storage_to_softstemc_transfer, &cs->softstemc_storage, &cs->softstemc_transfer);
        }
        // Clearing comes last because allocation in step 7 may still add to these pools. Evergreen
        // plants keep their leaf and root pools untouched, however small.
        if (!evergreen) {
            clear_remainder(&cs->leafc);
            clear_remainder(&cs->frootc);
        }
    }
    return 0;
}

namespace {

// One decomposition transition: the organic transfer from the source pool,
// the mineral N flux into the target pool (> 0 immobilisation, < 0
// mineralisation) and the volatilised share of mineralised N. The mineral
// side is booked in sminn_to_soil_SUM for the soil mineral N module.
inline void transition(double organic, double* from, double* to, double mnf, double denitrif_prop, double* nvol,
                       nflux_struct* nf, nstate_struct* ns)
{
    // The organic N moves unchanged; the mineral flux then corrects the target pool alone. The
    // source pool therefore never shows immobilisation or mineralisation.
    move(organic, from, to);
    *nvol = (mnf < 0) ? -denitrif_prop * mnf : 0.0;
    *to += mnf;
    // A positive sum means N taken from the mineral pool, a negative one N given to it. For mnf =
    // -10 and denitrif_prop = 0.1, the target loses 10, nvol is 1 and the sum changes by -10 + 1 =
    // -9: 9 reach the mineral pool and 1 goes to the sink. For mnf = 2 the target and the sum both
    // rise by 2 and nothing is volatilised.
    nf->sminn_to_soil_SUM += mnf;
    ns->nvol_snk += *nvol;
    nf->sminn_to_soil_SUM += *nvol;
}

}  // namespace

// This follows the carbon update step by step but also corrects fluxes: the debris fluxes may be
// scaled down, and the volatilisation fluxes and sminn_to_soil_SUM are computed here. No mineral N
// store is changed; the sum must be applied to the soil layers separately and is valid only after
// this call. Returns 0 in every case.
int daily_nitrogen_state_update(const epconst_struct* epc, nflux_struct* nf, nstate_struct* ns, int alloc, int woody,
                                int evergreen)
{
    // 1. transfer growth
    move(nf->leafn_transfer_to_leafn, &ns->leafn_transfer, &ns->leafn);
    move(nf->frootn_transfer_to_frootn, &ns->frootn_transfer, &ns->frootn);
    move(nf->fruitn_transfer_to_fruitn, &ns->fruitn_transfer, &ns->fruitn);
    if (woody) {
        move(nf->livestemn_transfer_to_livestemn, &ns->livestemn_transfer, &ns->livestemn);
        move(nf->deadstemn_transfer_to_deadstemn, &ns->deadstemn_transfer, &ns->deadstemn);
        move(nf->livecrootn_transfer_to_livecrootn, &ns->livecrootn_transfer, &ns->livecrootn);
        move(nf->deadcrootn_transfer_to_deadcrootn, &ns->deadcrootn_transfer, &ns->deadcrootn);
    } else {
        move(nf->softstemn_transfer_to_softstemn, &ns->softstemn_transfer, &ns->softstemn);
    }

    // 2. litterfall, retranslocation and live-wood turnover (fluxes that do
    // not apply to the plant type are 0)
    move(nf->leafn_to_litr1n, &ns->leafn, &ns->litr1n);
    move(nf->leafn_to_litr2n, &ns->leafn, &ns->litr2n);
    move(nf->leafn_to_litr3n, &ns->leafn, &ns->litr3n);
    move(nf->leafn_to_litr4n, &ns->leafn, &ns->litr4n);
    // Withdrawn leaf N stays in the plant. As step 7 comes later, retransn already includes it
    // when N is passed on to npool.
    move(nf->leafn_to_retransn, &ns->leafn, &ns->retransn);
    move(nf->frootn_to_litr1n, &ns->frootn, &ns->litr1n);
    move(nf->frootn_to_litr2n, &ns->frootn, &ns->litr2n);
    move(nf->frootn_to_litr3n, &ns->frootn, &ns->litr3n);
    move(nf->frootn_to_litr4n, &ns->frootn, &ns->litr4n);
    move(nf->fruitn_to_litr1n, &ns->fruitn, &ns->litr1n);
    move(nf->fruitn_to_litr2n, &ns->fruitn, &ns->litr2n);
    move(nf->fruitn_to_litr3n, &ns->fruitn, &ns->litr3n);
    move(nf->fruitn_to_litr4n, &ns->fruitn, &ns->litr4n);
    move(nf->softstemn_to_litr1n, &ns->softstemn, &ns->litr1n);
    move(nf->softstemn_to_litr2n, &ns->softstemn, &ns->litr2n);
    move(nf->softstemn_to_litr3n, &ns->softstemn, &ns->litr3n);
    move(nf->softstemn_to_litr4n, &ns->softstemn, &ns->litr4n);
    move(nf->livestemn_to_deadstemn, &ns->livestemn, &ns->deadstemn);
    // Live wood gives up N on two paths as it dies: one part stays in the dead wood and the other
    // returns to the plant through retransn.
    move(nf->livestemn_to_retransn, &ns->livestemn, &ns->retransn);
    move(nf->livecrootn_to_deadcrootn, &ns->livecrootn, &ns->deadcrootn);
    move(nf->livecrootn_to_retransn, &ns->livecrootn, &ns->retransn);

    // 3. coarse woody debris to litter, never more than the debris holds;
    // when limited the pool ends at exactly 0 (no rounding remainder that
    // could show as a negative stock)
    const double cwd_total = nf->cwdn_to_litr2n + nf->cwdn_to_litr3n + nf->cwdn_to_litr4n;
    // The test for a positive total also protects the division below. A day without debris fluxes
    // is never limited, even if cwdn is negative.
    const bool cwd_limited = cwd_total > 0 && cwd_total > ns->cwdn;
    if (cwd_limited) {
        // Scaling keeps the proportions between the litter pools. With cwdn = 2 and fluxes 2, 1
        // and 1, the scale is 0.5 and the fluxes become 1, 0.5 and 0.5. A negative stock gives
        // scale 0, so nothing moves and the pool stays negative and visible.
        const double scale = std::fmax(ns->cwdn, 0.0) / cwd_total;
        // The reduced amounts are written back so that later readers of nf see what was really
        // moved.
        nf->cwdn_to_litr2n *= scale;
        nf->cwdn_to_litr3n *= scale;
        nf->cwdn_to_litr4n *= scale;
    }
    move(nf->cwdn_to_litr2n, &ns->cwdn, &ns->litr2n);
    move(nf->cwdn_to_litr3n, &ns->cwdn, &ns->litr3n);
    move(nf->cwdn_to_litr4n, &ns->cwdn, &ns->litr4n);
    // Only a limited pool is snapped to 0, and only within the rounding band. A small stock that
    // was not limited is real and stays.
    if (cwd_limited && ns->cwdn > -1e-10 && ns->cwdn < 1e-10) ns->cwdn = 0.0;

    // 4. decomposition with immobilisation, mineralisation and volatilisation
    const double dp = epc->denitrif_prop;
    // The transitions only add to this sum, so it must start at 0 each day or yesterday's exchange
    // would be applied again.
    nf->sminn_to_soil_SUM = 0.0;
    transition(nf->litr1n_to_soil1n, &ns->litr1n, &ns->soil1n, nf->sminn_to_soil1n_l1, dp, &nf->sminn_to_nvol_l1s1, nf,
               ns);
    transition(nf->litr2n_to_soil2n, &ns->litr2n, &ns->soil2n, nf->sminn_to_soil2n_l2, dp, &nf->sminn_to_nvol_l2s2, nf,
               ns);
    // A plain move is enough, since this transfer carries no mineral flux and volatilises nothing.
    move(nf->litr3n_to_litr2n, &ns->litr3n, &ns->litr2n);
    transition(nf->litr4n_to_soil3n, &ns->litr4n, &ns->soil3n, nf->sminn_to_soil3n_l4, dp, &nf->sminn_to_nvol_l4s3, nf,
               ns);
    transition(nf->soil1n_to_soil2n, &ns->soil1n, &ns->soil2n, nf->sminn_to_soil2n_s1, dp, &nf->sminn_to_nvol_s1s2, nf,
               ns);
    transition(nf->soil2n_to_soil3n, &ns->soil2n, &ns->soil3n, nf->sminn_to_soil3n_s2, dp, &nf->sminn_to_nvol_s2s3, nf,
               ns);
    transition(nf->soil3n_to_soil4n, &ns->soil3n, &ns->soil4n, nf->sminn_to_soil4n_s3, dp, &nf->sminn_to_nvol_s3s4, nf,
               ns);

    // 5. the recalcitrant pool releases its N to the mineral pool
    nf->sminn_to_nvol_s4 = dp * nf->soil4n_to_sminn;
    // With no target pool, the whole release counts as mineralised. For a release of 4 and dp =
    // 0.25, soil4n falls by 4, the sink gains 1 and the sum changes by -4 + 1 = -3.
    nf->sminn_to_soil_SUM -= nf->soil4n_to_sminn;
    ns->soil4n -= nf->soil4n_to_sminn;
    ns->nvol_snk += nf->sminn_to_nvol_s4;
    nf->sminn_to_soil_SUM += nf->sminn_to_nvol_s4;

    // 6. bulk denitrification of surplus mineral N
    ns->nvol_snk += nf->sminn_to_denitrif;

    // 7. retranslocated N to the plant pool
    move(nf->retransn_to_npool, &ns->retransn, &ns->npool);

    // 8. allocation from the plant N pool
    move(nf->npool_to_leafn, &ns->npool, &ns->leafn);
    // As with carbon, stored N is withheld from growth until step 9 turns it into transfer N, so
    // this step must run before that one.
    move(nf->npool_to_leafn_storage, &ns->npool, &ns->leafn_storage);
    move(nf->npool_to_frootn, &ns->npool, &ns->frootn);
    move(nf->npool_to_frootn_storage, &ns->npool, &ns->frootn_storage);
    move(nf->npool_to_fruitn, &ns->npool, &ns->fruitn);
    move(nf->npool_to_fruitn_storage, &ns->npool, &ns->fruitn_storage);
    if (woody) {
        move(nf->npool_to_livestemn, &ns->npool, &ns->livestemn);
        move(nf->npool_to_livestemn_storage, &ns->npool, &ns->livestemn_storage);
        move(nf->npool_to_deadstemn, &ns->npool, &ns->deadstemn);
        move(nf->npool_to_deadstemn_storage, &ns->npool, &ns->deadstemn_storage);
        move(nf->npool_to_livecrootn, &ns->npool, &ns->livecrootn);
        move(nf->npool_to_livecrootn_storage, &ns->npool, &ns->livecrootn_storage);
        move(nf->npool_to_deadcrootn, &ns->npool, &ns->deadcrootn);
        move(nf->npool_to_deadcrootn_storage, &ns->npool, &ns->deadcrootn_storage);
    } else {
        move(nf->npool_to_softstemn, &ns->npool, &ns->softstemn);
        move(nf->npool_to_softstemn_storage, &ns->npool, &ns->softstemn_storage);
    }

    // 9. annual allocation day: storage becomes next season's transfer
    if (alloc) {
        // As in the carbon update, the flux equals the full pool and storage ends at exactly 0.
        // Growth respiration has no N counterpart, so there is no reserve to turn over here.
        nf->leafn_storage_to_leafn_transfer = ns->leafn_storage;
        move(nf->leafn_storage_to_leafn_transfer, &ns->leafn_storage, &ns->leafn_transfer);
        nf->frootn_storage_to_frootn_transfer = ns->frootn_storage;
        move(nf->frootn_storage_to_frootn_transfer, &ns->frootn_storage, &ns->frootn_transfer);
        nf->fruitn_storage_to_fruitn_transfer = ns->fruitn_storage;
        move(nf->fruitn_storage_to_fruitn_transfer, &ns->fruitn_storage, &ns->fruitn_transfer);
        if (woody) {
            nf->livestemn_storage_to_livestemn_transfer = ns->livestemn_storage;
            move(nf->livestemn_storage_to_livestemn_transfer, &ns->livestemn_storage, &ns->livestemn_transfer);
            nf->deadstemn_storage_to_deadstemn_transfer = ns->deadstemn_storage;
            move(nf->deadstemn_storage_to_deadstemn_transfer, &ns->deadstemn_storage, &ns->deadstemn_transfer);
            nf->livecrootn_storage_to_livecrootn_transfer = ns->livecrootn_storage;
            move(nf->livecrootn_storage_to_livecrootn_transfer, &ns->livecrootn_storage, &ns->livecrootn_transfer);
            nf->deadcrootn_storage_to_deadcrootn_transfer = ns->deadcrootn_storage;
            move(nf->deadcrootn_storage_to_deadcrootn_transfer, &ns->deadcrootn_storage, &ns->deadcrootn_transfer);
        } else {
            nf->softstemn_storage_to_softstemn_transfer = ns->softstemn_storage;
            move(nf->softstemn_storage_to_softstemn_transfer, &ns->softstemn_storage, &ns->softstemn_transfer);
        }
        // The leaf and root N pools are cleared under the same condition as their carbon pools. If
        // the two conditions differed, one element could keep a tiny remainder while the other is
        // 0.
        if (!evergreen) {
            clear_remainder(&ns->leafn);
            clear_remainder(&ns->frootn);
        }
    }
    return 0;
}
