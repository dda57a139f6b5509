// Senescence into standing dead biomass and its fall into the litter.
#include <gtest/gtest.h>

#include <memory>

#include "phenology/phenology.h"
#include "run/check_balance.h"

namespace {

// Each test builds a small crop with known carbon and nitrogen pools, sets the stress, maturity or
// grazing that drives the day, and runs senescence once. Most tests do so through run_conserving,
// which measures the pools before and after the call. The expected amounts are worked out by hand
// from the rates in the constructor, so a change to a starting pool or rate shifts numbers in
// several tests.
constexpr double EPS = 1e-14;

// Every struct is value-initialised, so whatever the constructor leaves out starts at zero: stress
// days, maturity, grazing fluxes, trampling and the SNSC sums. A test sets only the drivers it
// needs.
struct Crop {
    epconst_struct epc{};
    grazing_struct grz{};
    cstate_struct cs{};
    cflux_struct cf{};
    nstate_struct ns{};
    nflux_struct nf{};
    epvar_struct epv{};

    Crop()
    {
        // The four litter shares of each tissue must add up to 1, as in 0.2 + 0.4 + 0.2 + 0.2 for
        // leaves; otherwise dead tissue would gain or lose carbon on its way to the litter pools.
        epc.leaf_cn = 25, epc.froot_cn = 40, epc.softstem_cn = 50, epc.fruit_cn = 30;
        epc.leaflitr_flab = 0.2, epc.leaflitr_fucel = 0.4, epc.leaflitr_fscel = 0.2, epc.leaflitr_flig = 0.2;
        epc.frootlitr_flab = 0.3, epc.frootlitr_fucel = 0.3, epc.frootlitr_fscel = 0.2, epc.frootlitr_flig = 0.2;
        epc.softstemlitr_flab = 0.1, epc.softstemlitr_fucel = 0.5, epc.softstemlitr_fscel = 0.2,
        epc.softstemlitr_flig = 0.2;
        epc.m_soilstress_crit = 0.3;
        epc.n_stressdays_crit = 10;
        epc.mort_SNSC_abovebiom = 0.01;
        epc.mort_SNSC_belowbiom = 0.01;
        epc.mort_SNSC_to_litter = 0.1;

        // Tissues at their EPC C:N ratios.
        cs.leafc = 1.0, ns.leafn = 0.04;
        cs.frootc = 0.5, ns.frootn = 0.0125;
        cs.softstemc = 0.4, ns.softstemn = 0.008;
        cs.fruitc = 0.3, ns.fruitn = 0.01;
        // The reserves keep the ratio of their tissue as well: 0.2 / 25 = 0.008 for leaves, 0.1 /
        // 40 = 0.0025 for fine roots.
        cs.leafc_storage = cs.leafc_transfer = 0.2;
        ns.leafn_storage = ns.leafn_transfer = 0.008;
        cs.frootc_storage = cs.frootc_transfer = 0.1;
        ns.frootn_storage = ns.frootn_transfer = 0.0025;
        cs.softstemc_storage = cs.softstemc_transfer = 0.05;
        ns.softstemn_storage = ns.softstemn_transfer = 0.001;
        cs.gresp_storage = cs.gresp_transfer = 0.03;
        ns.retransn = 0.002;
        cs.litr1c = cs.litr2c = cs.litr3c = cs.litr4c = 0.5;
        ns.litr1n = ns.litr2n = ns.litr3n = ns.litr4n = 0.01;
        // Standing dead starts with 0.1 carbon and 0.005 nitrogen in total. Several tests build
        // their expected values on these sums.
        cs.litr1c_STDB = 0.02, cs.litr2c_STDB = 0.04, cs.litr3c_STDB = 0.02, cs.litr4c_STDB = 0.02;
        ns.litr1n_STDB = 0.001, ns.litr2n_STDB = 0.002, ns.litr3n_STDB = 0.001, ns.litr4n_STDB = 0.001;
    }

    // Adds up the four pools instead of reading cs.STDBc, so that the stored sum can be tested
    // against it.
    double stdb_c() const { return cs.litr1c_STDB + cs.litr2c_STDB + cs.litr3c_STDB + cs.litr4c_STDB; }
    double stdb_n() const { return ns.litr1n_STDB + ns.litr2n_STDB + ns.litr3n_STDB + ns.litr4n_STDB; }
    // Balance of the checks (standing dead outside it) and the physical
    // totals (standing dead included) must both survive a call.
    void totals(double* cbal, double* nbal, double* c, double* n)
    {
        check_carbon_balance(&cs, 1, cbal);
        check_nitrogen_balance(&ns, 1, nbal);
        *c = cs.leafc + cs.leafc_storage + cs.leafc_transfer + cs.frootc + cs.frootc_storage + cs.frootc_transfer +
             cs.softstemc + cs.softstemc_storage + cs.softstemc_transfer + cs.fruitc + cs.gresp_storage +
             cs.gresp_transfer + cs.litr1c + cs.litr2c + cs.litr3c + cs.litr4c + stdb_c();
        *n = ns.leafn + ns.leafn_storage + ns.leafn_transfer + ns.frootn + ns.frootn_storage + ns.frootn_transfer +
             ns.softstemn + ns.softstemn_storage + ns.softstemn_transfer + ns.fruitn + ns.retransn + ns.litr1n +
             ns.litr2n + ns.litr3n + ns.litr4n + stdb_n();
    }
    // Runs senescence and checks conservation.
    void run_conserving()
    {
        double b0, nb0, c0, n0, b1, nb1, c1, n1;
        totals(&b0, &nb0, &c0, &n0);
        // A failed ASSERT_EQ leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_EQ(senescence(&epc, &grz, &cs, &cf, &ns, &nf, &epv), 0);
        totals(&b1, &nb1, &c1, &n1);
        // EPS is an absolute tolerance; it suits pools of about 1 or less, where rounding errors
        // are near 1e-16.
        EXPECT_NEAR(b1, b0, EPS);
        EXPECT_NEAR(nb1, nb0, EPS);
        EXPECT_NEAR(c1, c0, EPS);
        EXPECT_NEAR(n1, n0, EPS);
    }
};

TEST(Senescence, DroughtMovesBiomassIntoStandingDeadAndStandingDeadIntoLitter)
{
    auto s = std::make_unique<Crop>();
    s->epv.dsws = 5;
    s->epv.m_soilstress = 0;
    s->run_conserving();
    // smsi 1, eA 5/10 -> above 0.01 + 0.99 x 0.5 = 0.505; eB 0.1 -> below 0.01 + 0.99 x 0.1 = 0.109.
    const double above = 0.505, below = 0.109;
    const cflux_struct& cf = s->cf;
    EXPECT_NEAR(cf.m_leafc_to_SNSC, above, EPS);
    EXPECT_NEAR(cf.m_softstemc_to_SNSC, 0.4 * above, EPS);
    EXPECT_NEAR(cf.m_frootc_to_SNSC, 0.5 * below, EPS);
    EXPECT_NEAR(cf.m_leafc_storage_to_SNSC, 0.2 * below, EPS);
    EXPECT_NEAR(cf.m_gresp_transfer_to_SNSC, 0.03 * below, EPS);
    // Drought takes nothing from the fruit, although it is above ground.
    EXPECT_EQ(cf.m_fruitc_to_SNSC, 0);
    EXPECT_EQ(s->cs.fruitc, 0.3);
    EXPECT_NEAR(s->cs.leafc, 1 - above, EPS);
    EXPECT_NEAR(s->nf.m_leafn_to_SNSC, above / 25, EPS);
    EXPECT_NEAR(s->nf.m_retransn_to_SNSC, 0.002 * below, EPS);

    // Labile standing dead: yesterday's 0.02, plus leaf and stem labile
    // shares, plus the leaf, soft stem and growth respiration reserves.
    const double into1 = above * 0.2 + 0.4 * above * 0.1 + (0.2 + 0.2 + 0.05 + 0.05 + 0.03 + 0.03) * below;
    const double stdb1 = 0.02 + into1;
    // Dead fine roots go straight to the litter; a tenth of the standing dead falls.
    EXPECT_NEAR(cf.SNSC_to_litr1c, 0.5 * below * 0.3 + 0.2 * below + 0.1 * stdb1, EPS);
    EXPECT_NEAR(s->cs.litr1c_STDB, 0.9 * stdb1, EPS);
    EXPECT_NEAR(s->cs.STDBc, s->stdb_c(), EPS);
    // Reserves enter only the labile pool, so the cellulose pool gains just leaf and stem: 0.202 +
    // 0.101 = 0.303.
    const double into2 = above * 0.4 + 0.4 * above * 0.5;
    EXPECT_NEAR(cf.SNSC_to_litr2c, 0.5 * below * 0.3 + 0.1 * (0.04 + into2), EPS);
    // The fall is a tenth of all four standing dead pools after today's input: 0.1 x (0.1 +
    // 0.76804) = 0.086804. Dead fine roots are not in it, as they bypass standing dead.
    EXPECT_NEAR(cf.m_STDBc_to_SNSC,
                0.1 * (stdb1 + 0.04 + into2 + 0.02 + above * 0.2 + 0.4 * above * 0.2 + 0.02 + above * 0.2 +
                       0.4 * above * 0.2),
                EPS);
    // The running sum started at zero, so after one call it equals the day's flux.
    EXPECT_NEAR(s->cs.SNSCsnk, cf.m_vegc_to_SNSC, EPS);
}

TEST(Senescence, NoStressDaysMeansNoDroughtMortality)
{
    auto s = std::make_unique<Crop>();
    // With zero stress days even the base mortality of 0.01 is not applied, although the stress
    // multiplier is at its worst value.
    s->epv.dsws = 0;
    s->epv.m_soilstress = 0;
    s->run_conserving();
    EXPECT_EQ(s->cf.m_leafc_to_SNSC, 0);
    EXPECT_EQ(s->cf.m_frootc_to_SNSC, 0);
    EXPECT_EQ(s->cs.leafc, 1.0);
    EXPECT_NEAR(s->cf.m_STDBc_to_SNSC, 0.1 * 0.1, EPS);  // standing dead still falls
}

TEST(Senescence, NoStressAndNoStandingDeadChangesNothing)
{
    auto s = std::make_unique<Crop>();
    s->epv.dsws = 0;
    for (double* p : {&s->cs.litr1c_STDB, &s->cs.litr2c_STDB, &s->cs.litr3c_STDB, &s->cs.litr4c_STDB,
                      &s->ns.litr1n_STDB, &s->ns.litr2n_STDB, &s->ns.litr3n_STDB, &s->ns.litr4n_STDB})
        *p = 0;
    // The four pools are zero while the stored sums are not, so the sums must be recomputed even
    // on a day when nothing moves.
    s->cs.STDBc = 0.5;  // stale sums are brought up to date
    s->ns.STDBn = 0.01;
    const cstate_struct cs0 = s->cs;
    s->run_conserving();
    EXPECT_EQ(s->cs.STDBc, 0);
    EXPECT_EQ(s->ns.STDBn, 0);
    EXPECT_EQ(s->cs.leafc, cs0.leafc);
    EXPECT_EQ(s->cs.litr1c, cs0.litr1c);
    EXPECT_EQ(s->cs.SNSCsrc, cs0.SNSCsrc);
    EXPECT_EQ(s->cf.SNSC_to_litr1c, 0);
}

TEST(Senescence, MatureCropShedsAtMostTheLeavesLeft)
{
    auto s = std::make_unique<Crop>();
    s->epc.mort_SNSC_abovebiom = 0.2;
    s->epc.mort_SNSC_leafphen = 0.8;
    s->epv.maturity = 1;
    // Uncapped, leaves would lose 0.5 + 0.8 = 1.3 times their carbon and go negative.
    s->epv.dsws = 3;  // above = 0.2 + 0.8 x 3/8 = 0.5; leafphen cut to 0.5
    s->epc.n_stressdays_crit = 8;
    s->epv.m_soilstress = 0;
    s->run_conserving();
    EXPECT_NEAR(s->cf.m_leafc_to_SNSC, 1.0, EPS);
    EXPECT_NEAR(s->cs.leafc, 0, EPS);
    EXPECT_NEAR(s->cf.m_softstemc_to_SNSC, 0.4 * 0.5, EPS);  // the stem only at the drought rate
}

TEST(Senescence, LeaflessPlantStillShedsByPhenologyAndItsStandingDeadFalls)
{
    auto s = std::make_unique<Crop>();
    s->cs.leafc = 0;
    s->ns.leafn = 0;
    // The same stress days killed roots and stem in the drought test; here the missing leaves
    // switch that off, and the phenology rate acts on a leaf pool of zero.
    s->epv.dsws = 5;  // no leaves: no drought mortality at all
    s->epc.mort_SNSC_leafphen = 0.3;
    s->epv.maturity = 1;
    s->run_conserving();
    EXPECT_EQ(s->cf.m_frootc_to_SNSC, 0);
    EXPECT_EQ(s->cf.m_softstemc_to_SNSC, 0);
    EXPECT_NEAR(s->cf.m_STDBc_to_SNSC, 0.1 * 0.1, EPS);
}

TEST(Senescence, TramplingOnAGrazingDayBringsAllStandingDeadDown)
{
    auto s = std::make_unique<Crop>();
    s->epc.mort_SNSC_to_litter = 0.5;
    s->grz.trampleff_act = 3;  // 1.5, held at 1
    // A leaf flux to grazing marks the day as grazed, which is what lets trampling count.
    s->cf.leafc_to_GRZ = 0.01;
    s->run_conserving();
    EXPECT_EQ(s->stdb_c(), 0);
    EXPECT_EQ(s->stdb_n(), 0);
    EXPECT_EQ(s->cs.STDBc, 0);
    EXPECT_NEAR(s->cs.litr2c, 0.54, EPS);
    EXPECT_NEAR(s->cs.SNSCsrc, 0.1, EPS);
    EXPECT_NEAR(s->ns.SNSCsrc, 0.005, EPS);

    // Without grazing the same trampling effect does nothing.
    auto t = std::make_unique<Crop>();
    t->epc.mort_SNSC_to_litter = 0.5;
    t->grz.trampleff_act = 3;
    t->run_conserving();
    // Only the plain rate applies: half of 0.1 stays standing.
    EXPECT_NEAR(t->stdb_c(), 0.05, EPS);
}

// The share of the standing dead biomass that falls in a day is the EPC
// fall rate, times the trampling effect on a grazing day (at most all of
// it). No plant tissue dies here, so only the standing dead moves.
TEST(Senescence, TramplingMultipliesTheEpcFallRateOnGrazingDays)
{
    const struct {
        double to_litter, trampling;
        bool grazed;
        double share;  // worked by hand
    } cases[] = {
        {0.1, 2.0, true, 0.2},   // 0.1 x 2
        {0.1, 0.5, true, 0.05},  // 0.1 x 0.5: trampling can slow the fall too
        {0.1, 2.0, false, 0.1},  // no grazing today: the EPC rate alone
        {0.4, 3.0, true, 1.0},   // 1.2, held at all of it
    };
    for (const auto& c : cases) {
        auto s = std::make_unique<Crop>();
        s->epc.mort_SNSC_abovebiom = s->epc.mort_SNSC_belowbiom = 0;
        s->epc.mort_SNSC_to_litter = c.to_litter;
        s->grz.trampleff_act = c.trampling;
        s->cf.leafc_to_GRZ = c.grazed ? 0.01 : 0;
        s->run_conserving();
        // 0.10 kgC m-2 of standing dead, 0.04 of it unshielded cellulose.
        EXPECT_NEAR(s->stdb_c(), 0.10 * (1 - c.share), EPS) << c.share;
        EXPECT_NEAR(s->cs.litr2c, 0.5 + 0.04 * c.share, EPS) << c.share;
        EXPECT_NEAR(s->cs.SNSCsrc, 0.10 * c.share, EPS) << c.share;
        EXPECT_NEAR(s->ns.SNSCsrc, 0.005 * c.share, EPS) << c.share;
        EXPECT_EQ(s->cs.leafc, 1.0);
    }
}

TEST(Senescence, VanishingStandingDeadIsClearedIntoTheLitter)
{
    auto s = std::make_unique<Crop>();
    s->epc.mort_SNSC_to_litter = 0.5;
    // One pool below the limit clears all four, in carbon and nitrogen, although the others would
    // still hold half of their content.
    s->cs.litr1c_STDB = 1e-10;  // halves to 5e-11, below the clean-up limit
    s->run_conserving();
    EXPECT_EQ(s->stdb_c(), 0);
    EXPECT_EQ(s->stdb_n(), 0);
    // Everything left in standing dead biomass has reached the litter.
    EXPECT_NEAR(s->cs.litr2c, 0.5 + 0.04, EPS);
    EXPECT_NEAR(s->ns.litr4n, 0.01 + 0.001, EPS);
}

}  // namespace
