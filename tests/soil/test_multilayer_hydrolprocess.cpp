// Daily soil water movement: runoff, evaporation, the bottom boundary, the
// pond, the admissible range of the layers, and the water balance of a run
// of many days under each soil water method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "soil/soil.h"
#include "soil_fixture.h"
#include "test_util.h"

using pvtest::Stdout;
using soiltest::uniform_site;

namespace {

struct Day {
    control_struct ctrl{};
    siteconst_struct s = uniform_site();
    epconst_struct epc{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};

    Day(const double (&vwc)[N_SOILLAYERS], int shcm = 2)
    {
        epc.SHCM_flag = shcm;
        soiltest::set_profile(s, ws, epv, vwc);
    }
    int run() { return multilayer_hydrolprocess(&ctrl, &s, &epc, &epv, &ws, &wf); }
};

struct RunoffCase {
    const char* name;
    double vwc0, rain, pond, drip, rcn;
    double runoff;
};

TEST(MultilayerHydrolprocess, RunoffByTheCurveNumber)
{
    // RCN 75: S = 254 x (100 / 75 - 1) = 84.667 mm. Top layer at 0.2:
    // c = 0.15 x 0.3 / 0.45 = 0.1, Ia = 8.4667 mm. Saturated top: c = 0.
    const RunoffCase cases[] = {
        {"dry day below the initial abstraction", 0.2, 5, 0, 0, 75, 0},
        // (50 - 8.4667)^2 / (50 + 84.667 x 0.9) = 1725.018 / 126.2
        {"wet day on a dry top layer", 0.2, 50, 0, 0, 75, 13.668920584609966},
        {"pond counts, canopy drip does not", 0.2, 40, 10, 7, 75, 13.668920584609966},
        // 50^2 / (50 + 84.667)
        {"wet day on a saturated top layer", 0.5, 50, 0, 0, 75, 18.56435643564356},
        // S = 0: all of P runs off.
        {"curve number 100", 0.2, 20, 0, 0, 100, 20},
    };
    for (const RunoffCase& c : cases) {
        Day d({c.vwc0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3});
        d.s.RCN = c.rcn;
        d.ws.pond_water = c.pond;
        d.wf.prcp_to_soilw = c.rain;
        d.wf.canopyw_to_soilw = c.drip;
        ASSERT_EQ(d.run(), 0) << c.name;
        EXPECT_NEAR(d.wf.prcp_to_runoff, c.runoff, 1e-9) << c.name;
    }
}

TEST(MultilayerHydrolprocess, CurveNumberOutsideItsRangeIsRefused)
{
    for (double rcn : {0.0, -5.0, 101.0, std::nan("")}) {
        Day d({0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3});
        d.s.RCN = rcn;
        d.wf.prcp_to_soilw = 10;
        Stdout out;
        EXPECT_EQ(d.run(), 1) << rcn;
        EXPECT_EQ(out.stop(), "Error in multilayer_hydrolprocess(): runoff curve number " +
                                  std::string(std::isnan(rcn) ? "nan" : rcn == 0 ? "0" : rcn < 0 ? "-5" : "101") +
                                  " must be greater than 0 and at most 100\n");
    }
}

TEST(MultilayerHydrolprocess, EvaporationNeverDriesTheTopLayerBelowHygroscopicWater)
{
    // Demand 3 mm. Layer 0 with 30 mm gives it all; with 6 mm only 6 - 5 = 1.
    for (double vwc0 : {0.3, 0.06}) {
        Day d({vwc0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.3});
        d.wf.soilw_evap = 3;
        ASSERT_EQ(d.run(), 0);
        const double expect = vwc0 == 0.3 ? 3 : 1;
        EXPECT_NEAR(d.wf.soilw_evap, expect, 1e-9);
        EXPECT_NEAR(d.ws.soilw[0], vwc0 * 100 - expect, 1e-9);
        EXPECT_NEAR(d.epv.vwc[0], (vwc0 * 100 - expect) / 100, 1e-12);
    }
}

TEST(MultilayerHydrolprocess, BoundaryLayerHeldAtFieldCapacityUnlessTheWaterTableIsInTheProfile)
{
    // Field capacity of layer 6: 0.3 x 7 x 1000 = 2100 mm.
    struct Case {
        double gwd, vwc6, soilw6, deep;
    };
    const Case cases[] = {
        {NODATA, 0.45, 2100, 1050},  // drained down, 3150 - 2100 to deep percolation
        {NODATA, 0.2, 2100, -700},   // filled up from below
        {10, 0.45, 2100, 1050},      // a table at the bottom of the profile saturates nothing
        {12, 0.45, 2100, 1050},
        {5, 0.45, 3150, 0},  // table inside the profile: left to the groundwater
        {9.99, 0.2, 1400, 0},
    };
    for (const Case& c : cases) {
        Day d({0.2, 0.2, 0.2, 0.2, 0.2, 0.2, c.vwc6}, 0);
        d.s.gwd_act = c.gwd;
        ASSERT_EQ(d.run(), 0) << c.gwd;
        EXPECT_NEAR(d.ws.soilw[6], c.soilw6, 1e-9) << c.gwd;
        EXPECT_NEAR(d.epv.vwc[6], c.soilw6 / 7000, 1e-12) << c.gwd;
        EXPECT_NEAR(d.ws.deeppercolation_snk, c.deep, 1e-9) << c.gwd;
    }
}

TEST(MultilayerHydrolprocess, PondEvaporatesAfterTheOverflowIsCut)
{
    struct Case {
        int onscreen, spinup;
        double pot_evap, pond_evap;
        const char* message;
    };
    const Case cases[] = {
        {1, 0, 3, 3, "INFORMATION: pond water on soil surface on yday:  42\n"},
        {1, 1, 3, 3, ""},
        {0, 0, 30, 20, ""},  // evaporation limited by the pond
    };
    for (const Case& c : cases) {
        // Layers 0 and 1 saturated: layer 0 cannot drain, so what enters
        // comes back to the surface.
        Day d({0.5, 0.5, 0.2, 0.2, 0.2, 0.2, 0.3});
        d.ctrl.onscreen = c.onscreen;
        d.ctrl.spinup = c.spinup;
        d.ctrl.yday = 42;
        d.ws.pond_water = 15;
        d.wf.prcp_to_soilw = 30;
        d.wf.soilw_evap = 2;
        d.wf.pot_evap = c.pot_evap;
        Stdout out;
        ASSERT_EQ(d.run(), 0);
        EXPECT_EQ(out.stop(), c.message);
        // P = 45, runoff 45^2 / (45 + 84.667) = 15.617 mm; the other 29.383 mm
        // return to the pond, which keeps 20 and lets the rest run off: in
        // all 45 - 20 = 25 mm.
        EXPECT_NEAR(d.wf.prcp_to_runoff, 25, 1e-9);
        EXPECT_DOUBLE_EQ(d.ws.pond_water, 20);
        EXPECT_DOUBLE_EQ(d.wf.pondw_evap, c.pond_evap);
        EXPECT_NEAR(d.ws.soilw[0], 48, 1e-9);
    }
}

TEST(MultilayerHydrolprocess, LayersAreKeptBetweenHygroscopicWaterAndSaturation)
{
    // A day without input or diffusion leaves these contents as they are
    // for the range check: hygroscopic water 0.05, saturation 0.5.
    Day d({0.2, 0.2, 0.505, 0.0495, 0.048, 0.52, 0.5005});
    d.s.gwd_act = 5;  // keeps layer 6 out of the field-capacity reset
    d.ws.deeppercolation_snk = 10;
    Stdout out;
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(out.stop(),
              "FATAL ERROR in soil water content calculation (multilayer_hydrolprocess.c)\n"
              "FATAL ERROR in soil water content calculation (multilayer_hydrolprocess)\n");
    // Layer 2: 0.005 x 0.3 x 1000 = 1.5 mm drain away.
    EXPECT_NEAR(d.ws.soilw[2], 150, 1e-9);
    EXPECT_NEAR(d.wf.soilw_percolated[2], 1.5, 1e-9);
    // Layer 3: 0.0005 x 0.4 x 1000 = 0.2 mm come from below.
    EXPECT_NEAR(d.ws.soilw[3], 20, 1e-9);
    EXPECT_NEAR(d.wf.soilw_percolated[3], -0.2, 1e-9);
    // Layers 4 (0.002 short) and 5 (0.02 over) are beyond repair: untouched.
    EXPECT_NEAR(d.ws.soilw[4], 48, 1e-9);
    EXPECT_NEAR(d.ws.soilw[5], 520, 1e-9);
    // Layer 6: 0.0005 x 7000 = 3.5 mm, booked once, through its percolation
    // flux (the water state update adds that to deep percolation).
    EXPECT_NEAR(d.ws.soilw[6], 3500, 1e-9);
    EXPECT_NEAR(d.wf.soilw_percolated[6], 3.5, 1e-9);
    EXPECT_NEAR(d.ws.deeppercolation_snk, 10 + 1.5 - 0.2, 1e-9);
}

// --- many days -------------------------------------------------------------

// Small deterministic generator for the synthetic weather.
struct Lcg {
    std::uint64_t x = 12345;
    double next()
    {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x >> 11) / 9007199254740992.0;
    }
};

struct Totals {
    double max_pond = 0, runoff = 0, from_gw = 0, deep = 0;
};

// Three years on the loam profile: showers, storms, a dry summer with
// irrigation, a water table that rises into the profile in the second year
// and sinks below it, and a pond at the start. Each day: hydraulic state,
// soil water movement, groundwater, then the water state bookkeeping; the
// balance (sources - sinks - stores) must stay at its first value.
Totals run_years(int shcm)
{
    siteconst_struct s = soiltest::loam_site();
    control_struct ctrl{};
    ctrl.simyears = 3;
    ctrl.GWD_flag = 1;
    s.gwd_array.assign(3 * 365, 15.0);
    for (int d = 0; d < 365; ++d) {
        // second year: from 3 m up to 0.25 m by mid-year and down to 12 m
        const double t = d / 364.0;
        s.gwd_array[365 + d] = t < 0.5 ? 3.0 - 2.75 * (t / 0.5) : 0.25 + 11.75 * ((t - 0.5) / 0.5);
    }
    epconst_struct epc{};
    epc.SHCM_flag = shcm;
    epc.discretlevel_Richards = 0;
    epvar_struct epv{};
    wstate_struct ws{};
    metvar_struct metv{};
    for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] = s.vwc_fc[l] * s.soillayer_thickness[l] * 1000;
    ws.pond_water = 10;

    auto balance = [&ws]() {
        double sum = 0;
        for (double w : ws.soilw) sum += w;
        ws.soilw_SUM = sum;
        const double in = ws.prcp_src + ws.groundwater_src + ws.IRGsrc;
        const double out = ws.soilevap_snk + ws.pondwevap_snk + ws.runoff_snk + ws.deeppercolation_snk +
                           ws.deepdiffusion_snk;
        return in - out - (ws.soilw_SUM + ws.pond_water);
    };
    const double first = balance();

    Totals tot;
    Lcg rng;
    for (ctrl.simyr = 0; ctrl.simyr < 3; ++ctrl.simyr) {
        for (ctrl.yday = 0; ctrl.yday < 365; ++ctrl.yday) {
            wflux_struct wf{};
            const double r = rng.next();
            const bool dry_spell = ctrl.yday >= 150 && ctrl.yday < 220;
            if (!dry_spell && r < 0.3) wf.prcp_to_soilw = -8 * std::log(1 - rng.next());
            if (!dry_spell && r > 0.97) wf.prcp_to_soilw = 60 + 60 * rng.next();
            if (dry_spell && ctrl.yday % 10 == 0) wf.IRG_to_prcp = 20;
            wf.soilw_evap = 4 * rng.next();
            wf.pot_evap = 1 + 4 * rng.next();

            EXPECT_EQ(multilayer_hydrolparams(&s, &ws, &epv, &metv), 0);
            EXPECT_EQ(multilayer_hydrolprocess(&ctrl, &s, &epc, &epv, &ws, &wf), 0);
            EXPECT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 0);

            // the water state update, for the fluxes of these modules
            ws.prcp_src += wf.prcp_to_soilw;
            ws.IRGsrc += wf.IRG_to_prcp;
            ws.pondwevap_snk += wf.pondw_evap;
            ws.pond_water -= wf.pondw_evap;
            ws.soilevap_snk += wf.soilw_evap;
            ws.runoff_snk += wf.prcp_to_runoff;
            ws.deeppercolation_snk += wf.soilw_percolated[6];
            ws.deepdiffusion_snk += wf.soilw_diffused[6];
            for (double g : wf.soilw_from_GW) ws.groundwater_src += g;

            const double b = balance();
            EXPECT_NEAR(b, first, 1e-8) << "method " << shcm << " year " << ctrl.simyr << " day " << ctrl.yday;
            if (std::fabs(b - first) > 1e-8) return tot;
            EXPECT_GE(ws.pond_water, 0);
            tot.max_pond = std::max(tot.max_pond, ws.pond_water);
        }
    }
    tot.runoff = ws.runoff_snk;
    tot.from_gw = ws.groundwater_src;
    tot.deep = ws.deeppercolation_snk;
    return tot;
}

TEST(SoilWaterBalance, ClosesOverThreeYearsUnderEachMethod)
{
    for (int shcm : {0, 1, 2}) {
        const Totals t = run_years(shcm);
        // The run did exercise the pond, runoff, the water table and drainage.
        EXPECT_GT(t.max_pond, 0) << shcm;
        EXPECT_GT(t.runoff, 0) << shcm;
        EXPECT_GT(t.from_gw, 0) << shcm;
        EXPECT_NE(t.deep, 0) << shcm;
    }
}

}  // namespace
