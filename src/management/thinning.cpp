// Thinning: a share of every pool of the trees is cut; stem wood and the
// leaves, fruit and standing dead biomass are partly taken off the site, the
// rest and the roots stay as residue (coarse roots and stem wood as woody
// residue) and decay into the litter and the coarse woody debris.
#include <cmath>
#include <cstdio>

#include "management/cut_residue.h"
#include "management/management.h"
#include "management/mgm_event.h"
#include "base/message.h"

namespace {

constexpr double ROUNDING_LIMIT = 2;  // tolerated mismatch of the thinning accounts [kg m-2]

void set_fluxes(const plant_cut& c, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf)
{
    cf->leafc_to_THN = c.leafc.pool;
    cf->leafc_storage_to_THN = c.leafc.storage;
    cf->leafc_transfer_to_THN = c.leafc.transfer;
    cf->frootc_to_THN = c.frootc.pool;
    cf->frootc_storage_to_THN = c.frootc.storage;
    cf->frootc_transfer_to_THN = c.frootc.transfer;
    cf->fruitc_to_THN = c.fruitc.pool;
    cf->fruitc_storage_to_THN = c.fruitc.storage;
    cf->fruitc_transfer_to_THN = c.fruitc.transfer;
    cf->livestemc_to_THN = c.livestemc.pool;
    cf->livestemc_storage_to_THN = c.livestemc.storage;
    cf->livestemc_transfer_to_THN = c.livestemc.transfer;
    cf->deadstemc_to_THN = c.deadstemc.pool;
    cf->deadstemc_storage_to_THN = c.deadstemc.storage;
    cf->deadstemc_transfer_to_THN = c.deadstemc.transfer;
    cf->livecrootc_to_THN = c.livecrootc.pool;
    cf->livecrootc_storage_to_THN = c.livecrootc.storage;
    cf->livecrootc_transfer_to_THN = c.livecrootc.transfer;
    cf->deadcrootc_to_THN = c.deadcrootc.pool;
    cf->deadcrootc_storage_to_THN = c.deadcrootc.storage;
    cf->deadcrootc_transfer_to_THN = c.deadcrootc.transfer;
    cf->gresp_storage_to_THN = c.gresp_storage;
    cf->gresp_transfer_to_THN = c.gresp_transfer;
    cf->STDBc_to_THN = c.STDBc;

    nf->leafn_to_THN = c.leafn.pool;
    nf->leafn_storage_to_THN = c.leafn.storage;
    nf->leafn_transfer_to_THN = c.leafn.transfer;
    nf->frootn_to_THN = c.frootn.pool;
    nf->frootn_storage_to_THN = c.frootn.storage;
    nf->frootn_transfer_to_THN = c.frootn.transfer;
    nf->fruitn_to_THN = c.fruitn.pool;
    nf->fruitn_storage_to_THN = c.fruitn.storage;
    nf->fruitn_transfer_to_THN = c.fruitn.transfer;
    nf->livestemn_to_THN = c.livestemn.pool;
    nf->livestemn_storage_to_THN = c.livestemn.storage;
    nf->livestemn_transfer_to_THN = c.livestemn.transfer;
    nf->deadstemn_to_THN = c.deadstemn.pool;
    nf->deadstemn_storage_to_THN = c.deadstemn.storage;
    nf->deadstemn_transfer_to_THN = c.deadstemn.transfer;
    nf->livecrootn_to_THN = c.livecrootn.pool;
    nf->livecrootn_storage_to_THN = c.livecrootn.storage;
    nf->livecrootn_transfer_to_THN = c.livecrootn.transfer;
    nf->deadcrootn_to_THN = c.deadcrootn.pool;
    nf->deadcrootn_storage_to_THN = c.deadcrootn.storage;
    nf->deadcrootn_transfer_to_THN = c.deadcrootn.transfer;
    nf->retransn_to_THN = c.retransn;
    nf->STDBn_to_THN = c.STDBn;

    wf->canopyw_to_THN = c.canopyw;
}

// Where the cut goes. r_nw: share of leaves, fruit and standing dead biomass
// left on the site; r_w: share of stem wood left. Roots and reserves stay.
residue_gain split(const plant_cut& c, const epconst_struct* epc, double r_nw, double r_w)
{
    residue_gain g{};
    g.c[0] = reserves(c.leafc) + reserves(c.frootc) + reserves(c.fruitc) + reserves(c.livestemc) +
             reserves(c.deadstemc) + reserves(c.livecrootc) + reserves(c.deadcrootc) + c.gresp_storage +
             c.gresp_transfer + r_nw * c.STDBc;
    add_litter(g.c, 1, froot_fracs(epc), c.frootc.pool);
    add_litter(g.c, r_nw, leaf_fracs(epc), c.leafc.pool);
    add_litter(g.c, r_nw, fruit_fracs(epc), c.fruitc.pool);
    g.cwdc = c.livecrootc.pool + c.deadcrootc.pool + r_w * (c.livestemc.pool + c.deadstemc.pool);
    g.transportC = (1 - r_w) * (c.livestemc.pool + c.deadstemc.pool) +
                   (1 - r_nw) * (c.leafc.pool + c.fruitc.pool + c.STDBc);

    g.n[0] = reserves(c.leafn) + reserves(c.frootn) + reserves(c.fruitn) + reserves(c.livestemn) +
             reserves(c.deadstemn) + reserves(c.livecrootn) + reserves(c.deadcrootn) + c.retransn +
             r_nw * c.STDBn;
    add_litter(g.n, 1, froot_fracs(epc), c.frootn.pool);
    add_litter(g.n, r_nw, leaf_fracs(epc), c.leafn.pool);
    add_litter(g.n, r_nw, fruit_fracs(epc), c.fruitn.pool);
    g.cwdn = c.livecrootn.pool + c.deadcrootn.pool + r_w * (c.livestemn.pool + c.deadstemn.pool);
    g.transportN = (1 - r_w) * (c.livestemn.pool + c.deadstemn.pool) +
                   (1 - r_nw) * (c.leafn.pool + c.fruitn.pool + c.STDBn);
    return g;
}

}  // namespace

int thinning(const control_struct* ctrl, const epconst_struct* epc, thinning_struct* THN, cflux_struct* cf,
             nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws)
{
    int ny = THN->THN_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;
    double share = 0, r_nw = 1, r_w = 1;
    if (THN->mgmd >= 0) {
        double rate, woody, nwoody;  // [-], [%], [%]
        const event_value values[] = {
            {&THN->thinning_rate_array, "thinning_rate_array", 0, 1, &rate},
            {&THN->transpcoeff_woody_array, "transpcoeff_woody_array", 0, 100, &woody},
            {&THN->transpcoeff_nwoody_array, "transpcoeff_nwoody_array", 0, 100, &nwoody},
        };
        rc = read_event_values(values, THN->mgmd, ny, "thinning");
        if (rc == 0) {
            share = rate;
            r_nw = (100 - nwoody) / 100;
            r_w = (100 - woody) / 100;
        }
    }

    // No cut today and no residue left to release: nothing changes, and every
    // flux keeps the day's zero.
    if (share == 0 && all_zero(cs->litr1c_strg_THN, cs->litr2c_strg_THN, cs->litr3c_strg_THN, cs->litr4c_strg_THN,
                               ns->litr1n_strg_THN, ns->litr2n_strg_THN, ns->litr3n_strg_THN, ns->litr4n_strg_THN,
                               cs->cwdc_strg_THN, ns->cwdn_strg_THN))
        return rc;

    const residue_kind kind{
        {&cs->litr1c_strg_THN, &cs->litr2c_strg_THN, &cs->litr3c_strg_THN, &cs->litr4c_strg_THN},
        {&ns->litr1n_strg_THN, &ns->litr2n_strg_THN, &ns->litr3n_strg_THN, &ns->litr4n_strg_THN},
        &cs->cwdc_strg_THN,
        &ns->cwdn_strg_THN,
        &cs->THN_transportC,
        &ns->THN_transportN,
        &cs->THNsrc,
        &ns->THNsrc,
        {&cf->THN_to_litr1c, &cf->THN_to_litr2c, &cf->THN_to_litr3c, &cf->THN_to_litr4c},
        {&nf->THN_to_litr1n, &nf->THN_to_litr2n, &nf->THN_to_litr3n, &nf->THN_to_litr4n},
        &cf->THN_to_cwdc,
        &nf->THN_to_cwdn,
    };

    // A cut goes to the event's sink and its residue joins the residue pools;
    // on every day the residue releases its share to the litter.
    if (share != 0) {
        cut_shares sh{};
        sh.leaf = sh.froot = sh.fruit = sh.wood = share;
        sh.gresp = share * epc->storage_MGMmort;
        sh.retransn = share;
        sh.stdb = share;
        sh.canopyw = share;
        plant_cut cut;
        cut_plant(sh, epc->storage_MGMmort, cs, ns, ws, &cut);
        set_fluxes(cut, cf, nf, wf);
        add_residue(kind, split(cut, epc, r_nw, r_w));
        remove_cut(cut, cs, ns, ws, &cs->THNsnk, &ns->THNsnk, &ws->canopyw_THNsnk);
    }
    release_residue(kind, epc->mort_CnW_to_litter, cs, ns);

    // What was cut is either released, taken away or still lying as residue.
    double dc = cs->THNsnk - cs->THNsrc - cs->THN_transportC - cs->litr1c_strg_THN - cs->litr2c_strg_THN -
                cs->litr3c_strg_THN - cs->litr4c_strg_THN - cs->cwdc_strg_THN;
    double dn = ns->THNsnk - ns->THNsrc - ns->THN_transportN - ns->litr1n_strg_THN - ns->litr2n_strg_THN -
                ns->litr3n_strg_THN - ns->litr4n_strg_THN - ns->cwdn_strg_THN;
    if (std::fabs(dc) > ROUNDING_LIMIT || std::fabs(dn) > ROUNDING_LIMIT)
        msg_printf("Warning: rounding error in thinning pools (thinning.c)\n");
    return rc;
}
