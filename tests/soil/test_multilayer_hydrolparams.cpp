// Water content, potential and pF of the layers, the profile averages, and
// the clamp of layers above saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "soil/soil.h"
#include "soil_fixture.h"
#include "test_util.h"

using pvtest::Stdout;
using soiltest::uniform_site;

namespace {

TEST(MultilayerHydrolparams, StateOfEachLayerAndProfileAverages)
{
    const siteconst_struct s = uniform_site();
    wstate_struct ws{};
    epvar_struct epv{};
    metvar_struct metv{};
    // Layer 1 saturated, layer 6 saturated and very warm, the rest at 0.25.
    const double water[N_SOILLAYERS] = {25, 100, 75, 100, 250, 250, 3500};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        ws.soilw[l] = water[l];
        metv.tsoil[l] = l + 1;
    }
    metv.tsoil[6] = 1000;

    ASSERT_EQ(multilayer_hydrolparams(&s, &ws, &epv, &metv), 0);

    // vwc = 25 / (0.1 x 1000) = 0.25; psi = -0.001 x (0.25 / 0.5)^-4 = -0.016 MPa;
    // pF = log10(0.016 x 10000) = log10(160) = 2.20412.
    EXPECT_NEAR(epv.vwc[0], 0.25, 1e-12);
    EXPECT_NEAR(epv.psi[0], -0.016, 1e-12);
    EXPECT_NEAR(epv.pF[0], 2.2041199827, 1e-9);
    // At saturation psi = psi_sat and pF = log10(10) = 1.
    EXPECT_NEAR(epv.vwc[1], 0.5, 1e-12);
    EXPECT_NEAR(epv.psi[1], -0.001, 1e-12);
    EXPECT_NEAR(epv.pF[1], 1.0, 1e-12);
    EXPECT_NEAR(epv.vwc[6], 0.5, 1e-12);
    // Weights thickness / 3 m; layer 6 is left out.
    // vwc: (0.1 + 0.3 + 0.4 + 1 + 1) x 0.25 + 0.2 x 0.5 = 0.8, / 3
    EXPECT_NEAR(epv.vwc_avg, 0.8 / 3, 1e-12);
    // psi: 2.8 x -0.016 + 0.2 x -0.001 = -0.045, / 3
    EXPECT_NEAR(epv.psi_avg, -0.015, 1e-12);
    // tsoil: 0.1 x 1 + 0.2 x 2 + 0.3 x 3 + 0.4 x 4 + 1 x 5 + 1 x 6 = 14, / 3
    EXPECT_NEAR(metv.tsoil_avg, 14.0 / 3, 1e-12);
    EXPECT_EQ(ws.deeppercolation_snk, 0);
}

TEST(MultilayerHydrolparams, WithoutThePotentialTheRestIsTheSame)
{
    // The water potential, pF and their average are left as they were; the
    // contents, the other averages and the clamp of a layer just above
    // saturation come out the same.
    const siteconst_struct s = uniform_site();
    wstate_struct ws{};
    metvar_struct metv{};
    const double water[N_SOILLAYERS] = {25, 100.05, 75, 100, 250, 250, 3500};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        ws.soilw[l] = water[l];
        metv.tsoil[l] = l + 1;
    }
    wstate_struct ws_without = ws;
    metvar_struct metv_without = metv;
    epvar_struct epv{};
    epvar_struct epv_without{};
    for (int l = 0; l < N_SOILLAYERS; ++l) epv_without.psi[l] = epv_without.pF[l] = 7;
    epv_without.psi_avg = 7;
    ASSERT_EQ(multilayer_hydrolparams(&s, &ws, &epv, &metv), 0);
    ASSERT_EQ(multilayer_hydrolparams(&s, &ws_without, &epv_without, &metv_without, false), 0);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(epv_without.vwc[l], epv.vwc[l]) << l;
        EXPECT_EQ(ws_without.soilw[l], ws.soilw[l]) << l;
        EXPECT_EQ(epv_without.psi[l], 7) << l;
        EXPECT_EQ(epv_without.pF[l], 7) << l;
    }
    EXPECT_EQ(epv_without.psi_avg, 7);
    EXPECT_EQ(epv_without.vwc_avg, epv.vwc_avg);
    EXPECT_EQ(metv_without.tsoil_avg, metv.tsoil_avg);
    EXPECT_EQ(ws_without.deeppercolation_snk, ws.deeppercolation_snk);
    EXPECT_GT(ws.deeppercolation_snk, 0);
}

TEST(MultilayerHydrolparams, DrierLayersHaveLowerPotentialAndLargerPF)
{
    const siteconst_struct s = uniform_site();
    wstate_struct ws{};
    epvar_struct epv{};
    metvar_struct metv{};
    const double water[N_SOILLAYERS] = {45, 80, 90, 80, 100, 50, 700};  // vwc 0.45, 0.4, 0.3, 0.2, 0.1, 0.05, 0.1
    for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] = water[l];
    ASSERT_EQ(multilayer_hydrolparams(&s, &ws, &epv, &metv), 0);
    for (int l = 1; l < N_SOILLAYERS - 1; ++l) {
        EXPECT_LT(epv.psi[l], epv.psi[l - 1]) << l;
        EXPECT_GT(epv.pF[l], epv.pF[l - 1]) << l;
    }
    // vwc 0.05: psi = -0.001 x 0.1^-4 = -10 MPa, pF = log10(1e5) = 5.
    EXPECT_NEAR(epv.psi[5], -10, 1e-9);
    EXPECT_NEAR(epv.pF[5], 5, 1e-12);
}

TEST(MultilayerHydrolparams, SlightlyOversaturatedLayerIsClampedAndTheSurplusDrains)
{
    const siteconst_struct s = uniform_site();
    wstate_struct ws{};
    epvar_struct epv{};
    metvar_struct metv{};
    const double water[N_SOILLAYERS] = {50, 60, 150.15, 120, 300, 300, 2100};
    for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] = water[l];
    ws.deeppercolation_snk = 1;

    Stdout out;
    int rc = multilayer_hydrolparams(&s, &ws, &epv, &metv);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(rc, 0);
    // Layer 0 exactly at saturation stays.
    EXPECT_EQ(ws.soilw[0], 50);
    EXPECT_DOUBLE_EQ(epv.vwc[0], 0.5);
    // Layer 2: vwc 150.15 / 300 = 0.5005, 0.0005 above: 0.0005 x 0.3 x 1000 =
    // 0.15 mm drains, the layer is held at 150 mm.
    EXPECT_NEAR(ws.soilw[2], 150, 1e-12);
    EXPECT_DOUBLE_EQ(epv.vwc[2], 0.5);
    EXPECT_NEAR(ws.deeppercolation_snk, 1.15, 1e-12);
    // Potential and average use the content before the clamp.
    EXPECT_NEAR(epv.psi[2], -0.001 * std::pow(1.001, -4), 1e-15);
    EXPECT_NEAR(epv.vwc_avg, (0.05 + 0.06 + 0.15015 + 0.12 + 0.3 + 0.3) / 3, 1e-12);
}

TEST(MultilayerHydrolparams, ClearlyOversaturatedLayerFailsAfterEveryLayerIsDone)
{
    const siteconst_struct s = uniform_site();
    wstate_struct ws{};
    epvar_struct epv{};
    metvar_struct metv{};
    // Layer 3 is 0.002 above saturation (fails), layer 5 only 0.0005 (clamped).
    const double water[N_SOILLAYERS] = {30, 60, 90, 200.8, 300, 500.5, 2100};
    for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] = water[l];

    Stdout out;
    int rc = multilayer_hydrolparams(&s, &ws, &epv, &metv);
    EXPECT_EQ(out.stop(),
              "Fatal error: soil water content is higher than saturation value (multilayer_hydrolparams.c)\n");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(ws.soilw[3], 200.8);
    EXPECT_NEAR(ws.soilw[5], 500, 1e-12);
    EXPECT_NEAR(ws.deeppercolation_snk, 0.5, 1e-12);
    EXPECT_NEAR(epv.vwc_avg, (0.03 + 0.06 + 0.09 + 0.2008 + 0.3 + 0.5005) / 3, 1e-12);
}

TEST(MultilayerHydrolparams, LayerWithoutWaterFailsInsteadOfGivingAnInfinitePotential)
{
    const siteconst_struct s = uniform_site();
    for (double bad : {0.0, -1.0, std::nan("")}) {
        wstate_struct ws{};
        epvar_struct epv{};
        metvar_struct metv{};
        for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] = 0.3 * s.soillayer_thickness[l] * 1000;
        ws.soilw[4] = bad;
        Stdout out;
        int rc = multilayer_hydrolparams(&s, &ws, &epv, &metv);
        EXPECT_EQ(out.stop(),
                  "Fatal error: soil water content is zero, negative or not a number in layer 4 "
                  "(multilayer_hydrolparams.c)\n")
            << bad;
        EXPECT_EQ(rc, 1);
        EXPECT_TRUE(std::isfinite(epv.psi_avg) && std::isfinite(epv.vwc_avg));
        EXPECT_EQ(epv.psi[4], 0);
    }
}

}  // namespace
