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

namespace {

// Fine roots, fruit and soft stems fall with their own C:N, without
// retranslocation: each litter pool gets its share of the carbon and the
// nitrogen that goes with it.
void split_litter(double litfallc, double flab, double fucel, double fscel, double flig, double cn, double* c1,
                  double* c2, double* c3, double* c4, double* n1, double* n2, double* n3, double* n4)
{
    *c1 = flab * litfallc;
    *c2 = fucel * litfallc;
    *c3 = fscel * litfallc;
    *c4 = flig * litfallc;
    *n1 = *c1 / cn;
    *n2 = *c2 / cn;
    *n3 = *c3 / cn;
    *n4 = *c4 / cn;
}

}  // namespace

int froot_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    split_litter(litfallc, epc->frootlitr_flab, epc->frootlitr_fucel, epc->frootlitr_fscel, epc->frootlitr_flig,
                 epc->froot_cn, &cf->frootc_to_litr1c, &cf->frootc_to_litr2c, &cf->frootc_to_litr3c,
                 &cf->frootc_to_litr4c, &nf->frootn_to_litr1n, &nf->frootn_to_litr2n, &nf->frootn_to_litr3n,
                 &nf->frootn_to_litr4n);
    return 0;
}

int fruit_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    split_litter(litfallc, epc->fruitlitr_flab, epc->fruitlitr_fucel, epc->fruitlitr_fscel, epc->fruitlitr_flig,
                 epc->fruit_cn, &cf->fruitc_to_litr1c, &cf->fruitc_to_litr2c, &cf->fruitc_to_litr3c,
                 &cf->fruitc_to_litr4c, &nf->fruitn_to_litr1n, &nf->fruitn_to_litr2n, &nf->fruitn_to_litr3n,
                 &nf->fruitn_to_litr4n);
    return 0;
}

int softstem_litfall(const epconst_struct* epc, double litfallc, cflux_struct* cf, nflux_struct* nf)
{
    split_litter(litfallc, epc->softstemlitr_flab, epc->softstemlitr_fucel, epc->softstemlitr_fscel,
                 epc->softstemlitr_flig, epc->softstem_cn, &cf->softstemc_to_litr1c, &cf->softstemc_to_litr2c,
                 &cf->softstemc_to_litr3c, &cf->softstemc_to_litr4c, &nf->softstemn_to_litr1n,
                 &nf->softstemn_to_litr2n, &nf->softstemn_to_litr3n, &nf->softstemn_to_litr4n);
    return 0;
}
