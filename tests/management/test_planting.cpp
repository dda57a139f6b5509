// Planting: seed carbon and nitrogen into the transfer pools.
#include <gtest/gtest.h>

#include <cmath>

#include "management/management.h"

namespace {

// Only row 0 carries the value and the other rows stay zero, so a test sees it only when the event
// index points at row 0. Each row has a single column, so any column index but 0 would run past
// the vector.
mgm_array one_year(double slot0)
{
    mgm_array a(N_MGMDAYS, std::vector<double>(1, 0.0));
    a[0][0] = slot0;
    return a;
}

// Carbon results are written out by hand for each case, while the test derives nitrogen from them
// and the C:N ratios. A zero allocation ratio means that the organ gets no seed carbon.
struct PlantCase {
    const char* name;
    double seed, carbon, util;          // g m-2, %, %
    double a_froot, a_fruit, a_soft;    // allocation ratios to leaf carbon
    double leaf_cn, froot_cn, fruit_cn, soft_cn;
    double leafc, frootc, fruitc, softc;  // expected carbon fluxes [kgC m-2]
};

class Planting : public ::testing::TestWithParam<PlantCase> {};

TEST_P(Planting, SeedCarbonGoesToTheTransferPoolsWithItsNitrogen)
{
    const PlantCase& k = GetParam();
    control_struct ctrl{};
    epconst_struct epc{};
    epc.alloc_frootc_leafc = k.a_froot;
    epc.alloc_fruitc_leafc = k.a_fruit;
    epc.alloc_softstemc_leafc = k.a_soft;
    epc.leaf_cn = k.leaf_cn;
    epc.froot_cn = k.froot_cn;
    epc.fruit_cn = k.fruit_cn;
    epc.softstem_cn = k.soft_cn;
    planting_struct PLT{};
    PLT.PLT_flag = 1;
    // Index 0 selects the row that one_year fills; the test of a day without planting uses -1
    // instead.
    PLT.mgmd = 0;
    PLT.seed_quantity_array = one_year(k.seed);
    PLT.seed_carbon_array = one_year(k.carbon);
    PLT.utiliz_coeff_array = one_year(k.util);
    cflux_struct cf{};
    nflux_struct nf{};
    cstate_struct cs{};
    nstate_struct ns{};
    // Non-zero starting values tell adding from overwriting: in the first case leafc_transfer must
    // end at 0.1 + 0.5 = 0.6, not 0.5.
    cs.leafc_transfer = 0.1;  // pools already holding something
    ns.leafn_transfer = 0.004;
    cs.PLTsrc = 0.01;
    ns.PLTsrc = 0.001;

    ASSERT_EQ(planting(&ctrl, &epc, &PLT, &cf, &nf, &cs, &ns), 0);
    EXPECT_NEAR(cf.leafc_transfer_from_PLT, k.leafc, 1e-15);
    EXPECT_NEAR(cf.frootc_transfer_from_PLT, k.frootc, 1e-15);
    EXPECT_NEAR(cf.fruitc_transfer_from_PLT, k.fruitc, 1e-15);
    EXPECT_NEAR(cf.softstemc_transfer_from_PLT, k.softc, 1e-15);
    // nitrogen = carbon / C:N; an organ without a ratio gets none
    auto n_of = [](double c, double cn) { return cn > 0 ? c / cn : 0.0; };
    // In the shared case leaf nitrogen is 0.00405 / 25 = 0.000162 and fine root nitrogen 0.002025
    // / 50 = 0.0000405 kgN m-2.
    double leafn = n_of(k.leafc, k.leaf_cn), frootn = n_of(k.frootc, k.froot_cn);
    double fruitn = n_of(k.fruitc, k.fruit_cn), softn = n_of(k.softc, k.soft_cn);
    EXPECT_NEAR(nf.leafn_transfer_from_PLT, leafn, 1e-15);
    EXPECT_NEAR(nf.frootn_transfer_from_PLT, frootn, 1e-15);
    EXPECT_NEAR(nf.fruitn_transfer_from_PLT, fruitn, 1e-15);
    EXPECT_NEAR(nf.softstemn_transfer_from_PLT, softn, 1e-15);

    EXPECT_NEAR(cs.leafc_transfer, 0.1 + k.leafc, 1e-15);
    EXPECT_NEAR(cs.frootc_transfer, k.frootc, 1e-15);
    EXPECT_NEAR(cs.fruitc_transfer, k.fruitc, 1e-15);
    EXPECT_NEAR(cs.softstemc_transfer, k.softc, 1e-15);
    // The source term must grow by the sum over the four organs, or the carbon balance would not
    // close: in the shared case by 0.0081, giving 0.0181.
    EXPECT_NEAR(cs.PLTsrc, 0.01 + k.leafc + k.frootc + k.fruitc + k.softc, 1e-15);
    EXPECT_NEAR(ns.leafn_transfer, 0.004 + leafn, 1e-15);
    EXPECT_NEAR(ns.softstemn_transfer, softn, 1e-15);
    EXPECT_NEAR(ns.PLTsrc, 0.001 + leafn + frootn + fruitn + softn, 1e-15);
    EXPECT_FALSE(std::isnan(ns.PLTsrc));
}

// The last argument turns each case name into a test name suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Seeds, Planting,
    ::testing::Values(
        // 1000 / 1000 * 0.5 * 1.0 = 0.5 kgC m-2, all to leaves; no C:N for the
        // other organs must not give not-a-number
        PlantCase{"all_to_leaves", 1000, 50, 100, 0, 0, 0, 25, 0, 0, 0, 0.5, 0, 0, 0},
        // 20 / 1000 * 0.9 * 0.45 = 0.0081 kgC m-2; D = 1 + 0.5 + 0.3 + 0.2 = 2
        PlantCase{"shared_by_allocation", 20, 45, 90, 0.5, 0.3, 0.2, 25, 50, 40, 60, 0.00405, 0.002025, 0.001215,
                  0.00081},
        // nothing of the seed is used
        PlantCase{"no_utilisation", 20, 45, 0, 0.5, 0.3, 0.2, 25, 50, 40, 60, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Planting, DayWithoutPlantingLeavesTheDaysZeroFluxesAndThePools)
{
    control_struct ctrl{};
    epconst_struct epc{};
    epc.leaf_cn = 25;
    planting_struct PLT{};
    PLT.PLT_flag = 1;
    // With -1 there is no event row to read, and the seed arrays are left unfilled here.
    PLT.mgmd = -1;
    cflux_struct cf{};
    nflux_struct nf{};
    cstate_struct cs{};
    nstate_struct ns{};
    cs.leafc_transfer = 0.3;
    cs.PLTsrc = 0.3;
    ASSERT_EQ(planting(&ctrl, &epc, &PLT, &cf, &nf, &cs, &ns), 0);
    // The fluxes were zero before the call, so these checks show that nothing was written, not
    // that old values are cleared.
    EXPECT_EQ(cf.leafc_transfer_from_PLT, 0);
    EXPECT_EQ(nf.leafn_transfer_from_PLT, 0);
    // Exact comparison is right here because an untouched pool keeps its very bits.
    EXPECT_EQ(cs.leafc_transfer, 0.3);
    EXPECT_EQ(cs.PLTsrc, 0.3);
    EXPECT_EQ(ns.PLTsrc, 0);
}

}  // namespace
