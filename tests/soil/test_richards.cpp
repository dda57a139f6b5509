// Richards-equation soil water method: step length, flux limits, the
// boundary layer, the pond and conservation of water.
#include <gtest/gtest.h>

#include <cmath>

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

struct StepCase {
    int discretlevel_Richards;
    double flux_seconds;  // time over which the flux acted
};

TEST(Richards, StepLengthFollowsTheLargestChangeRate)
{
    // Only layer 5 drains, at a constant rate: b = -1.5 makes the
    // conductivity exponent 2b + 3 zero, so K = Ksat = 2e-6 m/s and the
    // flux is 2e-3 kg/m2/s; layer 5 (1 m) changes by 2e-6 per second.
    // discretlevel = level + 3; next step 10^|discretlevel + floor(log10 2e-6)|
    // = 10^|discretlevel - 6| s while that sum is negative. The counter is
    // advanced by the chosen length, so after the first 1-s step the flux
    // acts for 86400 - step length more seconds.
    const StepCase cases[] = {
        {-2, 1},                // 10^5 s: the day ends after the first second
        {0, 1 + 86 * 1000.0},   // 1000-s steps: counter 1000 ... 86000, then 400 s unused
        {1, 1 + 863 * 100.0},   // 100-s steps: counter 100 ... 86300, then 100 s unused
        {3, 86400},             // 1-s steps
    };
    for (const StepCase& c : cases) {
        Column col({0.2, 0.2, 0.2, 0.2, 0.2, 0.5, 0.3}, c.discretlevel_Richards);
        col.s.soil_b[5] = -1.5;
        col.s.hydr_conduct_sat[5] = 2e-6;
        ASSERT_EQ(col.run(), 0);
        const double drained = 2e-3 * c.flux_seconds;
        EXPECT_NEAR(col.wf.soilw_percolated[5], drained, 1e-9) << c.discretlevel_Richards;
        EXPECT_NEAR(col.ws.soilw[5], 500 - drained, 1e-9) << c.discretlevel_Richards;
        EXPECT_NEAR(col.wf.soilw_percolated[6], drained, 1e-9) << c.discretlevel_Richards;
        EXPECT_EQ(col.ws.soilw[6], 2100);
        EXPECT_DOUBLE_EQ(col.epv.hydr_conduct_S[5], 2e-6);
        EXPECT_DOUBLE_EQ(col.epv.hydr_conduct_E[5], 2e-6);
    }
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
    // discretlevel -17 makes every next step longer than a day, so the day is
    // one 1-s step and its fluxes can be worked out by hand.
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
        Column col({0.1, 0.1, 0.1, 0.1, c.vwc5, c.vwc5, c.vwc6}, -20);
        for (int l : {5, 6}) {
            col.s.hydr_conduct_sat[l] = c.ksat;
            col.s.psi_sat[l] = c.psi_sat;
        }
        // Layer 4 matches layer 5, so no water crosses between them.
        const double soilw6 = col.ws.soilw[6];
        ASSERT_EQ(col.run(), 0);
        EXPECT_NEAR(col.ws.soilw[5], c.soilw5, 1e-9) << c.name;
        EXPECT_NEAR(col.wf.soilw_percolated[5], c.percolated5, 1e-12) << c.name;
        EXPECT_NEAR(col.wf.soilw_diffused[5], c.diffused5, 1e-9) << c.name;
        // Layer 6 keeps its water; what crossed into it is reported.
        EXPECT_EQ(col.ws.soilw[6], soilw6) << c.name;
        EXPECT_NEAR(col.wf.soilw_percolated[6], c.vwc5 * 1000 - c.soilw5, 1e-9) << c.name;
        EXPECT_NEAR(col.ws.soilw[4], c.vwc5 * 1000, 1e-9) << c.name;
    }
}

TEST(Richards, SmallChangeRateEndsTheDayAfterTheFirstSecond)
{
    // Rate 1e-9 per second: 10^|3 - 9| s is longer than the day.
    Column col({0.2, 0.2, 0.2, 0.2, 0.2, 0.5, 0.3}, 0);
    col.s.soil_b[5] = -1.5;
    col.s.hydr_conduct_sat[5] = 1e-9;
    ASSERT_EQ(col.run(), 0);
    // One second of flow at 1e-9 x 1000 kg/m2/s, not a day of it.
    EXPECT_NEAR(col.wf.soilw_percolated[5], 1e-6, 1e-18);
    EXPECT_NEAR(col.ws.soilw[5], 500 - 1e-6, 1e-12);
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
