// Mowing: the grass above a leaf area index cut on the event days or
// whenever a trigger is passed; part taken away, the rest left as residue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

mowing_struct event_mowing(double lai_limit, double transport)
{
    mowing_struct MOW{};
    MOW.MOW_flag = 1;
    MOW.mgmd = 0;
    MOW.LAI_limit_array = slot0(lai_limit);
    MOW.transport_coeff_array = slot0(transport);
    return MOW;
}

// A grassland with leaf carbon `leafc`; the plant type has 20 m2 kgC-1, so
// LAI = 20 x leafc.
struct grass {
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    explicit grass(double leafc)
    {
        cs.leafc = leafc, cs.leafc_storage = 0.08, cs.fruitc = 0.04, cs.softstemc = 0.1;
        cs.gresp_storage = 0.016, cs.frootc = 0.3;
        cs.litr1c_STDB = 0.008, cs.litr4c_STDB = 0.008, cs.STDBc = 0.016;
        ns.leafn = 0.008, ns.retransn = 0.004, ns.frootn = 0.006;
        ws.canopyw = 0.4;
    }
};

TEST(Mowing, EventDayCutsDownToTheLeafAreaLimit)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    epc.mort_CnW_to_litter = 0;  // keep the split visible in the residue pools
    mowing_struct MOW = event_mowing(1.5, 40);
    grass g(0.2);  // LAI 4: share 1 - 1.5 / 4 = 0.625

    ASSERT_EQ(mowing(&ctrl, &epc, &MOW, &g.cf, &g.nf, &g.wf, &g.cs, &g.ns, &g.ws), 0);
    EXPECT_NEAR(g.cf.leafc_to_MOW, 0.125, 1e-15);
    EXPECT_NEAR(g.cf.fruitc_to_MOW, 0.025, 1e-15);
    EXPECT_NEAR(g.cf.softstemc_to_MOW, 0.0625, 1e-15);
    EXPECT_NEAR(g.cf.STDBc_to_MOW, 0.01, 1e-15);
    EXPECT_NEAR(g.cf.leafc_storage_to_MOW, 0.08 * 0.625 * 0.5, 1e-15);
    EXPECT_NEAR(g.cf.gresp_storage_to_MOW, 0.016 * 0.625 * 0.5, 1e-15);
    EXPECT_NEAR(g.nf.retransn_to_MOW, 0.004 * 0.625 * 0.5, 1e-15);  // with the storage mortality
    EXPECT_NEAR(g.wf.canopyw_to_MOW, 0.25, 1e-15);
    EXPECT_EQ(g.cs.frootc, 0.3);  // roots are not mown
    EXPECT_NEAR(g.cs.leafc, 0.075, 1e-15);
    EXPECT_NEAR(g.cs.STDBc, 0.006, 1e-15);
    EXPECT_NEAR(g.ws.canopyw_MOWsnk, 0.25, 1e-15);

    // 60 % stays. pool 1 = reserves 0.025 + 0.005
    //   + 0.6 x (0.4 x 0.125 + 0.6 x 0.025 + 0.5 x 0.0625 + 0.005) = 0.09075
    EXPECT_NEAR(g.cs.litr1c_strg_MOW, 0.09075, 1e-15);
    // pool 4 = 0.6 x (0.2 x 0.125 + 0.1 x 0.025 + 0.1 x 0.0625 + 0.005) = 0.02325
    EXPECT_NEAR(g.cs.litr4c_strg_MOW, 0.02325, 1e-15);
    // off site 0.4 x (0.125 + 0.025 + 0.0625 + 0.01)
    EXPECT_NEAR(g.cs.MOW_transportC, 0.089, 1e-15);
    // sink: leaf, fruit, soft stem, standing dead, leaf storage 0.025, growth respiration 0.005
    EXPECT_NEAR(g.cs.MOWsnk, 0.125 + 0.025 + 0.0625 + 0.01 + 0.025 + 0.005, 1e-15);
    // the retranslocated N goes to the labile residue whole
    EXPECT_NEAR(g.ns.litr1n_strg_MOW, 0.00125 + 0.6 * 0.4 * 0.005, 1e-15);
}

TEST(Mowing, NothingIsCutAtOrBelowTheLimitOrOffTheEventDays)
{
    struct Case {
        const char* name;
        double leafc, limit;
        int mgmd;
    };
    const Case cases[] = {
        {"at_the_limit", 0.075, 1.5, 0},  // LAI 1.5
        {"below_the_limit", 0.05, 1.5, 0},
        {"leafless_with_limit_0", 0, 0, 0},  // no share from 0 / 0
        {"no_event_today", 0.2, 1.5, -1},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        mowing_struct MOW = event_mowing(k.limit, 40);
        MOW.mgmd = k.mgmd;
        grass g(k.leafc);
        ASSERT_EQ(mowing(&ctrl, &epc, &MOW, &g.cf, &g.nf, &g.wf, &g.cs, &g.ns, &g.ws), 0) << k.name;
        EXPECT_EQ(g.cf.leafc_to_MOW, 0) << k.name;
        EXPECT_EQ(g.cf.STDBc_to_MOW, 0) << k.name;
        EXPECT_EQ(g.wf.canopyw_to_MOW, 0) << k.name;
        EXPECT_EQ(g.cs.leafc, k.leafc) << k.name;
        EXPECT_EQ(g.cs.MOWsnk, 0) << k.name;
        EXPECT_EQ(g.cs.litr1c_strg_MOW, 0) << k.name;
    }
}

TEST(Mowing, LeafAreaModeCutsWheneverTheTriggerIsPassed)
{
    struct Case {
        const char* name;
        int flag, mgmd;
        double leafc;
        double share;  // expected
    };
    // trigger 3, left 1: LAI 4 gives 1 - 1 / 4 = 0.75
    const Case cases[] = {
        {"flag_0_no_event_day", 0, -1, 0.2, 0.75},
        {"flag_1_no_event_day", 1, -1, 0.2, 0.75},
        {"below_trigger_on_event_day", 1, 0, 0.125, 0},  // LAI 2.5
        {"event_file_uses_event_days", 2, -1, 0.2, 0},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        epc.mort_CnW_to_litter = 0;
        mowing_struct MOW{};
        MOW.MOW_flag = k.flag;
        MOW.mgmd = k.mgmd;
        MOW.fixday_or_fixLAI_flag = 1;
        MOW.fixLAI_befMOW = 3;
        MOW.fixLAI_aftMOW = 1;
        MOW.LAI_limit_array = slot0(0);
        // the first INI transport value counts in this mode
        MOW.transport_coeff_array = slot0(50);
        MOW.transport_coeff_array[1][0] = 0;
        grass g(k.leafc);
        ASSERT_EQ(mowing(&ctrl, &epc, &MOW, &g.cf, &g.nf, &g.wf, &g.cs, &g.ns, &g.ws), 0) << k.name;
        EXPECT_NEAR(g.cf.leafc_to_MOW, k.leafc * k.share, 1e-15) << k.name;
        double cut = k.share * (k.leafc + 0.04 + 0.1 + 0.016);  // leaf, fruit, soft stem, standing dead
        EXPECT_NEAR(g.cs.MOW_transportC, 0.5 * cut, 1e-15) << k.name;
    }
}

TEST(Mowing, RefusedValuesFailTheDayAndCutNothing)
{
    struct Case {
        double limit, transport, after;
        int fixLAI;
        const char* name;  // in the message
    };
    const Case cases[] = {
        {-1, 40, 1, 0, "LAI_limit_array"},
        {1.5, 120, 1, 0, "transport_coeff_array"},
        {1.5, 40, -0.5, 1, "fixLAI_aftMOW"},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        mowing_struct MOW = event_mowing(k.limit, k.transport);
        MOW.fixday_or_fixLAI_flag = k.fixLAI;
        MOW.fixLAI_befMOW = 3;
        MOW.fixLAI_aftMOW = k.after;
        grass g(0.2);
        pvtest::Stdout out;
        int rc = mowing(&ctrl, &epc, &MOW, &g.cf, &g.nf, &g.wf, &g.cs, &g.ns, &g.ws);
        std::string text = out.stop();
        EXPECT_EQ(rc, 1) << k.name;
        EXPECT_NE(text.find(k.name), std::string::npos) << text;
        EXPECT_EQ(g.cs.leafc, 0.2) << k.name;
    }
}

TEST(Mowing, BooksStayClosedOnTheCutDayAndOnAFlushDay)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    mgmtest::stand s;
    mowing_struct MOW = event_mowing(0.2, 30);
    ASSERT_GT(epc.avg_proj_sla * s.cs.leafc, 0.2);
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns), w0 = mgmtest::water_books(s.ws);
    ASSERT_EQ(mowing(&ctrl, &epc, &MOW, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    EXPECT_GT(s.cf.leafc_to_MOW, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::water_books(s.ws), w0, 1e-12);

    MOW.mgmd = -1;
    s.cs.litr1c_strg_MOW = 1.05e-10;  // flushed today, with the other pools still full
    c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns);
    ASSERT_EQ(mowing(&ctrl, &epc, &MOW, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    EXPECT_EQ(s.cs.litr3c_strg_MOW, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
}

}  // namespace
