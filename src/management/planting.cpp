// Planting: seed carbon and nitrogen into the transfer pools of leaf, fine
// root, fruit and soft stem, from which phenology grows the new plant.
#include "management/management.h"

namespace {

// Nitrogen of a carbon flux; an organ without a C:N ratio (ratio 0 for a
// plant without that organ) receives none.
double nitrogen_of(double carbon, double cn)
{
    return cn > 0 ? carbon / cn : 0.0;
}

}  // namespace

int planting(const control_struct* ctrl, const epconst_struct* epc, planting_struct* PLT, cflux_struct* cf,
             nflux_struct* nf, cstate_struct* cs, nstate_struct* ns)
{
    int ny = PLT->PLT_flag == 2 ? ctrl->simyr : 0;

    // No sowing today: nothing changes, and every flux keeps the day's zero.
    if (PLT->mgmd < 0) return 0;

    cf->leafc_transfer_from_PLT = 0;
    cf->frootc_transfer_from_PLT = 0;
    cf->fruitc_transfer_from_PLT = 0;
    cf->softstemc_transfer_from_PLT = 0;

    if (PLT->mgmd >= 0) {
        int md = PLT->mgmd;
        double seed = PLT->seed_quantity_array[md][ny] / 1000;   // g m-2 -> kg m-2
        double Ccont = PLT->seed_carbon_array[md][ny] / 100;     // % -> fraction
        double util = PLT->utiliz_coeff_array[md][ny] / 100;     // % -> fraction
        double total = seed * util * Ccont;                      // seed carbon taken up [kgC m-2]
        // Shared out like new growth: per unit of leaf carbon.
        double D = 1 + epc->alloc_frootc_leafc + epc->alloc_fruitc_leafc + epc->alloc_softstemc_leafc;
        cf->leafc_transfer_from_PLT = total / D;
        cf->frootc_transfer_from_PLT = total * epc->alloc_frootc_leafc / D;
        cf->fruitc_transfer_from_PLT = total * epc->alloc_fruitc_leafc / D;
        cf->softstemc_transfer_from_PLT = total * epc->alloc_softstemc_leafc / D;
    }
    nf->leafn_transfer_from_PLT = nitrogen_of(cf->leafc_transfer_from_PLT, epc->leaf_cn);
    nf->frootn_transfer_from_PLT = nitrogen_of(cf->frootc_transfer_from_PLT, epc->froot_cn);
    nf->fruitn_transfer_from_PLT = nitrogen_of(cf->fruitc_transfer_from_PLT, epc->fruit_cn);
    nf->softstemn_transfer_from_PLT = nitrogen_of(cf->softstemc_transfer_from_PLT, epc->softstem_cn);

    cs->leafc_transfer += cf->leafc_transfer_from_PLT;
    cs->frootc_transfer += cf->frootc_transfer_from_PLT;
    cs->fruitc_transfer += cf->fruitc_transfer_from_PLT;
    cs->softstemc_transfer += cf->softstemc_transfer_from_PLT;
    cs->PLTsrc += cf->leafc_transfer_from_PLT + cf->frootc_transfer_from_PLT + cf->fruitc_transfer_from_PLT +
                  cf->softstemc_transfer_from_PLT;

    ns->leafn_transfer += nf->leafn_transfer_from_PLT;
    ns->frootn_transfer += nf->frootn_transfer_from_PLT;
    ns->fruitn_transfer += nf->fruitn_transfer_from_PLT;
    ns->softstemn_transfer += nf->softstemn_transfer_from_PLT;
    ns->PLTsrc += nf->leafn_transfer_from_PLT + nf->frootn_transfer_from_PLT + nf->fruitn_transfer_from_PLT +
                  nf->softstemn_transfer_from_PLT;
    return 0;
}
