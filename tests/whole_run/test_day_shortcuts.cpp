// What the day step leaves out because it cannot change a result: the
// diagnostics that only outputs read (the soil water potential, the soil
// trace gases) when no output code names them, and the management events in
// a run that has none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "run/driver_setup.h"
#include "run/entry.h"
#include "run/simulate_day.h"
#include "run_case.h"
#include "whole_run/driven_run.h"

namespace {

using DayRun = pvtest::DrivenRun;

// Two years of the deciduous forest in-process with the given daily codes.
void run_two_years(const std::vector<int>& daycodes, DayRun* run)
{
    pvtest::RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("simulation years", "2");
    rc.set_codes("DAILY_OUTPUT", daycodes);
    rc.set_codes("ANNUAL_OUTPUT", {638});
    rc.write();
    pvtest::InFolder here(rc.folder());
    ASSERT_EQ(pvtest::driven_start(rc.ini(), run), 0);
    ASSERT_TRUE(run->d->ok);
    const int failed = pvtest::driven_steps(run, [](driver_struct&) {});
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(entry_finish(run->r.get(), 0), 0);
}

TEST(SelectedDiagnostics, ComputedWhenNamedAndNothingElseChanges)
{
    DayRun plain, named;
    run_two_years({3, 20, 509}, &plain);
    run_two_years({3, 20, 509, 515, 461}, &named);  // psi_avg, N2O_flux_soil
    EXPECT_FALSE(plain.d->soil_potential_out);
    EXPECT_FALSE(plain.d->trace_gas_out);
    EXPECT_TRUE(named.d->soil_potential_out);
    EXPECT_TRUE(named.d->trace_gas_out);
    EXPECT_LT(named.d->epv.psi_avg, 0);
    EXPECT_GT(named.d->nf.N2O_flux_soil, 0);
    EXPECT_EQ(plain.d->nf.N2O_flux_soil, 0);

    // The states of both runs are the same to the bit.
    static_assert(std::is_trivially_copyable_v<cstate_struct> && std::is_trivially_copyable_v<nstate_struct> &&
                  std::is_trivially_copyable_v<wstate_struct>);
    EXPECT_EQ(std::memcmp(&plain.d->cs, &named.d->cs, sizeof(cstate_struct)), 0);
    EXPECT_EQ(std::memcmp(&plain.d->ns, &named.d->ns, sizeof(nstate_struct)), 0);
    EXPECT_EQ(std::memcmp(&plain.d->ws, &named.d->ws, sizeof(wstate_struct)), 0);
    EXPECT_EQ(plain.d->summary.cum_nee, named.d->summary.cum_nee);
}

TEST(SelectedDiagnostics, AnAnnualCodeNamesThemToo)
{
    pvtest::RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set_codes("DAILY_OUTPUT", {3});
    rc.set_codes("ANNUAL_OUTPUT", {249});  // CH4_flux_soil
    rc.write();
    pvtest::InFolder here(rc.folder());
    DayRun run;
    ASSERT_EQ(pvtest::driven_start(rc.ini(), &run), 0);
    ASSERT_TRUE(run.d->ok);
    EXPECT_TRUE(run.d->trace_gas_out);
    EXPECT_FALSE(run.d->soil_potential_out);
    EXPECT_EQ(entry_finish(run.r.get(), 0), 0);
}

// The event modules run only with an event flag or leaf-area mowing, the
// management calendar (and irrigation) only with a flag of any kind; an
// irrigation-only run still irrigates on its day.
TEST(ManagementEvents, OnlyARunWithAnEventFlagOrLeafAreaMowingHasThem)
{
    struct Case {
        const char* name;
        const char* line;  // comment of the INI line set to the value
        const char* value;
        bool events;
        bool calendar;
    } cases[] = {
        {"no management", nullptr, nullptr, false, false},
        {"irrigation only", "irrigation flag", "1", false, true},
        {"thinning", "thinning flag", "1", true, true},
        {"leaf-area mowing with the mowing flag 0", "0: mow on the event days; 1: mow whenever LAI", "1", true, false},
    };
    for (const Case& k : cases) {
        pvtest::RunCase rc("grassland", "normal");
        rc.set("1: start from the restart file below", "0");
        if (k.line) rc.set(k.line, k.value);
        rc.write();
        pvtest::InFolder here(rc.folder());
        DayRun run;
        pvtest::Stdout out;
        ASSERT_EQ(pvtest::driven_start(rc.ini(), &run), 0) << k.name;
        out.stop();
        ASSERT_TRUE(run.d->ok) << k.name;
        EXPECT_EQ(run.d->events, k.events) << k.name;
        EXPECT_EQ(run.d->calendar, k.calendar) << k.name;
        EXPECT_EQ(entry_finish(run.r.get(), 0), 0) << k.name;
    }

    // 20 mm on day 150 (the line's value: kg m-2), booked as a source.
    pvtest::RunCase rc("grassland", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("irrigation flag", "1");
    rc.set("irrigation days of the year", "150 -1 -1 -1 -1 -1 -1");
    rc.set("irrigation water", "20 0 0 0 0 0 0");
    rc.write();
    pvtest::InFolder here(rc.folder());
    DayRun run;
    pvtest::Stdout out;
    ASSERT_EQ(pvtest::driven_start(rc.ini(), &run), 0);
    driver_struct* d = run.d;
    ASSERT_TRUE(d->ok);
    start_year(d);
    for (d->yday = 0; d->ok && d->yday < 160; ++d->yday) {
        simulate_day(d, &run.r->veskout);
        EXPECT_EQ(d->wf.IRG_to_prcp, d->yday == 150 ? 20.0 : 0.0) << d->yday;
    }
    EXPECT_EQ(d->ws.IRGsrc, 20.0);
    out.stop();
    EXPECT_EQ(entry_finish(run.r.get(), 0), 0);
}

// Without management events no module writes an event flux, so the day
// step need not clear them: over two years of the deciduous forest and the
// grassland they keep the 0 of the set-up every day.
TEST(ManagementEvents, WithoutThemTheEventFluxesStayZero)
{
    for (const char* example : {"deciduous_forest", "grassland"}) {
        pvtest::RunCase rc(example, "normal");
        rc.set("1: start from the restart file below", "0");
        rc.set("simulation years", "2");
        rc.write();
        pvtest::InFolder here(rc.folder());
        DayRun run;
        ASSERT_EQ(pvtest::driven_start(rc.ini(), &run), 0) << example;
        driver_struct* d = run.d;
        ASSERT_TRUE(d->ok);
        ASSERT_FALSE(d->events);
        auto all_zero = [](const double* first, const double* last) {
            for (const double* x = first; x <= last; ++x)
                if (*x != 0 || std::signbit(*x)) return false;
            return true;
        };
        int bad_days = 0;
        for (d->simyr = 0; d->ok && d->simyr < 2; ++d->simyr) {
            start_year(d);
            for (d->yday = 0; d->ok && d->yday < 365; ++d->yday) {
                simulate_day(d, &run.r->veskout);
                bad_days += !all_zero(&d->cf.leafc_transfer_from_PLT, &d->cf.FRZ_to_litr4c) ||
                            !all_zero(&d->cf.CH4_flux_MANURE, &d->cf.CH4_flux_FERMENT) ||
                            !all_zero(&d->nf.leafn_transfer_from_PLT, &d->nf.FRZ_to_litr4n) ||
                            !all_zero(&d->nf.N2O_flux_GRZ, &d->nf.N2O_flux_FRZ);
            }
            ++d->metyr;
        }
        EXPECT_TRUE(d->ok) << example;
        EXPECT_EQ(bad_days, 0) << example;
        EXPECT_EQ(entry_finish(run.r.get(), 0), 0);
    }
}

}  // namespace
