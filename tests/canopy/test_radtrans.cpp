// Leaf area, sunlit/shaded split and absorbed radiation of the canopy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "canopy/canopy.h"
#include "test_util.h"

namespace {

struct Canopy {
    cstate_struct cs{};
    epconst_struct epc{};
    metvar_struct metv{};
    epvar_struct epv{};

    Canopy()
    {
        epc.avg_proj_sla = 20.0;
        epc.lai_ratio = 2.6;
        epc.sla_ratio = 2.0;
        epc.ext_coef = 0.5;
        metv.swavgfd = 400.0;
        metv.par = 180.0;
    }
    int run(double albedo)
    {
        return radtrans(&cs, &epc, &metv, &epv, albedo);
    }
};

struct LaiCase {
    double lai;
    // expected values worked out from the formulas (sla 20, sla_ratio 2,
    // k 0.5, site albedo 0.15, swavgfd 400, par 180)
    double plaisun, plaishade, sun_sla, swabs, swtrans, sw_per_shade, parabs, ppfd_shade;
};

class RadtransLai : public ::testing::TestWithParam<LaiCase> {};

TEST_P(RadtransLai, SplitsLeafAreaAndRadiation)
{
    const LaiCase& c = GetParam();
    Canopy k;
    k.cs.leafc = c.lai / 20.0;
    pvtest::Stdout out;
    EXPECT_EQ(k.run(0.15), 0);
    EXPECT_EQ(out.stop(), "");

    EXPECT_NEAR(k.epv.proj_lai, c.lai, 1e-12);
    EXPECT_NEAR(k.epv.all_lai, 2.6 * c.lai, 1e-12);
    EXPECT_NEAR(k.epv.plaisun, c.plaisun, 1e-9);
    EXPECT_NEAR(k.epv.plaishade, c.plaishade, 1e-9);
    EXPECT_NEAR(k.epv.sun_proj_sla, c.sun_sla, 1e-8);
    EXPECT_NEAR(k.epv.shade_proj_sla, 2.0 * c.sun_sla, 1e-8);
    EXPECT_NEAR(k.metv.swabs, c.swabs, 1e-6);
    EXPECT_NEAR(k.metv.swtrans, c.swtrans, 1e-6);
    EXPECT_NEAR(k.metv.parabs, c.parabs, 1e-6);
    EXPECT_NEAR(k.metv.ppfd_per_plaishade, c.ppfd_shade, 1e-6);
    EXPECT_NEAR(k.metv.swabs_per_plaishade, c.sw_per_shade, 1e-6);
    if (c.lai > 0) {
        // sunlit leaves get the top-of-canopy interception per unit area: k * sw, k * par * 4.55
        const double sw = (1.0 - (0.23 - 0.08 * std::exp(-0.75 * c.lai))) * 400.0;
        EXPECT_NEAR(k.metv.swabs_per_plaisun, 0.5 * sw, 1e-9);
        EXPECT_NEAR(k.metv.ppfd_per_plaisun, 0.5 * (1.0 - 0.05) * 180.0 * 4.55, 1e-9);
        // the two specific leaf areas share out the leaf carbon exactly
        EXPECT_NEAR(k.epv.plaisun / k.epv.sun_proj_sla + k.epv.plaishade / k.epv.shade_proj_sla, k.cs.leafc, 1e-12);
        // and the two classes share out the canopy absorption
        EXPECT_NEAR(k.metv.swabs_per_plaisun * k.epv.plaisun + k.metv.swabs_per_plaishade * k.epv.plaishade,
                    k.metv.swabs, 1e-9);
    } else {
        EXPECT_EQ(k.epv.sun_proj_sla, 0.0);
        EXPECT_EQ(k.epv.shade_proj_sla, 0.0);
        EXPECT_EQ(k.metv.swabs_per_plaisun, 0.0);
        EXPECT_EQ(k.metv.ppfd_per_plaisun, 0.0);
    }
}

// LAI 1: plaisun = 1 - e^-1 = 0.632121, plaishade = 0.367879,
//   sun SLA = (0.632121 + 0.367879 / 2) / 0.05 = 16.3212,
//   albedo_sw = 0.23 - 0.08 e^-0.75 = 0.192211, sw = 323.116,
//   swabs = sw (1 - e^-0.5) = 127.136, swtrans = 195.980,
//   shaded = (127.136 - 0.5 sw 0.632121) / 0.367879 = 67.9899,
//   par = 0.95 * 180 = 171, parabs = 67.2833,
//   shaded PPFD = (67.2833 - 85.5 * 0.632121) / 0.367879 * 4.55 = 163.717.
// LAI 4: albedo_sw = 0.23 - 0.08 e^-3 = 0.226017 and likewise.
// LAI 0: everything transmitted with the site albedo: 0.85 * 400 = 340.
INSTANTIATE_TEST_SUITE_P(
    LeafAreas, RadtransLai,
    ::testing::Values(LaiCase{0.0, 0, 0, 0, 0, 340.0, 0, 0, 0},
                      LaiCase{1.0, 0.6321205588, 0.3678794412, 16.3212055883, 127.1361329967,
                              195.9795966910, 67.9898966596, 67.2832571891, 163.7170036480},
                      LaiCase{4.0, 0.9816843611, 3.0183156389, 12.4542109028, 267.6943046469,
                              41.8988815408, 38.3435411997, 147.8576665665, 96.3625608101}));

TEST(Radtrans, BrightSiteAlbedoIsUsedUnchangedAtAnyLai)
{
    for (double lai : {0.0, 4.0}) {
        Canopy k;
        k.cs.leafc = lai / 20.0;
        ASSERT_EQ(k.run(0.3), 0);
        // swabs + swtrans = (1 - 0.3) * 400 with no canopy correction of the albedo
        EXPECT_NEAR(k.metv.swabs + k.metv.swtrans, 280.0, 1e-9) << lai;
        // PAR albedo is a third of the site albedo: parabs = 0.9 * 180 * (1 - e^-2) at LAI 4
        if (lai > 0) {
            EXPECT_NEAR(k.metv.parabs, 0.9 * 180.0 * (1.0 - std::exp(-2.0)), 1e-9);
        }
    }
}

TEST(Radtrans, ExtinctionAboveOneFailsForThinCanopy)
{
    Canopy k;
    k.cs.leafc = 0.5 / 20.0;  // LAI 0.5
    k.epc.ext_coef = 1.5;
    pvtest::Stdout out;
    EXPECT_EQ(k.run(0.15), 1);
    std::string text = out.stop();
    EXPECT_NE(text.find("FATAL ERROR: negative swabs_plaishade ("), std::string::npos) << text;
    EXPECT_NE(text.find("FATAL ERROR: negative parabs_plaishade ("), std::string::npos) << text;
    EXPECT_LT(k.metv.swabs_per_plaishade, 0.0);
}

TEST(Radtrans, NegativeLeafCarbonFailsButUsesYesterdaysLeafArea)
{
    Canopy k;
    k.cs.leafc = 0.2;  // LAI 4 yesterday
    ASSERT_EQ(k.run(0.15), 0);
    const double swabs_yesterday = k.metv.swabs;
    k.metv.swabs = 0;
    k.cs.leafc = -0.001;
    pvtest::Stdout out;
    EXPECT_EQ(k.run(0.15), 1);
    EXPECT_EQ(out.stop(), "FATAL ERROR: Negative leaf carbon pool\nleafc = -1.0000000e-03\n");
    EXPECT_DOUBLE_EQ(k.epv.proj_lai, 4.0);
    EXPECT_DOUBLE_EQ(k.metv.swabs, swabs_yesterday);
}

TEST(Radtrans, VanishingCanopyHasNoNegativeShadedArea)
{
    // 1 - exp(-x) computed directly exceeds x for x below the rounding step
    // of numbers near 1; the shaded remainder must not turn negative.
    Canopy k;
    k.epc.avg_proj_sla = 1.0;
    k.cs.leafc = 0.7 * std::ldexp(1.0, -53);
    pvtest::Stdout out;
    EXPECT_EQ(k.run(0.15), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_GE(k.epv.plaishade, 0.0);
    EXPECT_TRUE(std::isfinite(k.metv.swabs_per_plaishade));
    EXPECT_TRUE(std::isfinite(k.metv.ppfd_per_plaishade));
}

TEST(Radtrans, ZeroSlaRatioIsRefusedWithFiniteLeafAreas)
{
    Canopy k;
    k.cs.leafc = 0.05;
    k.epc.sla_ratio = 0.0;
    pvtest::Stdout out;
    EXPECT_EQ(k.run(0.15), 1);
    EXPECT_EQ(out.stop(), "FATAL ERROR: shaded to sunlit SLA ratio must be positive (sla_ratio = 0.000000)\n");
    EXPECT_DOUBLE_EQ(k.epv.sun_proj_sla, 20.0);
    EXPECT_DOUBLE_EQ(k.epv.shade_proj_sla, 20.0);
    EXPECT_TRUE(std::isfinite(k.metv.ppfd_per_plaishade));
}

}  // namespace
