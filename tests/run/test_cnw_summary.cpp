// Daily summary: flux signs, running totals, the litter split.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "run/cnw_summary.h"

namespace {

// Feeds hand-made daily fluxes and pools to cnw_summary and checks what it writes to the summary
// record, and to the litter split held in the carbon state. Each test fills a zeroed Day, runs it
// and reads the results back from the same records. Running totals and the split are both input
// and output, so the values set before a run act as yesterday's. The last test runs two equal
// Days, one with the management sums and one without, and compares the bytes.
constexpr double EPS = 1e-15;

// Every record starts at zero, so a test sets only the terms it is about and any field left alone
// adds nothing to the expected sums.
struct Day {
    cstate_struct cs{};
    cflux_struct cf{};
    nstate_struct ns{};
    nflux_struct nf{};
    wflux_struct wf{};
    epvar_struct epv{};
    summary_struct sum{};
    // The default day 100 is not day 0, so the annual NPP total does not restart unless a test
    // asks for it.
    int run(int yday = 100) { return cnw_summary(yday, &cs, &cf, &ns, &nf, &wf, &epv, &sum); }
};

TEST(CnwSummary, FluxesNeeSignAndNbpCountManagementButNotFireOrThinning)
{
    auto d = std::make_unique<Day>();
    d->cf.psnsun_to_cpool = 0.003;
    d->cf.psnshade_to_cpool = 0.002;     // gpp 0.005
    d->cf.leaf_day_mr = 0.001;
    d->cf.froot_mr = 0.001;              // mr 0.002
    d->cf.cpool_leaf_gr = 0.0005;
    d->cf.transfer_softstem_gr = 0.0005;  // gr 0.001
    d->cf.litr1_hr = 0.0005;
    d->cf.soil4_hr = 0.0005;             // hr 0.001 -> npp 0.002, nep 0.001
    d->cf.m_leafc_to_fire = 0.0001;
    d->cf.m_cwdc_to_fire = 0.0003;       // fire 0.0004
    d->cf.leafc_transfer_from_PLT = 0.0003;
    d->cf.MOW_to_litr1c = 0.00005;
    d->cf.leafc_to_MOW = 0.0002;
    d->cf.STDBc_to_MOW = 0.0001;
    d->cf.frootc_storage_to_PLG = 0.00001;
    // Thinning is 500 times the expected nep of 0.001, so a thinning term that slipped into
    // daily_nbp could not hide within EPS.
    d->cf.leafc_to_THN = 0.5;
    d->cf.THN_to_litr1c = 0.1;
    // A non-zero starting total shows that the day's nee is added to cum_nee and does not replace
    // it.
    d->sum.cum_nee = 0.01;
    d->wf.evapotransp = 2.5;
    ASSERT_EQ(d->run(), 0);
    const summary_struct& s = d->sum;

    EXPECT_NEAR(s.daily_gpp, 0.005, EPS);
    EXPECT_NEAR(s.daily_npp, 0.002, EPS);
    EXPECT_NEAR(s.daily_nep, 0.001, EPS);
    EXPECT_NEAR(s.daily_fire, 0.0004, EPS);
    EXPECT_NEAR(s.daily_nee, -0.0006, EPS);  // a net sink of the atmosphere is negative
    EXPECT_NEAR(s.cum_nee, 0.01 - 0.0006, EPS);
    EXPECT_NEAR(s.daily_tr, 0.004, EPS);
    EXPECT_NEAR(s.daily_sr, 0.002, EPS);     // fine-root respiration + heterotrophic respiration
    // nep + planting + mowing litter - mowing removals - ploughed roots.
    EXPECT_NEAR(s.daily_nbp, 0.001 + 0.0003 + 0.00005 - 0.0002 - 0.0001 - 0.00001, EPS);
    EXPECT_NEAR(s.Cchange_MOW, 0.00005 - 0.0002 - 0.0001, EPS);
    EXPECT_NEAR(s.Cchange_THN, 0.1 - 0.5, EPS);
    EXPECT_NEAR(s.Cchange_PLT, 0.0003, EPS);
    EXPECT_NEAR(s.Cchange_PLG, -0.00001, EPS);
    EXPECT_EQ(s.cum_ET, 2.5);
}

TEST(CnwSummary, TotalsLeaveOutTheBoundaryLayerAndAnnualNppRestartsOnDayZero)
{
    auto d = std::make_unique<Day>();
    // Each layer gets a different amount, so the expected 0.021 fits only the sum of indexes 0 to
    // 5.
    for (int l = 0; l < N_SOILLAYERS; ++l) d->ns.sminn[l] = 0.001 * (l + 1);
    d->cs.leafc = 0.1;
    d->cs.softstemc = 0.05;
    d->cs.frootc_storage = 0.02;
    d->cs.gresp_transfer = 0.01;
    d->cs.cwdc = 1.0;
    d->cs.litr4c = 0.5;
    d->cs.soil2c = 3.0;
    d->nf.GRZ_to_litr3n = 0.0002;
    d->nf.FRZ_to_sminn = 0.003;
    d->cf.psnsun_to_cpool = 0.004;
    d->sum.cum_npp_ann = 1.0;
    d->sum.cum_npp = 1.0;
    d->run(0);
    const summary_struct& s = d->sum;
    EXPECT_NEAR(s.sminn, 0.001 * (1 + 2 + 3 + 4 + 5 + 6), EPS);
    EXPECT_NEAR(s.agc, 0.15, EPS);
    EXPECT_NEAR(s.vegc, 0.18, EPS);
    EXPECT_NEAR(s.litrc, 1.5, EPS);
    // 0.18 plant + 1.5 litter and debris + 3.0 soil. Doubles near 4.68 are about 9e-16 apart, so
    // EPS would allow barely one rounding step.
    EXPECT_NEAR(s.totalc, 4.68, 1e-14);
    EXPECT_NEAR(s.Nplus_GRZ, 0.0002, EPS);
    EXPECT_NEAR(s.Nplus_FRZ, 0.003, EPS);
    EXPECT_NEAR(s.cum_npp_ann, 0.004, EPS);
    EXPECT_NEAR(s.cum_npp, 1.004, EPS);
    // Same records, next day: s refers to d->sum, so it now shows 0.004 + 0.004.
    d->run(1);
    EXPECT_NEAR(s.cum_npp_ann, 0.008, EPS);
}

TEST(CnwSummary, LitterSplitFollowsLitterfallOrTheCurrentShares)
{
    struct Case {
        const char* name;
        double above, below;  // yesterday's split
        double litter;        // today's litter carbon (all in litr1c)
        std::function<void(cflux_struct&)> fluxes;
        double want_above, want_below;
    } cases[] = {
        {"decrease without litterfall is shared in proportion", 0.3, 0.1, 0.398, [](cflux_struct&) {},
         0.3 - 0.0015, 0.1 - 0.0005},
        {"increase from above-ground litterfall only", 0.3, 0.1, 0.41,
         [](cflux_struct& f) { f.leafc_to_litr1c = 0.02; }, 0.31, 0.1},
        {"increase shared as the litterfall 3:1", 0.3, 0.1, 0.42,
         [](cflux_struct& f) {
             f.leafc_to_litr2c = 0.03;
             f.frootc_to_litr1c = 0.01;
         },
         0.3 + 0.015, 0.1 + 0.005},
        {"increase without litterfall is shared in proportion", 0.3, 0.1, 0.44, [](cflux_struct&) {}, 0.33, 0.11},
        {"empty split takes half of the change each", 0, 0, 0.04, [](cflux_struct&) {}, 0.02, 0.02},
        {"ploughing turns all litter under after the split", 0.3, 0.1, 0.44,
         [](cflux_struct& f) { f.leafc_to_PLG = 0.01; }, 0, 0.44},
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<Day>();
        d->cs.litr_aboveground = c.above;
        d->cs.litr_belowground = c.below;
        d->cs.litr1c = c.litter;
        d->cs.cwdc = 5;  // debris is not litter
        c.fluxes(d->cf);
        d->run();
        EXPECT_NEAR(d->cs.litr_aboveground, c.want_above, 1e-14) << c.name;
        EXPECT_NEAR(d->cs.litr_belowground, c.want_below, 1e-14) << c.name;
    }
}

// A run without management has every event flux 0; its summary, left
// without their sums, is the same to the bit: on an ordinary day with
// litterfall, senescence and fire, and on a day whose net ecosystem
// production is -0 (the net biome production is +0 either way).
TEST(CnwSummary, WithoutManagementTheSameToTheBit)
{
    // Litter of 0.2 against a split of 0.05 + 0.1 leaves 0.05 to share out, so the split is
    // exercised as well.
    auto plain = [](Day* d) {
        d->cf.psnsun_to_cpool = 0.003;
        d->cf.leaf_day_mr = 0.001;
        d->cf.cpool_froot_gr = 0.0004;
        d->cf.soil1_hr = 0.0002;
        d->cf.m_leafc_to_litr1c = 1e-5;
        d->cf.frootc_to_litr2c = 2e-5;
        d->cf.m_deadstemc_storage_to_litr1c = 3e-6;
        d->cf.SNSC_to_litr1c = 4e-6;
        d->cf.m_leafc_to_SNSC = 4e-6;
        d->cf.m_cwdc_to_fire = 1e-6;
        d->cs.litr1c = 0.2;
        d->cs.litr_aboveground = 0.05;
        d->cs.litr_belowground = 0.1;
        d->epv.vwc_avg = 0.3;
    };
    auto negative_zero = [](Day* d) { d->cf.psnsun_to_cpool = -0.0; };
    // The two lambdas have different types; wrapping both in std::function gives the list one
    // element type.
    for (auto setup : {std::function<void(Day*)>(plain), std::function<void(Day*)>(negative_zero)}) {
        auto with = std::make_unique<Day>();
        auto without = std::make_unique<Day>();
        setup(with.get());
        setup(without.get());
        ASSERT_EQ(with->run(), 0);
        ASSERT_EQ(cnw_summary(100, &without->cs, &without->cf, &without->ns, &without->nf, &without->wf,
                              &without->epv, &without->sum, false),
                  0);
        // A byte comparison tells -0 from +0, which EXPECT_EQ on doubles would treat as equal.
        EXPECT_EQ(std::memcmp(&with->sum, &without->sum, sizeof(summary_struct)), 0);
        EXPECT_EQ(std::memcmp(&with->cs, &without->cs, sizeof(cstate_struct)), 0);
        // Equal bytes would also pass if both results were -0, so the sign is checked on its own.
        EXPECT_FALSE(std::signbit(without->sum.daily_nbp));
    }
}

}  // namespace
