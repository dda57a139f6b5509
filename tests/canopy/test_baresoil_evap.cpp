// Potential and actual evaporation of the soil surface and the
// days-since-rain counter.
#include <gtest/gtest.h>

#include "canopy/canopy.h"

namespace {

// 20 degC at 101300 Pa: the boundary-layer resistance is its reference 107 s m-1.
metvar_struct soil_day()
{
    metvar_struct metv{};
    metv.tday = 20.0;
    metv.pa = 101300.0;
    metv.vpd = 800.0;
    metv.swtrans = 150.0;
    metv.dayl = 36000.0;
    return metv;
}

// Penman-Monteith at 20 degC, rv = rh = 107, by hand: rho = 1.2064,
// rr = rho * 1010 / (2.268e-7 * 293.15^3) = 213.2554, rhr = 71.25040,
// lhvap = 2453689.2, s = 144.72493 Pa K-1,
// e = (s * 150 + rho * 1010 * 800 / rhr) / (101300 * 1010 * 107 / (lhvap * 0.6219 * rhr) + s)
//   = 144.20326 W m-2, pot_evap = e / lhvap * 36000 = 2.1157193 kg m-2 d-1.
constexpr double POT = 2.1157192617;

TEST(BaresoilEvap, PotentialEvaporationOfTheSoilSurface)
{
    metvar_struct metv = soil_day();
    wflux_struct wf{};
    double dsr = 0;
    EXPECT_EQ(baresoil_evap(&metv, &wf, &dsr), 0);
    EXPECT_NEAR(wf.pot_evap, POT, 1e-8);

    // At 1.2 * 101300 = 121560 Pa the resistance is 1.2 * 107 = 128.4 s m-1:
    // rhr = 80.14506, e / lhvap * 36000 = 1.8161681 kg m-2 d-1.
    metvar_struct high = soil_day();
    high.pa = 121560.0;
    wflux_struct wf2{};
    baresoil_evap(&high, &wf2, &dsr);
    EXPECT_NEAR(wf2.pot_evap, 1.8161680802, 1e-8);
}

TEST(BaresoilEvap, DryingDaysReduceEvaporationByTheSquareOfTheirCount)
{
    metvar_struct metv = soil_day();
    double dsr = 0;
    const double share[] = {0.3, 0.3 / 4, 0.3 / 9};
    for (int day = 0; day < 3; ++day) {
        wflux_struct wf{};
        baresoil_evap(&metv, &wf, &dsr);
        EXPECT_DOUBLE_EQ(dsr, day + 1.0);
        EXPECT_NEAR(wf.soilw_evap, share[day] * POT, 1e-8) << day;
    }
}

TEST(BaresoilEvap, LightRainEvaporatesWholeAndHoldsTheCounter)
{
    // day 3 of drying would evaporate 0.3 / 9 * POT = 0.0705; 0.2 of rain is more
    metvar_struct metv = soil_day();
    wflux_struct wf{};
    wf.prcp_to_soilw = 0.2;
    double dsr = 2;
    baresoil_evap(&metv, &wf, &dsr);
    EXPECT_DOUBLE_EQ(wf.soilw_evap, 0.2);
    EXPECT_DOUBLE_EQ(dsr, 2.0);
}

TEST(BaresoilEvap, WetDayResetsTheCounter)
{
    metvar_struct metv = soil_day();
    for (double rain : {POT, 10.0}) {  // rain equal to or above the potential
        wflux_struct wf{};
        wf.prcp_to_soilw = rain;
        double dsr = 5;
        baresoil_evap(&metv, &wf, &dsr);
        EXPECT_EQ(dsr, 0.0);
        EXPECT_NEAR(wf.soilw_evap, 0.6 * POT, 1e-8);
    }
}

}  // namespace
