// Evaporation of intercepted water and transpiration of sunlit and shaded leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "canopy/canopy.h"

namespace {

// Rates by hand with the Penman-Monteith formula at 20 degC, 100000 Pa, 1000 Pa vpd:
// canopy water, rv = rh = 1 / 0.03, irad 300:     1.5782820e-4 kg m-2 s-1
// sunlit leaves, rv = 1 / 0.004, rh = 1 / 0.01, irad 200: 4.9230325e-5
// shaded leaves, rv = 1 / 0.002, rh = 1 / 0.01, irad 50:  1.6237667e-5
constexpr double E_CANOPY = 1.578282023696e-4;
constexpr double T_SUN = 4.923032510455e-5;
constexpr double T_SHADE = 1.623766694058e-5;
constexpr double DAYL = 36000.0;  // 10 hours
// whole-day transpiration: (T_SUN * 0.8 + T_SHADE * 1.2) * 36000 = 2.1193006 kg m-2
constexpr double TRANS_DAY = 2.119300574844;

struct Day {
    epconst_struct epc{};
    metvar_struct metv{};
    epvar_struct epv{};
    wflux_struct wf{};

    Day()
    {
        metv.tday = 20.0;
        metv.pa = 100000.0;
        metv.vpd = 1000.0;
        metv.dayl = DAYL;
        metv.swabs = 300.0;
        metv.swabs_per_plaisun = 200.0;
        metv.swabs_per_plaishade = 50.0;
        epv.gc_e_wv = 0.03;
        epv.gc_sh = 0.03;
        epv.gl_t_wv_sun = 0.004;
        epv.gl_t_wv_shade = 0.002;
        epv.gl_sh = 0.01;
        epv.plaisun = 0.8;
        epv.plaishade = 1.2;
        epv.m_soilstress = 1.0;
    }
    int run()
    {
        return canopy_et(&epc, &metv, &epv, &wf);
    }
};

TEST(CanopyEt, DryCanopyTranspiresAllDayScaledBySoilStress)
{
    for (double stress : {1.0, 0.5, 0.0}) {
        Day d;
        d.epv.m_soilstress = stress;
        EXPECT_EQ(d.run(), 0);
        EXPECT_NEAR(d.wf.soilw_trans_SUM, stress * TRANS_DAY, 1e-9) << stress;
        EXPECT_EQ(d.wf.canopyw_evap, 0.0);
        EXPECT_EQ(d.wf.canopyw_to_soilw, 0.0);
    }
}

TEST(CanopyEt, WaterThatOutlastsTheDayStopsTranspiration)
{
    // 100 kg m-2 would take far longer than the day: 1.5782820e-4 * 36000 = 5.681815 evaporates
    Day d;
    d.wf.prcp_to_canopyw = 100.0;
    EXPECT_EQ(d.run(), 0);
    EXPECT_NEAR(d.wf.canopyw_evap, E_CANOPY * DAYL, 1e-9);
    EXPECT_NEAR(d.wf.canopyw_to_soilw, 100.0 - E_CANOPY * DAYL, 1e-9);
    EXPECT_EQ(d.wf.soilw_trans_SUM, 0.0);
}

TEST(CanopyEt, CanopyDryAfterTwoHoursTranspiresForEight)
{
    Day d;
    d.wf.prcp_to_canopyw = E_CANOPY * 7200.0;
    EXPECT_EQ(d.run(), 0);
    EXPECT_NEAR(d.wf.canopyw_evap, d.wf.prcp_to_canopyw, 1e-12);
    EXPECT_NEAR(d.wf.canopyw_to_soilw, 0.0, 1e-12);
    EXPECT_NEAR(d.wf.soilw_trans_SUM, (T_SUN * 0.8 + T_SHADE * 1.2) * 28800.0, 1e-9);
    EXPECT_NEAR(d.wf.soilw_trans_SUM, 0.8 * TRANS_DAY, 1e-9);
}

TEST(CanopyEt, NoEvaporativeDemandKeepsTheCanopyWet)
{
    // Zero canopy conductance (infinite resistance) gives e = 0; a negative
    // deficit without radiation gives e < 0. Either way nothing evaporates,
    // the leaves stay wet all day and the intercepted water reaches the soil.
    for (int c = 0; c < 2; ++c) {
        Day d;
        if (c == 0) {
            d.epv.gc_e_wv = 0.0;
            d.epv.gc_sh = 0.0;
        } else {
            d.metv.vpd = -200.0;
            d.metv.swabs = 0.0;
        }
        d.wf.prcp_to_canopyw = 3.0;
        EXPECT_EQ(d.run(), 0);
        EXPECT_EQ(d.wf.canopyw_evap, 0.0) << c;
        EXPECT_EQ(d.wf.canopyw_to_soilw, 3.0) << c;
        EXPECT_EQ(d.wf.soilw_trans_SUM, 0.0) << c;
    }
}

TEST(CanopyEt, ClosedLeavesDoNotTranspire)
{
    Day d;
    d.epv.gl_t_wv_sun = 0.0;
    d.epv.gl_t_wv_shade = 0.0;
    d.epv.gl_sh = 0.0;
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(d.wf.soilw_trans_SUM, 0.0);
}

}  // namespace
