// Long runs of every example ecosystem in-process: the water, carbon and
// nitrogen balances close and no output variable is ever not-a-number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "run/driver_setup.h"
#include "run/entry.h"
#include "run_case.h"
#include "whole_run/driven_run.h"

namespace fs = std::filesystem;

namespace {

struct Totals {
    double water_store, carbon_store, nitrogen_store;
};

Totals stores(const driver_struct& d)
{
    const wstate_struct& w = d.ws;
    const cstate_struct& c = d.cs;
    const nstate_struct& n = d.ns;
    double sminn = 0;
    for (double x : n.sminn) sminn += x;
    return {w.soilw_SUM + w.pond_water + w.snoww + w.canopyw,
            c.leafc + c.frootc + c.livestemc + c.deadstemc + c.livecrootc + c.deadcrootc + c.cwdc + c.litr1c +
                c.litr2c + c.litr3c + c.litr4c + c.soil1c + c.soil2c + c.soil3c + c.soil4c + c.cpool,
            n.leafn + n.frootn + n.cwdn + n.litr1n + n.litr2n + n.litr3n + n.litr4n + n.soil1n + n.soil2n +
                n.soil3n + n.soil4n + sminn};
}

// Runs a normal run of `years` years in-process, checking every day that no
// output variable is not-a-number. Returns the run with its end state.
std::unique_ptr<pvtest::DrivenRun> run_checked(pvtest::RunCase& rc, int years)
{
    rc.set("1: start from the restart file below", "0");
    rc.set("simulation years", std::to_string(years));
    for (const char* flag : {"1: daily binary output", "1: monthly averages", "1: annual averages", "1: annual binary"})
        rc.set(flag, "0");
    rc.write();
    pvtest::InFolder here(rc.folder());

    auto run = std::make_unique<pvtest::DrivenRun>();
    EXPECT_EQ(pvtest::driven_start(rc.ini(), run.get()), 0);
    driver_struct* d = run->d;
    EXPECT_TRUE(d && d->ok);
    if (!d) return run;
    const int failed = pvtest::driven_steps(run.get(), [](driver_struct& day) {
        if (int code = pvtest::first_nonfinite_code(day); code >= 0) {
            ADD_FAILURE() << "output code " << code << " is " << *day.output_map[code] << " on year " << day.simyr
                          << " day " << day.yday;
            day.ok = 0;
        }
    });
    EXPECT_EQ(failed, 0) << "run failed in year " << d->simyr - 1 << " day " << d->yday - 1;
    EXPECT_EQ(entry_finish(run->r.get(), failed), failed);
    return run;
}

class FreshStart : public ::testing::TestWithParam<const char*> {};

TEST_P(FreshStart, RootZoneMineralNitrogenIsSpreadOverTheLayersItWasGivenFor)
{
    // The N_STATE amount (0.001 kgN m-2) is for the maximal root zone; the
    // layers it is spread over sum back to it, each by its share of that
    // depth. (The root-zone value of the first day is lower: it counts a
    // partly rooted layer in part and comes after the day's uptake.)
    pvtest::RunCase rc(GetParam(), "normal");
    rc.set("1: start from the restart file below", "0");
    rc.write();
    pvtest::InFolder here(rc.folder());
    pvtest::DrivenRun run;
    ASSERT_EQ(pvtest::driven_start(rc.ini(), &run), 0);
    const driver_struct* d = run.d;
    ASSERT_TRUE(d->ok);

    const double given = 0.001;
    const double depth = d->epc.max_rootzone_depth;
    double sum = 0, top = 0;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double bottom = std::min(d->sitec.soillayer_depth[l], depth);
        const double share = bottom > top ? (bottom - top) / depth : 0.0;
        EXPECT_NEAR(d->ns.sminn[l], given * share, 1e-15) << "layer " << l;
        sum += d->ns.sminn[l];
        top = d->sitec.soillayer_depth[l];
    }
    EXPECT_NEAR(sum, given, 1e-15);
    EXPECT_EQ(entry_finish(run.r.get(), 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, FreshStart, ::testing::Values("deciduous_forest", "evergreen_forest", "grassland"));

class LongRun : public ::testing::TestWithParam<const char*> {};

TEST_P(LongRun, BalancesCloseAndOutputsStayFinite)
{
    pvtest::RunCase rc(GetParam(), "normal");
    std::unique_ptr<pvtest::DrivenRun> run = run_checked(rc, 50);
    const driver_struct* d = run->d;
    ASSERT_TRUE(d && d->ok);
    Totals t = stores(*d);
    // The balance fields hold the largest day-to-day change of the balance.
    EXPECT_LT(d->ws.balance, 1e-8 * std::max(1.0, t.water_store));
    EXPECT_LT(d->cs.balance, 1e-8 * std::max(1.0, t.carbon_store));
    EXPECT_LT(d->ns.balance, 1e-8 * std::max(1.0, t.nitrogen_store));
    // The ecosystem really grew: leaves and soil carbon.
    EXPECT_GT(d->epv.ytd_maxplai, 0.2);
    EXPECT_GT(d->summary.soilc, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Examples, LongRun, ::testing::Values("deciduous_forest", "evergreen_forest", "grassland"));

// Ten years under each soil water method: Richards (0), tipping bucket with
// (1) and without (2) diffusion.
class SoilWaterMethod : public ::testing::TestWithParam<int> {};

TEST_P(SoilWaterMethod, WaterBalanceClosesWithin1e8)
{
    pvtest::RunCase rc("deciduous_forest", "normal");
    rc.set_in("deciduous_forest.epc", "soil hydrology method", std::to_string(GetParam()));
    std::unique_ptr<pvtest::DrivenRun> run = run_checked(rc, 10);
    const driver_struct* d = run->d;
    ASSERT_TRUE(d && d->ok);
    EXPECT_LT(d->ws.balance, 1e-8);  // kg m-2
    EXPECT_GT(d->wf.soilw_trans_SUM + d->ws.trans_snk, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Methods, SoilWaterMethod, ::testing::Values(0, 1, 2));

}  // namespace
