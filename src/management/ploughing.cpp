// Ploughing: the whole herbaceous plant, the standing dead biomass and the
// cut residue lying on the ground are turned into the soil, and the top one
// to three soil layers are mixed. The ploughed plant and standing dead
// biomass enter a ploughing pool that releases a fixed fraction to the
// litter every day; the residue enters the litter at once.
#include <cstdio>

#include "management/cut_residue.h"
#include "management/management.h"
#include "management/mgm_event.h"
#include "base/message.h"

namespace {

constexpr double FLUSH_LIMIT = 1e-10;  // labile ploughing pool below this is released whole [kgC m-2]

// Depth class of the day: the number of layers mixed, 0 when refused.
int mixed_layers(double d)
{
    if (d < 1 || d > 3) {
        msg_printf("Error: missing ploughing depth data (ploughing.c)\n");
        return 0;
    }
    if (d == 1) {
        msg_printf("Shallow ploughing at 0-10 cm (ploughing.c)\n");
        return 1;
    }
    if (d == 2) {
        msg_printf("Medium ploughing at 10-30 cm (ploughing.c)\n");
        return 2;
    }
    if (d == 3) {
        msg_printf("Deep ploughing at 30-60 cm (ploughing.c)\n");
        return 3;
    }
    msg_printf("Error: incorrect ploughing depth data(1, 2 or 3) (ploughing.c)\n");
    return 0;
}

// The plough leaves the top n layers evenly mixed: water and mineral N in
// proportion to thickness (one water content), one temperature, one texture.
// soilw_SUM follows the change of the layer sum.
void mix_layers(int n, siteconst_struct* sitec, metvar_struct* metv, epvar_struct* epv, wstate_struct* ws,
                nstate_struct* ns)
{
    const double depth = sitec->soillayer_depth[n - 1];
    double water = 0, sminn = 0, heat = 0, sand = 0, silt = 0;
    for (int l = 0; l < n; ++l) {
        double dz = sitec->soillayer_thickness[l];
        water += ws->soilw[l];
        sminn += ns->sminn[l];
        heat += dz * metv->tsoil[l];
        sand += sitec->sand[l];
        silt += sitec->silt[l];
    }
    double mixed_water = 0;
    for (int l = 0; l < n; ++l) {
        double dz = sitec->soillayer_thickness[l];
        ws->soilw[l] = dz * water / depth;
        epv->vwc[l] = ws->soilw[l] / (dz * 1000);
        ns->sminn[l] = dz * sminn / depth;
        metv->tsoil[l] = heat / depth;
        sitec->sand[l] = sand / n;
        sitec->silt[l] = silt / n;
        sitec->clay[l] = 100 - sitec->sand[l] - sitec->silt[l];
        mixed_water += ws->soilw[l];
    }
    ws->soilw_SUM += mixed_water - water;
    metv->tsoil_surface = metv->tsoil[0];
    metv->tsoil_surface_pre = metv->tsoil[0];
}

void set_fluxes(const plant_cut& c, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf)
{
    cf->leafc_to_PLG = c.leafc.pool;
    cf->leafc_storage_to_PLG = c.leafc.storage;
    cf->leafc_transfer_to_PLG = c.leafc.transfer;
    cf->frootc_to_PLG = c.frootc.pool;
    cf->frootc_storage_to_PLG = c.frootc.storage;
    cf->frootc_transfer_to_PLG = c.frootc.transfer;
    cf->fruitc_to_PLG = c.fruitc.pool;
    cf->fruitc_storage_to_PLG = c.fruitc.storage;
    cf->fruitc_transfer_to_PLG = c.fruitc.transfer;
    cf->softstemc_to_PLG = c.softstemc.pool;
    cf->softstemc_storage_to_PLG = c.softstemc.storage;
    cf->softstemc_transfer_to_PLG = c.softstemc.transfer;
    cf->gresp_storage_to_PLG = c.gresp_storage;
    cf->gresp_transfer_to_PLG = c.gresp_transfer;
    cf->STDBc_to_PLG = c.STDBc;

    nf->leafn_to_PLG = c.leafn.pool;
    nf->leafn_storage_to_PLG = c.leafn.storage;
    nf->leafn_transfer_to_PLG = c.leafn.transfer;
    nf->frootn_to_PLG = c.frootn.pool;
    nf->frootn_storage_to_PLG = c.frootn.storage;
    nf->frootn_transfer_to_PLG = c.frootn.transfer;
    nf->fruitn_to_PLG = c.fruitn.pool;
    nf->fruitn_storage_to_PLG = c.fruitn.storage;
    nf->fruitn_transfer_to_PLG = c.fruitn.transfer;
    nf->softstemn_to_PLG = c.softstemn.pool;
    nf->softstemn_storage_to_PLG = c.softstemn.storage;
    nf->softstemn_transfer_to_PLG = c.softstemn.transfer;
    nf->retransn_to_PLG = c.retransn;
    nf->STDBn_to_PLG = c.STDBn;

    wf->canopyw_to_PLG = c.canopyw;
}

// The cut residue of the other events lying on the ground is ploughed in
// with share p: each residue pool goes to the litter pool of its type at
// once, booked to its cutting event's source like the daily release (the
// residue lies outside the balanced stores, having left them through the
// event's sink when it was cut). CTDBc_to_PLG and CTDBn_to_PLG report it.
// The woody residue of thinning is not ploughed.
void plough_residue(double p, cstate_struct* cs, nstate_struct* ns, cflux_struct* cf, nflux_struct* nf)
{
    struct kind {
        double* c[4];
        double* n[4];
        double* srcC;
        double* srcN;
        double* to_litr_c[4];
        double* to_litr_n[4];
    };
    const kind kinds[] = {
        {{&cs->litr1c_strg_THN, &cs->litr2c_strg_THN, &cs->litr3c_strg_THN, &cs->litr4c_strg_THN},
         {&ns->litr1n_strg_THN, &ns->litr2n_strg_THN, &ns->litr3n_strg_THN, &ns->litr4n_strg_THN},
         &cs->THNsrc,
         &ns->THNsrc,
         {&cf->THN_to_litr1c, &cf->THN_to_litr2c, &cf->THN_to_litr3c, &cf->THN_to_litr4c},
         {&nf->THN_to_litr1n, &nf->THN_to_litr2n, &nf->THN_to_litr3n, &nf->THN_to_litr4n}},
        {{&cs->litr1c_strg_MOW, &cs->litr2c_strg_MOW, &cs->litr3c_strg_MOW, &cs->litr4c_strg_MOW},
         {&ns->litr1n_strg_MOW, &ns->litr2n_strg_MOW, &ns->litr3n_strg_MOW, &ns->litr4n_strg_MOW},
         &cs->MOWsrc,
         &ns->MOWsrc,
         {&cf->MOW_to_litr1c, &cf->MOW_to_litr2c, &cf->MOW_to_litr3c, &cf->MOW_to_litr4c},
         {&nf->MOW_to_litr1n, &nf->MOW_to_litr2n, &nf->MOW_to_litr3n, &nf->MOW_to_litr4n}},
        {{&cs->litr1c_strg_HRV, &cs->litr2c_strg_HRV, &cs->litr3c_strg_HRV, &cs->litr4c_strg_HRV},
         {&ns->litr1n_strg_HRV, &ns->litr2n_strg_HRV, &ns->litr3n_strg_HRV, &ns->litr4n_strg_HRV},
         &cs->HRVsrc,
         &ns->HRVsrc,
         {&cf->HRV_to_litr1c, &cf->HRV_to_litr2c, &cf->HRV_to_litr3c, &cf->HRV_to_litr4c},
         {&nf->HRV_to_litr1n, &nf->HRV_to_litr2n, &nf->HRV_to_litr3n, &nf->HRV_to_litr4n}},
    };
    double* litrc[4] = {&cs->litr1c, &cs->litr2c, &cs->litr3c, &cs->litr4c};
    double* litrn[4] = {&ns->litr1n, &ns->litr2n, &ns->litr3n, &ns->litr4n};
    cf->CTDBc_to_PLG = 0;
    nf->CTDBn_to_PLG = 0;
    for (const kind& k : kinds) {
        for (int i = 0; i < 4; ++i) {
            double c = p * *k.c[i], n = p * *k.n[i];
            *k.c[i] -= c;
            *k.n[i] -= n;
            *litrc[i] += c;
            *litrn[i] += n;
            *k.srcC += c;
            *k.srcN += n;
            *k.to_litr_c[i] += c;
            *k.to_litr_n[i] += n;
            cf->CTDBc_to_PLG += c;
            nf->CTDBn_to_PLG += n;
        }
    }
}

}  // namespace

int ploughing(const control_struct* ctrl, const epconst_struct* epc, siteconst_struct* sitec, metvar_struct* metv,
              epvar_struct* epv, ploughing_struct* PLG, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf,
              cstate_struct* cs, nstate_struct* ns, wstate_struct* ws)
{
    int ny = PLG->PLG_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;
    double p = 0;  // share of the plant ploughed in [-]

    if (PLG->mgmd >= 0) {
        double depth = 0, dc = 0;
        const event_value values[] = {
            {&PLG->dissolv_coeff_array, "dissolv_coeff_array", 0, 1, &dc},
        };
        rc = read_event_values(values, PLG->mgmd, ny, "ploughing");
        if (rc == 0) {
            p = 1;
            PLG->DC_act = dc;
            if (event_at(PLG->PLGdepths_array, "PLGdepths_array", PLG->mgmd, ny, "ploughing", &depth) != 0) {
                rc = 1;
            } else {
                int n = mixed_layers(depth);
                if (n == 0)
                    rc = 1;  // the plant is still ploughed in, the soil not mixed
                else
                    mix_layers(n, sitec, metv, epv, ws, ns);
            }
        }
    }

    // No ploughing today and nothing left in the ploughing pool: the pools
    // stay as they are and every flux keeps the day's zero.
    if (p == 0 && PLG->PLG_pool_litr1c == 0 && PLG->PLG_pool_litr2c == 0 && PLG->PLG_pool_litr3c == 0 &&
        PLG->PLG_pool_litr4c == 0 && PLG->PLG_pool_litr1n == 0 && PLG->PLG_pool_litr2n == 0 &&
        PLG->PLG_pool_litr3n == 0 && PLG->PLG_pool_litr4n == 0) {
        cs->PLG_cpool = ns->PLG_npool = 0;
        return rc;
    }

    double* poolc[4] = {&PLG->PLG_pool_litr1c, &PLG->PLG_pool_litr2c, &PLG->PLG_pool_litr3c, &PLG->PLG_pool_litr4c};
    double* pooln[4] = {&PLG->PLG_pool_litr1n, &PLG->PLG_pool_litr2n, &PLG->PLG_pool_litr3n, &PLG->PLG_pool_litr4n};

    // A ploughing day turns the plant in: it joins the ploughing pool, which
    // releases its share to the litter on every day.
    if (p != 0) {
        // Herbaceous pools only: the woody pools are not ploughed.
        cut_shares sh{};
        sh.leaf = sh.froot = sh.fruit = sh.softstem = p;
        sh.gresp = p * epc->storage_MGMmort;
        sh.retransn = p;
        sh.stdb = p;
        sh.canopyw = p;
        plant_cut cut;
        cut_plant(sh, epc->storage_MGMmort, cs, ns, ws, &cut);
        set_fluxes(cut, cf, nf, wf);
        plough_residue(p, cs, ns, cf, nf);

        // The ploughed plant enters the ploughing pool by litter type, and so
        // does the standing dead biomass, already split by type: both stay on
        // the site and reach the litter day by day.
        double gainc[4] = {reserves(cut.leafc) + reserves(cut.frootc) + reserves(cut.fruitc) +
                               reserves(cut.softstemc) + cut.gresp_storage + cut.gresp_transfer,
                           0, 0, 0};
        double gainn[4] = {reserves(cut.leafn) + reserves(cut.frootn) + reserves(cut.fruitn) +
                               reserves(cut.softstemn) + cut.retransn,
                           0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            gainc[k] += cut.stdbc[k];
            gainn[k] += cut.stdbn[k];
        }
        add_litter(gainc, 1, leaf_fracs(epc), cut.leafc.pool);
        add_litter(gainc, 1, froot_fracs(epc), cut.frootc.pool);
        add_litter(gainc, 1, fruit_fracs(epc), cut.fruitc.pool);
        add_litter(gainc, 1, softstem_fracs(epc), cut.softstemc.pool);
        add_litter(gainn, 1, leaf_fracs(epc), cut.leafn.pool);
        add_litter(gainn, 1, froot_fracs(epc), cut.frootn.pool);
        add_litter(gainn, 1, fruit_fracs(epc), cut.fruitn.pool);
        add_litter(gainn, 1, softstem_fracs(epc), cut.softstemn.pool);

        for (int k = 0; k < 4; ++k) {
            *poolc[k] += gainc[k];
            *pooln[k] += gainn[k];
        }

        // The canopy water falls onto the soil: it stays in the ecosystem.
        remove_cut(cut, cs, ns, ws, &cs->PLGsnk, &ns->PLGsnk, nullptr);
        ws->canopyw -= cut.canopyw;
        ws->soilw[0] += cut.canopyw;
        ws->soilw_SUM += cut.canopyw;
        epv->vwc[0] = ws->soilw[0] / (sitec->soillayer_thickness[0] * 1000);
    }

    // Release: a fixed fraction a day, the whole pool once its labile part is negligible.
    double rate = PLG->PLG_pool_litr1c <= FLUSH_LIMIT ? 1 : PLG->DC_act;
    double relc[4], reln[4];
    cs->PLG_cpool = ns->PLG_npool = 0;
    for (int k = 0; k < 4; ++k) {
        relc[k] = rate * *poolc[k];
        reln[k] = rate * *pooln[k];
        *poolc[k] -= relc[k];
        *pooln[k] -= reln[k];
        cs->PLG_cpool += *poolc[k];
        ns->PLG_npool += *pooln[k];
    }
    cf->PLG_to_litr1c = relc[0];
    cf->PLG_to_litr2c = relc[1];
    cf->PLG_to_litr3c = relc[2];
    cf->PLG_to_litr4c = relc[3];
    nf->PLG_to_litr1n = reln[0];
    nf->PLG_to_litr2n = reln[1];
    nf->PLG_to_litr3n = reln[2];
    nf->PLG_to_litr4n = reln[3];

    cs->litr1c += relc[0];
    cs->litr2c += relc[1];
    cs->litr3c += relc[2];
    cs->litr4c += relc[3];
    ns->litr1n += reln[0];
    ns->litr2n += reln[1];
    ns->litr3n += reln[2];
    ns->litr4n += reln[3];
    cs->PLGsrc += relc[0] + relc[1] + relc[2] + relc[3];
    ns->PLGsrc += reln[0] + reln[1] + reln[2] + reln[3];
    return rc;
}
