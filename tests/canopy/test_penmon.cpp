// Penman-Monteith latent heat flux and evaporation rate.
#include <gtest/gtest.h>

#include <cmath>

#include "canopy/canopy.h"

namespace {

pmet_struct surface(double ta)
{
    pmet_struct p{};
    p.ta = ta;
    p.pa = 100000.0;
    p.vpd = 1000.0;
    p.irad = 400.0;
    p.rv = 100.0;
    p.rh = 100.0;
    return p;
}

TEST(Penmon, LatentHeatAndEvaporationRate)
{
    // By hand at 20 degC: rho = 1.292 - 0.0856 = 1.2064 kg m-3,
    // rr = 1.2064 * 1010 / (2.268e-7 * 293.15^3) = 213.25536 s m-1,
    // rhr = 100 * 213.25536 / 313.25536 = 68.077162, lhvap = 2453689.2 J kg-1,
    // s = (es(20.2) - es(19.8)) / 0.4 = 144.72493 Pa K-1,
    // e = (144.72493 * 400 + 1.2064 * 1010 * 1000 / 68.077162)
    //     / (100000 * 1010 * 100 / (2453689.2 * 0.6219 * 68.077162) + 144.72493) = 313.23886 W m-2.
    pmet_struct p = surface(20.0);
    double le = 0;
    double rate = 0;
    EXPECT_EQ(penmon(&p, 1, &le), 0);
    EXPECT_EQ(penmon(&p, 0, &rate), 0);
    EXPECT_NEAR(le, 313.2388570316, 1e-8);
    EXPECT_NEAR(rate, 313.2388570316 / 2453689.2, 1e-13);
}

TEST(Penmon, FluxIsLatentHeatTimesRateAtFreezing)
{
    // at 0 degC lhvap = 2.5023e6 J kg-1
    pmet_struct p = surface(0.0);
    double le = 0;
    double rate = 0;
    penmon(&p, 1, &le);
    penmon(&p, 0, &rate);
    EXPECT_NEAR(le / rate, 2.5023e6, 1e-6);
}

TEST(Penmon, InfiniteResistancesHaveTheirLimits)
{
    // No vapour path: no evaporation.
    pmet_struct closed = surface(20.0);
    closed.rv = INFINITY;
    double rate = -1;
    penmon(&closed, 0, &rate);
    EXPECT_EQ(rate, 0.0);

    // No convective heat path: only the radiative one, rhr = rr = 213.25536,
    // e = (57.88997 + 1218.464 / 213.25536) / (101000000 / (2453689.2 * 0.6219 * 213.25536) + 144.72493)
    //   = 361.87341 W m-2.
    pmet_struct no_conv = surface(20.0);
    no_conv.rh = INFINITY;
    double le = 0;
    penmon(&no_conv, 1, &le);
    EXPECT_NEAR(le, 361.8734145428, 1e-8);
}

// The air terms of a temperature, worked out once and kept by it: the slope
// of the saturation curve (144.72493 Pa K-1 at 20 degC, as above) and the
// diffusivity factor ((t + 273.15) / 293.15)^1.75 (1 at 20 degC, 1.0604579 at
// 30 degC). A record shared by several calls gives each what it would work
// out alone, and follows the temperature.
TEST(Penmon, SharedAirTermsFollowTheTemperature)
{
    air_terms shared;
    EXPECT_NEAR(air_terms_at(20.0, &shared).svp_slope, 144.7249328757, 1e-9);
    EXPECT_DOUBLE_EQ(shared.diffusivity_factor, 1.0);
    EXPECT_NEAR(air_terms_at(30.0, &shared).diffusivity_factor, 1.0604578946543, 1e-12);
    EXPECT_EQ(shared.t, 30.0);
    for (double ta : {20.0, 20.0, 5.0, -3.0, 20.0}) {
        pmet_struct p = surface(ta);
        double alone = 0;
        double with = 0;
        penmon(&p, 0, &alone);
        penmon(&p, 0, &with, &shared);
        EXPECT_EQ(with, alone) << "at " << ta << " degC";
        EXPECT_EQ(shared.t, ta);
    }
}

}  // namespace
