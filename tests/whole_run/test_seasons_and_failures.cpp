// A spun-up deciduous forest through its seasons, and a run that fails on a
// given day.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "run_case.h"

using pvtest::RunCase;

namespace {

// Onset and offset days reported in the log: "SGS value (min and max): a b".
void logged_season(const std::string& log, int* onday, int* offday)
{
    *onday = *offday = -1;
    int a, b;
    for (const std::string& line : pvtest::read_lines(log)) {
        if (std::sscanf(line.c_str(), "SGS value (min and max): %d %d", &a, &b) == 2) *onday = a;
        if (std::sscanf(line.c_str(), "EGS value (min and max): %d %d", &a, &b) == 2) *offday = b;
    }
}

TEST(Seasons, LeavesPhotosynthesiseAndTranspireOnlyBetweenLeafOutAndLeafFall)
{
    RunCase spin("deciduous_forest", "spinup");
    std::string out;
    ASSERT_EQ(spin.run(&out), 0) << out;

    RunCase rc("deciduous_forest", "normal");
    std::filesystem::copy_file(spin.path("deciduous_forest.restart"), rc.path("deciduous_forest.restart"),
                               std::filesystem::copy_options::overwrite_existing);
    // projected LAI, GPP, transpiration
    rc.set_codes("DAILY_OUTPUT", {509, 623, 43});
    ASSERT_EQ(rc.run(&out), 0) << out;
    int onday, offday;
    logged_season(rc.path(rc.prefix() + ".log"), &onday, &offday);
    ASSERT_GT(onday, 0);
    ASSERT_GT(offday, onday);

    std::vector<float> v = pvtest::read_floats(rc.path(rc.prefix() + ".dayout"));
    ASSERT_EQ(v.size(), 2u * 365 * 3);
    for (int year = 0; year < 2; ++year) {
        int first_leaf = -1, last_leaf = -1;
        for (int d = 0; d < 365; ++d) {
            const float* day = &v[3 * (365 * year + d)];
            if (day[0] > 0) {
                if (first_leaf < 0) first_leaf = d;
                last_leaf = d;
            } else {
                EXPECT_EQ(day[1], 0.0f) << "GPP without leaves, year " << year << " day " << d;
                EXPECT_EQ(day[2], 0.0f) << "transpiration without leaves, year " << year << " day " << d;
            }
        }
        // Transfer growth starts on the onset day and shows on the next;
        // the last leaves fall on the offset day.
        EXPECT_EQ(first_leaf, onday + 1) << year;
        EXPECT_EQ(last_leaf, offday) << year;
        // Midsummer: a full canopy assimilating and transpiring.
        const float* july = &v[3 * (365 * year + 195)];
        EXPECT_GT(july[0], 3.0f);
        EXPECT_GT(july[1], 0.0f);
        EXPECT_GT(july[2], 0.0f);
    }
}

TEST(Failure, AModuleFailingOnADayEndsTheRunWithItsYearAndDay)
{
    // An extinction coefficient above 1 lets a thin canopy absorb less than
    // its sunlit leaves alone: radiation transfer fails on the first day
    // with leaves.
    RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set_in("deciduous_forest.epc", "canopy light extinction coefficient", "1.5");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error in radtrans() from vesk()\n"), std::string::npos) << out;
    int year = -2, yday = -2;
    std::size_t at = out.find("ERROR at year ");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "ERROR at year %d\nERROR at yday %d", &year, &yday), 2) << out;
    EXPECT_EQ(year, 0);
    EXPECT_EQ(yday, 101);  // the day after the onset day 100
    EXPECT_NE(out.find("Error in call to vesk()\n"), std::string::npos);

    // The annual text line of the failing year is still written, and the
    // log ends with the reason and the failure status.
    std::vector<std::string> ann = pvtest::read_lines(rc.path(rc.prefix() + "_ann.txt"));
    ASSERT_FALSE(ann.empty());
    EXPECT_EQ(ann.back().rfind("2000 ", 0), 0u);
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
              (std::vector<std::string>{"ERROR in normal run", "SIMULATION STATUS [0 - failure; 1 - success]", "0"}));
}

TEST(Failure, ANegativeMaximumConductanceIsRefusedBeforeTheFirstDay)
{
    RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set_in("deciduous_forest.epc", "maximum stomatal conductance", "-1");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error in epc_init(): gl_smax must be at least 0, not -1 (value 52 of EPC file "
                       "deciduous_forest.epc)\nError in deciduous_forest.epc, line 53: value 52 of the file\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(pvtest::read_floats(rc.path(rc.prefix() + ".dayout")).empty());
}

TEST(Failure, ASectionFromPlantingOnFailsWithThreeLogLines)
{
    RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("seed carbon content", "x");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error in call to planting_init() from pointvesk.c... Exiting\n"), std::string::npos) << out;
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
              (std::vector<std::string>{"ERROR in reading planting section of INI file",
                                        "SIMULATION STATUS [0 - failure; 1 - success]", "0"}));
}

TEST(Failure, ABadEventValueStopsTheRunBeforeItsFirstDay)
{
    // Irrigation of -3000 mm would let the bottom boundary supply the water.
    RunCase rc("grassland", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("irrigation flag", "1");
    rc.set("irrigation days of the year", "180");
    rc.set("irrigation water", "-3000");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error: IRGquantity_array value -3000 of event slot 0 (every year) is below 0 (IRRIGATION "
                       "section, INI file grassland_normal.ini)\n"
                       "Error in call to irrigation_init() from pointvesk.c... Exiting\n"),
              std::string::npos)
        << out;
    const std::string log = rc.path(rc.prefix() + ".log");
    EXPECT_EQ(pvtest::read_text(log).find("NORMAL RUN"), std::string::npos) << "no day was simulated";
    EXPECT_EQ(pvtest::last_lines(log, 3),
              (std::vector<std::string>{"ERROR in reading irrigation section of INI file",
                                        "SIMULATION STATUS [0 - failure; 1 - success]", "0"}));
    EXPECT_TRUE(pvtest::read_floats(rc.path(rc.prefix() + ".dayout")).empty());
}

TEST(Failure, ScreenOutputOffCreatesNoControlOrIndexFile)
{
    RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    EXPECT_FALSE(std::filesystem::exists(rc.path("deciduous_forest_control.txt")));
    EXPECT_FALSE(std::filesystem::exists(rc.path("deciduous_forest_gsi.txt")));
}

}  // namespace
