// Litter of one tissue split over the four litter pools.
#include <gtest/gtest.h>

#include "phenology/phenology.h"

namespace {

TEST(Litfall, LeafLitterKeepsTheLitterCnAndRetranslocatesTheRest)
{
    epconst_struct epc{};
    // The four fractions add up to 1, so the whole 0.1 kgC of litter is shared out: 0.02 + 0.03 +
    // 0.01 + 0.04.
    epc.leaflitr_flab = 0.2;
    epc.leaflitr_fucel = 0.3;
    epc.leaflitr_fscel = 0.1;
    epc.leaflitr_flig = 0.4;
    epc.leaf_cn = 25;
    epc.leaflitr_cn = 50;
    cflux_struct cf{};
    nflux_struct nf{};
    ASSERT_EQ(leaf_litfall(&epc, 0.1, &cf, &nf), 0);
    EXPECT_DOUBLE_EQ(cf.leafc_to_litr1c, 0.02);
    EXPECT_DOUBLE_EQ(cf.leafc_to_litr2c, 0.03);
    EXPECT_DOUBLE_EQ(cf.leafc_to_litr3c, 0.01);
    EXPECT_DOUBLE_EQ(cf.leafc_to_litr4c, 0.04);
    // 0.1 / 50 = 0.002 kgN to the litter, 0.1 / 25 - 0.002 = 0.002 withdrawn
    EXPECT_DOUBLE_EQ(nf.leafn_to_litr1n, 0.0004);
    EXPECT_DOUBLE_EQ(nf.leafn_to_litr2n, 0.0006);
    EXPECT_DOUBLE_EQ(nf.leafn_to_litr3n, 0.0002);
    EXPECT_DOUBLE_EQ(nf.leafn_to_litr4n, 0.0008);
    // Half of the leaf nitrogen is withdrawn because the litter C:N is twice the leaf C:N; the
    // four litter fluxes carry the other 0.002.
    EXPECT_DOUBLE_EQ(nf.leafn_to_retransn, 0.002);
}

TEST(Litfall, RootsFruitAndSoftStemsFallWithTheirOwnCn)
{
    epconst_struct epc{};
    // The tissues share their fractions but differ in litter and C:N, so a flux computed with
    // another tissue's values shows up below.
    epc.frootlitr_flab = epc.fruitlitr_flab = epc.softstemlitr_flab = 0.3;
    epc.frootlitr_fucel = epc.fruitlitr_fucel = epc.softstemlitr_fucel = 0.4;
    epc.frootlitr_fscel = epc.fruitlitr_fscel = epc.softstemlitr_fscel = 0.1;
    epc.frootlitr_flig = epc.fruitlitr_flig = epc.softstemlitr_flig = 0.2;
    epc.froot_cn = 40;
    epc.fruit_cn = 20;
    epc.softstem_cn = 80;

    cflux_struct cf{};
    nflux_struct nf{};
    // The three calls share cf and nf: each fills the fields of its own tissue and must leave
    // those of the others alone.
    froot_litfall(&epc, 0.05, &cf, &nf);
    fruit_litfall(&epc, 0.02, &cf, &nf);
    softstem_litfall(&epc, 0.08, &cf, &nf);
    struct Row {
        const char* tissue;
        double litter, cn;
        double c[4], n[4];
    };
    // The rows copy the fluxes, so they have to be built after the three calls above.
    const Row rows[] = {
        {"froot", 0.05, 40, {cf.frootc_to_litr1c, cf.frootc_to_litr2c, cf.frootc_to_litr3c, cf.frootc_to_litr4c},
         {nf.frootn_to_litr1n, nf.frootn_to_litr2n, nf.frootn_to_litr3n, nf.frootn_to_litr4n}},
        {"fruit", 0.02, 20, {cf.fruitc_to_litr1c, cf.fruitc_to_litr2c, cf.fruitc_to_litr3c, cf.fruitc_to_litr4c},
         {nf.fruitn_to_litr1n, nf.fruitn_to_litr2n, nf.fruitn_to_litr3n, nf.fruitn_to_litr4n}},
        {"softstem", 0.08, 80,
         {cf.softstemc_to_litr1c, cf.softstemc_to_litr2c, cf.softstemc_to_litr3c, cf.softstemc_to_litr4c},
         {nf.softstemn_to_litr1n, nf.softstemn_to_litr2n, nf.softstemn_to_litr3n, nf.softstemn_to_litr4n}},
    };
    const double f[4] = {0.3, 0.4, 0.1, 0.2};
    for (const Row& r : rows)
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(r.c[k], f[k] * r.litter) << r.tissue << " litr" << k + 1;
            // No nitrogen is withdrawn here, the litter keeps the C:N of its tissue: 0.3 * 0.05 /
            // 40 = 0.000375 for litr1 of froot.
            EXPECT_DOUBLE_EQ(r.n[k], f[k] * r.litter / r.cn) << r.tissue << " litr" << k + 1;
        }
}

}  // namespace
