// Thinning: a share of every tree pool cut, stem wood and foliage partly
// taken away, the rest left as residue that decays into the litter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

thinning_struct thinning_event(double rate, double woody, double nwoody)
{
    thinning_struct THN{};
    THN.THN_flag = 1;
    THN.mgmd = 0;
    THN.thinning_rate_array = slot0(rate);
    THN.transpcoeff_woody_array = slot0(woody);
    THN.transpcoeff_nwoody_array = slot0(nwoody);
    return THN;
}

TEST(Thinning, ThirtyPercentCutStemWoodLeavesTheSiteFoliageAndRootsStay)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();  // storage_MGMmort 0.5, release 0.1 a day
    thinning_struct THN = thinning_event(0.3, 100, 0);
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    cs.leafc = 0.2, cs.leafc_storage = 0.04, cs.leafc_transfer = 0.02;
    cs.frootc = 0.1, cs.fruitc = 0.05;
    cs.livestemc = 0.5, cs.livestemc_storage = 0.01, cs.deadstemc = 4.0;
    cs.livecrootc = 0.2, cs.deadcrootc = 1.0;
    cs.gresp_storage = 0.02, cs.gresp_transfer = 0.01;
    cs.softstemc = 0.07;  // trees have none; thinning leaves it alone
    cs.litr1c_STDB = 0.01, cs.litr2c_STDB = 0.02, cs.litr4c_STDB = 0.01, cs.STDBc = 0.04;
    ns.leafn = 0.008, ns.frootn = 0.002, ns.deadstemn = 0.008, ns.livecrootn = 0.002, ns.retransn = 0.001;
    ns.litr1n_STDB = 0.0004, ns.STDBn = 0.0004;
    ws.canopyw = 0.3;

    ASSERT_EQ(thinning(&ctrl, &epc, &THN, &cf, &nf, &wf, &cs, &ns, &ws), 0);

    // 30 % of every pool, 30 % x 0.5 of the storage and transfer pools
    EXPECT_NEAR(cf.leafc_to_THN, 0.06, 1e-15);
    EXPECT_NEAR(cf.leafc_storage_to_THN, 0.006, 1e-15);
    EXPECT_NEAR(cf.leafc_transfer_to_THN, 0.003, 1e-15);
    EXPECT_NEAR(cf.deadstemc_to_THN, 1.2, 1e-15);
    EXPECT_NEAR(cf.livestemc_storage_to_THN, 0.0015, 1e-15);
    EXPECT_NEAR(cf.gresp_storage_to_THN, 0.003, 1e-15);
    EXPECT_NEAR(cf.STDBc_to_THN, 0.012, 1e-15);
    EXPECT_EQ(cs.softstemc, 0.07);
    EXPECT_NEAR(cs.leafc, 0.14, 1e-15);
    EXPECT_NEAR(cs.deadstemc, 2.8, 1e-15);
    EXPECT_NEAR(cs.litr2c_STDB, 0.014, 1e-15);
    EXPECT_NEAR(cs.STDBc, 0.028, 1e-15);
    EXPECT_NEAR(cs.SNSCsrc, 0.012, 1e-15);
    EXPECT_NEAR(wf.canopyw_to_THN, 0.09, 1e-15);
    EXPECT_NEAR(ws.canopyw, 0.21, 1e-15);
    EXPECT_NEAR(ws.canopyw_THNsnk, 0.09, 1e-15);

    // sink: 0.06 + 0.006 + 0.003 (leaf) + 0.03 (root) + 0.015 (fruit)
    // + 0.15 + 0.0015 + 1.2 (stems) + 0.06 + 0.3 (coarse roots)
    // + 0.003 + 0.0015 (growth respiration) + 0.012 (standing dead) = 1.842
    EXPECT_NEAR(cs.THNsnk, 1.842, 1e-12);
    // all cut stem wood leaves: 0.15 + 1.2
    EXPECT_NEAR(cs.THN_transportC, 1.35, 1e-12);
    // coarse roots 0.06 + 0.3 become woody residue, of which 0.1 / 100 is released today
    EXPECT_NEAR(cf.THN_to_cwdc, 0.36 * 0.001, 1e-15);
    EXPECT_NEAR(cs.cwdc_strg_THN, 0.36 * 0.999, 1e-12);
    EXPECT_NEAR(cs.cwdc, 0.00036, 1e-15);
    // residue gains: pool 1 = reserves 0.015 + 0.3 x 0.03 (root) + 0.4 x 0.06 (leaf)
    //   + 0.6 x 0.015 (fruit) + 0.012 (standing dead, all labile) = 0.069
    // pool 2 = 0.3 x 0.03 + 0.3 x 0.06 + 0.2 x 0.015 = 0.030
    // pool 3 = 0.2 x 0.03 + 0.1 x 0.06 + 0.1 x 0.015 = 0.0135
    // pool 4 = 0.2 x 0.03 + 0.2 x 0.06 + 0.1 x 0.015 = 0.0195
    const double gain[4] = {0.069, 0.030, 0.0135, 0.0195};
    const double strg[4] = {cs.litr1c_strg_THN, cs.litr2c_strg_THN, cs.litr3c_strg_THN, cs.litr4c_strg_THN};
    const double rel[4] = {cf.THN_to_litr1c, cf.THN_to_litr2c, cf.THN_to_litr3c, cf.THN_to_litr4c};
    const double litr[4] = {cs.litr1c, cs.litr2c, cs.litr3c, cs.litr4c};
    for (int k = 0; k < 4; ++k) {
        // a tenth of the residue reaches the litter on the cut day already
        EXPECT_NEAR(strg[k], 0.9 * gain[k], 1e-12) << k;
        EXPECT_NEAR(rel[k], 0.1 * gain[k], 1e-12) << k;
        EXPECT_NEAR(litr[k], 0.1 * gain[k], 1e-12) << k;
    }
    EXPECT_NEAR(cs.THNsrc, 0.0132 + 0.00036, 1e-12);

    // nitrogen: retranslocated N is cut by the share alone, 0.3 x 0.001;
    // residue pool 1 = 0.0003 + 0.3 x 0.0006 + 0.4 x 0.0024 + 0.00012 = 0.00156
    EXPECT_NEAR(nf.retransn_to_THN, 0.0003, 1e-15);
    EXPECT_NEAR(ns.litr1n_strg_THN + nf.THN_to_litr1n, 0.00156, 1e-15);
    EXPECT_NEAR(ns.THN_transportN, 0.0024, 1e-15);
    EXPECT_NEAR(ns.cwdn_strg_THN + nf.THN_to_cwdn, 0.0006, 1e-15);
}

TEST(Thinning, RefusedValuesFailTheDayAndCutNothing)
{
    struct Case {
        double rate, woody, nwoody;
        const char* names;  // the array the message must name
    };
    const Case cases[] = {
        {30, 100, 0, "thinning_rate_array"},  // a percentage where a fraction belongs
        {-0.1, 100, 0, "thinning_rate_array"},
        {0.3, 120, 0, "transpcoeff_woody_array"},
        {0.3, 100, -5, "transpcoeff_nwoody_array"},
        {NAN, 100, 0, "thinning_rate_array"},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        thinning_struct THN = thinning_event(k.rate, k.woody, k.nwoody);
        mgmtest::stand s;
        double leafc = s.cs.leafc, deadstemc = s.cs.deadstemc;
        pvtest::Stdout out;
        int rc = thinning(&ctrl, &epc, &THN, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws);
        std::string text = out.stop();
        EXPECT_EQ(rc, 1) << k.names;
        EXPECT_NE(text.find(k.names), std::string::npos) << text;
        EXPECT_EQ(s.cs.leafc, leafc);
        EXPECT_EQ(s.cs.deadstemc, deadstemc);
        EXPECT_EQ(s.cf.deadstemc_to_THN, 0);
    }
}

TEST(Thinning, BooksStayClosedOnTheCutDayAndOnAFlushDay)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    mgmtest::stand s;
    thinning_struct THN = thinning_event(0.3, 60, 20);
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns), w0 = mgmtest::water_books(s.ws);
    pvtest::Stdout out;  // the fixture's counters are not thinning's alone: its warning may show
    ASSERT_EQ(thinning(&ctrl, &epc, &THN, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    EXPECT_GT(s.cs.THN_transportC, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::water_books(s.ws), w0, 1e-12);

    // next day: both the labile and the woody residue fall below the flush
    // limit while the other residue pools still hold a lot
    THN.mgmd = -1;
    s.cs.litr1c_strg_THN = 1.05e-10;
    s.cs.cwdc_strg_THN = 1.0005e-10;
    c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns);
    double cwdc = s.cs.cwdc;
    ASSERT_EQ(thinning(&ctrl, &epc, &THN, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    out.stop();
    EXPECT_EQ(s.cs.litr2c_strg_THN, 0);
    EXPECT_EQ(s.ns.cwdn_strg_THN, 0);
    EXPECT_NEAR(s.cs.cwdc - cwdc, 1.0005e-10, 1e-16);
    EXPECT_NEAR(s.cf.THN_to_cwdc, 1.0005e-10, 1e-24);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
}

}  // namespace
