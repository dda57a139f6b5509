// Mowing: the grass above a leaf area index is cut (leaves, fruit, soft stem
// and standing dead biomass alike), either on the event days or whenever the
// leaf area index exceeds a trigger. Part of the cut is taken off the site;
// the rest stays as residue and decays into the litter.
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
    cf->leafc_to_MOW = c.leafc.pool;
    cf->leafc_storage_to_MOW = c.leafc.storage;
    cf->leafc_transfer_to_MOW = c.leafc.transfer;
    cf->fruitc_to_MOW = c.fruitc.pool;
    cf->fruitc_storage_to_MOW = c.fruitc.storage;
    cf->fruitc_transfer_to_MOW = c.fruitc.transfer;
    cf->softstemc_to_MOW = c.softstemc.pool;
    cf->softstemc_storage_to_MOW = c.softstemc.storage;
    cf->softstemc_transfer_to_MOW = c.softstemc.transfer;
    cf->gresp_storage_to_MOW = c.gresp_storage;
    cf->gresp_transfer_to_MOW = c.gresp_transfer;
    cf->STDBc_to_MOW = c.STDBc;

    nf->leafn_to_MOW = c.leafn.pool;
    nf->leafn_storage_to_MOW = c.leafn.storage;
    nf->leafn_transfer_to_MOW = c.leafn.transfer;
    nf->fruitn_to_MOW = c.fruitn.pool;
    nf->fruitn_storage_to_MOW = c.fruitn.storage;
    nf->fruitn_transfer_to_MOW = c.fruitn.transfer;
    nf->softstemn_to_MOW = c.softstemn.pool;
    nf->softstemn_storage_to_MOW = c.softstemn.storage;
    nf->softstemn_transfer_to_MOW = c.softstemn.transfer;
    nf->retransn_to_MOW = c.retransn;
    nf->STDBn_to_MOW = c.STDBn;

    wf->canopyw_to_MOW = c.canopyw;
}

// r: share of the cut left on the site; the reserves all stay.
residue_gain split(const plant_cut& c, const epconst_struct* epc, double r)
{
    residue_gain g{};
    g.c[0] = reserves(c.leafc) + reserves(c.fruitc) + reserves(c.softstemc) + c.gresp_storage + c.gresp_transfer;
    g.n[0] = reserves(c.leafn) + reserves(c.fruitn) + reserves(c.softstemn) + c.retransn;
    add_litter(g.c, r, leaf_fracs(epc), c.leafc.pool);
    add_litter(g.c, r, fruit_fracs(epc), c.fruitc.pool);
    add_litter(g.c, r, softstem_fracs(epc), c.softstemc.pool);
    add_litter(g.n, r, leaf_fracs(epc), c.leafn.pool);
    add_litter(g.n, r, fruit_fracs(epc), c.fruitn.pool);
    add_litter(g.n, r, softstem_fracs(epc), c.softstemn.pool);
    for (int k = 0; k < 4; ++k) {
        g.c[k] += r * c.stdbc[k];
        g.n[k] += r * c.stdbn[k];
    }
    g.transportC = (1 - r) * (c.leafc.pool + c.fruitc.pool + c.softstemc.pool + c.STDBc);
    g.transportN = (1 - r) * (c.leafn.pool + c.fruitn.pool + c.softstemn.pool + c.STDBn);
    return g;
}

}  // namespace

int mowing(const control_struct* ctrl, const epconst_struct* epc, mowing_struct* MOW, cflux_struct* cf,
           nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws)
{
    int ny = MOW->MOW_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;
    double lai = epc->avg_proj_sla * cs->leafc;  // [m2 m-2]
    bool mow = false;
    double lai_limit = 0, transport = 0;  // [m2 m-2], [%]

    if (MOW->fixday_or_fixLAI_flag == 0 || MOW->MOW_flag == 2) {
        // on the event days, down to the day's leaf area index
        if (MOW->mgmd >= 0) {
            const event_value values[] = {
                {&MOW->LAI_limit_array, "LAI_limit_array", 0, NO_LIMIT, &lai_limit},
                {&MOW->transport_coeff_array, "transport_coeff_array", 0, 100, &transport},
            };
            rc = read_event_values(values, MOW->mgmd, ny, "mowing");
            mow = rc == 0;
        }
    } else if (lai > MOW->fixLAI_befMOW) {
        // whenever the grass grows past the trigger; the event days do not count
        const event_value values[] = {
            {&MOW->transport_coeff_array, "transport_coeff_array", 0, 100, &transport},
        };
        rc = read_event_values(values, 0, 0, "mowing");
        lai_limit = MOW->fixLAI_aftMOW;
        if (!(lai_limit >= 0)) {
            msg_printf("Error: fixLAI_aftMOW value %g is below 0 (mowing)\n", lai_limit);
            rc = 1;
        }
        mow = rc == 0;
    }

    // Only what stands above the limit is cut; a leafless stand has nothing.
    double share = mow && lai > 0 && lai > lai_limit ? 1 - lai_limit / lai : 0;
    double r = mow ? (100 - transport) / 100 : 1;

    // No cut today and no residue left to release: nothing changes, and every
    // flux keeps the day's zero.
    if (share == 0 && all_zero(cs->litr1c_strg_MOW, cs->litr2c_strg_MOW, cs->litr3c_strg_MOW, cs->litr4c_strg_MOW,
                               ns->litr1n_strg_MOW, ns->litr2n_strg_MOW, ns->litr3n_strg_MOW, ns->litr4n_strg_MOW))
        return rc;

    const residue_kind kind{
        {&cs->litr1c_strg_MOW, &cs->litr2c_strg_MOW, &cs->litr3c_strg_MOW, &cs->litr4c_strg_MOW},
        {&ns->litr1n_strg_MOW, &ns->litr2n_strg_MOW, &ns->litr3n_strg_MOW, &ns->litr4n_strg_MOW},
        nullptr,
        nullptr,
        &cs->MOW_transportC,
        &ns->MOW_transportN,
        &cs->MOWsrc,
        &ns->MOWsrc,
        {&cf->MOW_to_litr1c, &cf->MOW_to_litr2c, &cf->MOW_to_litr3c, &cf->MOW_to_litr4c},
        {&nf->MOW_to_litr1n, &nf->MOW_to_litr2n, &nf->MOW_to_litr3n, &nf->MOW_to_litr4n},
        nullptr,
        nullptr,
    };

    // A cut goes to the event's sink and its residue joins the residue pools;
    // on every day the residue releases its share to the litter.
    if (share != 0) {
        cut_shares sh{};
        sh.leaf = sh.fruit = sh.softstem = share;
        sh.gresp = sh.retransn = share * epc->storage_MGMmort;
        sh.stdb = share;
        sh.canopyw = share;
        plant_cut cut;
        cut_plant(sh, epc->storage_MGMmort, cs, ns, ws, &cut);
        set_fluxes(cut, cf, nf, wf);
        add_residue(kind, split(cut, epc, r));
        remove_cut(cut, cs, ns, ws, &cs->MOWsnk, &ns->MOWsnk, &ws->canopyw_MOWsnk);
    }
    release_residue(kind, epc->mort_CnW_to_litter, cs, ns);
    return rc;
}
