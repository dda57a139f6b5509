// Net assimilation of a leaf class: C3 and C4 pathways, light- and
// Rubisco-limited rates, zero light and closed leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "canopy/canopy.h"
#include "test_util.h"

namespace {

// A C3 leaf at 25 degC and 100000 Pa under 400 ppm (Ca = 40 Pa):
// lnc = 1 / (20 * 25) = 0.002 kgN m-2, flnr 0.1, leaf conductance to water
// vapour 0.005 m s-1, i.e. g = 0.005e6 / (298.15 * 13.30288) = 1.2606355
// umol m-2 s-1 Pa-1, day respiration 1 umol m-2 s-1.
struct Leaf {
    epconst_struct epc{};
    metvar_struct metv{};
    psn_struct psn{};

    explicit Leaf(double ppfd, int c3 = 1)
    {
        psn.c3 = c3;
        psn.pa = 100000.0;
        psn.co2 = 400.0;
        psn.t = 25.0;
        psn.lnc = 0.002;
        psn.flnr = 0.1;
        psn.flnp = 0.05;
        psn.ppfd = ppfd;
        psn.g = 0.005e6 / (298.15 * 13.30288);
        psn.dlmr = 1.0;
    }
    int run()
    {
        return photosynthesis(&epc, &metv, &psn);
    }
};

// Checks that a C3 rate is a solution of diffusion and biochemistry at once:
// A = g (Ca - Ci) and A + Rd = Vmax (Ci - gamma) / (Ci + Kc (1 + O2 / Ko)) for
// Rubisco, A + Rd = J (Ci - gamma) / (4.5 Ci + 10.5 gamma) for electron transport.
void expect_c3_rates_consistent(const psn_struct& p)
{
    const double ci_v = p.Ca - p.Av / p.g;
    EXPECT_NEAR(p.Av + p.dlmr, p.Vmax * (ci_v - p.gamma) / (ci_v + p.Kc * (1 + p.O2 / p.Ko)), 1e-9);
    const double ci_j = p.Ca - p.Aj / p.g;
    EXPECT_NEAR(p.Aj + p.dlmr, p.J * (ci_j - p.gamma) / (4.5 * ci_j + 10.5 * p.gamma), 1e-9);
    EXPECT_GT(ci_v, 0.0);
    EXPECT_GT(ci_j, 0.0);
}

TEST(Photosynthesis, ConstantsAndCapacitiesAt25Degrees)
{
    Leaf leaf(200.0);
    EXPECT_EQ(leaf.run(), 0);
    EXPECT_NEAR(leaf.psn.Kc, 40.4, 1e-12);
    EXPECT_NEAR(leaf.psn.Ko, 24800.0, 1e-9);
    EXPECT_DOUBLE_EQ(leaf.psn.O2, 21000.0);
    EXPECT_DOUBLE_EQ(leaf.psn.Ca, 40.0);
    // gamma = 0.105 * 40.4 * 21000 / 24800 = 3.5920161
    EXPECT_NEAR(leaf.psn.gamma, 3.5920161290, 1e-9);
    // Vmax = 0.002 * 0.1 * 7.16 * 3.6e6 / 60 = 85.92, Jmax = 1.97 * 85.92
    EXPECT_NEAR(leaf.psn.Vmax, 85.92, 1e-10);
    EXPECT_NEAR(leaf.psn.Jmax, 169.2624, 1e-10);
    // J: smaller root of 0.7 J^2 - (Jmax + I) J + Jmax I, I = 0.85 * 200 / 2.6 = 65.384615
    const double I = 0.85 * 200.0 / 2.6;
    const double J = leaf.psn.J;
    EXPECT_NEAR(0.7 * J * J - (169.2624 + I) * J + 169.2624 * I, 0.0, 1e-8);
    EXPECT_NEAR(J, 56.7843652013, 1e-9);
}

TEST(Photosynthesis, C3LightLimitedAndRubiscoLimited)
{
    // By hand: Av = 17.967883 for both; Aj = 8.022862 at PPFD 200 and 20.563114 at 2000.
    Leaf dim(200.0);
    EXPECT_EQ(dim.run(), 0);
    EXPECT_NEAR(dim.psn.Av, 17.9678834076, 1e-8);
    EXPECT_NEAR(dim.psn.Aj, 8.0228621908, 1e-8);
    EXPECT_DOUBLE_EQ(dim.psn.A, dim.psn.Aj);
    EXPECT_NEAR(dim.psn.Ci, 40.0 - dim.psn.A / dim.psn.g, 1e-12);
    expect_c3_rates_consistent(dim.psn);

    Leaf bright(2000.0);
    EXPECT_EQ(bright.run(), 0);
    EXPECT_NEAR(bright.psn.Aj, 20.5631135127, 1e-8);
    EXPECT_DOUBLE_EQ(bright.psn.A, bright.psn.Av);
    expect_c3_rates_consistent(bright.psn);
}

TEST(Photosynthesis, NoLightLeavesRespirationOnly)
{
    Leaf dark(0.0);
    EXPECT_EQ(dark.run(), 0);
    EXPECT_EQ(dark.psn.J, 0.0);
    EXPECT_NEAR(dark.psn.Aj, -1.0, 1e-12);
    EXPECT_DOUBLE_EQ(dark.psn.A, dark.psn.Aj);
    EXPECT_NEAR(dark.psn.Ci, 40.0 + 1.0 / dark.psn.g, 1e-9);  // respired CO2 raises Ci above Ca
}

TEST(Photosynthesis, TemperatureBranchesJoinAt15Degrees)
{
    Leaf at15(500.0);
    at15.psn.t = 15.0;  // low branch: Kc25 / q10Kc, act25 / q10act
    at15.run();
    EXPECT_NEAR(at15.psn.Kc, 40.4 / 2.1, 1e-12);
    EXPECT_NEAR(at15.psn.Vmax, 0.002 * 0.1 * 7.16 * 3.6 / 2.4 * 1e6 / 60, 1e-9);

    Leaf above(500.0);
    above.psn.t = 15.0 + 1e-9;
    above.run();
    EXPECT_NEAR(above.psn.Kc, at15.psn.Kc, 1e-8);
    EXPECT_NEAR(above.psn.Vmax, at15.psn.Vmax, 1e-6);

    // 10 degC lower the Q10s are 1.8 times larger
    Leaf at5(500.0);
    at5.psn.t = 5.0;
    at5.run();
    EXPECT_NEAR(at5.psn.Kc, at15.psn.Kc / (1.8 * 2.1), 1e-12);
    EXPECT_NEAR(at5.psn.Vmax, at15.psn.Vmax / (1.8 * 2.4), 1e-9);
    EXPECT_NEAR(at5.psn.Ko, 24800.0 * std::pow(1.2, -2.0), 1e-9);  // Ko keeps its Q10
}

TEST(Photosynthesis, AcclimatedElectronTransportCapacity)
{
    Leaf leaf(800.0);
    leaf.epc.acclimation_flag = 2;
    leaf.metv.tavg30_ra = 20.0;  // (2.59 - 0.035 * 20) = 1.89
    leaf.run();
    EXPECT_NEAR(leaf.psn.Jmax, 1.89 * 85.92, 1e-10);
    const double I = 0.85 * 800.0 / 2.6;
    const double J = leaf.psn.J;
    EXPECT_NEAR(0.7 * J * J - (leaf.psn.Jmax + I) * J + leaf.psn.Jmax * I, 0.0, 1e-8);

    leaf.epc.acclimation_flag = 1;  // respiration only: Jmax back to 1.97 Vmax
    leaf.run();
    EXPECT_NEAR(leaf.psn.Jmax, 1.97 * 85.92, 1e-10);
}

TEST(Photosynthesis, C4BundleSheathRates)
{
    Leaf leaf(1000.0, 0);
    EXPECT_EQ(leaf.run(), 0);
    const psn_struct& p = leaf.psn;
    const double t = 25.0;
    const double pa = 100000.0;
    const double rbs = 0.00013 * pa;
    const double Cm = pa * (400.0 * 0.7 * (1.674 - 0.061294 * t + 0.001688 * t * t - 8.8741e-06 * t * t * t) / 0.73547) / 1e6;
    const double Om = pa * (210000.0 * (0.047 - 0.0013087 * t + 2.5603e-05 * t * t - 2.1441e-07 * t * t * t) / 0.026934) / 1e6;
    const double Kp = 82.0 * 0.1;
    const double Vpm = 0.002 * 0.05 * 7.12 * 438333.333;
    const double V4m = 0.1 * 1000.0 / std::sqrt(1.0 + std::pow(0.1 * 1000.0 / Vpm, 2));
    const double V4 = V4m * Cm / (Cm + Kp);

    EXPECT_DOUBLE_EQ(p.O2, 21000.0);  // still the atmospheric O2
    EXPECT_NEAR(p.gamma, 0.105 * 40.4 * Om / 24800.0, 1e-12);
    // Both rates solve Rubisco kinetics at the bundle-sheath CO2 Cs = Cm + rbs (V4 - A).
    const double cs_v = Cm + rbs * (V4 - p.Av);
    EXPECT_NEAR(p.Av + p.dlmr, p.Vmax * (cs_v - p.gamma) / (cs_v + p.Kc * (1 + Om / p.Ko)), 1e-9);
    const double cs_j = Cm + rbs * (V4 - p.Aj);
    EXPECT_NEAR(p.Aj + p.dlmr, p.J * (cs_j - p.gamma) / (4.5 * cs_j + 10.5 * p.gamma), 1e-9);
    EXPECT_DOUBLE_EQ(p.A, std::min(p.Av, p.Aj));
    EXPECT_NEAR(p.Ci, 40.0 - p.A / p.g, 1e-12);  // from the atmospheric Ca
}

TEST(Photosynthesis, C4WithoutPepCapacityInTheDarkIsFinite)
{
    Leaf leaf(0.0, 0);
    leaf.psn.flnp = 0.0;  // 0 / 0 in the light response of PEP carboxylation
    EXPECT_EQ(leaf.run(), 0);
    EXPECT_TRUE(std::isfinite(leaf.psn.A));
    EXPECT_NEAR(leaf.psn.Aj, -1.0, 1e-9);  // J = 0: respiration only
}

TEST(Photosynthesis, ClosedLeafTakesTheLimitOfVanishingConductance)
{
    // g -> 0: the Rubisco rate tends to min(0, Vmax - Rd) = 0, the electron
    // transport rate to min(0, J / 4.5 - Rd); in the dark -Rd.
    for (double ppfd : {0.0, 200.0, 2000.0}) {
        Leaf closed(ppfd);
        closed.psn.g = 0.0;
        pvtest::Stdout out;
        EXPECT_EQ(closed.run(), 0);
        EXPECT_EQ(out.stop(), "");
        const double aj = std::min(0.0, closed.psn.J / 4.5 - 1.0);
        EXPECT_DOUBLE_EQ(closed.psn.Av, 0.0) << ppfd;
        EXPECT_DOUBLE_EQ(closed.psn.Aj, aj) << ppfd;
        EXPECT_DOUBLE_EQ(closed.psn.A, std::min(0.0, aj)) << ppfd;
        EXPECT_DOUBLE_EQ(closed.psn.Ci, closed.psn.Ca) << ppfd;

        Leaf nearly(ppfd);
        nearly.psn.g = 1e-7;
        nearly.run();
        EXPECT_NEAR(nearly.psn.A, closed.psn.A, 1e-4) << ppfd;
    }
}

}  // namespace

// The temperature terms worked out once serve every later leaf at the same
// temperature and pathway, and are worked out again for any other: a shared
// record gives each leaf what it would get alone, to the bit.
TEST(Photosynthesis, SharedTemperatureTermsFollowTheTemperatureAndThePathway)
{
    const struct {
        double t;
        int c3;
        double ppfd;
    } leaves[] = {{25.0, 1, 800.0}, {25.0, 1, 100.0}, {10.0, 1, 800.0}, {10.0, 0, 800.0},
                  {10.0, 0, 50.0},  {25.0, 0, 800.0}, {25.0, 1, 300.0}, {15.0, 1, 300.0}};
    psn_temperature_terms shared;
    for (const auto& l : leaves) {
        SCOPED_TRACE(testing::Message() << "t " << l.t << ", c3 " << l.c3 << ", ppfd " << l.ppfd);
        Leaf alone(l.ppfd, l.c3);
        alone.psn.t = l.t;
        ASSERT_EQ(alone.run(), 0);
        Leaf with(l.ppfd, l.c3);
        with.psn.t = l.t;
        ASSERT_EQ(photosynthesis(&with.epc, &with.metv, &with.psn, &shared), 0);
        EXPECT_EQ(shared.t, l.t);
        EXPECT_EQ(with.psn.Kc, alone.psn.Kc);
        EXPECT_EQ(with.psn.Ko, alone.psn.Ko);
        EXPECT_EQ(with.psn.Vmax, alone.psn.Vmax);
        EXPECT_EQ(with.psn.gamma, alone.psn.gamma);
        EXPECT_EQ(with.psn.Av, alone.psn.Av);
        EXPECT_EQ(with.psn.Aj, alone.psn.Aj);
        EXPECT_EQ(with.psn.A, alone.psn.A);
    }
}
