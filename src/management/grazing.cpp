// Grazing: on every day of a grazing period the herd eats its day's carbon
// intake from the leaves (and the same share of fruit, soft stem, reserves
// and standing dead biomass), returns part of it as excrement to the litter
// the same day and emits N2O and CH4, which are reported only.
#include <cstdio>
#include <limits>

#include "management/cut_residue.h"
#include "management/management.h"
#include "management/mgm_event.h"
#include "base/message.h"

namespace {

constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();
constexpr double M2_PER_HA = 10000;
constexpr double C_PER_CH4 = 12.0 / 16.0;  // carbon share of methane by mass [-]
constexpr double EMISSION_SCALE = 1000000;  // reporting scale of the emission fluxes

void set_fluxes(const plant_cut& c, cflux_struct* cf, nflux_struct* nf, wflux_struct* wf)
{
    cf->leafc_to_GRZ = c.leafc.pool;
    cf->leafc_storage_to_GRZ = c.leafc.storage;
    cf->leafc_transfer_to_GRZ = c.leafc.transfer;
    cf->fruitc_to_GRZ = c.fruitc.pool;
    cf->fruitc_storage_to_GRZ = c.fruitc.storage;
    cf->fruitc_transfer_to_GRZ = c.fruitc.transfer;
    cf->softstemc_to_GRZ = c.softstemc.pool;
    cf->softstemc_storage_to_GRZ = c.softstemc.storage;
    cf->softstemc_transfer_to_GRZ = c.softstemc.transfer;
    cf->gresp_storage_to_GRZ = c.gresp_storage;
    cf->gresp_transfer_to_GRZ = c.gresp_transfer;
    cf->STDBc_to_GRZ = c.STDBc;

    nf->leafn_to_GRZ = c.leafn.pool;
    nf->leafn_storage_to_GRZ = c.leafn.storage;
    nf->leafn_transfer_to_GRZ = c.leafn.transfer;
    nf->fruitn_to_GRZ = c.fruitn.pool;
    nf->fruitn_storage_to_GRZ = c.fruitn.storage;
    nf->fruitn_transfer_to_GRZ = c.fruitn.transfer;
    nf->softstemn_to_GRZ = c.softstemn.pool;
    nf->softstemn_storage_to_GRZ = c.softstemn.storage;
    nf->softstemn_transfer_to_GRZ = c.softstemn.transfer;
    nf->retransn_to_GRZ = c.retransn;
    nf->STDBn_to_GRZ = c.STDBn;

    wf->canopyw_to_GRZ = c.canopyw;
}

}  // namespace

int grazing(const control_struct* ctrl, const epconst_struct* epc, grazing_struct* GRZ, cflux_struct* cf,
            nflux_struct* nf, wflux_struct* wf, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws)
{
    int ny = GRZ->GRZ_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;
    double share = 0, excr_c = 0, excr_n = 0, to_litter = 0;  // [-], [kgC m-2], [kgN m-2], [-]
    double n2o = 0, ch4_manure = 0, ch4_ferment = 0;

    // No herd on the site today: nothing changes, and every flux keeps the
    // day's zero.
    if (GRZ->mgmd < 0) return 0;

    double trampling, stocking, dm_intake, dmc, excr_prop, litter_prop, exc, exn;
    double weight, nex, ef_n2o, ef_man_ch4, ef_fer_ch4;
    const event_value values[] = {
        {&GRZ->trampling_effect, "trampling_effect", 0, NO_LIMIT, &trampling},
        {&GRZ->stocking_rate_array, "stocking_rate_array", 0, NO_LIMIT, &stocking},
        {&GRZ->DMintake_array, "DMintake_array", 0, NO_LIMIT, &dm_intake},
        {&GRZ->DM_Ccontent_array, "DM_Ccontent_array", 0, 100, &dmc},
        {&GRZ->prop_DMintake2excr_array, "prop_DMintake2excr_array", 0, 100, &excr_prop},
        {&GRZ->prop_excr2litter_array, "prop_excr2litter_array", 0, 100, &litter_prop},
        {&GRZ->EXCR_Ccontent_array, "EXCR_Ccontent_array", 0, 100, &exc},
        {&GRZ->EXCR_Ncontent_array, "EXCR_Ncontent_array", 0, 100, &exn},
        {&GRZ->weight_LSU, "weight_LSU", -NO_LIMIT, NO_LIMIT, &weight},
        {&GRZ->Nexrate, "Nexrate", -NO_LIMIT, NO_LIMIT, &nex},
        {&GRZ->EFman_N2O, "EFman_N2O", -NO_LIMIT, NO_LIMIT, &ef_n2o},
        {&GRZ->EFman_CH4, "EFman_CH4", -NO_LIMIT, NO_LIMIT, &ef_man_ch4},
        {&GRZ->EFfer_CH4, "EFfer_CH4", -NO_LIMIT, NO_LIMIT, &ef_fer_ch4},
    };
    rc = read_event_values(values, GRZ->mgmd, ny, "grazing");
    if (rc == 0) {
        GRZ->trampleff_act = trampling;
        stocking /= M2_PER_HA;       // [LSU m-2]
        dmc /= 100;                  // carbon share of the dry matter [-]
        double intake = dm_intake * dmc * stocking;  // carbon eaten [kgC m-2 d-1]
        if (cs->leafc - intake <= 0) {
            // the herd would eat every leaf: none is eaten today
            if (ctrl->onscreen) msg_printf("not enough grass for grazing on yday: %i\n", ctrl->yday);
        } else {
            // dry matter eaten = intake / dmc; without carbon in it nothing is eaten
            double excrement = dmc > 0 ? intake / dmc * excr_prop / 100 : 0;  // [kg DM m-2 d-1]
            excr_c = excrement * exc / 100;
            excr_n = excrement * exn / 100;
            to_litter = litter_prop / 100;
            share = 1 - (cs->leafc - intake) / cs->leafc;
        }
        n2o = stocking * nex * weight / 1000 * ef_n2o * 0.015 * EMISSION_SCALE;
        ch4_manure = ef_man_ch4 / NDAYS_OF_YEAR * stocking * C_PER_CH4 * EMISSION_SCALE;
        ch4_ferment = ef_fer_ch4 / NDAYS_OF_YEAR * stocking * C_PER_CH4 * EMISSION_SCALE;
    }

    cut_shares sh{};
    sh.leaf = sh.fruit = sh.softstem = share;
    sh.gresp = sh.retransn = share * epc->storage_MGMmort;
    sh.stdb = share;
    sh.canopyw = share;
    plant_cut eaten;
    cut_plant(sh, epc->storage_MGMmort, cs, ns, ws, &eaten);
    set_fluxes(eaten, cf, nf, wf);
    remove_cut(eaten, cs, ns, ws, &cs->GRZsnk, &ns->GRZsnk, &ws->canopyw_GRZsnk);

    // Excrement enters the litter at once, split like leaf litter.
    const litter_fracs fr = leaf_fracs(epc);
    double toc[4], ton[4];
    for (int k = 0; k < 4; ++k) {
        toc[k] = fr.f[k] * excr_c * to_litter;
        ton[k] = fr.f[k] * excr_n * to_litter;
    }
    cf->GRZ_to_litr1c = toc[0];
    cf->GRZ_to_litr2c = toc[1];
    cf->GRZ_to_litr3c = toc[2];
    cf->GRZ_to_litr4c = toc[3];
    nf->GRZ_to_litr1n = ton[0];
    nf->GRZ_to_litr2n = ton[1];
    nf->GRZ_to_litr3n = ton[2];
    nf->GRZ_to_litr4n = ton[3];
    cs->litr1c += toc[0];
    cs->litr2c += toc[1];
    cs->litr3c += toc[2];
    cs->litr4c += toc[3];
    ns->litr1n += ton[0];
    ns->litr2n += ton[1];
    ns->litr3n += ton[2];
    ns->litr4n += ton[3];
    cs->GRZsrc += toc[0] + toc[1] + toc[2] + toc[3];
    ns->GRZsrc += ton[0] + ton[1] + ton[2] + ton[3];

    nf->N2O_flux_GRZ = n2o;
    cf->CH4_flux_MANURE = ch4_manure;
    cf->CH4_flux_FERMENT = ch4_ferment;
    return rc;
}
