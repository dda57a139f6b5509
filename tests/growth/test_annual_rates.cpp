// Yearly maxima turned into the daily litterfall and turnover increments.
#include <gtest/gtest.h>

#include "growth/growth.h"

namespace {

TEST(AnnualRates, IncrementsByPlantType)
{
    struct Case {
        const char* name;
        int woody, evergreen;
        // expected increments of leaf, froot, fruit, softstem, livestem, livecroot
        double leaf, froot, fruit, softstem, livestem, livecroot;
        bool canopy_maxima_reset, wood_maxima_reset;
    };
    constexpr double S = -7;  // sentinel: left alone
    // maxima 365 times the turnover-free increment: leaf 0.73, froot 0.365, fruit 0.146,
    // softstem 1.095, live stem 3.65, live coarse root 1.825; turnovers 0.5, 0.4, 0.2,
    // 0.6 and live wood 0.7, so e.g. leaf 0.73 * 0.5 / 365 = 0.001
    const Case cases[] = {
        {"deciduous woody", 1, 0, 0, 0, 0, S, 0.007, 0.0035, false, true},
        {"evergreen woody", 1, 1, 0.001, 0.0004, 0.00008, 0.0018, 0.007, 0.0035, true, true},
        // a non-woody plant has no soft-stem increment, evergreen or not
        {"evergreen non-woody", 0, 1, 0.001, 0.0004, 0.00008, 0, S, S, true, false},
        {"deciduous non-woody", 0, 0, 0, 0, 0, 0, S, S, false, false},
    };
    for (const Case& c : cases) {
        epconst_struct epc{};
        epc.woody = c.woody;
        epc.evergreen = c.evergreen;
        epc.leaf_turnover = 0.5;
        epc.froot_turnover = 0.4;
        epc.fruit_turnover = 0.2;
        epc.softstem_turnover = 0.6;
        epc.livewood_turnover = 0.7;
        epvar_struct epv{};
        epv.annmax_leafc = 0.73;
        epv.annmax_frootc = 0.365;
        epv.annmax_fruitc = 0.146;
        epv.annmax_softstemc = 1.095;
        epv.annmax_livestemc = 3.65;
        epv.annmax_livecrootc = 1.825;
        epv.day_leafc_litfall_increment = epv.day_frootc_litfall_increment = S;
        epv.day_fruitc_litfall_increment = epv.day_softstemc_litfall_increment = S;
        epv.day_livestemc_turnover_increment = epv.day_livecrootc_turnover_increment = S;
        ASSERT_EQ(annual_rates(&epc, &epv), 0);
        EXPECT_NEAR(epv.day_leafc_litfall_increment, c.leaf, 1e-15) << c.name;
        EXPECT_NEAR(epv.day_frootc_litfall_increment, c.froot, 1e-15) << c.name;
        EXPECT_NEAR(epv.day_fruitc_litfall_increment, c.fruit, 1e-15) << c.name;
        EXPECT_NEAR(epv.day_softstemc_litfall_increment, c.softstem, 1e-15) << c.name;
        EXPECT_NEAR(epv.day_livestemc_turnover_increment, c.livestem, 1e-15) << c.name;
        EXPECT_NEAR(epv.day_livecrootc_turnover_increment, c.livecroot, 1e-15) << c.name;
        EXPECT_EQ(epv.annmax_leafc, c.canopy_maxima_reset ? 0.0 : 0.73) << c.name;
        EXPECT_EQ(epv.annmax_softstemc, c.canopy_maxima_reset ? 0.0 : 1.095) << c.name;
        EXPECT_EQ(epv.annmax_livestemc, c.wood_maxima_reset ? 0.0 : 3.65) << c.name;
        EXPECT_EQ(epv.annmax_livecrootc, c.wood_maxima_reset ? 0.0 : 1.825) << c.name;
    }
}

}  // namespace
