// Fertilizing: an application tops up the fertilizer lying on the soil
// surface, which dissolves by a fixed fraction a day. Of the dissolved part
// the used share of the nitrate reaches the mineral N of the top layer and
// the used share of the ammonium and carbon the litter. The remaining pool
// emits N2O, which is reported only.
#include <limits>

#include "management/management.h"
#include "management/mgm_event.h"

namespace {

constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();
constexpr double M2_PER_HA = 10000;         // the amount applied is per hectare
constexpr double NEGLIGIBLE = 1e-10;        // dissolved N and C below this deliver nothing [kg m-2]
constexpr double EMISSION_SCALE = 1000000;  // reporting scale of the emission flux

}  // namespace

int fertilizing(const control_struct* ctrl, fertilizing_struct* FRZ, cstate_struct* cs, nstate_struct* ns,
                cflux_struct* cf, nflux_struct* nf)
{
    int ny = FRZ->FRZ_flag == 2 ? ctrl->simyr : 0;
    int rc = 0;

    if (FRZ->mgmd >= 0) {
        double amount, dc, uc, nitrate, ammonium, carbon, flab, fucel, fscel, flig, ef;
        const event_value values[] = {
            {&FRZ->fertilizer_array, "fertilizer_array", 0, NO_LIMIT, &amount},
            {&FRZ->Ncontent_array, "Ncontent_array", 0, 100, &nitrate},
            {&FRZ->NH3content_array, "NH3content_array", 0, 100, &ammonium},
            {&FRZ->Ccontent_array, "Ccontent_array", 0, 100, &carbon},
            {&FRZ->litr_flab_array, "litr_flab_array", 0, 100, &flab},
            {&FRZ->litr_fucel_array, "litr_fucel_array", 0, 100, &fucel},
            {&FRZ->litr_fscel_array, "litr_fscel_array", 0, 100, &fscel},
            {&FRZ->litr_flig_array, "litr_flig_array", 0, 100, &flig},
            {&FRZ->dissolv_coeff_array, "dissolv_coeff_array", 0, 1, &dc},
            {&FRZ->utiliz_coeff_array, "utiliz_coeff_array", 0, 100, &uc},
            {&FRZ->EFfert_N2O, "EFfert_N2O", -NO_LIMIT, NO_LIMIT, &ef},
        };
        rc = read_event_values(values, FRZ->mgmd, ny, "fertilizing");
        if (rc == 0) {
            // The new application's properties hold for the whole pool,
            // also for what is left of earlier applications.
            FRZ->FRZ_pool_act += amount / M2_PER_HA;
            FRZ->DC_act = dc;
            FRZ->UC_act = uc / 100;
            FRZ->Ncontent_act = nitrate / 100;
            FRZ->NH3content_act = ammonium / 100;
            FRZ->Ccontent_act = carbon / 100;
            FRZ->flab_act = flab / 100;
            FRZ->fucel_act = fucel / 100;
            FRZ->fscel_act = fscel / 100;
            FRZ->flig_act = flig / 100;
            FRZ->EFf_N2O_act = ef / NDAYS_OF_YEAR;
        }
    }

    // No fertilizer left to dissolve: only the emission of the empty pool
    // (0) is set, and every other flux keeps the day's zero.
    if (!(FRZ->FRZ_pool_act > 0)) {
        nf->N2O_flux_FRZ = FRZ->EFf_N2O_act * FRZ->FRZ_pool_act * EMISSION_SCALE;
        if (FRZ->FRZ_pool_act == 0) return rc;
    }

    double to_sminn = 0, toc[4] = {0, 0, 0, 0}, ton[4] = {0, 0, 0, 0};
    if (FRZ->FRZ_pool_act > 0) {
        double dissolved = FRZ->DC_act * FRZ->FRZ_pool_act;
        double nitrate = FRZ->Ncontent_act * dissolved;
        double ammonium = FRZ->NH3content_act * dissolved;
        double carbon = FRZ->Ccontent_act * dissolved;
        FRZ->FRZ_pool_act -= dissolved;
        // Nitrate, ammonium and carbon count alike: a fertilizer without
        // nitrate still delivers its ammonium and carbon.
        if (nitrate + ammonium + carbon > NEGLIGIBLE) {
            const double fr[4] = {FRZ->flab_act, FRZ->fucel_act, FRZ->fscel_act, FRZ->flig_act};
            to_sminn = FRZ->UC_act * nitrate;
            for (int k = 0; k < 4; ++k) {
                ton[k] = FRZ->UC_act * fr[k] * ammonium;
                toc[k] = FRZ->UC_act * fr[k] * carbon;
            }
        }
    }
    nf->N2O_flux_FRZ = FRZ->EFf_N2O_act * FRZ->FRZ_pool_act * EMISSION_SCALE;

    nf->FRZ_to_sminn = to_sminn;
    nf->FRZ_to_litr1n = ton[0];
    nf->FRZ_to_litr2n = ton[1];
    nf->FRZ_to_litr3n = ton[2];
    nf->FRZ_to_litr4n = ton[3];
    cf->FRZ_to_litr1c = toc[0];
    cf->FRZ_to_litr2c = toc[1];
    cf->FRZ_to_litr3c = toc[2];
    cf->FRZ_to_litr4c = toc[3];

    ns->sminn[0] += to_sminn;
    cs->litr1c += toc[0];
    cs->litr2c += toc[1];
    cs->litr3c += toc[2];
    cs->litr4c += toc[3];
    ns->litr1n += ton[0];
    ns->litr2n += ton[1];
    ns->litr3n += ton[2];
    ns->litr4n += ton[3];
    cs->FRZsrc += toc[0] + toc[1] + toc[2] + toc[3];
    ns->FRZsrc += ton[0] + ton[1] + ton[2] + ton[3] + to_sminn;
    return rc;
}
