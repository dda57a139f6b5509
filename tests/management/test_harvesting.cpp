// Harvesting: leaves and fruit cut whole, the soft stem down to the stubble;
// the fruit leaves the site, the rest partly stays as residue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

// Slot 0 counts as today's event (mgmd 0), so harvesting() can be called directly, without
// management() having picked a slot first. Fields not set here stay zero through the empty braces.
harvesting_struct harvest(double snag, double transport)
{
    harvesting_struct HRV{};
    HRV.HRV_flag = 1;
    HRV.mgmd = 0;
    HRV.snag_array = slot0(snag);
    HRV.transport_coeff_array = slot0(transport);
    return HRV;
}

// The members start at zero, so a pool the constructor does not name is empty and adds nothing to
// the sums worked out by hand in the tests. The soft-stem carbon is the one value that varies,
// since it decides how much of the stem stands above the stubble.
struct crop {
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    explicit crop(double softstemc)
    {
        cs.leafc = 0.1, cs.leafc_storage = 0.02, cs.fruitc = 0.3, cs.fruitc_storage = 0.01;
        cs.softstemc = softstemc, cs.softstemc_transfer = 0.04, cs.gresp_transfer = 0.01;
        cs.frootc = 0.05;
        // The total STDBc equals its one filled part, litr2c_STDB, so the 0.02 taken from the
        // total can be followed into residue pool 2.
        cs.litr2c_STDB = 0.02, cs.STDBc = 0.02;
        ns.leafn = 0.004, ns.leafn_storage = 0.001, ns.retransn = 0.002, ns.fruitn = 0.01;
        // Nitrogen follows the carbon at a ratio of 50: 0.2 gives 0.004, and an empty stem has no
        // nitrogen either.
        ns.softstemn = softstemc / 50;
        ws.canopyw = 0.2;
    }
};

// Follows one harvest by hand, from the cut pools to the residue that stays and the part that
// leaves the site.
TEST(Harvesting, StubbleStaysFruitLeavesTheSite)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    // With this rate at 0 the residue still lies whole in the litr1 to litr4 _strg_HRV pools after
    // the call, which the sums below need.
    epc.mort_CnW_to_litter = 0;
    harvesting_struct HRV = harvest(0.05, 30);  // 70 % of the cut stays
    crop k(0.2);                                // soft-stem share 1 - 0.05 / 0.2 = 0.75

    ASSERT_EQ(harvesting(&ctrl, &epc, &HRV, &k.cf, &k.nf, &k.wf, &k.cs, &k.ns, &k.ws), 0);
    EXPECT_NEAR(k.cf.softstemc_to_HRV, 0.15, 1e-15);
    EXPECT_NEAR(k.cs.softstemc, 0.05, 1e-15);
    // Reserve pools lose half. The soft stem's reserve is scaled by the cut share as well, giving
    // 0.015, while the leaf reserve simply goes from 0.02 to 0.01.
    EXPECT_NEAR(k.cf.softstemc_transfer_to_HRV, 0.04 * 0.75 * 0.5, 1e-15);
    EXPECT_EQ(k.cs.leafc, 0);
    EXPECT_EQ(k.cs.fruitc, 0);
    EXPECT_NEAR(k.cf.leafc_storage_to_HRV, 0.01, 1e-15);
    EXPECT_NEAR(k.cf.gresp_transfer_to_HRV, 0.005, 1e-15);
    EXPECT_NEAR(k.cf.STDBc_to_HRV, 0.02, 1e-15);
    EXPECT_NEAR(k.wf.canopyw_to_HRV, 0.2, 1e-15);
    // Fine roots are not part of the cut.
    EXPECT_EQ(k.cs.frootc, 0.05);

    // sink 0.1 + 0.01 + 0.3 + 0.005 + 0.15 + 0.015 + 0.005 + 0.02 = 0.605
    EXPECT_NEAR(k.cs.HRVsnk, 0.605, 1e-15);
    // pool 1 = carbon reserves 0.01 + 0.015 + 0.005 + 0.7 x (0.4 x 0.1 + 0.5 x 0.15) = 0.1105
    // pool 2 = 0.7 x (0.3 x 0.1 + 0.2 x 0.15 + 0.02) = 0.056
    EXPECT_NEAR(k.cs.litr1c_strg_HRV, 0.1105, 1e-15);
    EXPECT_NEAR(k.cs.litr2c_strg_HRV, 0.056, 1e-15);
    // off site: all fruit 0.3 with its cut storage 0.005, and 0.3 x (0.1 + 0.15 + 0.02)
    EXPECT_NEAR(k.cs.HRV_transportC, 0.386, 1e-15);
    // everything harvested is either residue or taken away
    double residue = k.cs.litr1c_strg_HRV + k.cs.litr2c_strg_HRV + k.cs.litr3c_strg_HRV + k.cs.litr4c_strg_HRV;
    // Closes the balance from the other side: 0.605 cut, less 0.386 taken away, leaves 0.219 in
    // the four residue pools.
    EXPECT_NEAR(k.cs.HRVsnk - residue - k.cs.HRV_transportC, 0, 1e-15);

    // nitrogen reserves stay by 70 %: 0.7 x (0.0005 + 0.001)
    //   + 0.7 x (0.4 x 0.004 + 0.5 x 0.003) = 0.00322; the other 30 % of the reserves leave
    EXPECT_NEAR(k.ns.litr1n_strg_HRV, 0.00322, 1e-15);
    // Unlike the carbon reserves, which stay in full, the nitrogen reserves are split 70 to 30. So
    // 0.01 of fruit, 0.0021 of leaf and stem and 0.00045 of reserves leave, 0.01255 in all.
    EXPECT_NEAR(k.ns.HRV_transportN, 0.01 + 0.3 * (0.004 + 0.003) + 0.3 * 0.0015, 1e-15);
    residue = k.ns.litr1n_strg_HRV + k.ns.litr2n_strg_HRV + k.ns.litr3n_strg_HRV + k.ns.litr4n_strg_HRV;
    EXPECT_NEAR(k.ns.HRVsnk - residue - k.ns.HRV_transportN, 0, 1e-15);
}

// The share formula must not be used here: at 0.03 it gives 1 - 0.05 / 0.03 = -0.67, a negative
// cut, and at 0.05 it gives 0, which would leave the stem standing. The share is 1 instead.
TEST(Harvesting, SoftStemAtOrBelowTheStubbleIsTakenWhole)
{
    struct Case {
        const char* name;
        double softstemc;
        int onscreen;
    };
    const Case cases[] = {
        {"no_soft_stem", 0, 1},  // no 0.05 / 0 share
        {"below_snag", 0.03, 1},
        {"at_snag_quiet", 0.05, 0},
    };
    for (const Case& c : cases) {
        control_struct ctrl{};
        ctrl.onscreen = c.onscreen;
        epconst_struct epc = mgmtest::plant_type();
        harvesting_struct HRV = harvest(0.05, 30);
        crop k(c.softstemc);
        pvtest::Stdout out;
        ASSERT_EQ(harvesting(&ctrl, &epc, &HRV, &k.cf, &k.nf, &k.wf, &k.cs, &k.ns, &k.ws), 0) << c.name;
        std::string text = out.stop();
        EXPECT_EQ(k.cs.softstemc, 0) << c.name;
        EXPECT_EQ(k.cf.softstemc_to_HRV, c.softstemc) << c.name;
        // With a share of 1 the reserve loses 0.04 x 1 x 0.5 = 0.02, even when there is no stem
        // carbon.
        EXPECT_NEAR(k.cf.softstemc_transfer_to_HRV, 0.02, 1e-15) << c.name;
        // A division by the empty stem would give minus infinity, and that times a zero pool is
        // NaN, which would spread into the residue.
        EXPECT_FALSE(std::isnan(k.cs.litr1c_strg_HRV)) << c.name;
        // The notice depends on onscreen alone; the cut is the same in the quiet case.
        EXPECT_EQ(text, c.onscreen ? "sofstem carbon content is less than snag set in INI file\n" : "") << c.name;
    }
}

// A day without harvest succeeds and changes nothing, while a negative snag or transport value
// returns 1, names the array, and leaves the crop uncut. The message comes although onscreen is 0.
TEST(Harvesting, NoHarvestDayCutsNothingAndRefusedValuesFail)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    harvesting_struct HRV = harvest(0.05, 30);
    HRV.mgmd = -1;
    crop k(0.2);
    ASSERT_EQ(harvesting(&ctrl, &epc, &HRV, &k.cf, &k.nf, &k.wf, &k.cs, &k.ns, &k.ws), 0);
    EXPECT_EQ(k.cs.fruitc, 0.3);
    EXPECT_EQ(k.cs.HRVsnk, 0);

    struct Case {
        double snag, transport;
        const char* name;
    };
    for (const Case& c : {Case{-0.1, 30, "snag_array"}, Case{0.05, -1, "transport_coeff_array"}}) {
        HRV = harvest(c.snag, c.transport);
        crop bad(0.2);
        pvtest::Stdout out;
        EXPECT_EQ(harvesting(&ctrl, &epc, &HRV, &bad.cf, &bad.nf, &bad.wf, &bad.cs, &bad.ns, &bad.ws), 1);
        std::string text = out.stop();
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_EQ(bad.cs.fruitc, 0.3) << c.name;
    }
}

TEST(Harvesting, BooksStayClosedAndTheOffSiteCountersHoldWhatLeft)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    mgmtest::stand s;
    harvesting_struct HRV = harvest(0.05, 40);
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns), w0 = mgmtest::water_books(s.ws);
    const double sc0 = mgmtest::site_carbon_books(s.cs), sn0 = mgmtest::site_nitrogen_books(s.ns);
    ASSERT_EQ(harvesting(&ctrl, &epc, &HRV, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    // Makes sure that fruit reserves were really cut, so the balances below are not met just
    // because nothing moved.
    EXPECT_GT(s.cf.fruitc_storage_to_HRV, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::water_books(s.ws), w0, 1e-12);
    // what the harvest took off the site is all in the off-site counters
    EXPECT_NEAR(mgmtest::site_carbon_books(s.cs), sc0, 1e-12);
    EXPECT_NEAR(mgmtest::site_nitrogen_books(s.ns), sn0, 1e-12);

    HRV.mgmd = -1;
    // The books are taken again after this value is set, so it is part of the starting total. At
    // 1.05e-10 it is about a hundred times the tolerance, and dropping it without booking it would
    // show.
    s.cs.litr1c_strg_HRV = 1.05e-10;
    c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns);
    ASSERT_EQ(harvesting(&ctrl, &epc, &HRV, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    EXPECT_EQ(s.cs.litr4c_strg_HRV, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
}

}  // namespace
