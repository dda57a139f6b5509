// Daily conductance multipliers and leaf and canopy conductances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "canopy/canopy.h"
#include "test_util.h"

namespace {

// An unstressed day at 20 degC and 101300 Pa (no temperature-pressure
// correction): sunlit PPFD 925 (multiplier 925 / 1000 = 0.925), shaded PPFD
// 75 (0.5), soil at field capacity, no frost, vpd below the opening value.
struct Day {
    // The empty braces value-initialise the structs, so the tests count on CO2conduct_flag,
    // varMSC_flag and spinup being 0 until a test sets them.
    control_struct ctrl{};
    metvar_struct metv{};
    epconst_struct epc{};
    siteconst_struct sitec{};
    epvar_struct epv{};

    Day()
    {
        metv.tday = 20.0;
        metv.pa = 101300.0;
        metv.tmin = 5.0;
        metv.vpd = 300.0;
        metv.co2 = 360.0;
        metv.ppfd_per_plaisun = 925.0;
        metv.ppfd_per_plaishade = 75.0;
        epc.gl_smax = 0.006;
        epc.gl_c = 0.00006;
        epc.gl_bl = 0.04;
        epc.vpd_open = 600.0;
        epc.vpd_close = 3000.0;
        // Every layer gets the same soil, so a test can stress one layer and compare it with an
        // unstressed neighbour.
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.vwc_wp[l] = 0.12;
            sitec.vwc_sat[l] = 0.45;
            epv.vwc[l] = 0.30;
            // Limit 1 is stored as a share of the range from wilting point to saturation: 0.18 /
            // 0.33 = 0.545. It must match vwc above, because the unstressed day sits exactly on
            // this limit.
            epv.vwc_ratio_crit1[l] = (0.30 - 0.12) / (0.45 - 0.12);
            // Limit 2 at saturation leaves no range in which waterlogging could reduce the
            // conductance.
            epv.vwc_ratio_crit2[l] = 1.0;
        }
        // The two shares add up to 1 and the other layers keep 0, so the root-weighted soil
        // multiplier of an unstressed day is exactly 1.
        epv.rootlength_prop[0] = 0.5;
        epv.rootlength_prop[1] = 0.5;
        epv.proj_lai = 3.0;
    }
    // simyr is the zero-based position in msc_array and matters only when varMSC_flag is set.
    int run(int simyr = 0)
    {
        return conduct_calc(&ctrl, &metv, &epc, &sitec, &epv, simyr);
    }
};

TEST(ConductCalc, UnstressedDayConductances)
{
    Day d;
    EXPECT_EQ(d.run(), 0);
    EXPECT_DOUBLE_EQ(d.epv.m_soilstress, 1.0);
    EXPECT_DOUBLE_EQ(d.epv.m_tmin, 1.0);
    EXPECT_DOUBLE_EQ(d.epv.m_vpd, 1.0);
    // Both light multipliers fit ppfd / (ppfd + 75): 925 / 1000 = 0.925 and 75 / 150 = 0.5. With
    // the other multipliers at 1 they are also the final ones.
    EXPECT_DOUBLE_EQ(d.epv.m_final_sun, 0.925);
    EXPECT_DOUBLE_EQ(d.epv.m_final_shade, 0.5);
    EXPECT_DOUBLE_EQ(d.epv.max_conduct, 0.006);
    // Maximum times final multiplier: 0.006 * 0.925 = 0.00555 sunlit and 0.006 * 0.5 = 0.003
    // shaded.
    EXPECT_NEAR(d.epv.gl_s_sun, 0.00555, 1e-15);
    EXPECT_NEAR(d.epv.gl_s_shade, 0.003, 1e-15);
    // (stomata + cuticle) in series with the boundary layer:
    // sunlit 0.04 * 0.00561 / 0.04561 = 0.00491997, shaded 0.04 * 0.00306 / 0.04306 = 0.00284255
    EXPECT_NEAR(d.epv.gl_t_wv_sun, 0.0049199736900, 1e-12);
    EXPECT_NEAR(d.epv.gl_t_wv_shade, 0.0028425452856, 1e-12);
    EXPECT_DOUBLE_EQ(d.epv.gl_e_wv, 0.04);
    EXPECT_DOUBLE_EQ(d.epv.gl_sh, 0.04);
    // The canopy values are the leaf values times the leaf area index: 0.04 * 3.0 = 0.12.
    EXPECT_NEAR(d.epv.gc_e_wv, 0.12, 1e-15);
    EXPECT_NEAR(d.epv.gc_sh, 0.12, 1e-15);
}

TEST(ConductCalc, TemperatureAndPressureRaiseEveryLeafConductance)
{
    // gcorr = (303.15 / 293.15)^1.75 * 101300 / 90000 = 1.1936043
    Day d;
    // Warmer and thinner air both raise the correction: 1.0605 from the temperature and 1.1256
    // from the pressure.
    d.metv.tday = 30.0;
    d.metv.pa = 90000.0;
    d.run();
    const double gcorr = 1.1936042747609;
    EXPECT_NEAR(d.epv.gl_bl, 0.04 * gcorr, 1e-12);
    EXPECT_NEAR(d.epv.gl_c, 0.00006 * gcorr, 1e-14);
    EXPECT_NEAR(d.epv.gl_s_sun, 0.00555 * gcorr, 1e-14);
    EXPECT_DOUBLE_EQ(d.epv.max_conduct, 0.006);  // the maximum itself is not corrected
}

TEST(ConductCalc, FrostMultiplier)
{
    // The multiplier falls linearly from 1 at 0 degC to 0 at -8 degC, so -4 gives 1 - 4 / 8 = 0.5.
    // The cases at -8.1 and -20 check that it does not go negative.
    const double cases[][2] = {{5, 1}, {0, 1}, {-4, 0.5}, {-8, 0}, {-8.1, 0}, {-20, 0}};
    for (const auto& c : cases) {
        Day d;
        d.metv.tmin = c[0];
        d.run();
        EXPECT_NEAR(d.epv.m_tmin, c[1], 1e-15) << c[0];
        EXPECT_NEAR(d.epv.m_final_sun, 0.925 * c[1], 1e-15) << c[0];
    }
}

TEST(ConductCalc, VapourPressureDeficitMultiplier)
{
    // Between the limits the multiplier is (close - vpd) / (close - open), for example (3000 -
    // 1800) / 2400 = 0.5.
    struct {
        double open, close, vpd, m;
    } cases[] = {
        {600, 3000, 599, 1},   {600, 3000, 600, 1}, {600, 3000, 1800, 0.5}, {600, 3000, 3000, 0},
        {600, 3000, 4000, 0},
        // equal limits: a step, closed at and above it
        {1000, 1000, 999, 1},  {1000, 1000, 1000, 0}, {1000, 1000, 1001, 0},
    };
    for (const auto& c : cases) {
        Day d;
        d.epc.vpd_open = c.open;
        d.epc.vpd_close = c.close;
        d.metv.vpd = c.vpd;
        d.run();
        EXPECT_DOUBLE_EQ(d.epv.m_vpd, c.m) << c.open << " " << c.close << " " << c.vpd;
        // With equal limits the linear formula would divide by zero, and a NaN would spread into
        // the leaf conductance.
        EXPECT_TRUE(std::isfinite(d.epv.gl_t_wv_sun));
    }
}

TEST(ConductCalc, SoilWaterMultiplierOfALayer)
{
    // Wilting point 0.12, saturation 0.45; limit 2 at 0.9 of the range here.
    const double crit2 = 0.9;
    // From wilting point to limit 1 the multiplier rises to 1, stays there up to limit 2 and then
    // falls. The fall aims at a ratio of 1.01, so a saturated layer keeps 0.01 / 0.11 = 0.091
    // instead of closing fully.
    struct {
        const char* name;
        double vwc, m;
    } cases[] = {
        {"below wilting point", 0.10, 0.0},
        {"at wilting point", 0.12, 0.0},
        {"half way to limit 1", 0.21, 0.5},  // ratio 0.09 / 0.33 over 0.18 / 0.33
        {"at limit 1", 0.30, 1.0},
        {"at limit 2", 0.12 + crit2 * 0.33, 1.0},
        {"saturated", 0.45, (1.01 - 1.0) / (1.01 - crit2)},
    };
    for (const auto& c : cases) {
        Day d;
        // Written with the same arithmetic as the vwc of the "at limit 2" case, so that rounding
        // does not push that case past the limit.
        d.epv.vwc_ratio_crit2[0] = (0.12 + crit2 * 0.33 - 0.12) / 0.33;
        d.epv.vwc[0] = c.vwc;
        d.epv.vwc[5] = 0.05;  // a dry layer without roots does not count
        d.run();
        EXPECT_NEAR(d.epv.m_soilstress_layer[0], c.m, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(d.epv.m_soilstress_layer[5], 0.0);
        // two rooted layers with equal shares; layer 1 is unstressed
        EXPECT_NEAR(d.epv.m_soilstress, 0.5 * c.m + 0.5, 1e-12) << c.name;
        // The multipliers are multiplied together: half way to limit 1 the soil gives 0.5 * 0.5 +
        // 0.5 = 0.75, and the shaded light factor 0.5 makes it 0.375.
        EXPECT_NEAR(d.epv.m_final_shade, 0.5 * (0.5 * c.m + 0.5), 1e-12) << c.name;
    }
}

TEST(ConductCalc, CarbonDioxideScalesTheMaximumConductance)
{
    // Doubling 360 ppm leaves 0.006 * 0.6417 = 0.00385 of the maximum conductance.
    const double cases[][2] = {{360, 1.0}, {720, 0.6417129487814521}};  // 2^-0.64
    for (const auto& c : cases) {
        Day d;
        d.epc.CO2conduct_flag = 1;
        d.metv.co2 = c[0];
        d.run();
        EXPECT_NEAR(d.epv.max_conduct, 0.006 * c[1], 1e-15) << c[0];
    }
    // Without the flag the same 720 ppm must leave the maximum untouched.
    Day off;
    off.metv.co2 = 720;
    off.run();
    EXPECT_DOUBLE_EQ(off.epv.max_conduct, 0.006);

    // 0 ppm is accepted input, but the response is infinite there
    Day none;
    none.epc.CO2conduct_flag = 1;
    none.metv.co2 = 0.0;
    // The capture has to start before the call, since the error text goes to standard output.
    pvtest::Stdout out;
    EXPECT_EQ(none.run(), 1);
    EXPECT_EQ(out.stop(), "ERROR: the CO2 effect on stomatal conductance needs a positive CO2 concentration "
                          "(co2 = 0 ppm), conduct_calc()\n");
    // Even after the refusal the leaf conductance must hold a finite number.
    EXPECT_TRUE(std::isfinite(none.epv.gl_t_wv_sun));
}

TEST(ConductCalc, YearlyMaximumConductanceOutsideSpinup)
{
    // Only spinup 1 keeps gl_smax (0.006). Phases 0 and 2 read msc_array[1] = 0.008 for simulation
    // year 1.
    for (int spinup : {0, 1, 2}) {
        Day d;
        d.ctrl.varMSC_flag = 1;
        d.ctrl.spinup = spinup;
        d.epc.msc_array = {0.004, 0.008};
        EXPECT_EQ(d.run(1), 0);
        EXPECT_DOUBLE_EQ(d.epv.max_conduct, spinup == 1 ? 0.006 : 0.008) << spinup;
    }

    // Year 2 is one past the last entry of a two-year array: the call must fail with a message and
    // keep gl_smax rather than read beyond the end.
    Day past;
    past.ctrl.varMSC_flag = 1;
    past.epc.msc_array = {0.004, 0.008};
    pvtest::Stdout out;
    EXPECT_EQ(past.run(2), 1);
    EXPECT_EQ(out.stop(), "ERROR: no annual maximum stomatal conductance for simulation year 2 (2 years given), "
                          "conduct_calc()\n");
    EXPECT_DOUBLE_EQ(past.epv.max_conduct, 0.006);
}

TEST(ConductCalc, ZeroLeafAreaClosesOnlyTheCanopyConductances)
{
    // The leaf conductances are per unit of leaf area and keep their values, while the canopy ones
    // are scaled by proj_lai and become exactly 0.
    Day d;
    d.epv.proj_lai = 0.0;
    d.run();
    EXPECT_EQ(d.epv.gc_e_wv, 0.0);
    EXPECT_EQ(d.epv.gc_sh, 0.0);
    EXPECT_NEAR(d.epv.gl_t_wv_sun, 0.0049199736900, 1e-12);
}

TEST(ConductCalc, FullyClosedLeafHasZeroConductance)
{
    // no boundary layer, no cuticle, frost-closed stomata: 0 * 0 / 0 must be 0
    Day d;
    d.epc.gl_bl = 0.0;
    d.epc.gl_c = 0.0;
    // -10 degC is below the -8 degC at which the frost multiplier reaches 0, so the stomata add
    // nothing to the zero cuticle and boundary layer.
    d.metv.tmin = -10.0;
    d.run();
    EXPECT_EQ(d.epv.gl_t_wv_sun, 0.0);
    EXPECT_EQ(d.epv.gl_t_wv_shade, 0.0);
}

}  // namespace
