// Melt and sublimation of the snowpack.
#include <gtest/gtest.h>

#include "canopy/canopy.h"

namespace {

metvar_struct snow_day(double tavg, double tmax, double tmin)
{
    metvar_struct metv{};
    metv.swtrans = 200.0;  // rn = 200 * 36000 * 0.6 * 0.001 = 4320 kJ m-2 d-1
    metv.dayl = 36000.0;
    metv.tavg = tavg;
    metv.tmax = tmax;
    metv.tmin = tmin;
    return metv;
}

TEST(Snowmelt, WarmDayMeltsFromTemperatureAndRadiation)
{
    // tavg decides the branch; the temperature melt uses (tmax + tmin) / 2 = 4:
    // melt = 0.65 * 4 + 4320 / 335 = 2.6 + 12.895522 = 15.495522
    metvar_struct metv = snow_day(1.0, 6.0, 2.0);
    wflux_struct wf{};
    EXPECT_EQ(snowmelt(&metv, &wf, 100.0), 0);
    EXPECT_NEAR(wf.snoww_to_soilw, 2.6 + 4320.0 / 335.0, 1e-12);
    EXPECT_EQ(wf.snoww_subl, 0.0);

    // never more than the pack
    wflux_struct small{};
    snowmelt(&metv, &small, 2.0);
    EXPECT_DOUBLE_EQ(small.snoww_to_soilw, 2.0);
}

TEST(Snowmelt, FreezingDaySublimatesFromRadiationOnly)
{
    // rsub = 4320 / 2845 = 1.518453; tmax above 0 does not matter
    metvar_struct metv = snow_day(0.0, 3.0, -3.0);
    wflux_struct wf{};
    snowmelt(&metv, &wf, 100.0);
    EXPECT_NEAR(wf.snoww_subl, 4320.0 / 2845.0, 1e-12);
    EXPECT_EQ(wf.snoww_to_soilw, 0.0);

    wflux_struct small{};
    snowmelt(&metv, &small, 1.0);
    EXPECT_DOUBLE_EQ(small.snoww_subl, 1.0);
}

}  // namespace
