// Tipping-bucket soil water method: filling, drainage, overflow to the pond,
// days without infiltration and diffusion between layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "soil/soil.h"
#include "soil_fixture.h"

using soiltest::uniform_site;

namespace {

// Drainage coefficient of the uniform soil: Ksat = 1e-6 m/s = 8.64 cm/day,
// SWCON = 0.1122 x 8.64^0.339.
constexpr double SWCON = 0.2330617567;
constexpr double KSAT_CM = 8.64;

struct Column {
    siteconst_struct s = uniform_site();
    epconst_struct epc{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};

    explicit Column(const double (&vwc)[N_SOILLAYERS], int shcm = 2)
    {
        epc.SHCM_flag = shcm;
        soiltest::set_profile(s, ws, epv, vwc);
    }
    double total() const { return soiltest::profile_water(ws) + ws.soilw[6]; }
};

TEST(Tipping, FillsTheTopLayerPastFieldCapacityAndDrainsIt)
{
    Column c({0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3});
    c.wf.prcp_to_soilw = 30;  // 3 cm, exactly the room of layer 0: (0.5 - 0.2) x 10 cm
    ASSERT_EQ(tipping(&c.s, &c.epc, &c.epv, &c.ws, &c.wf), 0);

    // Layer 0 reaches 0.5 and drains DRAIN = (0.5 - 0.3) x SWCON x 10 cm.
    const double drain = 2 * SWCON;
    EXPECT_NEAR(c.epv.vwc[0], 0.5 - drain / 10, 1e-9);
    EXPECT_NEAR(c.ws.soilw[0], (0.5 - drain / 10) * 100, 1e-7);
    EXPECT_NEAR(c.wf.soilw_percolated[0], drain * 10, 1e-7);
    // Layer 1 takes the drainage and stays below field capacity.
    EXPECT_NEAR(c.epv.vwc[1], 0.2 + drain / 20, 1e-9);
    EXPECT_NEAR(c.ws.soilw[1], 40 + drain * 10, 1e-7);
    EXPECT_EQ(c.wf.soilw_percolated[1], 0);
    for (int l = 2; l < N_SOILLAYERS; ++l) EXPECT_DOUBLE_EQ(c.epv.vwc[l], l == 6 ? 0.3 : 0.2);
    EXPECT_EQ(c.wf.soilw_percolated[6], 0);
    EXPECT_NEAR(c.total(), 20 + 40 + 60 + 80 + 200 + 200 + 2100 + 30, 1e-9);
    EXPECT_EQ(c.ws.pond_water, 0);

    // Diagnostics: layer 0 passes `drain` on; layer 1 keeps the last DRAIN.
    EXPECT_NEAR(c.epv.drcoeff_tipping[0], SWCON, 1e-9);
    EXPECT_NEAR(c.epv.conduct_tipping[0], KSAT_CM * std::pow(0.4, 11), 1e-12);
    EXPECT_DOUBLE_EQ(c.epv.HOLD_tipping[0], 3);
    EXPECT_NEAR(c.epv.INFILT_tipping[0], drain, 1e-9);
    EXPECT_NEAR(c.epv.DRN_tipping[0], drain, 1e-9);
    EXPECT_NEAR(c.epv.DRAIN_tipping[1], drain, 1e-9);
    EXPECT_EQ(c.epv.DRN_tipping[1], 0);
    EXPECT_EQ(c.epv.INFILT_tipping[1], 0);
    EXPECT_NEAR(c.epv.HOLD_tipping[1], 6, 1e-12);
}

TEST(Tipping, SaturatedLayerBelowStopsDrainageAndTheOverflowPondsUpToTwentyMillimetres)
{
    Column c({0.4, 0.5, 0.2, 0.2, 0.2, 0.2, 0.3});
    c.ws.pond_water = 15;
    c.wf.prcp_to_soilw = 20;  // with the pond 3.5 cm; layer 0 holds 1 cm
    ASSERT_EQ(tipping(&c.s, &c.epc, &c.epv, &c.ws, &c.wf), 0);

    // Layer 0: Ksat = 0 under the saturated layer 1, so SWCON = 0, no
    // drainage; it fills and 2.5 cm go back to the surface.
    EXPECT_EQ(c.epv.drcoeff_tipping[0], 0);
    EXPECT_EQ(c.wf.soilw_percolated[0], 0);
    EXPECT_NEAR(c.ws.soilw[0], 50, 1e-9);
    EXPECT_DOUBLE_EQ(c.wf.pondw_to_soilw, 15);
    EXPECT_NEAR(c.wf.soilw_to_pondw, 25, 1e-9);
    // Pond 15 + 25 - 15 = 25 mm: 5 mm above the limit run off.
    EXPECT_DOUBLE_EQ(c.ws.pond_water, 20);
    EXPECT_NEAR(c.wf.prcp_to_runoff, 5, 1e-9);
    // Layer 1 drains (0.5 - 0.3) x SWCON x 20 cm into the dry layer 2.
    const double drain = 4 * SWCON;
    EXPECT_NEAR(c.ws.soilw[1], 100 - drain * 10, 1e-7);
    EXPECT_NEAR(c.ws.soilw[2], 60 + drain * 10, 1e-7);
    EXPECT_NEAR(c.wf.soilw_percolated[1], drain * 10, 1e-7);
}

TEST(Tipping, WaterPushedBackByTwoOverflowingLayersAllReachesThePond)
{
    // Layers 2-6 saturated (as under a high water table), 150 mm of rain.
    Column c({0.45, 0.45, 0.5, 0.5, 0.5, 0.5, 0.5});
    c.wf.prcp_to_soilw = 150;
    ASSERT_EQ(tipping(&c.s, &c.epc, &c.epv, &c.ws, &c.wf), 0);

    // Layer 0: DRN = 15 - 0.5 + DRAIN exceeds Ksat, so 8.64 cm pass and
    // 15 - 0.5 - 8.64 = 5.86 cm come back up. Layer 1 (Ksat 0 above the
    // saturated layer 2): 8.64 - 1 = 7.64 cm come back and find no room.
    EXPECT_NEAR(c.epv.DRN_tipping[0], KSAT_CM, 1e-9);
    EXPECT_NEAR(c.wf.soilw_to_pondw, 58.6 + 76.4, 1e-9);
    EXPECT_NEAR(c.ws.soilw[0], 50, 1e-9);
    EXPECT_NEAR(c.ws.soilw[1], 100, 1e-9);
    EXPECT_DOUBLE_EQ(c.ws.pond_water, 20);
    EXPECT_NEAR(c.wf.prcp_to_runoff, 115, 1e-9);
    // Every millimetre is accounted for: 5 + 10 into the soil, 20 in the
    // pond, 115 run off.
    EXPECT_EQ(c.wf.soilw_percolated[6], 0);
    EXPECT_NEAR(c.total() - (45 + 90 + 150 + 200 + 500 + 500 + 3500), 15, 1e-9);
}

TEST(Tipping, DayWithoutInfiltrationReportsDrainageOnlyIntoSaturatedLayersAndMovesNoWater)
{
    const double vwc[N_SOILLAYERS] = {0.4, 0.5, 0.4, 0.2, 0.2, 0.2, 0.3};
    Column c(vwc);
    ASSERT_EQ(tipping(&c.s, &c.epc, &c.epv, &c.ws, &c.wf), 0);

    // Layer 0 lies on the saturated layer 1: DRN = (0.4 - 0.3) x SWCON x 10 cm.
    EXPECT_NEAR(c.wf.soilw_percolated[0], SWCON * 10, 1e-7);
    // Layers 1 and 2 lie on unsaturated layers: Ksat = 0 caps them at 0.
    EXPECT_EQ(c.wf.soilw_percolated[1], 0);
    EXPECT_EQ(c.wf.soilw_percolated[2], 0);
    EXPECT_EQ(c.wf.soilw_percolated[6], 0);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_DOUBLE_EQ(c.epv.vwc[l], vwc[l]) << l;
        EXPECT_DOUBLE_EQ(c.ws.soilw[l], vwc[l] * c.s.soillayer_thickness[l] * 1000) << l;
        if (l < 6) {
            EXPECT_EQ(c.epv.DRAIN_tipping[l], 0);
        }
    }
    EXPECT_EQ(c.ws.pond_water, 0);
}

TEST(Tipping, DiffusionMovesWaterTowardsTheDrierLayerUnlessSwitchedOff)
{
    // Layer 0 at field capacity, the rest at the wilting point; no input.
    const double vwc[N_SOILLAYERS] = {0.3, 0.15, 0.15, 0.15, 0.15, 0.15, 0.3};

    Column on(vwc, 1);
    ASSERT_EQ(tipping(&on.s, &on.epc, &on.epv, &on.ws, &on.wf), 0);
    // Pair 0-1: T0 = ESW0 = 0.15, T1 = 0; inner = 0.15 x 10 / 30 = 0.05;
    // DBAR = 0.88 exp(17.7 x 0.05) = 2.132226; GRAD = -1 x (1.5 + 3) / 30 =
    // -0.15; FLOW = DBAR x GRAD / 30 x 0.5 = -0.00533057 cm, i.e. 0.0533057 mm
    // downward.
    EXPECT_NEAR(on.wf.soilw_diffused[0], 0.0533056566, 1e-9);
    EXPECT_NEAR(on.ws.soilw[0], 30 - 0.0533056566, 1e-9);
    EXPECT_GT(on.wf.soilw_diffused[1], 0);  // and on from layer 1 to the dry layer 2
    EXPECT_EQ(on.wf.soilw_diffused[6], 0);
    EXPECT_NEAR(on.total(), 30 + 30 + 45 + 60 + 150 + 150 + 2100, 1e-9);

    Column off(vwc, 2);
    ASSERT_EQ(tipping(&off.s, &off.epc, &off.epv, &off.ws, &off.wf), 0);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(off.wf.soilw_diffused[l], 0) << l;
        EXPECT_DOUBLE_EQ(off.epv.vwc[l], vwc[l]) << l;
    }
}

TEST(Tipping, TheRunsColumnConstantsGiveTheSameDayToTheBit)
{
    column_consts k{};
    Column first({0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3});
    column_constants(&first.s, &k);
    EXPECT_NEAR(k.drain_coef_sat[0], SWCON, 1e-10);
    // A wet day through drying layers, then a dry day, with and without them.
    for (double rain : {40.0, 0.0}) {
        Column with({0.45, 0.35, 0.32, 0.31, 0.5, 0.2, 0.3}, 1);
        Column without = with;
        with.wf.prcp_to_soilw = without.wf.prcp_to_soilw = rain;
        ASSERT_EQ(tipping(&with.s, &with.epc, &with.epv, &with.ws, &with.wf, &k), 0);
        ASSERT_EQ(tipping(&without.s, &without.epc, &without.epv, &without.ws, &without.wf), 0);
        EXPECT_EQ(std::memcmp(&with.ws, &without.ws, sizeof with.ws), 0) << rain;
        EXPECT_EQ(std::memcmp(&with.wf, &without.wf, sizeof with.wf), 0) << rain;
        EXPECT_EQ(std::memcmp(&with.epv, &without.epv, sizeof with.epv), 0) << rain;
        EXPECT_GT(with.epv.drcoeff_tipping[0] + with.epv.drcoeff_tipping[3], 0) << rain;
    }
}

}  // namespace
