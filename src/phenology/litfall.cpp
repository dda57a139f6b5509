// Litter of one plant tissue split over the four litter pools: labile
// (litr1), unshielded cellulose (litr2), shielded cellulose (litr3) and
// lignin (litr4), by the tissue's litter composition.
#include "phenology/phenology.h"

// Leaves withdraw part of their nitrogen before they fall: the litter has
// the litter C:N, the rest of the leaf nitrogen goes to the retranslocated pool.
int leaf_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    const double litfalln = litfallc / epc->leaflitr_cn;
    cf->leafc_to_litr1c = epc->leaflitr_flab * litfallc;
    cf->leafc_to_litr2c = epc->leaflitr_fucel * litfallc;
    cf->leafc_to_litr3c = epc->leaflitr_fscel * litfallc;
    cf->leafc_to_litr4c = epc->leaflitr_flig * litfallc;
    nf->leafn_to_litr1n = epc->leaflitr_flab * litfalln;
    nf->leafn_to_litr2n = epc->leaflitr_fucel * litfalln;
    nf->leafn_to_litr3n = epc->leaflitr_fscel * litfalln;
    nf->leafn_to_litr4n = epc->leaflitr_flig * litfalln;
    nf->leafn_to_retransn = litfallc / epc->leaf_cn - litfalln;
    return 0;
}

// Fine roots, fruit and soft stems fall with their own C:N, without retranslocation.
int froot_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    cf->frootc_to_litr1c = epc->frootlitr_flab * litfallc;
    cf->frootc_to_litr2c = epc->frootlitr_fucel * litfallc;
    cf->frootc_to_litr3c = epc->frootlitr_fscel * litfallc;
    cf->frootc_to_litr4c = epc->frootlitr_flig * litfallc;
    nf->frootn_to_litr1n = cf->frootc_to_litr1c / epc->froot_cn;
    nf->frootn_to_litr2n = cf->frootc_to_litr2c / epc->froot_cn;
    nf->frootn_to_litr3n = cf->frootc_to_litr3c / epc->froot_cn;
    nf->frootn_to_litr4n = cf->frootc_to_litr4c / epc->froot_cn;
    return 0;
}

int fruit_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    cf->fruitc_to_litr1c = epc->fruitlitr_flab * litfallc;
    cf->fruitc_to_litr2c = epc->fruitlitr_fucel * litfallc;
    cf->fruitc_to_litr3c = epc->fruitlitr_fscel * litfallc;
    cf->fruitc_to_litr4c = epc->fruitlitr_flig * litfallc;
    nf->fruitn_to_litr1n = cf->fruitc_to_litr1c / epc->fruit_cn;
    nf->fruitn_to_litr2n = cf->fruitc_to_litr2c / epc->fruit_cn;
    nf->fruitn_to_litr3n = cf->fruitc_to_litr3c / epc->fruit_cn;
    nf->fruitn_to_litr4n = cf->fruitc_to_litr4c / epc->fruit_cn;
    return 0;
}

int softstem_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    cf->softstemc_to_litr1c = epc->softstemlitr_flab * litfallc;
    cf->softstemc_to_litr2c = epc->softstemlitr_fucel * litfallc;
    cf->softstemc_to_litr3c = epc->softstemlitr_fscel * litfallc;
    cf->softstemc_to_litr4c = epc->softstemlitr_flig * litfallc;
    nf->softstemn_to_litr1n = cf->softstemc_to_litr1c / epc->softstem_cn;
    nf->softstemn_to_litr2n = cf->softstemc_to_litr2c / epc->softstem_cn;
    nf->softstemn_to_litr3n = cf->softstemc_to_litr3c / epc->softstem_cn;
    nf->softstemn_to_litr4n = cf->softstemc_to_litr4c / epc->softstem_cn;
    return 0;
}
