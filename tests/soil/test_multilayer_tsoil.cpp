// Soil surface relaxation and the two layer temperature methods.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "soil/soil.h"

namespace {

struct TsoilFixture {
    epconst_struct epc{};
    siteconst_struct sitec{};
    wstate_struct ws{};
    metvar_struct metv{};
    epvar_struct epv{};

    TsoilFixture()
    {
        const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
        const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
        const double mid[N_SOILLAYERS] = {0.05, 0.2, 0.45, 0.8, 1.5, 2.5, 6.5};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soillayer_depth[l] = depth[l];
            sitec.soillayer_thickness[l] = thick[l];
            sitec.soillayer_midpoint[l] = mid[l];
            sitec.BD[l] = 1.4;
        }
        epc.ext_coef = 0.5;
        epc.c_param_tsoil = 1.0;
    }
};

struct SurfaceCase {
    const char* name;
    double snoww, proj_lai, tday;
    double expect;  // surface temperature after the day [degC]
};

// Names the case in test listings.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class TsoilSurface : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(TsoilSurface, RelaxesTowardTheDaylightAirTemperature)
{
    const SurfaceCase& c = GetParam();
    TsoilFixture f;
    f.ws.snoww = c.snoww;
    f.epv.proj_lai = c.proj_lai;
    f.metv.tday = c.tday;
    f.metv.tsoil_surface = 5.0;
    f.metv.tsoil_surface_pre = 5.0;
    ASSERT_EQ(multilayer_tsoil(100, &f.epc, &f.sitec, &f.ws, &f.metv, &f.epv), 0);
    EXPECT_NEAR(f.metv.tsoil_surface, c.expect, 1e-9) << c.name;
    EXPECT_EQ(f.metv.tsoil_surface_pre, f.metv.tsoil_surface) << c.name;
    EXPECT_EQ(f.metv.tday_pre, c.tday) << c.name;
}

// surface 5 degC; new = 5 + (tday - 5) * heating coefficient * vegetation effect
INSTANTIATE_TEST_SUITE_P(
    Cases, TsoilSurface,
    ::testing::Values(SurfaceCase{"bare, no snow: 5 + 8 * 0.25", 0, 0, 13, 7.0},
                      SurfaceCase{"snow: 5 + 8 * 0.1", 20, 0, 13, 5.8},
                      // exp(-0.5 * 1) = 0.6065307
                      SurfaceCase{"canopy, warming: 5 + 8 * 0.25 * 0.6065307", 0, 1, 13, 6.2130613194252668},
                      // exp(-0.5 * 4) = 0.135 is raised to 0.5
                      SurfaceCase{"dense canopy, warming: 5 + 8 * 0.25 * 0.5", 0, 4, 13, 6.0},
                      SurfaceCase{"dense canopy, cooling: 5 - 4 * 0.25", 0, 4, 1, 4.0},
                      SurfaceCase{"snow under canopy: 5 + 8 * 0.1 * 0.5", 20, 4, 13, 5.4}));

TEST(Tsoil, LogarithmicProfileBetweenSurfaceAndAnnualMean)
{
    TsoilFixture f;
    f.epc.STCM_flag = 0;
    f.sitec.tair_annavg = 6.0;
    f.metv.tday = 10.0;
    f.metv.tsoil_surface = 10.0;
    f.metv.tsoil_surface_pre = 10.0;
    ASSERT_EQ(multilayer_tsoil(100, &f.epc, &f.sitec, &f.ws, &f.metv, &f.epv), 0);
    // tsoil = 10 + (0.6667 + 0.1448 ln(midpoint)) * (6 - 10); e.g. layer 0:
    // ln 0.05 = -2.995732, weight 0.232918, 10 - 0.931672 = 9.068328
    const double expect[N_SOILLAYERS] = {9.068328132842472, 8.265386438881832, 7.7956956576493335,
                                         7.462444744921191, 7.098354609383751, 6.80248440809849,
                                         6.249052179138598};
    for (int l = 0; l < N_SOILLAYERS; ++l) EXPECT_NEAR(f.metv.tsoil[l], expect[l], 1e-9) << "layer " << l;

    // The run's column constants give the same temperatures to the bit.
    TsoilFixture g;
    g.epc = f.epc;
    g.sitec = f.sitec;
    g.metv.tday = g.metv.tsoil_surface = g.metv.tsoil_surface_pre = 10.0;
    column_consts k{};
    column_constants(&g.sitec, &k);
    ASSERT_EQ(multilayer_tsoil(100, &g.epc, &g.sitec, &g.ws, &g.metv, &g.epv, &k), 0);
    for (int l = 0; l < N_SOILLAYERS; ++l) EXPECT_EQ(g.metv.tsoil[l], f.metv.tsoil[l]) << "layer " << l;
}

TEST(Tsoil, DampedWaveWithDepth)
{
    TsoilFixture f;
    f.epc.STCM_flag = 1;
    f.sitec.tair_annavg = 10.0;
    f.sitec.tair_annrange = 20.0;
    f.metv.F_temprad_ra = 15.0;
    f.epv.vwc_avg = 0.3;
    f.sitec.BD[0] = 2.6;  // beyond the bulk density where the water capacity term vanishes
    ASSERT_EQ(multilayer_tsoil(200, &f.epc, &f.sitec, &f.ws, &f.metv, &f.epv), 0);
    // yday 200: ALX = 0, TA = 10 + 20/2 = 20, DT = 15 - 20 = -5.
    // BD 1.4: DP = 1000 + 2500 * 1.4 / (1.4 + 686 exp(-7.882)) = 3109.769 mm,
    // B = ln(500 / DP) = -1.827696, WC = 0.3 / ((0.356 - 0.2016) * 3 * 100) = 0.0064767,
    // ((1 - WC) / (1 + WC))^2 = 0.974444, DD = DP exp(B * 0.974444) = 523.926 mm;
    // ZD = -midpoint * 1000 / DD, tsoil = 10 + (10 cos ZD - 5) exp ZD.
    const double expect[N_SOILLAYERS] = {0.0, 12.921996415439247, 10.64929710445669, 9.009236431312228,
                                         9.165556690026335, 9.962684411338328, 10.000019939945224};
    for (int l = 1; l < N_SOILLAYERS; ++l) EXPECT_NEAR(f.metv.tsoil[l], expect[l], 1e-6) << "layer " << l;
    // BD 2.6: the moisture term takes its limit 1, so DD = DP exp(B) = 500 mm,
    // ZD = -0.1 and tsoil = 10 + (10 cos 0.1 - 5) exp(-0.1) = 14.478983
    EXPECT_NEAR(f.metv.tsoil[0], 14.478982908272144, 1e-9);
}

}  // namespace
