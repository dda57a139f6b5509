// Maintenance respiration of the plant pools and the per-area leaf
// respiration handed to photosynthesis.
#include <gtest/gtest.h>

#include <cmath>

#include "canopy/canopy.h"

namespace {

// A woody plant at 20 degC everywhere (every Q10 factor 1), a 12-hour day,
// mrpern 0.2 kgC kgN-1 d-1, roots in the top two layers (0.6 and 0.4).
struct Plant {
    cstate_struct cs{};
    nstate_struct ns{};
    epconst_struct epc{};
    metvar_struct metv{};
    cflux_struct cf{};
    epvar_struct epv{};

    Plant()
    {
        cs.leafc = 0.1;
        cs.frootc = 0.05;
        cs.fruitc = 0.01;
        ns.leafn = 0.004;
        ns.frootn = 0.002;
        ns.fruitn = 0.0005;
        ns.softstemn = 0.001;
        ns.livestemn = 0.003;
        ns.livecrootn = 0.002;
        epc.mrpern = 0.2;
        epc.leaf_cn = 25.0;
        epc.woody = 1;
        metv.tavg = metv.tday = metv.tnight = metv.tavg10_ra = 20.0;
        metv.dayl = 43200.0;
        for (double& t : metv.tsoil) t = 20.0;
        epv.sun_proj_sla = 20.0;
        epv.shade_proj_sla = 40.0;
        epv.n_rootlayers = 2;
        epv.rootlength_prop[0] = 0.6;
        epv.rootlength_prop[1] = 0.4;
    }
    void run()
    {
        EXPECT_EQ(maint_resp(&cs, &ns, &epc, &metv, &cf, &epv), 0);
    }
};

// leaf N per area 1 / (20 * 25) = 0.002 kgN m-2: 0.002 * 0.2 / 0.0010377504 = 0.3854491 umol m-2 s-1
constexpr double DLMR_SUN_20 = 0.002 * 0.2 / 0.0010377504;

TEST(MaintResp, AtTheReferenceTemperature)
{
    Plant p;
    p.run();
    EXPECT_NEAR(p.cf.leaf_day_mr, 0.004 * 0.2 * 0.5, 1e-15);    // leafn mrpern dayl / 86400
    EXPECT_NEAR(p.cf.leaf_night_mr, 0.004 * 0.2 * 0.5, 1e-15);  // leafn mrpern (1 - dayl / 86400)
    EXPECT_NEAR(p.cf.froot_mr, 0.002 * 0.2, 1e-15);
    EXPECT_NEAR(p.cf.fruit_mr, 0.0005 * 0.2, 1e-15);
    EXPECT_NEAR(p.cf.livestem_mr, 0.003 * 0.2, 1e-15);
    EXPECT_NEAR(p.cf.livecroot_mr, 0.002 * 0.2, 1e-15);
    EXPECT_EQ(p.cf.softstem_mr, 0.0);
    EXPECT_NEAR(p.epv.dlmr_area_sun, DLMR_SUN_20, 1e-12);
    EXPECT_NEAR(p.epv.dlmr_area_sun, 0.3854491, 1e-7);
    EXPECT_NEAR(p.epv.dlmr_area_shade, DLMR_SUN_20 / 2, 1e-12);
}

TEST(MaintResp, FixedAndTemperatureDependentQ10)
{
    // fixed Q10 2: a warm day doubles, a cool night halves
    Plant fixed;
    fixed.metv.tday = 30.0;
    fixed.metv.tnight = 10.0;
    fixed.run();
    EXPECT_NEAR(fixed.cf.leaf_day_mr, 0.0004 * 2.0, 1e-15);
    EXPECT_NEAR(fixed.cf.leaf_night_mr, 0.0004 * 0.5, 1e-15);
    EXPECT_NEAR(fixed.epv.dlmr_area_sun, DLMR_SUN_20 * 2.0, 1e-12);

    // Q10 = 3.22 - 0.046 * 10 = 2.76 at a daily mean of 10 degC, for every pool
    Plant dep;
    dep.epc.q10depend_flag = 1;
    dep.metv.tavg = 10.0;
    dep.metv.tday = 30.0;
    dep.run();
    EXPECT_NEAR(dep.cf.fruit_mr, 0.0001 / 2.76, 1e-15);
    EXPECT_NEAR(dep.cf.livestem_mr, 0.0006 / 2.76, 1e-15);
    EXPECT_NEAR(dep.cf.leaf_day_mr, 0.0004 * 2.76, 1e-15);
    EXPECT_NEAR(dep.cf.froot_mr, 0.0004, 1e-15);  // soil still at 20 degC
}

TEST(MaintResp, RootsRespireAtTheTemperatureOfTheirLayers)
{
    Plant p;
    p.metv.tsoil[0] = 30.0;  // factor 2 on 0.6 of the roots
    p.metv.tsoil[1] = 10.0;  // factor 0.5 on 0.4
    for (int l = 2; l < N_SOILLAYERS; ++l) p.metv.tsoil[l] = 40.0;  // unrooted: no effect
    p.run();
    EXPECT_NEAR(p.cf.froot_mr, 0.002 * 0.2 * (0.6 * 2.0 + 0.4 * 0.5), 1e-15);
    EXPECT_NEAR(p.cf.livecroot_mr, 0.002 * 0.2 * 1.4, 1e-15);
}

TEST(MaintResp, AcclimationActsOnTheFluxesOnly)
{
    const double f = std::pow(10.0, -0.00794 * 10.0);  // 10-day mean 30 degC: 0.832718
    for (int flag : {1, 3}) {
        Plant p;
        p.epc.acclimation_flag = flag;
        p.metv.tavg10_ra = 30.0;
        p.run();
        EXPECT_NEAR(p.cf.leaf_day_mr, 0.0004 * f, 1e-15) << flag;
        EXPECT_NEAR(p.cf.leaf_night_mr, 0.0004 * f, 1e-15);
        EXPECT_NEAR(p.cf.froot_mr, 0.0004 * f, 1e-15);
        EXPECT_NEAR(p.cf.fruit_mr, 0.0001 * f, 1e-15);
        EXPECT_NEAR(p.cf.livestem_mr, 0.0006 * f, 1e-15);
        EXPECT_NEAR(p.cf.livecroot_mr, 0.0004 * f, 1e-15);
        EXPECT_NEAR(p.epv.dlmr_area_sun, DLMR_SUN_20, 1e-12);  // not acclimated
    }
    Plant photo_only;
    photo_only.epc.acclimation_flag = 2;
    photo_only.metv.tavg10_ra = 30.0;
    photo_only.run();
    EXPECT_NEAR(photo_only.cf.leaf_day_mr, 0.0004, 1e-15);
}

TEST(MaintResp, PoolsWithoutCarbonAndNonWoodyStems)
{
    Plant p;
    p.cs.leafc = 0.0;  // leaf N left over: still no leaf respiration
    p.cs.frootc = 0.0;
    p.cs.fruitc = 0.0;
    p.epc.woody = 0;
    p.epv.dlmr_area_sun = 9.0;
    p.run();
    EXPECT_EQ(p.cf.leaf_day_mr, 0.0);
    EXPECT_EQ(p.cf.leaf_night_mr, 0.0);
    EXPECT_EQ(p.epv.dlmr_area_sun, 0.0);
    EXPECT_EQ(p.epv.dlmr_area_shade, 0.0);
    EXPECT_EQ(p.cf.froot_mr, 0.0);
    EXPECT_EQ(p.cf.fruit_mr, 0.0);
    EXPECT_NEAR(p.cf.softstem_mr, 0.001 * 0.2, 1e-15);
    EXPECT_EQ(p.cf.livestem_mr, 0.0);
    EXPECT_EQ(p.cf.livecroot_mr, 0.0);
}

TEST(MaintResp, NoLeafAreaPerCarbonGivesNoPerAreaRespiration)
{
    // 1 / (0 * leaf_cn) would be infinite
    Plant p;
    p.epv.sun_proj_sla = 0.0;
    p.epv.shade_proj_sla = 0.0;
    p.run();
    EXPECT_EQ(p.epv.dlmr_area_sun, 0.0);
    EXPECT_EQ(p.epv.dlmr_area_shade, 0.0);
    EXPECT_NEAR(p.cf.leaf_day_mr, 0.0004, 1e-15);
}

}  // namespace
