// Rooting depth, rooted layers, root shares and root-zone mineral nitrogen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "soil/soil.h"
#include "test_util.h"

namespace {

siteconst_struct layers()
{
    siteconst_struct s{};
    const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
    const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    const double mid[N_SOILLAYERS] = {0.05, 0.2, 0.45, 0.8, 1.5, 2.5, 6.5};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        s.soillayer_depth[l] = depth[l];
        s.soillayer_thickness[l] = thick[l];
        s.soillayer_midpoint[l] = mid[l];
    }
    return s;
}

struct Roots {
    control_struct ctrl{};
    epconst_struct epc{};
    siteconst_struct sitec = layers();
    phenology_struct phen{};
    planting_struct PLT{};
    harvesting_struct HRV{};
    epvar_struct epv{};
    nstate_struct ns{};
    std::string out;

    Roots()
    {
        ctrl.simyears = 1;
        epc.max_rootzone_depth = 1.0;
        epc.rootdistrib_param = 3.67;
        epc.maturity_coeff = 0.5;
        phen.onday = 100;
        phen.offday = 300;  // maturity on day 200
        PLT.mgmd = HRV.mgmd = -1;
        for (int l = 0; l < N_SOILLAYERS; ++l) ns.sminn[l] = 0.001 * (l + 1);
    }
    int day(int yday, root_profile* profile = nullptr)
    {
        ctrl.yday = yday;
        phen.yday = yday;  // a northern site: the phenology year is the calendar year
        pvtest::Stdout capture;
        const int rc = multilayer_rootdepth(&ctrl, &epc, &sitec, &phen, &PLT, &HRV, &epv, &ns, profile);
        out = capture.stop();
        return rc;
    }
    double share_sum() const
    {
        double s = 0;
        for (double p : epv.rootlength_prop) s += p;
        return s;
    }
};

TEST(RootDepth, HerbaceousCurveOverTheYear)
{
    // logistic growth from the onset (day 100) to maturity (day 200), linear
    // decline after the offset (day 300) to 0 on day 365
    auto logistic = [](double t) { return 1.0 / (1.0 + 44.2 * std::exp(-8.5 * t)); };
    struct Row { int yday; double depth; int layers; };
    const std::vector<Row> rows = {
        {99, 1e-10, 1},
        {100, 1.0 / 45.2, 1},
        {150, logistic(0.5), 4},  // 0.613 m
        {200, logistic(1.0), 4},  // 99.1 %
        {299, logistic(1.99), 4},
        {300, 1.0, 4},
        {332, 1.0 - 32.0 / 65, 3},
        {364, 1.0 - 64.0 / 65, 1},
    };
    for (const Row& r : rows) {
        Roots t;
        ASSERT_EQ(t.day(r.yday), 0) << r.yday;
        EXPECT_NEAR(t.epv.rooting_depth, r.depth, 1e-12) << r.yday;
        EXPECT_EQ(t.epv.n_rootlayers, r.layers) << r.yday;
        EXPECT_EQ(t.epv.n_maxrootlayers, 4) << r.yday;
        EXPECT_NEAR(t.share_sum(), 1.0, 1e-12) << r.yday;
        if (r.layers == 1) {
            EXPECT_EQ(t.epv.rootlength_prop[0], 1.0) << r.yday;
        }
    }
}

TEST(RootDepth, LayersSharesAndRootZoneNitrogenOfWoodyPlants)
{
    // layer mineral N 0.001 * (l + 1); the partly rooted last layer counts by
    // its rooted fraction, never more than the whole layer
    struct Row { double depth; int layers; double sminn_rz; };
    const std::vector<Row> rows = {
        {0.05, 1, 0.001},
        {0.1, 1, 0.001},
        {0.25, 2, 0.001 + 0.002 * 0.15 / 0.2},
        {1.5, 5, 0.010 + 0.005 * 0.5},
        {10.0, 7, 0.021 + 0.007},
        {12.0, 7, 0.021 + 0.007},
    };
    for (const Row& r : rows) {
        Roots t;
        t.epc.woody = 1;
        t.epc.max_rootzone_depth = r.depth;
        ASSERT_EQ(t.day(10), 0) << r.depth;
        EXPECT_EQ(t.epv.rooting_depth, r.depth);
        EXPECT_EQ(t.epv.n_rootlayers, r.layers) << r.depth;
        EXPECT_EQ(t.epv.n_maxrootlayers, r.layers) << r.depth;
        EXPECT_NEAR(t.ns.sminn_RZ, r.sminn_rz, 1e-15) << r.depth;
        EXPECT_NEAR(t.share_sum(), 1.0, 1e-12) << r.depth;
        for (int l = r.layers; l < N_SOILLAYERS; ++l) EXPECT_EQ(t.epv.rootlength_prop[l], 0.0) << r.depth;
    }

    // shares at 0.25 m: p (thickness / depth) exp(-p midpoint / depth), normalised
    Roots t;
    t.epc.woody = 1;
    t.epc.max_rootzone_depth = 0.25;
    ASSERT_EQ(t.day(10), 0);
    const double p = 3.67;
    const double a = p * (0.1 / 0.25) * std::exp(-p * 0.05 / 0.25);
    const double b = p * (0.2 / 0.25) * std::exp(-p * 0.2 / 0.25);
    EXPECT_NEAR(t.epv.rootlength_prop[0], a / (a + b), 1e-14);
    EXPECT_NEAR(t.epv.rootlength_prop[1], b / (a + b), 1e-14);
}

TEST(RootDepth, NoRootsFromHarvestToTheNextPlanting)
{
    Roots t;
    t.PLT.PLT_flag = 1;
    t.PLT.PLTdays_array.assign(N_MGMDAYS, std::vector<double>{-1});
    t.PLT.PLTdays_array[0][0] = 110;  // root growth starts on the planting day
    t.HRV.HRV_flag = 1;

    ASSERT_EQ(t.day(105), 0);
    EXPECT_EQ(t.epv.rooting_depth, 1e-10);  // before the planting day

    t.PLT.mgmd = 0;
    ASSERT_EQ(t.day(110), 0);
    EXPECT_NEAR(t.epv.rooting_depth, 1.0 / 45.2, 1e-12);
    EXPECT_EQ(t.PLT.afterPLT, 1);
    t.PLT.mgmd = -1;

    t.HRV.mgmd = 0;
    ASSERT_EQ(t.day(250), 0);
    EXPECT_EQ(t.epv.rooting_depth, 1e-10);
    EXPECT_EQ(t.HRV.afterHRV, 1);
    EXPECT_EQ(t.PLT.afterPLT, 0);
    t.HRV.mgmd = -1;
    for (int d : {251, 299, 310}) {
        ASSERT_EQ(t.day(d), 0);
        EXPECT_EQ(t.epv.rooting_depth, 1e-10) << d;
        EXPECT_EQ(t.epv.n_rootlayers, 1) << d;
        EXPECT_EQ(t.epv.rootlength_prop[0], 1.0) << d;
    }

    t.PLT.mgmd = 0;  // a second planting after the offset day
    ASSERT_EQ(t.day(320), 0);
    EXPECT_NEAR(t.epv.rooting_depth, 1.0 - 20.0 / 65, 1e-12);
    EXPECT_EQ(t.HRV.afterHRV, 0);

    // spinup and transient phases never keep the harvest state
    Roots s;
    s.HRV.afterHRV = 1;
    s.ctrl.spinup = 2;
    ASSERT_EQ(s.day(200), 0);
    EXPECT_EQ(s.HRV.afterHRV, 0);
    EXPECT_NEAR(s.epv.rooting_depth, 1.0 / (1.0 + 44.2 * std::exp(-8.5)), 1e-12);
}

TEST(RootDepth, PlantingDayFromTheYearOfTheEventFile)
{
    Roots t;
    t.PLT.PLT_flag = 2;
    t.PLT.PLTdays_array.assign(N_MGMDAYS, std::vector<double>{-1, -1});
    t.PLT.PLTdays_array[0] = {90, 150};
    t.ctrl.simyr = 1;
    ASSERT_EQ(t.day(120), 0);
    EXPECT_EQ(t.epv.rooting_depth, 1e-10);  // year 1 plants on day 150
    // a spinup year beyond the file starts root growth at onset (day 100)
    t.ctrl.simyr = 7;
    t.ctrl.spinup = 1;
    ASSERT_EQ(t.day(100), 0);
    EXPECT_NEAR(t.epv.rooting_depth, 1.0 / 45.2, 1e-12);
}

TEST(RootDepth, DegenerateSeasonsGiveNoNaNAndZeroDepthFails)
{
    // maturity on the planting day: mature roots at once, not 0 / 0
    Roots m;
    m.epc.maturity_coeff = 0.0;
    ASSERT_EQ(m.day(100), 0);
    EXPECT_EQ(m.epv.rooting_depth, 1.0);
    EXPECT_EQ(m.epv.n_rootlayers, 4);

    Roots z;
    z.epc.woody = 1;
    z.epc.max_rootzone_depth = 0.0;
    EXPECT_EQ(z.day(10), 1);
    EXPECT_EQ(z.out, "Error in multilayer_rootdepth: maximum of rooting depth is 0\n"
                     "Error in multilayer_rootdepth: maximum of rooting depth is 0\n");
    EXPECT_EQ(z.epv.n_rootlayers, 0);
    EXPECT_EQ(z.ns.sminn_RZ, 0.0);
    EXPECT_FALSE(std::isnan(z.epv.rootlength_prop[0]));
}

// A profile kept from an earlier day serves a day at the same depth and
// parameter only: over a season of growing, steady and dying herbaceous
// roots, and a woody plant whose profile parameter changes (a yearly
// parameter file), the shares are those of a day worked out alone, to the bit.
TEST(RootDepth, KeptProfileFollowsTheDepthAndTheParameter)
{
    struct Day {
        int woody;
        double param;
        int yday;
    };
    const Day days[] = {{0, 3.67, 150}, {0, 3.67, 150}, {0, 3.67, 151}, {0, 3.67, 250}, {0, 3.67, 250},
                        {0, 5.0, 250},  {0, 3.67, 330}, {0, 3.67, 364}, {1, 3.67, 10},  {1, 3.67, 11},
                        {1, 2.0, 12},   {1, 2.0, 13},   {1, 3.67, 14}};
    root_profile kept;
    Roots with;
    for (const Day& d : days) {
        SCOPED_TRACE(testing::Message() << "woody " << d.woody << ", parameter " << d.param << ", day " << d.yday);
        Roots alone;
        alone.epc.woody = with.epc.woody = d.woody;
        alone.epc.rootdistrib_param = with.epc.rootdistrib_param = d.param;
        ASSERT_EQ(alone.day(d.yday), 0);
        ASSERT_EQ(with.day(d.yday, &kept), 0);
        EXPECT_EQ(kept.depth, alone.epv.rooting_depth);
        for (int l = 0; l < N_SOILLAYERS; ++l) EXPECT_EQ(with.epv.rootlength_prop[l], alone.epv.rootlength_prop[l]);
        EXPECT_EQ(with.ns.sminn_RZ, alone.ns.sminn_RZ);
    }
}

}  // namespace
