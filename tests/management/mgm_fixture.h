// Shared fixture of the management event tests: a plant type, a stand with
// every pool filled, event arrays, and the carbon, nitrogen and water books
// as the daily balance checks count them.
#pragma once

#include <vector>

#include "vesk_struct.h"

namespace mgmtest {

// One year of event values with slot 0 set (the other slots 0).
inline mgm_array slot0(double v)
{
    // The outer index is the event slot and the inner one the year; each slot holds one value, so
    // an array built here has no second year to read.
    mgm_array a(N_MGMDAYS, std::vector<double>(1, 0.0));
    a[0][0] = v;
    return a;
}

// Litter shares chosen to differ by organ: leaf 0.4/0.3/0.1/0.2, fine root
// 0.3/0.3/0.2/0.2, fruit 0.6/0.2/0.1/0.1, soft stem 0.5/0.2/0.2/0.1.
inline epconst_struct plant_type()
{
    // The empty braces matter: the parameters not named below are initialised instead of holding
    // garbage that a module could read.
    epconst_struct e{};
    // The four shares of each organ add up to 1. A set that did not would make litter appear or
    // vanish in the carbon and nitrogen books. The order is the one the tests map to litter pools
    // 1 to 4, and the grazing test repeats the leaf shares as literals, so change both together.
    e.leaflitr_flab = 0.4, e.leaflitr_fucel = 0.3, e.leaflitr_fscel = 0.1, e.leaflitr_flig = 0.2;
    e.frootlitr_flab = 0.3, e.frootlitr_fucel = 0.3, e.frootlitr_fscel = 0.2, e.frootlitr_flig = 0.2;
    e.fruitlitr_flab = 0.6, e.fruitlitr_fucel = 0.2, e.fruitlitr_fscel = 0.1, e.fruitlitr_flig = 0.1;
    e.softstemlitr_flab = 0.5, e.softstemlitr_fucel = 0.2, e.softstemlitr_fscel = 0.2, e.softstemlitr_flig = 0.1;
    // Halves the loss of storage pools: at a grazing share of 0.04, a storage pool of 0.05 loses
    // 0.05 x 0.04 x 0.5 = 0.001 instead of 0.002.
    e.storage_MGMmort = 0.5;
    // The residue tests are built on this value: a tenth goes each day, so 0.9^d is left after d
    // days. Another value moves the day on which the remainder is flushed.
    e.mort_CnW_to_litter = 0.1;
    e.avg_proj_sla = 20;  // m2 kgC-1
    // The pasture of the grazing tests derives its leaf nitrogen from its leaf carbon with the
    // same ratio of 25.
    e.leaf_cn = 25;
    return e;
}

// The stand of the whole-record tests: every plant, litter, soil, residue
// and standing-dead pool and every counter holds a distinct value, so that a
// pool forgotten or a counter overwritten shows in the books.
struct stand {
    // The records start from empty braces because the constructor sets only some members and adds
    // to one of them, soilw_SUM; the fluxes are left as initialised here.
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    stand();
};

// Fills carbon and nitrogen through lists of member addresses, then the totals derived from those
// pools, then water. A pool added to the model has to be added to these lists as well as to the
// books below, or a loss from it goes unnoticed.
inline stand::stand()
{
    double* c[] = {&cs.leafc, &cs.leafc_storage, &cs.leafc_transfer, &cs.frootc, &cs.frootc_storage,
                   &cs.frootc_transfer, &cs.livestemc, &cs.livestemc_storage, &cs.livestemc_transfer, &cs.deadstemc,
                   &cs.deadstemc_storage, &cs.deadstemc_transfer, &cs.livecrootc, &cs.livecrootc_storage,
                   &cs.livecrootc_transfer, &cs.deadcrootc, &cs.deadcrootc_storage, &cs.deadcrootc_transfer,
                   &cs.fruitc, &cs.fruitc_storage, &cs.fruitc_transfer, &cs.softstemc, &cs.softstemc_storage,
                   &cs.softstemc_transfer, &cs.gresp_storage, &cs.gresp_transfer, &cs.cwdc, &cs.litr1c, &cs.litr2c,
                   &cs.litr3c, &cs.litr4c, &cs.soil1c, &cs.soil2c, &cs.soil3c, &cs.soil4c, &cs.cpool,
                   &cs.litr1c_STDB, &cs.litr2c_STDB, &cs.litr3c_STDB, &cs.litr4c_STDB,
                   &cs.litr1c_strg_THN, &cs.litr2c_strg_THN, &cs.litr3c_strg_THN, &cs.litr4c_strg_THN,
                   &cs.cwdc_strg_THN, &cs.litr1c_strg_MOW, &cs.litr2c_strg_MOW, &cs.litr3c_strg_MOW,
                   &cs.litr4c_strg_MOW, &cs.litr1c_strg_HRV, &cs.litr2c_strg_HRV, &cs.litr3c_strg_HRV,
                   &cs.litr4c_strg_HRV, &cs.SNSCsnk, &cs.SNSCsrc, &cs.THNsnk, &cs.THNsrc, &cs.MOWsnk, &cs.MOWsrc,
                   &cs.HRVsnk, &cs.HRVsrc, &cs.GRZsnk, &cs.GRZsrc, &cs.PLGsnk, &cs.PLGsrc, &cs.FRZsrc,
                   &cs.psnsun_src, &cs.leaf_mr_snk};
    // v is raised before it is stored, so leafc gets 0.023, leafc_storage 0.036 and so on. The
    // position in the list sets the value: leafc has to stay above the herd's intake of 0.004, or
    // the grazing balance test would find nothing eaten.
    double v = 0.01;
    for (double* p : c) *p = (v += 0.013);
    double* n[] = {&ns.leafn, &ns.leafn_storage, &ns.leafn_transfer, &ns.frootn, &ns.frootn_storage,
                   &ns.frootn_transfer, &ns.livestemn, &ns.livestemn_storage, &ns.livestemn_transfer,
                   &ns.deadstemn, &ns.deadstemn_storage, &ns.deadstemn_transfer, &ns.livecrootn,
                   &ns.livecrootn_storage, &ns.livecrootn_transfer, &ns.deadcrootn, &ns.deadcrootn_storage,
                   &ns.deadcrootn_transfer, &ns.fruitn, &ns.fruitn_storage, &ns.fruitn_transfer, &ns.softstemn,
                   &ns.softstemn_storage, &ns.softstemn_transfer, &ns.retransn, &ns.npool, &ns.cwdn, &ns.litr1n,
                   &ns.litr2n, &ns.litr3n, &ns.litr4n, &ns.soil1n, &ns.soil2n, &ns.soil3n, &ns.soil4n,
                   &ns.litr1n_STDB, &ns.litr2n_STDB, &ns.litr3n_STDB, &ns.litr4n_STDB,
                   &ns.litr1n_strg_THN, &ns.litr2n_strg_THN, &ns.litr3n_strg_THN, &ns.litr4n_strg_THN,
                   &ns.cwdn_strg_THN, &ns.litr1n_strg_MOW, &ns.litr2n_strg_MOW, &ns.litr3n_strg_MOW,
                   &ns.litr4n_strg_MOW, &ns.litr1n_strg_HRV, &ns.litr2n_strg_HRV, &ns.litr3n_strg_HRV,
                   &ns.litr4n_strg_HRV, &ns.SNSCsnk, &ns.SNSCsrc, &ns.THNsnk, &ns.THNsrc, &ns.MOWsnk, &ns.MOWsrc,
                   &ns.HRVsnk, &ns.HRVsrc, &ns.GRZsnk, &ns.GRZsrc, &ns.PLGsnk, &ns.PLGsrc, &ns.FRZsrc,
                   &ns.nfix_src, &ns.nvol_snk};
    // Restarts the series on a smaller scale for nitrogen: leafn gets 0.0008, leafn_storage
    // 0.0011. The ratio to carbon is therefore not the plant type's 25, and differs from pool to
    // pool.
    v = 0.0005;
    for (double* p : n) *p = (v += 0.0003);
    for (int l = 0; l < N_SOILLAYERS; ++l) ns.sminn[l] = 0.001 * (l + 1);
    // The standing-dead totals are sums of their four parts, so they can be formed only after the
    // loops above have filled the parts.
    cs.STDBc = cs.litr1c_STDB + cs.litr2c_STDB + cs.litr3c_STDB + cs.litr4c_STDB;
    ns.STDBn = ns.litr1n_STDB + ns.litr2n_STDB + ns.litr3n_STDB + ns.litr4n_STDB;

    // Layer thicknesses, which add up to 10. With the factor 1000 and a water content rising by
    // 0.01 a layer, the first layers hold 0.1 x 1000 x 0.20 = 20 and 0.2 x 1000 x 0.21 = 42.
    const double dz[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        ws.soilw[l] = dz[l] * 1000 * (0.2 + 0.01 * l);
        // water_books reads this sum and not the layers, so the two have to agree from the start.
        ws.soilw_SUM += ws.soilw[l];
    }
    ws.canopyw = 0.4;
    ws.snoww = 3;
    ws.pond_water = 0.5;
    ws.prcp_src = 900;
    ws.trans_snk = 300;
    // Starting above zero exposes a sink that is assigned instead of added to. Grazing this stand
    // takes 0.004 / 0.023 = 0.174 of the canopy water, about 0.07: added, the sink is 0.27 and the
    // books hold; assigned, they drop by 0.2.
    ws.canopyw_THNsnk = ws.canopyw_MOWsnk = ws.canopyw_HRVsnk = ws.canopyw_PLGsnk = ws.canopyw_GRZsnk = 0.2;
}

// stores + sinks - sources, with the pools and counters the carbon balance
// check uses; a module that moves carbon soundly leaves it unchanged.
inline double carbon_books(const cstate_struct& c)
{
    // Standing dead biomass and cut residue are left out on purpose. Carbon moved there is booked
    // as an event sink and comes back to the litter as an event source; counting the pools here
    // too would count it twice.
    double store = c.leafc + c.leafc_storage + c.leafc_transfer + c.frootc + c.frootc_storage + c.frootc_transfer +
                   c.livestemc + c.livestemc_storage + c.livestemc_transfer + c.deadstemc + c.deadstemc_storage +
                   c.deadstemc_transfer + c.livecrootc + c.livecrootc_storage + c.livecrootc_transfer +
                   c.deadcrootc + c.deadcrootc_storage + c.deadcrootc_transfer + c.gresp_storage +
                   c.gresp_transfer + c.cwdc + c.litr1c + c.litr2c + c.litr3c + c.litr4c + c.soil1c + c.soil2c +
                   c.soil3c + c.soil4c + c.cpool + c.fruitc + c.fruitc_storage + c.fruitc_transfer + c.softstemc +
                   c.softstemc_storage + c.softstemc_transfer;
    double in = c.psnsun_src + c.psnshade_src + c.SNSCsrc + c.PLTsrc + c.THNsrc + c.MOWsrc + c.GRZsrc + c.HRVsrc +
                c.PLGsrc + c.FRZsrc;
    double out = c.leaf_mr_snk + c.leaf_gr_snk + c.froot_mr_snk + c.froot_gr_snk + c.livestem_mr_snk +
                 c.livestem_gr_snk + c.deadstem_gr_snk + c.livecroot_mr_snk + c.livecroot_gr_snk +
                 c.deadcroot_gr_snk + c.litr1_hr_snk + c.litr2_hr_snk + c.litr4_hr_snk + c.soil1_hr_snk +
                 c.soil2_hr_snk + c.soil3_hr_snk + c.soil4_hr_snk + c.fire_snk + c.SNSCsnk + c.THNsnk + c.MOWsnk +
                 c.GRZsnk + c.HRVsnk + c.PLGsnk + c.fruit_gr_snk + c.fruit_mr_snk + c.softstem_gr_snk +
                 c.softstem_mr_snk;
    // The result has no meaning by itself; compare it before and after a step. Grazing 0.004 from
    // the leaves lowers the store and raises GRZsnk by as much, and excrement raises the litter
    // and GRZsrc together.
    return store + out - in;
}

// The same sum as for carbon, with the mineral nitrogen of the soil and the retranslocated pool
// among the stores. Nitrogen has no respiration terms; its losses are volatilisation, fire and the
// event sinks.
inline double nitrogen_books(const nstate_struct& n)
{
    double store = n.leafn + n.leafn_storage + n.leafn_transfer + n.frootn + n.frootn_storage + n.frootn_transfer +
                   n.livestemn + n.livestemn_storage + n.livestemn_transfer + n.deadstemn + n.deadstemn_storage +
                   n.deadstemn_transfer + n.livecrootn + n.livecrootn_storage + n.livecrootn_transfer +
                   n.deadcrootn + n.deadcrootn_storage + n.deadcrootn_transfer + n.cwdn + n.litr1n + n.litr2n +
                   n.litr3n + n.litr4n + n.soil1n + n.soil2n + n.soil3n + n.soil4n + n.npool + n.retransn +
                   n.fruitn + n.fruitn_storage + n.fruitn_transfer + n.softstemn + n.softstemn_storage +
                   n.softstemn_transfer;
    // Taking in all layers lets mineral nitrogen move between them without changing the result.
    for (double s : n.sminn) store += s;
    double in = n.nfix_src + n.ndep_src + n.BNDRYsrc + n.SNSCsrc + n.PLTsrc + n.THNsrc + n.MOWsrc + n.GRZsrc +
                n.HRVsrc + n.PLGsrc + n.FRZsrc;
    double out = n.nvol_snk + n.fire_snk + n.SNSCsnk + n.THNsnk + n.MOWsnk + n.GRZsnk + n.HRVsnk + n.PLGsnk;
    return store + out - in;
}

// Water a management event removes from the canopy leaves the stores and must turn up in that
// event's canopy sink. Layer changes count only once they are carried into soilw_SUM.
inline double water_books(const wstate_struct& w)
{
    double store = w.soilw_SUM + w.pond_water + w.snoww + w.canopyw;
    double in = w.prcp_src + w.groundwater_src + w.IRGsrc;
    double out = w.soilevap_snk + w.snowsubl_snk + w.canopyevap_snk + w.trans_snk + w.pondwevap_snk +
                 w.canopyw_THNsnk + w.canopyw_MOWsnk + w.canopyw_HRVsnk + w.canopyw_PLGsnk + w.canopyw_GRZsnk +
                 w.runoff_snk + w.deeppercolation_snk + w.deepdiffusion_snk;
    return store + out - in;
}

// The site's carbon: the balanced stores plus what lies on the site outside
// them (standing dead biomass, cut residue, the ploughing pool), with what
// left the site (respiration and fire, off-site transport, grazed biomass)
// and less what came in. Management that only moves carbon around the site
// leaves it unchanged, whatever the event sinks and sources say.
inline double site_carbon_books(const cstate_struct& c)
{
    // Uses the four standing-dead parts and not STDBc, so a total that drifted from its parts
    // would not show here.
    double outside = c.litr1c_STDB + c.litr2c_STDB + c.litr3c_STDB + c.litr4c_STDB + c.litr1c_strg_THN +
                     c.litr2c_strg_THN + c.litr3c_strg_THN + c.litr4c_strg_THN + c.cwdc_strg_THN +
                     c.litr1c_strg_MOW + c.litr2c_strg_MOW + c.litr3c_strg_MOW + c.litr4c_strg_MOW +
                     c.litr1c_strg_HRV + c.litr2c_strg_HRV + c.litr3c_strg_HRV + c.litr4c_strg_HRV + c.PLG_cpool;
    // These counters are cancelled because the pools they stand for are now counted directly. Say
    // a thinning cuts 1, leaves 0.7 as residue and carries off 0.3: carbon_books stays level, then
    // +0.7 - 1 + 0.3 gives 0. Releasing 0.07 to the litter gives -0.07 from the residue and +0.07
    // from THNsrc. Planting, fertilizer and grazing counters stay in, since they cross the border
    // of the site.
    double internal_snk = c.SNSCsnk + c.THNsnk + c.MOWsnk + c.HRVsnk + c.PLGsnk;
    double internal_src = c.SNSCsrc + c.THNsrc + c.MOWsrc + c.HRVsrc + c.PLGsrc;
    double off_site = c.THN_transportC + c.MOW_transportC + c.HRV_transportC;
    return carbon_books(c) + outside - internal_snk + internal_src + off_site;
}

// Mirrors site_carbon_books term by term, with PLG_npool as the ploughing pool. A pool or counter
// added to one belongs in the other too, or carbon and nitrogen would be held to different
// borders.
inline double site_nitrogen_books(const nstate_struct& n)
{
    double outside = n.litr1n_STDB + n.litr2n_STDB + n.litr3n_STDB + n.litr4n_STDB + n.litr1n_strg_THN +
                     n.litr2n_strg_THN + n.litr3n_strg_THN + n.litr4n_strg_THN + n.cwdn_strg_THN +
                     n.litr1n_strg_MOW + n.litr2n_strg_MOW + n.litr3n_strg_MOW + n.litr4n_strg_MOW +
                     n.litr1n_strg_HRV + n.litr2n_strg_HRV + n.litr3n_strg_HRV + n.litr4n_strg_HRV + n.PLG_npool;
    double internal_snk = n.SNSCsnk + n.THNsnk + n.MOWsnk + n.HRVsnk + n.PLGsnk;
    double internal_src = n.SNSCsrc + n.THNsrc + n.MOWsrc + n.HRVsrc + n.PLGsrc;
    double off_site = n.THN_transportN + n.MOW_transportN + n.HRV_transportN;
    return nitrogen_books(n) + outside - internal_snk + internal_src + off_site;
}

}  // namespace mgmtest
