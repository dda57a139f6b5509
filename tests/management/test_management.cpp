// Daily management calendar: which event slot of each kind happens today.
#include <gtest/gtest.h>

#include "management/management.h"
#include "test_util.h"

using pvtest::Stdout;

namespace {

// One value per slot and year: rows[slot] = values of the years.
mgm_array days_of(std::initializer_list<std::vector<double>> slots)
{
    // Slots not listed keep -1, the mark of an unused slot. The width in years is taken from the
    // first row, so the list needs at least one slot and must not exceed N_MGMDAYS.
    mgm_array a(N_MGMDAYS, std::vector<double>(slots.begin()->size(), -1.0));
    int s = 0;
    for (const auto& row : slots) a[s++] = row;
    return a;
}

// Holds one record of each kind. run() sets the date and lets management() write the slot of the
// day into each mgmd, which slots() then reads back.
struct calendar {
    control_struct ctrl{};
    fertilizing_struct FRZ{};
    grazing_struct GRZ{};
    harvesting_struct HRV{};
    mowing_struct MOW{};
    planting_struct PLT{};
    ploughing_struct PLG{};
    thinning_struct THN{};
    irrigation_struct IRG{};

    int run(int simyr, int yday)
    {
        ctrl.simyr = simyr;
        ctrl.yday = yday;
        return management(&ctrl, &FRZ, &GRZ, &HRV, &MOW, &PLT, &PLG, &THN, &IRG);
    }
    // Sets every kind to the flag with the same days (grazing: a period of one day).
    void all(int flag, const mgm_array& days)
    {
        FRZ.FRZ_flag = GRZ.GRZ_flag = HRV.HRV_flag = MOW.MOW_flag = flag;
        PLT.PLT_flag = PLG.PLG_flag = THN.THN_flag = IRG.IRG_flag = flag;
        FRZ.FRZdays_array = HRV.HRVdays_array = MOW.MOWdays_array = PLT.PLTdays_array = days;
        PLG.PLGdays_array = THN.THNdays_array = IRG.IRGdays_array = days;
        // Start and end on the same days make grazing comparable with the other kinds, which have
        // a single day per event.
        GRZ.GRZ_start_array = GRZ.GRZ_end_array = days;
    }
    // Same order as the arguments of management() and the screen lines.
    std::vector<int> slots() const
    {
        return {FRZ.mgmd, GRZ.mgmd, HRV.mgmd, MOW.mgmd, PLT.mgmd, PLG.mgmd, THN.mgmd, IRG.mgmd};
    }
};

// Day 100 is filled in, so it is the flag that keeps the events away, not an empty calendar.
TEST(Management, FlagZeroNeverFires)
{
    calendar c;
    c.all(0, days_of({{100}}));
    for (int yday = 0; yday < NDAYS_OF_YEAR; ++yday) {
        ASSERT_EQ(c.run(0, yday), 0);
        for (int mgmd : c.slots()) ASSERT_EQ(mgmd, -1) << "yday " << yday;
    }
}

TEST(Management, EveryKindFiresOnItsDayWithItsScreenLineInCalendarOrder)
{
    calendar c;
    c.ctrl.onscreen = 1;
    // The day sits in slot 2, so the expected mgmd is the slot index and cannot be mistaken for a
    // default 0.
    c.all(1, days_of({{-1}, {-1}, {40}}));
    Stdout out;
    ASSERT_EQ(c.run(0, 40), 0);
    EXPECT_EQ(out.stop(),
              "FERTILIZING on yday 40\nFIRST DAY OF GRAZING on yday 40\nLAST DAY OF GRAZING on yday 40\n"
              "HARVESTING on yday 40\nMOWING on yday 40\nPLANTING on yday 40\nPLOUGHING on yday 40\n"
              "THINNING on yday 40\nIRRIGATION on yday 40\n");
    for (int mgmd : c.slots()) EXPECT_EQ(mgmd, 2);
}

// There is just one year column here, so years 1 and 2 must go on reading column 0.
TEST(Management, FlagOneFiresTheSameSlotsEveryYear)
{
    calendar c;
    c.all(1, days_of({{100}, {-1}, {200}}));
    for (int simyr = 0; simyr < 3; ++simyr) {
        // Naming std::pair in the first element fixes the type of the whole list; the bare braces
        // after it could not be deduced alone.
        for (auto [yday, slot] : {std::pair{99, -1}, {100, 0}, {101, -1}, {200, 2}}) {
            ASSERT_EQ(c.run(simyr, yday), 0);
            for (int mgmd : c.slots()) EXPECT_EQ(mgmd, slot) << "year " << simyr << " yday " << yday;
        }
    }
}

TEST(Management, FlagTwoTakesTheDaysOfTheSimulationYear)
{
    calendar c;
    c.all(2, days_of({{10, 20, 30}}));
    for (int simyr = 0; simyr < 3; ++simyr) {
        for (int yday : {10, 20, 30}) {
            ASSERT_EQ(c.run(simyr, yday), 0);
            // Day 20, for instance, belongs to year 1 only: 10 x (1 + 1) = 20. In years 0 and 2 it
            // gives -1.
            int expect = yday == 10 * (simyr + 1) ? 0 : -1;
            for (int mgmd : c.slots()) EXPECT_EQ(mgmd, expect) << "year " << simyr << " yday " << yday;
        }
    }
}

TEST(Management, LaterSlotOnTheSameDayWinsAndFractionalDaysNeverFire)
{
    calendar c;
    c.PLT.PLT_flag = 1;
    // Slots 0 and 3 both hold day 150 and the later one is kept. The 150.5 in slot 1 is neither
    // cut down to 150 nor rounded up to 151.
    c.PLT.PLTdays_array = days_of({{150}, {150.5}, {-1}, {150}, {-1}, {-1}, {-1}});
    ASSERT_EQ(c.run(0, 150), 0);
    EXPECT_EQ(c.PLT.mgmd, 3);
    ASSERT_EQ(c.run(0, 151), 0);
    EXPECT_EQ(c.PLT.mgmd, -1);
}

// Grazing is a period: mgmd stays at slot 1 for the 31 days from 120 to 150, both ends included.
// One capture spans the whole year, so it also shows that the days between print nothing.
TEST(Management, GrazingPeriodMarksEveryDayFromFirstToLast)
{
    calendar c;
    c.ctrl.onscreen = 1;
    c.GRZ.GRZ_flag = 1;
    c.GRZ.GRZ_start_array = days_of({{-1}, {120}});
    c.GRZ.GRZ_end_array = days_of({{-1}, {150}});
    Stdout out;
    for (int yday = 0; yday < NDAYS_OF_YEAR; ++yday) {
        ASSERT_EQ(c.run(0, yday), 0);
        EXPECT_EQ(c.GRZ.mgmd, yday >= 120 && yday <= 150 ? 1 : -1) << "yday " << yday;
    }
    EXPECT_EQ(out.stop(), "FIRST DAY OF GRAZING on yday 120\nLAST DAY OF GRAZING on yday 150\n");
}

TEST(Management, EventLinesOnlyOnScreenInNormalRunsOrTheFirstYearOfAPhase)
{
    struct Case {
        int onscreen, spinup, simyr;
        bool printed;
    };
    // A line needs onscreen and either spinup 0, in whatever year, or year 0 of a spinup phase.
    const Case cases[] = {{1, 0, 4, true}, {1, 2, 0, true}, {1, 2, 1, false}, {0, 0, 0, false}};
    for (const Case& k : cases) {
        calendar c;
        c.ctrl.onscreen = k.onscreen;
        c.ctrl.spinup = k.spinup;
        c.IRG.IRG_flag = 1;
        c.IRG.IRGdays_array = days_of({{180}});
        Stdout out;
        ASSERT_EQ(c.run(k.simyr, 180), 0);
        EXPECT_EQ(out.stop(), k.printed ? "IRRIGATION on yday 180\n" : "")
            << k.onscreen << " " << k.spinup << " " << k.simyr;
        // The event happens whether or not its line is printed.
        EXPECT_EQ(c.IRG.mgmd, 0);
    }
}

// Two columns cover years 0 and 1, so year 2 is the first without values. The call fails with a
// message even with onscreen 0, and the slot stays -1 instead of falling back to day 300 of year
// 0.
TEST(Management, YearBeyondTheEventFileIsAnError)
{
    calendar c;
    c.THN.THN_flag = 2;
    c.THN.THNdays_array = days_of({{300, 301}});
    Stdout out;
    EXPECT_EQ(c.run(2, 300), 1);
    EXPECT_EQ(out.stop(), "Error: the thinning event arrays hold no values for simulation year 2 (management)\n");
    EXPECT_EQ(c.THN.mgmd, -1);
}

}  // namespace
