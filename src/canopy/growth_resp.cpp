// Daily growth respiration that goes with each of the day's allocation
// fluxes. The whole cost of storage growth is paid when the storage is
// built (g2 = 1), so the transfer to display carries none.
#include "canopy/canopy.h"

namespace {

constexpr double g2 = 1.0;  // share of storage growth respiration paid at allocation

struct GrowthCost {
    double* cpool_gr;
    double* storage_gr;
    double* transfer_gr;
};

void charge(double g1, double to_display, double to_storage, double transfer, GrowthCost out)
{
    *out.cpool_gr = to_display * g1;
    *out.storage_gr = to_storage * g1 * g2;
    *out.transfer_gr = transfer * g1 * (1.0 - g2);
}

void clear(GrowthCost out)
{
    *out.cpool_gr = 0.0;
    *out.storage_gr = 0.0;
    *out.transfer_gr = 0.0;
}

}  // namespace

int growth_resp(const epconst_struct* epc, cflux_struct* cf)
{
    const double g1 = epc->GR_ratio;
    const GrowthCost leaf{&cf->cpool_leaf_gr, &cf->cpool_leaf_storage_gr, &cf->transfer_leaf_gr};
    const GrowthCost froot{&cf->cpool_froot_gr, &cf->cpool_froot_storage_gr, &cf->transfer_froot_gr};
    const GrowthCost fruit{&cf->cpool_fruit_gr, &cf->cpool_fruit_storage_gr, &cf->transfer_fruit_gr};
    const GrowthCost softstem{&cf->cpool_softstem_gr, &cf->cpool_softstem_storage_gr, &cf->transfer_softstem_gr};
    const GrowthCost livestem{&cf->cpool_livestem_gr, &cf->cpool_livestem_storage_gr, &cf->transfer_livestem_gr};
    const GrowthCost deadstem{&cf->cpool_deadstem_gr, &cf->cpool_deadstem_storage_gr, &cf->transfer_deadstem_gr};
    const GrowthCost livecroot{&cf->cpool_livecroot_gr, &cf->cpool_livecroot_storage_gr, &cf->transfer_livecroot_gr};
    const GrowthCost deadcroot{&cf->cpool_deadcroot_gr, &cf->cpool_deadcroot_storage_gr, &cf->transfer_deadcroot_gr};

    charge(g1, cf->cpool_to_leafc, cf->cpool_to_leafc_storage, cf->leafc_transfer_to_leafc, leaf);
    charge(g1, cf->cpool_to_frootc, cf->cpool_to_frootc_storage, cf->frootc_transfer_to_frootc, froot);
    charge(g1, cf->cpool_to_fruitc, cf->cpool_to_fruitc_storage, cf->fruitc_transfer_to_fruitc, fruit);

    // Woody plants have live and dead wood, non-woody ones a soft stem; the
    // compartments a plant lacks carry no respiration.
    if (epc->woody != 0) {
        clear(softstem);
        charge(g1, cf->cpool_to_livestemc, cf->cpool_to_livestemc_storage, cf->livestemc_transfer_to_livestemc,
               livestem);
        charge(g1, cf->cpool_to_deadstemc, cf->cpool_to_deadstemc_storage, cf->deadstemc_transfer_to_deadstemc,
               deadstem);
        charge(g1, cf->cpool_to_livecrootc, cf->cpool_to_livecrootc_storage,
               cf->livecrootc_transfer_to_livecrootc, livecroot);
        charge(g1, cf->cpool_to_deadcrootc, cf->cpool_to_deadcrootc_storage,
               cf->deadcrootc_transfer_to_deadcrootc, deadcroot);
    } else {
        charge(g1, cf->cpool_to_softstemc, cf->cpool_to_softstemc_storage, cf->softstemc_transfer_to_softstemc,
               softstem);
        clear(livestem);
        clear(deadstem);
        clear(livecroot);
        clear(deadcroot);
    }
    return 0;
}
