// Harvesting: the crop's leaves and fruit are cut whole and its soft stem
// down to the stubble. The fruit leaves the site, part of the rest is taken
// away and the remainder stays as residue that decays into the litter.
#include <cstdio>
#include <limits>

#include "management/cut_residue.h"
#include "management/management.h"
#include "management/mgm_event.h"
#include "base/message.h"

namespace {

constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

void set_fluxes(const plant_cut& c, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf)
{
    cf->leafc_to_HRV = c.leafc.pool;
    cf->leafc_storage_to_HRV = c.leafc.storage;
    cf->leafc_transfer_to_HRV = c.leafc.transfer;
    cf->fruitc_to_HRV = c.fruitc.pool;
    cf->fruitc_storage_to_HRV = c.fruitc.storage;
    cf->fruitc_transfer_to_HRV = c.fruitc.transfer;
    cf->softstemc_to_HRV = c.softstemc.pool;
    cf->softstemc_storage_to_HRV = c.softstemc.storage;
    cf->softstemc_transfer_to_HRV = c.softstemc.transfer;
    cf->gresp_storage_to_HRV = c.gresp_storage;
    cf->gresp_transfer_to_HRV = c.gresp_transfer;
    cf->STDBc_to_HRV = c.STDBc;

    nf->leafn_to_HRV = c.leafn.pool;
    nf->leafn_storage_to_HRV = c.leafn.storage;
    nf->leafn_transfer_to_HRV = c.leafn.transfer;
    nf->fruitn_to_HRV = c.fruitn.pool;
    nf->fruitn_storage_to_HRV = c.fruitn.storage;
    nf->fruitn_transfer_to_HRV = c.fruitn.transfer;
    nf->softstemn_to_HRV = c.softstemn.pool;
    nf->softstemn_storage_to_HRV = c.softstemn.storage;
    nf->softstemn_transfer_to_HRV = c.softstemn.transfer;
    nf->retransn_to_HRV = c.retransn;
    nf->STDBn_to_HRV = c.STDBn;

    wf->canopyw_to_HRV = c.canopyw;
}

// r: share of leaves, soft stem and standing dead biomass left on the site.
// The carbon reserves of leaf and soft stem stay whole, their nitrogen
// reserves by r. The fruit leaves the site with its reserves, and so does the
// nitrogen of the other reserves that does not stay: the off-site counters
// hold everything harvested that is not residue.
residue_gain split(const plant_cut& c, const epconst_struct* epc, double r)
{
    residue_gain g{};
    g.c[0] = reserves(c.leafc) + reserves(c.softstemc) + c.gresp_storage + c.gresp_transfer;
    g.n[0] = r * (reserves(c.leafn) + reserves(c.softstemn) + c.retransn);
    add_litter(g.c, r, leaf_fracs(epc), c.leafc.pool);
    add_litter(g.c, r, softstem_fracs(epc), c.softstemc.pool);
    add_litter(g.n, r, leaf_fracs(epc), c.leafn.pool);
    add_litter(g.n, r, softstem_fracs(epc), c.softstemn.pool);
    for (int k = 0; k < 4; ++k) {
        g.c[k] += r * c.stdbc[k];
        g.n[k] += r * c.stdbn[k];
    }
    g.transportC = c.fruitc.pool + reserves(c.fruitc) + (1 - r) * (c.leafc.pool + c.softstemc.pool + c.STDBc);
    g.transportN = c.fruitn.pool + reserves(c.fruitn) + (1 - r) * (c.leafn.pool + c.softstemn.pool + c.STDBn) +
                   (1 - r) * (reserves(c.leafn) + reserves(c.softstemn) + c.retransn);
    return g;
}

}  // namespace

int harvesting(const control_struct* ctrl, const epconst_struct* epc, harvesting_struct* HRV, cflux_struct* cf,
               nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws)
{
    int ny = HRV->HRV_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;
    double leaf_share = 0, softstem_share = 0, r = 1;
    if (HRV->mgmd >= 0) {
        double snag, transport;  // [kgC m-2], [%]
        const event_value values[] = {
            {&HRV->snag_array, "snag_array", 0, NO_LIMIT, &snag},
            {&HRV->transport_coeff_array, "transport_coeff_array", 0, 100, &transport},
        };
        rc = read_event_values(values, HRV->mgmd, ny, "harvesting");
        if (rc == 0) {
            leaf_share = 1;
            r = (100 - transport) / 100;
            if (cs->softstemc <= snag || cs->softstemc <= 0) {
                // less standing than the stubble: the whole soft stem is taken
                softstem_share = 1;
                if (ctrl->onscreen) msg_printf("sofstem carbon content is less than snag set in INI file\n");
            } else {
                softstem_share = 1 - snag / cs->softstemc;
            }
        }
    }

    // No cut today and no residue left to release: nothing changes, and every
    // flux keeps the day's zero.
    if (leaf_share == 0 && softstem_share == 0 &&
        all_zero(cs->litr1c_strg_HRV, cs->litr2c_strg_HRV, cs->litr3c_strg_HRV, cs->litr4c_strg_HRV,
                 ns->litr1n_strg_HRV, ns->litr2n_strg_HRV, ns->litr3n_strg_HRV, ns->litr4n_strg_HRV))
        return rc;

    const residue_kind kind{
        {&cs->litr1c_strg_HRV, &cs->litr2c_strg_HRV, &cs->litr3c_strg_HRV, &cs->litr4c_strg_HRV},
        {&ns->litr1n_strg_HRV, &ns->litr2n_strg_HRV, &ns->litr3n_strg_HRV, &ns->litr4n_strg_HRV},
        nullptr,
        nullptr,
        &cs->HRV_transportC,
        &ns->HRV_transportN,
        &cs->HRVsrc,
        &ns->HRVsrc,
        {&cf->HRV_to_litr1c, &cf->HRV_to_litr2c, &cf->HRV_to_litr3c, &cf->HRV_to_litr4c},
        {&nf->HRV_to_litr1n, &nf->HRV_to_litr2n, &nf->HRV_to_litr3n, &nf->HRV_to_litr4n},
        nullptr,
        nullptr,
    };

    // A cut goes to the event's sink and its residue joins the residue pools;
    // on every day the residue releases its share to the litter.
    if (leaf_share != 0 || softstem_share != 0) {
        cut_shares sh{};
        sh.leaf = sh.fruit = leaf_share;
        sh.softstem = softstem_share;
        sh.gresp = sh.retransn = leaf_share * epc->storage_MGMmort;
        sh.stdb = leaf_share;
        sh.canopyw = leaf_share;
        plant_cut cut;
        cut_plant(sh, epc->storage_MGMmort, cs, ns, ws, &cut);
        set_fluxes(cut, cf, nf, wf);
        add_residue(kind, split(cut, epc, r));
        remove_cut(cut, cs, ns, ws, &cs->HRVsnk, &ns->HRVsnk, &ws->canopyw_HRVsnk);
    }
    release_residue(kind, epc->mort_CnW_to_litter, cs, ns);
    return rc;
}
