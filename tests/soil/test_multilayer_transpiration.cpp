// Transpiration split over the rooted layers and limited by hygroscopic water.
#include <gtest/gtest.h>

#include <string>

#include "soil/soil.h"
#include "test_util.h"

namespace {

// Seven layers at 0.3 m3 m-3 with hygroscopic water 0.05 m3 m-3; three
// rooted layers with shares 0.5, 0.3, 0.2 and moisture factors 1, 0.5, 1,
// whose weighted sum 0.85 is the profile factor. 2 mm to transpire.
struct Trans {
    control_struct ctrl{};
    siteconst_struct sitec{};
    epvar_struct epv{};
    wstate_struct ws{};
    wflux_struct wf{};
    std::string out;
    const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};

    Trans()
    {
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soillayer_thickness[l] = thick[l];
            sitec.vwc_hw[l] = 0.05;
            ws.soilw[l] = 0.3 * thick[l] * 1000;
        }
        epv.n_rootlayers = 3;
        epv.rootlength_prop[0] = 0.5, epv.rootlength_prop[1] = 0.3, epv.rootlength_prop[2] = 0.2;
        epv.m_soilstress_layer[0] = 1, epv.m_soilstress_layer[1] = 0.5, epv.m_soilstress_layer[2] = 1;
        epv.m_soilstress = 0.85;
        wf.soilw_trans_SUM = 2.0;
    }
    int run()
    {
        pvtest::Stdout capture;
        const int rc = multilayer_transpiration(&ctrl, &sitec, &epv, &ws, &wf);
        out = capture.stop();
        return rc;
    }
    double hygroscopic(int l) const { return thick[l] * 0.05 * 1000; }
};

const char* limited = "Limited transpiration due to dry soil (multilayer_transpiration.c)\n";
const char* fatal = "FATAL ERRROR: transpiration calculation error in multilayer_transpiration.c:\n";

TEST(Transpiration, SplitByRootShareAndLayerMoisture)
{
    Trans t;
    t.wf.soilw_trans[5] = 7.0;  // a stale value below the root zone
    ASSERT_EQ(t.run(), 0);
    const double expect[3] = {2.0 * 0.5 / 0.85, 2.0 * 0.15 / 0.85, 2.0 * 0.2 / 0.85};
    for (int l = 0; l < 3; ++l) {
        EXPECT_DOUBLE_EQ(t.wf.soilw_trans[l], expect[l]) << l;
        EXPECT_DOUBLE_EQ(t.ws.soilw[l], 300 * t.thick[l] - expect[l]) << l;
        EXPECT_DOUBLE_EQ(t.epv.vwc[l], t.ws.soilw[l] / t.thick[l] / 1000) << l;
    }
    for (int l = 3; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(t.wf.soilw_trans[l], 0.0) << l;
        EXPECT_DOUBLE_EQ(t.ws.soilw[l], 300 * t.thick[l]) << l;
    }
    EXPECT_EQ(t.wf.soilw_trans_SUM, 2.0);
    EXPECT_EQ(t.out, "");

    // one rooted layer takes it all, whatever the factors say
    Trans one;
    one.epv.n_rootlayers = 1;
    one.epv.m_soilstress = 0.3;
    ASSERT_EQ(one.run(), 0);
    EXPECT_EQ(one.wf.soilw_trans[0], 2.0);
}

TEST(Transpiration, NeverBelowHygroscopicWater)
{
    Trans t;
    t.ctrl.onscreen = 1;
    t.ws.soilw[1] = t.hygroscopic(1);          // at hygroscopic water: gives nothing
    t.ws.soilw[2] = t.hygroscopic(2) + 0.2;    // asked 0.47, gives 0.2
    t.ws.soilw[4] = 30.0;                      // below hygroscopic (50), not rooted
    ASSERT_EQ(t.run(), 0);
    EXPECT_EQ(t.wf.soilw_trans[1], 0.0);
    EXPECT_NEAR(t.wf.soilw_trans[2], 0.2, 1e-12);
    EXPECT_EQ(t.ws.soilw[1], t.hygroscopic(1));
    EXPECT_NEAR(t.ws.soilw[2], t.hygroscopic(2), 1e-12);
    EXPECT_EQ(t.ws.soilw[4], 30.0);  // not topped up to hygroscopic water
    EXPECT_EQ(t.wf.soilw_trans[4], 0.0);
    // the day's total falls by what the two layers could not give
    EXPECT_NEAR(t.wf.soilw_trans_SUM, 2.0 * 0.5 / 0.85 + 0.2, 1e-12);
    EXPECT_EQ(t.out, std::string(limited) + limited);

    // a rooted layer already below hygroscopic water neither gives nor receives
    Trans dry;
    dry.ws.soilw[0] = 2.0;  // hygroscopic water is 5
    ASSERT_EQ(dry.run(), 0);
    EXPECT_EQ(dry.wf.soilw_trans[0], 0.0);
    EXPECT_EQ(dry.ws.soilw[0], 2.0);
    EXPECT_NEAR(dry.wf.soilw_trans_SUM, 2.0 - 2.0 * 0.5 / 0.85, 1e-12);
    EXPECT_EQ(dry.out, "");  // screen output off
}

TEST(Transpiration, NoProfileFactorWithSeveralLayersIsAnError)
{
    Trans t;
    t.epv.m_soilstress = 0.0;
    EXPECT_EQ(t.run(), 1);
    EXPECT_EQ(t.out, std::string(fatal) + fatal);  // before and after the dry-soil limit
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(t.wf.soilw_trans[l], 0.0);
        EXPECT_DOUBLE_EQ(t.ws.soilw[l], 300 * t.thick[l]);
    }
    EXPECT_EQ(t.wf.soilw_trans_SUM, 2.0);
}

}  // namespace
