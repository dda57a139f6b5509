// Daily transfer growth, litterfall and live-wood turnover: single-day rules
// and whole years of a deciduous and an evergreen plant whose fluxes are
// applied to the pools here, so that what leaves the pools can be followed
// into the litter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "phenology/phenology.h"
#include "test_util.h"

namespace {

// Builds the parameters shared by the tests below; just the two flags vary. Many expected numbers
// are worked out from these constants, so changing one here means recalculating them.
epconst_struct plant(int evergreen, int woody)
{
    epconst_struct e{};
    e.evergreen = evergreen;
    e.woody = woody;
    e.leaf_cn = 25;
    // Leaves are the one tissue with a separate litter C:N. At twice the leaf value, half of the
    // nitrogen in falling leaves goes to litter and half is withdrawn.
    e.leaflitr_cn = 50;
    e.froot_cn = 40;
    e.fruit_cn = 20;
    e.softstem_cn = 50;
    e.livewood_cn = 50;
    e.deadwood_cn = 500;
    // In each of these four rows the fractions add up to 1. The litter sums and the mass balance
    // below depend on it: with any other sum, the four fluxes would not add up to the carbon that
    // leaves the tissue.
    e.leaflitr_flab = 0.2, e.leaflitr_fucel = 0.3, e.leaflitr_fscel = 0.1, e.leaflitr_flig = 0.4;
    e.frootlitr_flab = 0.3, e.frootlitr_fucel = 0.4, e.frootlitr_fscel = 0.1, e.frootlitr_flig = 0.2;
    e.fruitlitr_flab = 0.5, e.fruitlitr_fucel = 0.2, e.fruitlitr_fscel = 0.2, e.fruitlitr_flig = 0.1;
    e.softstemlitr_flab = 0.1, e.softstemlitr_fucel = 0.4, e.softstemlitr_fscel = 0.3, e.softstemlitr_flig = 0.2;
    // The season is 300 - 120 = 180 days long, and the two proportions below turn it into 0.1 *
    // 180 = 18 transfer days and 0.2 * 180 = 36 litterfall days.
    e.onday = 120;
    e.offday = 300;
    e.transfer_pdays = 0.1;
    e.litfall_pdays = 0.2;
    return e;
}

// The litter of a tissue is given as four fluxes, one for each litter pool. As the fractions add
// up to 1, their sum is the carbon the tissue loses that day, which is what the tests compare.
double leaf_litter(const cflux_struct& cf)
{
    return cf.leafc_to_litr1c + cf.leafc_to_litr2c + cf.leafc_to_litr3c + cf.leafc_to_litr4c;
}
double froot_litter(const cflux_struct& cf)
{
    return cf.frootc_to_litr1c + cf.frootc_to_litr2c + cf.frootc_to_litr3c + cf.frootc_to_litr4c;
}
double fruit_litter(const cflux_struct& cf)
{
    return cf.fruitc_to_litr1c + cf.fruitc_to_litr2c + cf.fruitc_to_litr3c + cf.fruitc_to_litr4c;
}
double softstem_litter(const cflux_struct& cf)
{
    return cf.softstemc_to_litr1c + cf.softstemc_to_litr2c + cf.softstemc_to_litr3c + cf.softstemc_to_litr4c;
}

// Moves `flux` from one pool to another.
void move(double* from, double* to, double flux)
{
    *from -= flux;
    *to += flux;
}

// The phenological part of the daily state update.
void apply(const cflux_struct& cf, const nflux_struct& nf, cstate_struct* cs, nstate_struct* ns)
{
    // The fluxes were all fixed by phenology() from the pools at the start of the day, and nothing
    // is recalculated here. The order of the moves therefore changes the result by no more than
    // rounding.
    move(&cs->leafc_transfer, &cs->leafc, cf.leafc_transfer_to_leafc);
    move(&cs->frootc_transfer, &cs->frootc, cf.frootc_transfer_to_frootc);
    move(&cs->livestemc_transfer, &cs->livestemc, cf.livestemc_transfer_to_livestemc);
    move(&cs->deadstemc_transfer, &cs->deadstemc, cf.deadstemc_transfer_to_deadstemc);
    move(&cs->livecrootc_transfer, &cs->livecrootc, cf.livecrootc_transfer_to_livecrootc);
    move(&cs->deadcrootc_transfer, &cs->deadcrootc, cf.deadcrootc_transfer_to_deadcrootc);
    move(&cs->fruitc_transfer, &cs->fruitc, cf.fruitc_transfer_to_fruitc);
    move(&cs->softstemc_transfer, &cs->softstemc, cf.softstemc_transfer_to_softstemc);
    move(&ns->leafn_transfer, &ns->leafn, nf.leafn_transfer_to_leafn);
    move(&ns->frootn_transfer, &ns->frootn, nf.frootn_transfer_to_frootn);
    move(&ns->livestemn_transfer, &ns->livestemn, nf.livestemn_transfer_to_livestemn);
    move(&ns->deadstemn_transfer, &ns->deadstemn, nf.deadstemn_transfer_to_deadstemn);
    move(&ns->livecrootn_transfer, &ns->livecrootn, nf.livecrootn_transfer_to_livecrootn);
    move(&ns->deadcrootn_transfer, &ns->deadcrootn, nf.deadcrootn_transfer_to_deadcrootn);
    move(&ns->fruitn_transfer, &ns->fruitn, nf.fruitn_transfer_to_fruitn);
    move(&ns->softstemn_transfer, &ns->softstemn, nf.softstemn_transfer_to_softstemn);

    // Rows are tissues and columns are litter pools. The row order leaf, froot, fruit, softstem
    // must be the same in both flux tables and in c_pool and n_pool, since the loop below pairs
    // them by index alone.
    const double c_out[4][4] = {
        {cf.leafc_to_litr1c, cf.leafc_to_litr2c, cf.leafc_to_litr3c, cf.leafc_to_litr4c},
        {cf.frootc_to_litr1c, cf.frootc_to_litr2c, cf.frootc_to_litr3c, cf.frootc_to_litr4c},
        {cf.fruitc_to_litr1c, cf.fruitc_to_litr2c, cf.fruitc_to_litr3c, cf.fruitc_to_litr4c},
        {cf.softstemc_to_litr1c, cf.softstemc_to_litr2c, cf.softstemc_to_litr3c, cf.softstemc_to_litr4c}};
    const double n_out[4][4] = {
        {nf.leafn_to_litr1n, nf.leafn_to_litr2n, nf.leafn_to_litr3n, nf.leafn_to_litr4n},
        {nf.frootn_to_litr1n, nf.frootn_to_litr2n, nf.frootn_to_litr3n, nf.frootn_to_litr4n},
        {nf.fruitn_to_litr1n, nf.fruitn_to_litr2n, nf.fruitn_to_litr3n, nf.fruitn_to_litr4n},
        {nf.softstemn_to_litr1n, nf.softstemn_to_litr2n, nf.softstemn_to_litr3n, nf.softstemn_to_litr4n}};
    double* c_pool[4] = {&cs->leafc, &cs->frootc, &cs->fruitc, &cs->softstemc};
    double* n_pool[4] = {&ns->leafn, &ns->frootn, &ns->fruitn, &ns->softstemn};
    double* c_litr[4] = {&cs->litr1c, &cs->litr2c, &cs->litr3c, &cs->litr4c};
    double* n_litr[4] = {&ns->litr1n, &ns->litr2n, &ns->litr3n, &ns->litr4n};
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 4; ++k) {
            move(c_pool[t], c_litr[k], c_out[t][k]);
            move(n_pool[t], n_litr[k], n_out[t][k]);
        }
    // Leaf nitrogen leaves by two routes, the litter moves above and this withdrawal. Without this
    // move the nitrogen total would still balance, but leafn would not run empty along with leafc.
    move(&ns->leafn, &ns->retransn, nf.leafn_to_retransn);

    // Carbon passes whole from live to dead wood. Nitrogen is split, because dead wood has a
    // higher C:N and can hold only part of it; the rest goes to retransn.
    move(&cs->livestemc, &cs->deadstemc, cf.livestemc_to_deadstemc);
    move(&ns->livestemn, &ns->deadstemn, nf.livestemn_to_deadstemn);
    move(&ns->livestemn, &ns->retransn, nf.livestemn_to_retransn);
    move(&cs->livecrootc, &cs->deadcrootc, cf.livecrootc_to_deadcrootc);
    move(&ns->livecrootn, &ns->deadcrootn, nf.livecrootn_to_deadcrootn);
    move(&ns->livecrootn, &ns->retransn, nf.livecrootn_to_retransn);
}

// Every carbon pool that phenology touches, and every nitrogen pool.
std::vector<double> carbon_pools(const cstate_struct& c)
{
    // The pools that apply() moves carbon between must all be listed, or a move to an unlisted
    // pool would look like lost carbon in run_year().
    return {c.leafc, c.leafc_transfer, c.frootc, c.frootc_transfer, c.livestemc, c.livestemc_transfer,
            c.deadstemc, c.deadstemc_transfer, c.livecrootc, c.livecrootc_transfer, c.deadcrootc,
            c.deadcrootc_transfer, c.fruitc, c.fruitc_transfer, c.softstemc, c.softstemc_transfer,
            c.litr1c, c.litr2c, c.litr3c, c.litr4c};
}
std::vector<double> nitrogen_pools(const nstate_struct& n)
{
    // The list mirrors the carbon pools, with retransn added at the end: withdrawn nitrogen has no
    // carbon counterpart, and without it the daily balance would fail as soon as leaves fall or
    // live wood turns over.
    return {n.leafn, n.leafn_transfer, n.frootn, n.frootn_transfer, n.livestemn, n.livestemn_transfer,
            n.deadstemn, n.deadstemn_transfer, n.livecrootn, n.livecrootn_transfer, n.deadcrootn,
            n.deadcrootn_transfer, n.fruitn, n.fruitn_transfer, n.softstemn, n.softstemn_transfer,
            n.litr1n, n.litr2n, n.litr3n, n.litr4n, n.retransn};
}
double total(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v) s += x;
    return s;
}
double smallest(const std::vector<double>& v)
{
    // Starts from the first element, so the vector must not be empty.
    double m = v[0];
    for (double x : v) m = x < m ? x : m;
    return m;
}

// The year's counters of the plant (one met year at a northern site).
phenarray_struct counters_of(const epconst_struct& epc)
{
    // One year at a positive latitude makes the phenology year the calendar year, so day d of
    // run_year() is also the day of the season. The met arrays stay empty: the season has to
    // follow from the plant's own parameters.
    control_struct ctrl{};
    ctrl.metyears = 1;
    siteconst_struct sitec{};
    sitec.lat = 47;
    metarr_struct met;
    phenarray_struct phen;
    file nolog{};
    // EXPECT rather than ASSERT, because the fatal form can be used only in functions that return
    // void. A failure is recorded and the arrays are still returned.
    EXPECT_EQ(prephenology(nolog, &ctrl, &epc, &sitec, &met, &phen), 0);
    return phen;
}

// Runs one year of daily phenology; the checks of every day are made here.
struct Year {
    // Both are indexed by day of the year from 0 to 365 - 1, so entry 120 is the flux of the onset
    // day in plant().
    std::vector<double> leaf_transfer_flux, leaf_litter_flux;
};
// Each day selects the counters, computes the fluxes from the pools as they stand, records them,
// applies them and checks the balance. The caller's epv, cs and ns are changed in place and hold
// the state at the end of the year on return.
Year run_year(const epconst_struct& epc, epvar_struct* epv, cstate_struct* cs, nstate_struct* ns)
{
    const phenarray_struct arrays = counters_of(epc);
    // Taken before the first day, so the daily checks compare with the start of the year and would
    // also catch a small loss that builds up.
    const double c0 = total(carbon_pools(*cs));
    const double n0 = total(nitrogen_pools(*ns));
    control_struct ctrl{};
    Year y;
    for (int d = 0; d < 365; ++d) {
        ctrl.yday = d;
        // The counters and, below, the fluxes start from zero each day, so nothing from yesterday
        // can be applied twice. epv lives outside the loop on purpose: the litterfall increments
        // and yearly maxima in it carry over from day to day.
        phenology_struct phen{};
        EXPECT_EQ(dayphen(&arrays, &phen, d, 0), 0);
        cflux_struct cf{};
        nflux_struct nf{};
        EXPECT_EQ(phenology(&ctrl, &epc, &phen, epv, cs, &cf, ns, &nf), 0);
        y.leaf_transfer_flux.push_back(cf.leafc_transfer_to_leafc);
        y.leaf_litter_flux.push_back(leaf_litter(cf));
        apply(cf, nf, cs, ns);
        EXPECT_NEAR(total(carbon_pools(*cs)), c0, 1e-12) << "carbon lost on day " << d;
        EXPECT_NEAR(total(nitrogen_pools(*ns)), n0, 1e-14) << "nitrogen lost on day " << d;
        // The last litter or transfer day empties a pool by subtraction, which can leave a
        // rounding residue just below zero. The limits allow for that and are tighter for
        // nitrogen, whose pools are smaller.
        EXPECT_GE(smallest(carbon_pools(*cs)), -1e-15) << "negative carbon pool on day " << d;
        EXPECT_GE(smallest(nitrogen_pools(*ns)), -1e-17) << "negative nitrogen pool on day " << d;
    }
    return y;
}

TEST(PhenologyYear, DeciduousGrassGrowsFromItsTransferPoolsAndDropsEverything)
{
    const epconst_struct epc = plant(0, 0);  // onday 120, offday 300: 18 transfer, 36 litterfall days
    epvar_struct epv{};
    cstate_struct cs{};
    nstate_struct ns{};
    // Nitrogen is set from carbon by the C:N of the tissue, so that both run out together. With
    // the other pools at zero, all litter of the year must come from these three.
    cs.leafc_transfer = 0.1, ns.leafn_transfer = 0.1 / 25;
    cs.frootc_transfer = 0.05, ns.frootn_transfer = 0.05 / 40;
    cs.softstemc_transfer = 0.03, ns.softstemn_transfer = 0.03 / 50;
    const Year y = run_year(epc, &epv, &cs, &ns);

    // rate 2 P0 (r - 1) / (n (n - 1)) with r days left of n = 18: falls
    // linearly from 2 * 0.1 / 18 to 0 on the last day
    EXPECT_DOUBLE_EQ(y.leaf_transfer_flux[120], 2 * 0.1 / 18);
    // Day 136 has r = 2, when the rate of 2 * pool / r takes all that is left. Day 137 still
    // belongs to the transfer period but finds an empty pool, and day 138 lies outside it.
    EXPECT_NEAR(y.leaf_transfer_flux[136], 2 * 0.1 * 1 / (18 * 17.0), 1e-15);
    EXPECT_EQ(y.leaf_transfer_flux[137], 0.0);
    EXPECT_EQ(y.leaf_transfer_flux[138], 0.0);
    // litter rises from 0 on day 265 by 2 P / n^2 a day (n = 36)
    EXPECT_EQ(y.leaf_litter_flux[264], 0.0);
    // Day 265 is the first of the 36 litterfall days, which run to day 300. It sheds the increment
    // as it was before that day's update, which is still 0, so the first leaves fall on day 266.
    EXPECT_EQ(y.leaf_litter_flux[265], 0.0);
    EXPECT_NEAR(y.leaf_litter_flux[266], 2 * 0.1 / (36 * 36.0), 1e-15);
    EXPECT_EQ(y.leaf_litter_flux[301], 0.0);

    EXPECT_NEAR(cs.leafc, 0.0, 1e-15);
    EXPECT_NEAR(cs.frootc, 0.0, 1e-15);
    EXPECT_NEAR(cs.softstemc, 0.0, 1e-15);
    EXPECT_NEAR(cs.leafc_transfer + cs.frootc_transfer + cs.softstemc_transfer, 0.0, 1e-15);
    // This is the carbon of the three transfer pools, 0.1 + 0.05 + 0.03, which has passed through
    // the tissues and ended up in the litter within the year.
    EXPECT_NEAR(cs.litr1c + cs.litr2c + cs.litr3c + cs.litr4c, 0.18, 1e-12);
    // leaf litter at C:N 50, roots at 40, soft stems at 50; leaves withdraw
    // 0.1 / 25 - 0.1 / 50
    EXPECT_NEAR(ns.litr1n + ns.litr2n + ns.litr3n + ns.litr4n, 0.1 / 50 + 0.05 / 40 + 0.03 / 50, 1e-14);
    EXPECT_NEAR(ns.retransn, 0.1 / 25 - 0.1 / 50, 1e-14);
    EXPECT_NEAR(ns.leafn + ns.frootn + ns.softstemn, 0.0, 1e-15);
    EXPECT_NEAR(epv.annmax_leafc, 0.1, 1e-12);  // the largest start-of-day leaf carbon
}

TEST(PhenologyYear, EvergreenTreeTransfersAndShedsEvenlyAndTurnsLiveWoodOver)
{
    const epconst_struct epc = plant(1, 1);
    epvar_struct epv{};
    // The evergreen plant sheds these fixed amounts daily. They are small enough that no pool
    // limits them: leaves lose 365 * 0.0005 = 0.1825 in the year and start with 0.3.
    epv.day_leafc_litfall_increment = 0.0005;
    epv.day_frootc_litfall_increment = 0.0004;
    epv.day_livestemc_turnover_increment = 0.001;
    epv.day_livecrootc_turnover_increment = 0.0003;
    cstate_struct cs{};
    nstate_struct ns{};
    cs.leafc = 0.3, ns.leafn = 0.3 / 25;
    // The transfer pools are multiples of 365, which gives round daily rates: 0.0365 / 365 =
    // 0.0001 for leaves and 0.0292 / 365 = 0.00008 for froot.
    cs.leafc_transfer = 0.0365, ns.leafn_transfer = 0.0365 / 25;
    cs.frootc = 0.2, ns.frootn = 0.2 / 40;
    cs.frootc_transfer = 0.0292, ns.frootn_transfer = 0.0292 / 40;
    cs.livestemc = 1.0, ns.livestemn = 1.0 / 50;
    cs.livestemc_transfer = 0.0073, ns.livestemn_transfer = 0.0073 / 50;
    cs.deadstemc = 10.0, ns.deadstemn = 10.0 / 500;
    cs.deadstemc_transfer = 0.0146, ns.deadstemn_transfer = 0.0146 / 500;
    cs.livecrootc = 0.3, ns.livecrootn = 0.3 / 50;
    cs.livecrootc_transfer = 0.00219, ns.livecrootn_transfer = 0.00219 / 50;
    cs.deadcrootc = 3.0, ns.deadcrootn = 3.0 / 500;
    cs.deadcrootc_transfer = 0.00438, ns.deadcrootn_transfer = 0.00438 / 500;
    const Year y = run_year(epc, &epv, &cs, &ns);

    // pool / days left with 365 - d days left: the same 0.0365 / 365 every day
    EXPECT_NEAR(y.leaf_transfer_flux[0], 0.0001, 1e-15);
    // By day 200 the pool has fallen to 0.0165 with 165 days left, which again gives 0.0001. On
    // the last day, one day's worth is left and the pool empties.
    EXPECT_NEAR(y.leaf_transfer_flux[200], 0.0001, 1e-15);
    EXPECT_NEAR(y.leaf_transfer_flux[364], 0.0001, 1e-15);
    EXPECT_EQ(y.leaf_litter_flux[100], 0.0005);

    for (double t : {cs.leafc_transfer, cs.frootc_transfer, cs.livestemc_transfer, cs.deadstemc_transfer,
                     cs.livecrootc_transfer, cs.deadcrootc_transfer})
        EXPECT_NEAR(t, 0.0, 1e-15);
    EXPECT_NEAR(cs.leafc, 0.3 + 0.0365 - 365 * 0.0005, 1e-12);
    EXPECT_NEAR(cs.frootc, 0.2 + 0.0292 - 365 * 0.0004, 1e-12);
    EXPECT_NEAR(cs.livestemc, 1.0 + 0.0073 - 365 * 0.001, 1e-12);
    // Dead stem gains twice: its own transfer pool of 0.0146 and the 365 * 0.001 = 0.365 turned
    // over from live stem, which gives 10.3796.
    EXPECT_NEAR(cs.deadstemc, 10.0 + 0.0146 + 365 * 0.001, 1e-12);
    EXPECT_NEAR(cs.deadcrootc, 3.0 + 0.00438 + 365 * 0.0003, 1e-12);
    EXPECT_NEAR(cs.litr1c + cs.litr2c + cs.litr3c + cs.litr4c, 365 * (0.0005 + 0.0004), 1e-12);
    // dead wood keeps C:N 500 of the live wood's 50; leaves keep 50 of 25
    const double retrans = 365 * 0.0005 * (1.0 / 25 - 1.0 / 50) + 365 * (0.001 + 0.0003) * (1.0 / 50 - 1.0 / 500);
    // The leaf part is 0.1825 * 0.02 = 0.00365 and the wood part 0.4745 * 0.018 = 0.008541, so
    // 0.012191 in all.
    EXPECT_NEAR(ns.retransn, retrans, 1e-14);
    // live stem only shrinks (turnover 0.001 > transfer 0.00002 a day): its
    // maximum is the first day's
    EXPECT_EQ(epv.annmax_livestemc, 1.0);
}

TEST(Phenology, TransferRateByPlantTypeAndDaysLeft)
{
    struct Row {
        int evergreen, woody;
        double remdays;
        double leaf, leafn, softstem, livestem;
    };
    // pools: leaf 0.1 (N 0.004), soft stem 0.03, live stem 0.01
    const std::vector<Row> rows = {
        {0, 0, 10, 0.02, 0.0008, 0.006, 0.0},  // deciduous: 2 * pool / 10
        {1, 0, 10, 0.01, 0.0004, 0.003, 0.0},  // evergreen: pool / 10
        {0, 1, 10, 0.02, 0.0008, 0.0, 0.002},  // woody: stems instead of soft stem
        {0, 0, 1, 0.1, 0.004, 0.03, 0.0},      // last day: at most the pool
        {0, 0, 0, 0.0, 0.0, 0.0, 0.0},         // outside the transfer period
    };
    for (const Row& r : rows) {
        const epconst_struct epc = plant(r.evergreen, r.woody);
        control_struct ctrl{};
        phenology_struct phen{};
        phen.remdays_transfer = r.remdays;
        epvar_struct epv{};
        cstate_struct cs{};
        nstate_struct ns{};
        // All the pools are filled in every row, whatever the plant type. A zero expected for soft
        // or live stem therefore shows that the type excludes the tissue, not that its pool was
        // empty.
        cs.leafc_transfer = 0.1, ns.leafn_transfer = 0.004;
        cs.softstemc_transfer = 0.03;
        cs.livestemc_transfer = 0.01;
        cflux_struct cf{};
        nflux_struct nf{};
        ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
        // With one day left the deciduous rate would be 2 * 0.1 / 1 = 0.2, twice what the pool
        // holds, so the flux is cut to 0.1.
        EXPECT_DOUBLE_EQ(cf.leafc_transfer_to_leafc, r.leaf) << r.evergreen << r.woody << " " << r.remdays;
        EXPECT_DOUBLE_EQ(nf.leafn_transfer_to_leafn, r.leafn) << r.evergreen << r.woody << " " << r.remdays;
        EXPECT_DOUBLE_EQ(cf.softstemc_transfer_to_softstemc, r.softstem) << r.evergreen << r.woody;
        EXPECT_DOUBLE_EQ(cf.livestemc_transfer_to_livestemc, r.livestem) << r.evergreen << r.woody;
    }
}

TEST(Phenology, DeciduousLitterRisesLinearlyAndEmptiesThePools)
{
    const epconst_struct epc = plant(0, 0);
    control_struct ctrl{};
    // epv, cs and ns are declared outside the loop because each day builds on the one before: the
    // increment set today is tomorrow's litter, and the pools have shrunk by what fell.
    epvar_struct epv{};
    cstate_struct cs{};
    nstate_struct ns{};
    cs.leafc = 0.4, cs.frootc = 0.2, cs.softstemc = 0.08;
    // 4 days from increment 0: 0; then 2 * 0.4 / 16 = 0.05; then 0.05 +
    // 2 * (0.4 - 0.05 * 3) / 9 = 0.105556; the rest, 0.244444, on the last day
    const double expect[4] = {0.0, 0.05, 0.05 + 2 * 0.25 / 9, 0.4 - 0.05 - (0.05 + 2 * 0.25 / 9)};
    double fallen = 0;
    for (int r = 4; r >= 1; --r) {
        phenology_struct phen{};
        phen.remdays_litfall = r;
        cflux_struct cf{};
        nflux_struct nf{};
        ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
        EXPECT_NEAR(leaf_litter(cf), expect[4 - r], 1e-15) << r << " days left";
        fallen += leaf_litter(cf);
        if (r == 1) {
            // On the last day the litter is the whole pool, whatever the increment says. This is
            // compared before apply(), while cs still holds the pools that phenology() saw.
            EXPECT_DOUBLE_EQ(leaf_litter(cf), cs.leafc);
            EXPECT_DOUBLE_EQ(froot_litter(cf), cs.frootc);
            EXPECT_DOUBLE_EQ(softstem_litter(cf), cs.softstemc);
        }
        apply(cf, nf, &cs, &ns);
    }
    EXPECT_NEAR(fallen, 0.4, 1e-15);
    EXPECT_NEAR(cs.leafc, 0.0, 1e-15);
    EXPECT_NEAR(cs.frootc, 0.0, 1e-15);
    EXPECT_NEAR(cs.softstemc, 0.0, 1e-15);
}

TEST(Phenology, EvergreenSetsLeafLitterEveryDayEvenWhenZero)
{
    const epconst_struct epc = plant(1, 0);
    control_struct ctrl{};
    phenology_struct phen{};
    epvar_struct epv{};
    cstate_struct cs{};
    cs.leafc = 0.3;
    nstate_struct ns{};
    cflux_struct cf{};
    nflux_struct nf{};
    cf.leafc_to_litr1c = 9, nf.leafn_to_retransn = 9;  // left over from elsewhere
    // The increment is 0, so the litter is 0, but the fluxes must be written all the same. If the
    // call skipped them, the two 9s would survive and be applied to the pools.
    ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
    EXPECT_EQ(cf.leafc_to_litr1c, 0.0);
    EXPECT_EQ(nf.leafn_to_retransn, 0.0);

    epv.day_leafc_litfall_increment = 0.5;  // more than the leaves hold
    // The increment of 0.5 is cut to the 0.3 in the pool. cf and nf are reused from the first
    // call, as the evergreen case overwrites its leaf fluxes.
    ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
    EXPECT_DOUBLE_EQ(leaf_litter(cf), 0.3);
}

TEST(Phenology, LiveWoodTurnover)
{
    // increment 0.01 kgC, live wood C:N 50 -> 0.0002 kgN, dead wood C:N 500
    struct Row {
        double livestemc, livestemn;
        double c, n_dead, n_retrans;
    };
    // In the first row 0.01 / 50 = 0.0002 kgN leaves the live wood: 0.01 / 500 = 0.00002 stays
    // with the dead wood and 0.00018 is withdrawn.
    const std::vector<Row> rows = {
        {1.0, 0.02, 0.01, 0.00002, 0.0002 - 0.00002},
        {1.0, 0.0, 0.0, 0.0, 0.0},                       // no nitrogen: no turnover
        {0.005, 0.02, 0.005, 0.00001, 0.0002 - 0.00001},  // carbon limited to the pool
    };
    for (const Row& r : rows) {
        const epconst_struct epc = plant(0, 1);
        control_struct ctrl{};
        phenology_struct phen{};
        epvar_struct epv{};
        epv.day_livestemc_turnover_increment = 0.01;
        epv.day_livecrootc_turnover_increment = 0.01;
        cstate_struct cs{};
        nstate_struct ns{};
        // Stem and coarse root get the same pools and increments, so one set of expected values
        // checks both.
        cs.livestemc = cs.livecrootc = r.livestemc;
        ns.livestemn = ns.livecrootn = r.livestemn;
        cflux_struct cf{};
        nflux_struct nf{};
        ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
        EXPECT_DOUBLE_EQ(cf.livestemc_to_deadstemc, r.c);
        EXPECT_DOUBLE_EQ(nf.livestemn_to_deadstemn, r.n_dead);
        EXPECT_DOUBLE_EQ(nf.livestemn_to_retransn, r.n_retrans);
        EXPECT_DOUBLE_EQ(cf.livecrootc_to_deadcrootc, r.c);
        EXPECT_DOUBLE_EQ(nf.livecrootn_to_deadcrootn, r.n_dead);
        EXPECT_DOUBLE_EQ(nf.livecrootn_to_retransn, r.n_retrans);
    }
}

TEST(Phenology, FruitGrowsUntilTheOffsetDayAndFallsWithoutFlowering)
{
    // fruit 0.04, fruit transfer 0.02 (N 0.001), litter increment 0.001
    struct Row {
        const char* name;
        double alloc;
        int evergreen, flowering, offday, yday;
        double transfer, litter, increment_after;
    };
    // Days left are offday - yday, so yday 300 with offday 300 already counts as after the season.
    // Without allocation nothing moves, even though fruitc is 0.04. Without flowering, or after
    // the offset day, transfer stops and the whole 0.04 falls at once, with the increment
    // unchanged.
    const std::vector<Row> rows = {
        {"no fruit allocation", 0.0, 0, 1, 300, 290, 0.0, 0.0, 0.001},
        {"not flowering", 0.5, 0, 0, 300, 200, 0.0, 0.04, 0.001},
        {"after the offset day", 0.5, 0, 1, 300, 300, 0.0, 0.04, 0.001},
        // 2 * 0.02 / 10; increment + 2 * (0.04 - 0.001 * 10) / 100
        {"deciduous, 10 days left", 0.5, 0, 1, 300, 290, 0.004, 0.001, 0.0016},
        {"evergreen, 10 days left", 0.5, 1, 1, 364, 354, 0.002, 0.001, 0.001},
        // 2 * 0.02 / 1 limited to the pool; all fruit falls
        {"last day", 0.5, 0, 1, 300, 299, 0.02, 0.04, 0.001 + 2 * (0.04 - 0.001)},
    };
    for (const Row& r : rows) {
        epconst_struct epc = plant(r.evergreen, 0);
        epc.alloc_fruitc_leafc = r.alloc;
        control_struct ctrl{};
        ctrl.yday = r.yday;
        phenology_struct phen{};
        // Fruit is timed by the offset day, not by the remdays counters, which stay 0 here. That
        // also keeps the other tissues from moving in the deciduous rows.
        phen.offday = r.offday;
        phen.yday = r.yday;
        epvar_struct epv{};
        epv.flowering = r.flowering;
        epv.day_fruitc_litfall_increment = 0.001;
        cstate_struct cs{};
        nstate_struct ns{};
        cs.fruitc = 0.04;
        cs.fruitc_transfer = 0.02, ns.fruitn_transfer = 0.001;
        cflux_struct cf{};
        nflux_struct nf{};
        ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
        EXPECT_DOUBLE_EQ(cf.fruitc_transfer_to_fruitc, r.transfer) << r.name;
        // The transfer pools hold 0.02 carbon and 0.001 nitrogen, a ratio of 20, and both move at
        // the same relative rate.
        EXPECT_DOUBLE_EQ(nf.fruitn_transfer_to_fruitn, r.transfer / 20) << r.name;
        EXPECT_DOUBLE_EQ(fruit_litter(cf), r.litter) << r.name;
        // The day sheds the old increment and then raises it for the next day: with 10 days left
        // 0.001 falls and 0.0016 is stored. The evergreen row keeps its increment.
        EXPECT_DOUBLE_EQ(epv.day_fruitc_litfall_increment, r.increment_after) << r.name;
    }
}

TEST(Phenology, YearlyMaximaOnlyRise)
{
    const epconst_struct epc = plant(0, 1);
    control_struct ctrl{};
    phenology_struct phen{};
    epvar_struct epv{};
    epv.annmax_leafc = 0.5, epv.annmax_livestemc = 0.1;
    cstate_struct cs{};
    nstate_struct ns{};
    cs.leafc = 0.2, cs.livestemc = 0.3, cs.frootc = 0.05;
    cflux_struct cf{};
    nflux_struct nf{};
    ASSERT_EQ(phenology(&ctrl, &epc, &phen, &epv, &cs, &cf, &ns, &nf), 0);
    // A maximum is replaced only by a larger pool: leaf carbon of 0.2 leaves 0.5 standing, while
    // live stem rises from 0.1 to 0.3 and froot from 0 to 0.05.
    EXPECT_EQ(epv.annmax_leafc, 0.5);
    EXPECT_EQ(epv.annmax_livestemc, 0.3);
    EXPECT_EQ(epv.annmax_frootc, 0.05);
}

}  // namespace
