// Clears the vanishingly small remainders that round-off leaves in the
// pools, booking each one to a matching pool or sink so that the mass
// balance still closes.
#include "run/precision_control.h"

#include <cmath>

namespace {

constexpr double CLIM = PRECISION_CLIM;  // plant carbon pools [kgC m-2]
constexpr double NLIM = PRECISION_NLIM;  // plant nitrogen pools [kgN m-2]
constexpr double GLIM = PRECISION_GLIM;  // every other pool [kg m-2]

// Displayed plant pool: any tiny value, positive or negative, goes to the
// labile litter together with its twin.
void displayed(double* c, double* n, cstate_struct* cs, nstate_struct* ns)
{
    if ((std::fabs(*c) < CLIM && *c != 0) || (std::fabs(*n) < NLIM && *n != 0)) {
        cs->litr1c += *c;
        ns->litr1n += *n;
        *c = 0;
        *n = 0;
    }
}

// Storage and transfer pools: only a tiny negative value is cleared.
void reserve(double* c, double* n, cstate_struct* cs, nstate_struct* ns)
{
    if ((*c < 0 && std::fabs(*c) < CLIM) || (*n < 0 && std::fabs(*n) < NLIM)) {
        cs->litr1c += *c;
        ns->litr1n += *n;
        *c = 0;
        *n = 0;
    }
}

// Litter and soil organic matter: a pool pair goes to its sinks when either
// element is tiny, zero included (a pool without nitrogen cannot decompose).
void organic(double* c, double* n, double* c_snk, double* n_snk)
{
    if (std::fabs(*c) < GLIM || std::fabs(*n) < GLIM) {
        *c_snk += *c;
        *n_snk += *n;
        *c = 0;
        *n = 0;
    }
}

// A tiny non-zero value goes to the sink.
void tiny_nonzero(double* v, double* snk)
{
    if (std::fabs(*v) < GLIM && *v != 0) {
        *snk += *v;
        *v = 0;
    }
}

// A water store: any tiny value goes to the sink.
void tiny_water(double* v, double* snk)
{
    if (std::fabs(*v) < GLIM) {
        *snk += *v;
        *v = 0;
    }
}

}  // namespace

int precision_control(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns)
{
    // 1. Plant pools, part by part: displayed, storage, transfer.
    displayed(&cs->leafc, &ns->leafn, cs, ns);
    reserve(&cs->leafc_storage, &ns->leafn_storage, cs, ns);
    reserve(&cs->leafc_transfer, &ns->leafn_transfer, cs, ns);
    displayed(&cs->frootc, &ns->frootn, cs, ns);
    reserve(&cs->frootc_storage, &ns->frootn_storage, cs, ns);
    reserve(&cs->frootc_transfer, &ns->frootn_transfer, cs, ns);
    displayed(&cs->fruitc, &ns->fruitn, cs, ns);
    reserve(&cs->fruitc_storage, &ns->fruitn_storage, cs, ns);
    reserve(&cs->fruitc_transfer, &ns->fruitn_transfer, cs, ns);
    displayed(&cs->softstemc, &ns->softstemn, cs, ns);
    reserve(&cs->softstemc_storage, &ns->softstemn_storage, cs, ns);
    reserve(&cs->softstemc_transfer, &ns->softstemn_transfer, cs, ns);
    displayed(&cs->livestemc, &ns->livestemn, cs, ns);
    reserve(&cs->livestemc_storage, &ns->livestemn_storage, cs, ns);
    reserve(&cs->livestemc_transfer, &ns->livestemn_transfer, cs, ns);
    displayed(&cs->deadstemc, &ns->deadstemn, cs, ns);
    reserve(&cs->deadstemc_storage, &ns->deadstemn_storage, cs, ns);
    reserve(&cs->deadstemc_transfer, &ns->deadstemn_transfer, cs, ns);
    displayed(&cs->livecrootc, &ns->livecrootn, cs, ns);
    reserve(&cs->livecrootc_storage, &ns->livecrootn_storage, cs, ns);
    reserve(&cs->livecrootc_transfer, &ns->livecrootn_transfer, cs, ns);
    displayed(&cs->deadcrootc, &ns->deadcrootn, cs, ns);
    reserve(&cs->deadcrootc_storage, &ns->deadcrootn_storage, cs, ns);
    reserve(&cs->deadcrootc_transfer, &ns->deadcrootn_transfer, cs, ns);

    // 2. Growth respiration transfer pool.
    tiny_nonzero(&cs->gresp_transfer, &cs->litr1c);

    // 3. Soil organic matter.
    organic(&cs->soil1c, &ns->soil1n, &cs->soil1_hr_snk, &ns->nvol_snk);
    organic(&cs->soil2c, &ns->soil2n, &cs->soil2_hr_snk, &ns->nvol_snk);
    organic(&cs->soil3c, &ns->soil3n, &cs->soil3_hr_snk, &ns->nvol_snk);
    organic(&cs->soil4c, &ns->soil4n, &cs->soil4_hr_snk, &ns->nvol_snk);

    // 4. Litter, after step 1 so that plant remainders count here. The
    // shielded cellulose pool has no respiration sink of its own.
    organic(&cs->litr1c, &ns->litr1n, &cs->litr1_hr_snk, &ns->nvol_snk);
    organic(&cs->litr2c, &ns->litr2n, &cs->litr2_hr_snk, &ns->nvol_snk);
    organic(&cs->litr3c, &ns->litr3n, &cs->litr4_hr_snk, &ns->nvol_snk);
    organic(&cs->litr4c, &ns->litr4n, &cs->litr4_hr_snk, &ns->nvol_snk);

    // 5-6. Retranslocated and mineral nitrogen.
    tiny_nonzero(&ns->retransn, &ns->nvol_snk);
    for (int l = 0; l < N_SOILLAYERS; ++l) tiny_nonzero(&ns->sminn[l], &ns->nvol_snk);

    // 7-8. Water stores (soilw_SUM is left to the soil water modules).
    for (int l = 0; l < N_SOILLAYERS; ++l) tiny_water(&ws->soilw[l], &ws->soilevap_snk);
    tiny_water(&ws->snoww, &ws->snowsubl_snk);
    tiny_water(&ws->canopyw, &ws->canopyevap_snk);
    tiny_water(&ws->pond_water, &ws->pondwevap_snk);
    return 0;
}
