// Mass balance checks: negative stocks fail, the balance change is tracked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "run/check_balance.h"
#include "test_util.h"

namespace {

template <class T>
void fill(T* rec, double v)
{
    double* d = reinterpret_cast<double*>(rec);
    for (std::size_t i = 0; i < sizeof(T) / sizeof(double); ++i) d[i] = v;
}

TEST(CheckBalance, BalanceCountsOnlyTheListedSourcesSinksAndStores)
{
    // With every field at 1 the balance is (sources - sinks - stores)
    // counted over the terms of each check; standing dead, cut-down and
    // transport pools are outside the balance.
    auto ws = std::make_unique<wstate_struct>();
    auto cs = std::make_unique<cstate_struct>();
    auto ns = std::make_unique<nstate_struct>();
    fill(ws.get(), 1.0);
    fill(cs.get(), 1.0);
    fill(ns.get(), 1.0);
    double wold = 0, cold = 0, nold = 0;
    EXPECT_EQ(check_water_balance(ws.get(), 1, &wold), 0);
    EXPECT_EQ(check_carbon_balance(cs.get(), 1, &cold), 0);
    EXPECT_EQ(check_nitrogen_balance(ns.get(), 1, &nold), 0);
    EXPECT_EQ(wold, 3 - 13 - 4);   // prcp, groundwater, irrigation; 13 sinks; soil, pond, snow, canopy
    EXPECT_EQ(cold, 10 - 28 - 36);  // 10 sources; 28 sinks; 24 plant, 2 gresp, cwd, 8 litter+soil, cpool
    EXPECT_EQ(nold, 11 - 8 - 42);   // 11 sources; 8 sinks; 24 plant, cwd, 8 litter+soil, 7 mineral, npool, retrans
}

TEST(CheckBalance, NegativeStocksFailWithTheirMessageAndTheBalanceIsStillKept)
{
    struct Case {
        const char* what;
        std::function<void(wstate_struct&, cstate_struct&, nstate_struct&)> spoil;
        int which;  // 0 water, 1 carbon, 2 nitrogen
    } cases[] = {
        {"snow", [](wstate_struct& w, cstate_struct&, nstate_struct&) { w.snoww = -0.001; }, 0},
        {"pond", [](wstate_struct& w, cstate_struct&, nstate_struct&) { w.pond_water = -1e-12; }, 0},
        {"soil water", [](wstate_struct& w, cstate_struct&, nstate_struct&) { w.soilw_SUM = -1; }, 0},
        {"leaf transfer C", [](wstate_struct&, cstate_struct& c, nstate_struct&) { c.leafc_transfer = -1e-9; }, 1},
        {"debris C", [](wstate_struct&, cstate_struct& c, nstate_struct&) { c.cwdc = -1; }, 1},
        {"above-ground litter", [](wstate_struct&, cstate_struct& c, nstate_struct&) { c.litr_aboveground = -1; },
         1},
        {"boundary mineral N", [](wstate_struct&, cstate_struct&, nstate_struct& n) { n.sminn[6] = -1e-9; }, 2},
        {"soft stem N", [](wstate_struct&, cstate_struct&, nstate_struct& n) { n.softstemn = -1; }, 2},
        {"soil N", [](wstate_struct&, cstate_struct&, nstate_struct& n) { n.soil4n = -1; }, 2},
    };
    const char* messages[] = {"ERROR: negative water storage\n", "ERROR: negative carbon stock\n",
                              "ERROR: negative nitrogen stock\n"};
    for (const Case& c : cases) {
        auto ws = std::make_unique<wstate_struct>();
        auto cs = std::make_unique<cstate_struct>();
        auto ns = std::make_unique<nstate_struct>();
        c.spoil(*ws, *cs, *ns);
        double old = 5;  // previous day's balance
        pvtest::Stdout out;
        int rc = c.which == 0 ? check_water_balance(ws.get(), 0, &old)
                 : c.which == 1 ? check_carbon_balance(cs.get(), 0, &old)
                                : check_nitrogen_balance(ns.get(), 0, &old);
        EXPECT_EQ(out.stop(), messages[c.which]) << c.what;
        EXPECT_EQ(rc, 1) << c.what;
        EXPECT_NE(old, 5) << c.what;  // today's balance replaced it
    }
    // Stocks outside the lists do not fail a check.
    auto cs = std::make_unique<cstate_struct>();
    cs->litr1c_STDB = -1;
    double old = 0;
    pvtest::Stdout out;
    EXPECT_EQ(check_carbon_balance(cs.get(), 0, &old), 0);
    EXPECT_EQ(out.stop(), "");
}

TEST(CheckBalance, WaterRecordsTheLargestChangeAbove1e10AndNeverOnTheFirstDay)
{
    auto ws = std::make_unique<wstate_struct>();  // balance 0 every day
    double old = 123.0;                           // left over from an earlier run
    check_water_balance(ws.get(), 1, &old);
    EXPECT_EQ(ws->balance, 0);
    EXPECT_EQ(old, 0);

    old = 1e-10;  // change of exactly the threshold
    check_water_balance(ws.get(), 0, &old);
    EXPECT_EQ(ws->balance, 0);

    old = 3e-10;
    check_water_balance(ws.get(), 0, &old);
    EXPECT_EQ(ws->balance, 3e-10);

    old = 2e-10;  // smaller than the maximum so far
    check_water_balance(ws.get(), 0, &old);
    EXPECT_EQ(ws->balance, 3e-10);

    // A day of 2 mm rain that reached no store changes the balance by 2.
    ws->prcp_src = 2;
    check_water_balance(ws.get(), 0, &old);
    EXPECT_EQ(ws->balance, 2);
    EXPECT_EQ(old, 2);
}

TEST(CheckBalance, CarbonAndNitrogenRecordAnyLargerChange)
{
    auto cs = std::make_unique<cstate_struct>();
    auto ns = std::make_unique<nstate_struct>();
    double cold = 7, nold = 7;
    check_carbon_balance(cs.get(), 1, &cold);
    check_nitrogen_balance(ns.get(), 1, &nold);
    EXPECT_EQ(cs->balance, 0);
    EXPECT_EQ(ns->balance, 0);

    cold = 1e-12;
    nold = -1e-13;
    check_carbon_balance(cs.get(), 0, &cold);
    check_nitrogen_balance(ns.get(), 0, &nold);
    EXPECT_EQ(cs->balance, 1e-12);
    EXPECT_EQ(ns->balance, 1e-13);

    // Carbon respired without leaving the leaf: the balance drops by 0.5.
    cs->leafc = 0.25;
    cs->leaf_mr_snk = 0.25;
    check_carbon_balance(cs.get(), 0, &cold);
    EXPECT_EQ(cs->balance, 0.5);
    EXPECT_EQ(cold, -0.5);
}

}  // namespace
