// Grazing: the herd's carbon intake taken from the leaves (and the same share
// of the other grazed pools), excrement returned to the litter, emissions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

// 10 livestock units per hectare of 500 kg, each eating 10 kg dry matter a
// day with 40 % carbon: intake = 10 x 0.4 x 10 / 10000 = 0.004 kgC m-2 d-1.
// 30 % of the dry matter eaten is excreted (35 % C, 3 % N), 80 % of it
// reaches the litter.
grazing_struct herd()
{
    // A complete and valid herd, from which the tests change single values. Shares and contents
    // are entered in percent, so 30 acts as 0.3.
    grazing_struct GRZ{};
    GRZ.GRZ_flag = 1;
    // Selects slot 0, the one slot0 fills; -1 would mean a day outside grazing.
    GRZ.mgmd = 0;
    GRZ.trampling_effect = slot0(2);
    GRZ.weight_LSU = slot0(500);
    GRZ.stocking_rate_array = slot0(10);
    GRZ.DMintake_array = slot0(10);
    GRZ.prop_DMintake2excr_array = slot0(30);
    GRZ.prop_excr2litter_array = slot0(80);
    GRZ.DM_Ccontent_array = slot0(40);
    GRZ.EXCR_Ncontent_array = slot0(3);
    GRZ.EXCR_Ccontent_array = slot0(35);
    GRZ.Nexrate = slot0(0.5);
    GRZ.EFman_N2O = slot0(0.02);
    // Yearly factors chosen for round daily ones: 36.5 / 365 = 0.1 and 73 / 365 = 0.2, which is
    // why fermentation gives twice the methane of the manure.
    GRZ.EFman_CH4 = slot0(36.5);
    GRZ.EFfer_CH4 = slot0(73);
    return GRZ;
}

// A small stand with round values in the pools that grazing draws on, and fine roots as a pool it
// must leave alone. Litter and counters start at zero, so the tests can read them as the amounts
// of one day.
struct pasture {
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    // Leaf carbon is the parameter because it decides both whether the herd eats and which share
    // of the other pools goes with it.
    explicit pasture(double leafc)
    {
        cs.leafc = leafc, cs.leafc_storage = 0.05, cs.fruitc = 0.02, cs.softstemc = 0.08, cs.gresp_storage = 0.01;
        cs.frootc = 0.2;
        // Only one standing-dead part is filled, so the total has to be given the same value.
        cs.litr3c_STDB = 0.03, cs.STDBc = 0.03;
        ns.leafn = leafc / 25, ns.retransn = 0.002;
        ws.canopyw = 0.5;
    }
};

// N2O = 0.001 LSU m-2 x 0.5 x 500 / 1000 x 0.02 x 0.015 x 1e6 = 0.075
// CH4 manure = 36.5 / 365 x 0.001 x 12 / 16 x 1e6 = 75, fermentation 150
void expect_emissions(const pasture& p)
{
    // Emissions follow from the animals and not from what they ate, so the same numbers hold for
    // days with and without enough grass.
    EXPECT_NEAR(p.nf.N2O_flux_GRZ, 0.075, 1e-12);
    EXPECT_NEAR(p.cf.CH4_flux_MANURE, 75, 1e-9);
    EXPECT_NEAR(p.cf.CH4_flux_FERMENT, 150, 1e-9);
}

TEST(Grazing, TheIntakeSetsTheShareAndExcrementFollowsLeafLitter)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    grazing_struct GRZ = herd();
    pasture p(0.1);  // share = 0.004 / 0.1 = 0.04

    ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &p.cf, &p.nf, &p.wf, &p.cs, &p.ns, &p.ws), 0);
    // The intake is met from the leaves in full; the share it makes of them, 0.04, is then applied
    // to the other pools.
    EXPECT_NEAR(p.cf.leafc_to_GRZ, 0.004, 1e-15);
    EXPECT_NEAR(p.cs.leafc, 0.096, 1e-15);
    // Fruit and soft stem lose the plain share: 0.02 x 0.04 and 0.08 x 0.04. This comes on top of
    // the intake and does not reduce what is taken from the leaves.
    EXPECT_NEAR(p.cf.fruitc_to_GRZ, 0.0008, 1e-15);
    EXPECT_NEAR(p.cf.softstemc_to_GRZ, 0.0032, 1e-15);
    // Storage, growth respiration storage and retranslocated nitrogen lose only half the share,
    // through storage_MGMmort.
    EXPECT_NEAR(p.cf.leafc_storage_to_GRZ, 0.05 * 0.04 * 0.5, 1e-15);
    EXPECT_NEAR(p.cf.gresp_storage_to_GRZ, 0.01 * 0.04 * 0.5, 1e-15);
    EXPECT_NEAR(p.nf.retransn_to_GRZ, 0.002 * 0.04 * 0.5, 1e-15);
    EXPECT_NEAR(p.cf.STDBc_to_GRZ, 0.0012, 1e-15);
    EXPECT_NEAR(p.cs.STDBc, 0.0288, 1e-15);
    // Standing dead biomass is outside the balanced stores, so what is eaten of it first has to
    // come in as a source; otherwise the grazing sink would count carbon that the stores never
    // held.
    EXPECT_NEAR(p.cs.SNSCsrc, 0.0012, 1e-15);
    EXPECT_NEAR(p.wf.canopyw_to_GRZ, 0.02, 1e-15);
    EXPECT_NEAR(p.ws.canopyw_GRZsnk, 0.02, 1e-15);
    // Compared exactly: the roots must not be touched at all, not even by rounding.
    EXPECT_EQ(p.cs.frootc, 0.2);
    EXPECT_EQ(GRZ.trampleff_act, 2);

    // dry matter eaten 0.004 / 0.4 = 0.01, excreted 0.003: carbon 0.00105,
    // nitrogen 0.00009, of which 80 % reaches the litter by the leaf shares
    const double fr[4] = {0.4, 0.3, 0.1, 0.2};
    // Excrement is worked out from the leaf intake alone, not from the fruit, stem or standing
    // dead biomass taken with it. The first pool gets 0.4 x 0.00105 x 0.8 = 0.000336.
    const double toc[4] = {p.cf.GRZ_to_litr1c, p.cf.GRZ_to_litr2c, p.cf.GRZ_to_litr3c, p.cf.GRZ_to_litr4c};
    const double ton[4] = {p.nf.GRZ_to_litr1n, p.nf.GRZ_to_litr2n, p.nf.GRZ_to_litr3n, p.nf.GRZ_to_litr4n};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(toc[k], fr[k] * 0.00105 * 0.8, 1e-15) << k;
        EXPECT_NEAR(ton[k], fr[k] * 0.00009 * 0.8, 1e-15) << k;
    }
    EXPECT_NEAR(p.cs.litr1c, 0.4 * 0.00105 * 0.8, 1e-15);
    // The source holds only what reaches the litter, 0.00084 of the 0.00105 excreted.
    EXPECT_NEAR(p.cs.GRZsrc, 0.00105 * 0.8, 1e-15);
    EXPECT_NEAR(p.ns.GRZsrc, 0.00009 * 0.8, 1e-15);
    expect_emissions(p);
}

// The leaves have to exceed the intake: exactly 0.004 is still not enough, so a herd never strips
// the field bare. The leafless case also keeps the share from being divided by zero.
TEST(Grazing, NotEnoughGrassNothingEatenEmissionsReported)
{
    struct Case {
        const char* name;
        double leafc;
    };
    for (const Case& k : {Case{"less_than_the_intake", 0.003}, Case{"exactly_the_intake", 0.004},
                          Case{"leafless", 0}}) {
        control_struct ctrl{};
        // The message is compared word for word, so screen output is switched on and the day of
        // the year is fixed.
        ctrl.onscreen = 1;
        ctrl.yday = 150;
        epconst_struct epc = mgmtest::plant_type();
        grazing_struct GRZ = herd();
        pasture p(k.leafc);
        // Capturing has to begin before the call; stop() then hands back what was printed.
        pvtest::Stdout out;
        ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &p.cf, &p.nf, &p.wf, &p.cs, &p.ns, &p.ws), 0) << k.name;
        EXPECT_EQ(out.stop(), "not enough grass for grazing on yday: 150\n") << k.name;
        EXPECT_EQ(p.cs.leafc, k.leafc) << k.name;
        EXPECT_EQ(p.cf.leafc_to_GRZ, 0) << k.name;
        // Without enough leaves the herd does not turn to standing dead biomass either.
        EXPECT_EQ(p.cs.STDBc, 0.03) << k.name;
        EXPECT_EQ(p.cf.GRZ_to_litr1c, 0) << k.name;
        EXPECT_EQ(p.cs.GRZsrc, 0) << k.name;
        expect_emissions(p);
    }
}

TEST(Grazing, DegenerateHerdsGiveNumbers)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    // dry matter without carbon: nothing eaten, nothing excreted (no 0 / 0)
    grazing_struct GRZ = herd();
    // Converting the intake back to dry matter would divide 0 by 0 here. A NaN would fail the
    // comparisons with 0 below, since it equals nothing.
    GRZ.DM_Ccontent_array = slot0(0);
    pasture p(0.1);
    ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &p.cf, &p.nf, &p.wf, &p.cs, &p.ns, &p.ws), 0);
    EXPECT_EQ(p.cf.leafc_to_GRZ, 0);
    EXPECT_EQ(p.cf.GRZ_to_litr1c, 0);
    EXPECT_EQ(p.cs.leafc, 0.1);

    // no animals on a leafless field
    GRZ = herd();
    // Intake and leaf carbon are both zero, so the share would be 0 / 0.
    GRZ.stocking_rate_array = slot0(0);
    pasture bare(0);
    // Keeps a possible message out of the test output; its text is not checked here.
    pvtest::Stdout out;
    ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &bare.cf, &bare.nf, &bare.wf, &bare.cs, &bare.ns, &bare.ws), 0);
    out.stop();
    EXPECT_EQ(bare.cf.leafc_to_GRZ, 0);
    EXPECT_EQ(bare.nf.N2O_flux_GRZ, 0);
    EXPECT_FALSE(std::isnan(bare.cs.leafc));
}

TEST(Grazing, OutsideThePeriodAndRefusedValues)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    grazing_struct GRZ = herd();
    GRZ.mgmd = -1;
    // Differs from the 2 in the herd's array, so the check below can tell a value left alone from
    // one reset or read again.
    GRZ.trampleff_act = 3;  // of the last period
    pasture p(0.1);
    ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &p.cf, &p.nf, &p.wf, &p.cs, &p.ns, &p.ws), 0);
    EXPECT_EQ(p.cs.leafc, 0.1);
    // Outside the period the animals are gone, so unlike on a day with too little grass there are
    // no emissions.
    EXPECT_EQ(p.nf.N2O_flux_GRZ, 0);
    EXPECT_EQ(p.cf.CH4_flux_FERMENT, 0);
    EXPECT_EQ(GRZ.trampleff_act, 3);

    struct Case {
        mgm_array grazing_struct::*array;
        double value;
        const char* name;
    };
    // One negative rate, one content above 100 percent and one negative share. Each has to end in
    // return code 1 and a message naming the array.
    const Case cases[] = {
        {&grazing_struct::stocking_rate_array, -10, "stocking_rate_array"},
        {&grazing_struct::DM_Ccontent_array, 140, "DM_Ccontent_array"},
        {&grazing_struct::prop_excr2litter_array, -1, "prop_excr2litter_array"},
    };
    for (const Case& k : cases) {
        // A fresh herd each time undoes the previous bad value and sets the day back to slot 0, so
        // exactly one value is wrong and grazing is due.
        GRZ = herd();
        GRZ.*k.array = slot0(k.value);
        pasture q(0.1);
        pvtest::Stdout out;
        EXPECT_EQ(grazing(&ctrl, &epc, &GRZ, &q.cf, &q.nf, &q.wf, &q.cs, &q.ns, &q.ws), 1) << k.name;
        std::string text = out.stop();
        EXPECT_NE(text.find(k.name), std::string::npos) << text;
        // Leaves as before show that the values are checked before anything is taken.
        EXPECT_EQ(q.cs.leafc, 0.1) << k.name;
    }
}

TEST(Grazing, BooksStayClosed)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    mgmtest::stand s;
    grazing_struct GRZ = herd();
    // Taken before the call, as only the change in the books tells anything.
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns), w0 = mgmtest::water_books(s.ws);
    ASSERT_EQ(grazing(&ctrl, &epc, &GRZ, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    // Guards against an empty pass: if nothing were eaten, the books would balance trivially. The
    // stand's 0.023 of leaf carbon is enough for the intake of 0.004.
    EXPECT_GT(s.cf.leafc_to_GRZ, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::water_books(s.ws), w0, 1e-12);
}

}  // namespace
