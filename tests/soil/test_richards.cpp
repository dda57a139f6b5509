// Richards-equation soil water method: step length, flux limits, the
// boundary layer, the pond and conservation of water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "soil/soil.h"
#include "soil_fixture.h"

using soiltest::uniform_site;

namespace {

// A uniform column in which no water moves (no conductivity, no
// diffusivity) until a test gives a layer its own properties.
struct Column {
    siteconst_struct s = uniform_site();
    epconst_struct epc{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};

    Column(const double (&vwc)[N_SOILLAYERS], int discretlevel)
    {
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            s.hydr_conduct_sat[l] = 0;
            s.psi_sat[l] = 0;
        }
        epc.discretlevel_Richards = discretlevel;
        soiltest::set_profile(s, ws, epv, vwc);
    }
    int run() { return richards(&s, &epc, &epv, &ws, &wf); }
};

TEST(Richards, EveryDayIntegratesTheWholeDay)
{
    // Only layer 5 drains, at a constant rate: b = -1.5 makes the
    // conductivity exponent 2b + 3 zero, so K = Ksat and the flux is
    // 1000 Ksat kg/m2/s whatever the step. The step length follows the
    // largest change rate (2e-6 per second: 10^|level + 3 - 6| s; 1e-9 per
    // second: longer than the day after the first 1-s step), and the last
    // step takes what is left of the day: 86400 s of flow at every level.
    const struct {
        int discretlevel_Richards;
        double ksat;  // of layer 5 [m/s]
    } cases[] = {{-2, 2e-6}, {0, 2e-6}, {1, 2e-6}, {2, 2e-6}, {3, 2e-6}, {0, 1e-9}, {3, 1e-9}};
    for (const auto& c : cases) {
        Column col({0.2, 0.2, 0.2, 0.2, 0.2, 0.5, 0.3}, c.discretlevel_Richards);
        col.s.soil_b[5] = -1.5;
        col.s.hydr_conduct_sat[5] = c.ksat;
        ASSERT_EQ(col.run(), 0);
        const double drained = c.ksat * 1000 * 86400;
        const std::string name = std::to_string(c.discretlevel_Richards) + " " + std::to_string(c.ksat);
        EXPECT_NEAR(col.wf.soilw_percolated[5], drained, 1e-9) << name;
        EXPECT_NEAR(col.ws.soilw[5], 500 - drained, 1e-9) << name;
        EXPECT_NEAR(col.wf.soilw_percolated[6], drained, 1e-9) << name;
        EXPECT_EQ(col.ws.soilw[6], 2100);
        EXPECT_DOUBLE_EQ(col.epv.hydr_conduct_S[5], c.ksat);
        EXPECT_DOUBLE_EQ(col.epv.hydr_conduct_E[5], c.ksat);
    }
}

TEST(Richards, WetSpellDrainageConvergesWithFinerSteps)
{
    // A loam profile near field capacity gets 60 mm of rain, then drains
    // for nine dry days. The water leaving the top layer on the wet day and
    // the profile over the ten days approach the values of the finest
    // setting (1-s steps) as the steps get shorter.
    double top[4], out[4];
    for (int level = 0; level <= 3; ++level) {
        siteconst_struct s = soiltest::loam_site();
        epconst_struct epc{};
        epc.discretlevel_Richards = level;
        epvar_struct epv{};
        wstate_struct ws{};
        const double vwc[N_SOILLAYERS] = {0.33, 0.32, 0.32, 0.33, 0.35, 0.40, 0.31};
        soiltest::set_profile(s, ws, epv, vwc);
        out[level] = 0;
        for (int day = 0; day < 10; ++day) {
            wflux_struct wf{};
            if (day == 0) wf.prcp_to_soilw = 60;
            ASSERT_EQ(richards(&s, &epc, &epv, &ws, &wf), 0);
            if (day == 0) top[level] = wf.soilw_percolated[0] + wf.soilw_diffused[0];
            out[level] += wf.soilw_percolated[6];
        }
    }
    // Each finer level is about ten times closer to the 1-s solution.
    const double tol_top[3] = {0.005, 0.001, 0.0002};
    const double tol_out[3] = {0.1, 0.01, 0.002};
    for (int level = 0; level < 3; ++level) {
        EXPECT_LT(std::fabs(top[level] - top[3]), tol_top[level] * top[3]) << level;
        EXPECT_LT(std::fabs(out[level] - out[3]), tol_out[level] * out[3]) << level;
    }
    EXPECT_GT(out[3], 50);  // the profile drains
}

struct LimitCase {
    const char* name;
    double vwc5, vwc6;  // start of layers 5 (1 m) and 6 (7 m)
    double ksat;        // of layers 5 and 6 [m/s]
    double psi_sat;     // of layers 5 and 6 [MPa]; 0: no diffusion
    double soilw5;      // after the step [mm]
    double percolated5, diffused5;
};

TEST(Richards, FluxLimitsOfOneStep)
{
    // One 1-s step, whose fluxes can be worked out by hand.
    // Capacities of layer 5: hw 50, fc 300, sat 500 mm; layer 6: fc 2100,
    // sat 3500 mm.
    const LimitCase cases[] = {
        // K = 1e6 m/s far exceeds any limit; the upper layer gives down to fc.
        {"down to field capacity", 0.5, 0.3, 1e6, 0, 300, 200, 0},
        // Below fc it gives down to hygroscopic water: 200 - 50 = 150.
        {"down to hygroscopic water", 0.2, 0.3, 1e6, 0, 50, 150, 0},
        // The lower layer takes up to saturation: 3500 - 3450 = 50.
        {"into a nearly full layer", 0.5, 3450.0 / 7000, 1e6, 0, 450, 50, 0},
        // Upward diffusion from the saturated layer 6, unlimited:
        // D_i = b Ksat (-100 psi_sat) / sat (vwc / sat)^(b + 2):
        // D5 = 4 x 0.1 / 0.5 x 0.2^6 = 5.12e-5, D6 = 0.8;
        // pair (D5 x 1 + D6 x 7) / 8 = 0.7000064; diffus = 0.7000064 x -0.4 x
        // 1000 = -280.00256; percol = K5 x 1000 = 0.2^11 x 1000 = 2.048e-5.
        {"up, within limits", 0.1, 0.5, 1, -0.001, 100 + 280.00256 - 2.048e-5, 2.048e-5, -280.00256},
        // With Ksat 2 the flux (-560) exceeds what layer 5 can take (400).
        {"up into a filling layer", 0.1, 0.5, 2, -0.001, 500, 0, -400},
    };
    for (const LimitCase& c : cases) {
        Column col({0.1, 0.1, 0.1, 0.1, c.vwc5, c.vwc5, c.vwc6}, 0);
        for (int l : {5, 6}) {
            col.s.hydr_conduct_sat[l] = c.ksat;
            col.s.psi_sat[l] = c.psi_sat;
        }
        // Layer 4 matches layer 5, so no water crosses between them.
        double soilw[N_SOILLAYERS], vwc[N_SOILLAYERS], conduct[N_SOILLAYERS] = {0}, diffus[N_SOILLAYERS] = {0};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            soilw[l] = col.ws.soilw[l];
            vwc[l] = col.epv.vwc[l];
        }
        double into_boundary = 0;
        richards_step(&col.s, 1, soilw, vwc, conduct, diffus, &col.wf, &into_boundary);
        EXPECT_NEAR(soilw[5], c.soilw5, 1e-9) << c.name;
        EXPECT_NEAR(vwc[5], c.soilw5 / 1000, 1e-12) << c.name;
        EXPECT_NEAR(col.wf.soilw_percolated[5], c.percolated5, 1e-12) << c.name;
        EXPECT_NEAR(col.wf.soilw_diffused[5], c.diffused5, 1e-9) << c.name;
        EXPECT_NEAR(into_boundary, c.vwc5 * 1000 - c.soilw5, 1e-9) << c.name;
        EXPECT_NEAR(soilw[4], c.vwc5 * 1000, 1e-9) << c.name;
    }
}

TEST(Richards, BoundaryLayerKeepsItsWater)
{
    // Layer 6 exchanges water with layer 5 over the day, but its store is
    // left as it was: what crossed into it is reported as leaving.
    Column col({0.1, 0.1, 0.1, 0.1, 0.45, 0.45, 0.3}, 0);
    col.s.hydr_conduct_sat[5] = 1e-5;
    const double soilw6 = col.ws.soilw[6];
    ASSERT_EQ(col.run(), 0);
    EXPECT_EQ(col.ws.soilw[6], soilw6);
    EXPECT_GT(col.wf.soilw_percolated[6], 0);
    EXPECT_NEAR(col.wf.soilw_percolated[6], 450 - col.ws.soilw[5], 1e-9);
}

TEST(Richards, SmallChangeRateTakesTheRestOfTheDayInOneStep)
{
    // Rate 1e-9 per second: 10^|3 - 9| s is longer than the day, so the
    // second step is the last one, 86399 s long, at the same conductivity.
    Column col({0.2, 0.2, 0.2, 0.2, 0.2, 0.5, 0.3}, 0);
    col.s.soil_b[5] = -1.5;
    col.s.hydr_conduct_sat[5] = 1e-9;
    ASSERT_EQ(col.run(), 0);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(col.epv.hydr_conduct_S[l], col.epv.hydr_conduct_E[l]) << l;
        EXPECT_EQ(col.epv.hydr_diffus_S[l], col.epv.hydr_diffus_E[l]) << l;
    }
    // The boundary layer has no layer below: its diagnostics are 0.
    EXPECT_EQ(col.epv.hydr_conduct_S[6], 0);
    EXPECT_EQ(col.epv.hydr_diffus_S[6], 0);
}

struct PondCase {
    const char* name;
    double pond, rain, vwc0;
    double soilw0, pond_after, to_pond, runoff;
};

TEST(Richards, PondInfiltratesAndWaterTheTopLayerCannotTakeIsPonded)
{
    const PondCase cases[] = {
        // 15 mm of pond into a top layer with 30 mm of room: the pond empties.
        {"pond infiltrates", 15, 0, 0.2, 35, 0, 0, 0},
        // 30 mm of rain, 5 mm of room: 25 mm back to the pond, 5 above the
        // 20-mm limit run off.
        {"surplus ponds", 0, 30, 0.45, 50, 20, 25, 5},
        // 8 mm of pond and 10 of rain, 12 mm of room: 6 mm stay ponded.
        {"pond partly infiltrates", 8, 10, 0.38, 50, 6, 6, 0},
    };
    for (const PondCase& c : cases) {
        Column col({c.vwc0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3}, 0);
        col.ws.pond_water = c.pond;
        col.wf.prcp_to_soilw = c.rain;
        ASSERT_EQ(col.run(), 0);
        EXPECT_NEAR(col.ws.soilw[0], c.soilw0, 1e-9) << c.name;
        EXPECT_NEAR(col.ws.pond_water, c.pond_after, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(col.wf.pondw_to_soilw, c.pond) << c.name;
        EXPECT_NEAR(col.wf.soilw_to_pondw, c.to_pond, 1e-9) << c.name;
        EXPECT_NEAR(col.wf.prcp_to_runoff, c.runoff, 1e-9) << c.name;
    }
}

TEST(Richards, WetLoamDayConservesWater)
{
    siteconst_struct s = soiltest::loam_site();
    epconst_struct epc{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};
    const double vwc[N_SOILLAYERS] = {0.30, 0.28, 0.27, 0.29, 0.31, 0.33, 0.31};
    soiltest::set_profile(s, ws, epv, vwc);
    ws.pond_water = 5;
    wf.prcp_to_soilw = 40;
    wf.canopyw_to_soilw = 2;
    wf.prcp_to_runoff = 3;  // as the curve number took it
    const double before = soiltest::profile_water(ws);
    const double soilw6 = ws.soilw[6];

    ASSERT_EQ(richards(&s, &epc, &epv, &ws, &wf), 0);

    // inflow (rain + drip + pond - runoff) = storage change + pond left +
    // water moved out of the profile into the boundary layer.
    const double inflow = 40 + 2 + 5 - 3;
    const double stored = soiltest::profile_water(ws) - before;
    EXPECT_NEAR(inflow, stored + ws.pond_water + wf.soilw_percolated[6], 1e-9);
    EXPECT_EQ(wf.prcp_to_runoff, 3);
    EXPECT_EQ(ws.soilw[6], soilw6);
    EXPECT_GT(wf.soilw_percolated[0], 0);
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) {
        EXPECT_GE(epv.vwc[l], s.vwc_hw[l]) << l;
        EXPECT_LE(epv.vwc[l], s.vwc_sat[l]) << l;
        EXPECT_NEAR(ws.soilw[l], epv.vwc[l] * s.soillayer_thickness[l] * 1000, 1e-9) << l;
    }
}

}  // namespace
