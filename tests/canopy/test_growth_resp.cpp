// Growth respiration of each allocation flux.
#include <gtest/gtest.h>

#include "canopy/canopy.h"

namespace {

// Distinct allocation fluxes, and non-zero respiration fields to show which
// ones are rewritten.
cflux_struct growth_day()
{
    cflux_struct cf{};
    // The position in this list fixes each flux: entry i gets 0.001 * (i + 1), so
    // cpool_to_softstemc, the seventh, is 0.007. The expected values in the tests depend on this
    // order.
    double* to[] = {&cf.cpool_to_leafc,      &cf.cpool_to_leafc_storage,      &cf.cpool_to_frootc,
                    &cf.cpool_to_frootc_storage, &cf.cpool_to_fruitc,      &cf.cpool_to_fruitc_storage,
                    &cf.cpool_to_softstemc,  &cf.cpool_to_softstemc_storage,  &cf.cpool_to_livestemc,
                    &cf.cpool_to_livestemc_storage, &cf.cpool_to_deadstemc, &cf.cpool_to_deadstemc_storage,
                    &cf.cpool_to_livecrootc, &cf.cpool_to_livecrootc_storage, &cf.cpool_to_deadcrootc,
                    &cf.cpool_to_deadcrootc_storage};
    // The bound must equal the number of pointers in the list. Distinct values reveal a flux that
    // is charged to the wrong pool.
    for (int i = 0; i < 16; ++i) *to[i] = 0.001 * (i + 1);
    // Non-zero transfers make the later checks for zero transfer respiration meaningful, since
    // zero input would give zero anyway.
    cf.leafc_transfer_to_leafc = 0.01;
    cf.softstemc_transfer_to_softstemc = 0.01;
    cf.livestemc_transfer_to_livestemc = 0.01;
    cf.deadcrootc_transfer_to_deadcrootc = 0.01;
    // Left-over values that growth_resp has to overwrite, not merely leave alone.
    cf.transfer_leaf_gr = 5.0;
    cf.cpool_softstem_gr = 5.0;
    cf.cpool_livestem_gr = 5.0;
    cf.transfer_deadcroot_gr = 5.0;
    return cf;
}

TEST(GrowthResp, WoodyPlantPaysForEveryAllocationFlux)
{
    epconst_struct epc{};
    epc.GR_ratio = 0.3;
    epc.woody = 1;
    cflux_struct cf = growth_day();
    EXPECT_EQ(growth_resp(&epc, &cf), 0);
    // 30 % of each flux: 0.001 * (i + 1) * 0.3
    EXPECT_NEAR(cf.cpool_leaf_gr, 0.0003, 1e-15);
    EXPECT_NEAR(cf.cpool_leaf_storage_gr, 0.0006, 1e-15);
    EXPECT_NEAR(cf.cpool_froot_gr, 0.0009, 1e-15);
    EXPECT_NEAR(cf.cpool_froot_storage_gr, 0.0012, 1e-15);
    EXPECT_NEAR(cf.cpool_fruit_gr, 0.0015, 1e-15);
    EXPECT_NEAR(cf.cpool_fruit_storage_gr, 0.0018, 1e-15);
    // The live stem is ninth in the list: 0.009 * 0.3 = 0.0027. The soft stem's 0.0021 and 0.0024
    // are missing from this series because the plant is woody.
    EXPECT_NEAR(cf.cpool_livestem_gr, 0.0027, 1e-15);
    EXPECT_NEAR(cf.cpool_livestem_storage_gr, 0.0030, 1e-15);
    EXPECT_NEAR(cf.cpool_deadstem_gr, 0.0033, 1e-15);
    EXPECT_NEAR(cf.cpool_deadstem_storage_gr, 0.0036, 1e-15);
    EXPECT_NEAR(cf.cpool_livecroot_gr, 0.0039, 1e-15);
    EXPECT_NEAR(cf.cpool_livecroot_storage_gr, 0.0042, 1e-15);
    EXPECT_NEAR(cf.cpool_deadcroot_gr, 0.0045, 1e-15);
    EXPECT_NEAR(cf.cpool_deadcroot_storage_gr, 0.0048, 1e-15);
    // storage growth is paid when built: nothing when displayed
    EXPECT_EQ(cf.transfer_leaf_gr, 0.0);
    EXPECT_EQ(cf.transfer_livestem_gr, 0.0);
    EXPECT_EQ(cf.transfer_deadcroot_gr, 0.0);
    // a woody plant has no soft stem
    EXPECT_EQ(cf.cpool_softstem_gr, 0.0);
    EXPECT_EQ(cf.cpool_softstem_storage_gr, 0.0);
}

TEST(GrowthResp, NonWoodyPlantPaysForItsSoftStem)
{
    epconst_struct epc{};
    epc.GR_ratio = 0.3;
    epc.woody = 0;
    cflux_struct cf = growth_day();
    growth_resp(&epc, &cf);
    EXPECT_NEAR(cf.cpool_leaf_gr, 0.0003, 1e-15);
    EXPECT_NEAR(cf.cpool_fruit_storage_gr, 0.0018, 1e-15);
    // 0.007 * 0.3 = 0.0021, and the storage flux gives 0.008 * 0.3 = 0.0024.
    EXPECT_NEAR(cf.cpool_softstem_gr, 0.0021, 1e-15);
    EXPECT_NEAR(cf.cpool_softstem_storage_gr, 0.0024, 1e-15);
    EXPECT_EQ(cf.transfer_softstem_gr, 0.0);
    // no wood
    EXPECT_EQ(cf.cpool_livestem_gr, 0.0);
    EXPECT_EQ(cf.cpool_deadcroot_storage_gr, 0.0);
    EXPECT_EQ(cf.transfer_deadcroot_gr, 0.0);
}

}  // namespace
