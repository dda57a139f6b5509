// Spinup, restart file and the normal run that continues from it; the
// transient run; restart files that must not be lost or misread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "run/restart_init.h"
#include "run/restart_io.h"
#include "run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

double restart_double(const std::string& bytes, std::size_t at)
{
    std::uint64_t u = 0;
    for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    double x;
    std::memcpy(&x, &u, 8);
    return x;
}

// Soil organic carbon of a restart file (soil1c ... soil4c, bytes 416-447).
double restart_soilc(const std::string& path)
{
    std::string bytes = pvtest::read_text(path);
    EXPECT_EQ(bytes.size(), 1088u);
    if (bytes.size() != 1088u) return 0;
    return restart_double(bytes, 416) + restart_double(bytes, 424) + restart_double(bytes, 432) +
           restart_double(bytes, 440);
}

// A spinup of the deciduous test case; its restart file is left in the folder.
void spin_up(RunCase& spin)
{
    std::string out;
    ASSERT_EQ(spin.run(&out), 0) << out;
    ASSERT_TRUE(fs::exists(spin.path("deciduous_forest.restart")));
}

TEST(RestartChain, NormalRunContinuesTheSpunUpSoilCarbonWithoutAJump)
{
    RunCase rc("deciduous_forest", "spinup");
    spin_up(rc);
    const double spun = restart_soilc(rc.path("deciduous_forest.restart"));
    EXPECT_GT(spun, 1.0);
    // Two met years give blocks of 100 years; the limit of 300 years ends
    // after one complete cycle of three blocks at the latest.
    std::string log = pvtest::read_text(rc.path("deciduous_forest_spinup.log"));
    EXPECT_NE(log.find("spinyears = 300 \n"), std::string::npos) << log;

    // The normal run of the same folder reads the record.
    rc.load("deciduous_forest_normal.ini");
    rc.set_codes("DAILY_OUTPUT", {638});
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    std::vector<float> soilc = pvtest::read_floats(rc.path("deciduous_forest_normal.dayout"));
    ASSERT_EQ(soilc.size(), 730u);
    // One day of decomposition and litter input later.
    EXPECT_NEAR(soilc[0], spun, 1e-3 * spun);
}

TEST(RestartChain, AFailedRunLeavesTheEarlierRestartFileIntact)
{
    RunCase rc("deciduous_forest", "spinup");
    spin_up(rc);
    const std::string before = pvtest::read_text(rc.path("deciduous_forest.restart"));

    // A normal run that reads and would rewrite the same file, and fails.
    RunCase fail("deciduous_forest", "normal");
    fs::copy_file(rc.path("deciduous_forest.restart"), fail.path("deciduous_forest.restart"));
    fail.set("1: write the end state to the restart file below", "1");
    fail.set_in("deciduous_forest.epc", "canopy light extinction coefficient", "1.5");
    std::string out;
    EXPECT_EQ(fail.run(&out), 1);
    EXPECT_EQ(pvtest::read_text(fail.path("deciduous_forest.restart")), before);
    EXPECT_FALSE(fs::exists(fail.path("deciduous_forest.restart.tmp")));

    // The same run without the fault reads the record and then replaces it.
    RunCase ok("deciduous_forest", "normal");
    fs::copy_file(rc.path("deciduous_forest.restart"), ok.path("deciduous_forest.restart"));
    ok.set("1: write the end state to the restart file below", "1");
    ASSERT_EQ(ok.run(&out), 0) << out;
    const std::string after = pvtest::read_text(ok.path("deciduous_forest.restart"));
    EXPECT_EQ(after.size(), 1088u);
    EXPECT_NE(after, before);
    EXPECT_FALSE(fs::exists(ok.path("deciduous_forest.restart.tmp")));
}

TEST(RestartChain, ARestartFileOfTheWrongSizeIsRefusedBeforeTheRun)
{
    RunCase rc("deciduous_forest", "normal");
    pvtest::write_text(rc.path("deciduous_forest.restart"), std::string(1000, '\0'));
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("restart file deciduous_forest.restart holds 1000 bytes"), std::string::npos) << out;
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 2),
              (std::vector<std::string>{"SIMULATION STATUS [0 - failure; 1 - success]", "0"}));
    EXPECT_FALSE(fs::exists(rc.path(rc.prefix() + ".dayout")) && fs::file_size(rc.path(rc.prefix() + ".dayout")) > 0);
}

TEST(RestartChain, AnUnusableRestartRecordIsRefusedBeforeTheFirstDay)
{
    // A met year the 2-year weather file does not have, continued with
    // keep_metyr, would read past the weather arrays (a spinup on 11 years
    // writes 11); a pool that is not a number would run to a "success"
    // with undefined outputs.
    const struct {
        const char* name;
        int metyr;
        double leafc;
        const char* keep;
        const char* message;
    } cases[] = {
        {"met year of a longer weather file", 11, 0.1, "1",
         "restart file deciduous_forest.restart holds met year 11, but the weather file has 2 years"},
        {"met year far outside", 1000000, 0.1, "1",
         "restart file deciduous_forest.restart holds met year 1000000, but the weather file has 2 years"},
        {"not-a-number pool", 0, std::nan(""), "0",
         "restart file deciduous_forest.restart holds the non-finite value nan at byte 72"},
    };
    for (const auto& c : cases) {
        RunCase rc("deciduous_forest", "normal");
        rc.set("1: continue the weather years where the restart file left them", c.keep);
        restart_data_struct r{};
        for (double& w : r.soilw) w = 100;
        r.leafc = c.leafc;
        r.metyr = c.metyr;
        file f{};
        std::snprintf(f.name, sizeof f.name, "%s", rc.path("deciduous_forest.restart").c_str());
        ASSERT_EQ(file_open(&f, 'w'), 0);
        ASSERT_EQ(restart_write_record(&f, &r), 0);
        file_close(&f);
        std::string out;
        EXPECT_EQ(rc.run(&out), 1) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 2),
                  (std::vector<std::string>{"SIMULATION STATUS [0 - failure; 1 - success]", "0"}))
            << c.name;
        const std::string dayout = rc.path(rc.prefix() + ".dayout");
        EXPECT_FALSE(fs::exists(dayout) && fs::file_size(dayout) > 0) << c.name;
    }
}

TEST(Transient, YearlyCo2CarriesTheSpunUpStateThroughTheSimulationYears)
{
    RunCase rc("deciduous_forest", "spinup");
    rc.set("0: constant CO2; 1: yearly values from the file below", "1");
    rc.set("yearly CO2 file", "co2.txt");
    pvtest::write_text(rc.path("co2.txt"), "1900 370.0\n1901 420.0\n");
    rc.set("maximum number of spinup years", "100");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::string log = pvtest::read_text(rc.path("deciduous_forest_spinup.log"));
    EXPECT_NE(log.find("---------------- \ntransient phase\n---------------- \n"), std::string::npos) << log;
    // The annual text file holds one line per transient year only.
    std::vector<std::string> ann = pvtest::read_lines(rc.path("deciduous_forest_spinup_ann.txt"));
    ASSERT_GE(ann.size(), 2u);
    EXPECT_EQ(ann[ann.size() - 2].rfind("2000 ", 0), 0u);
    EXPECT_EQ(ann.back().rfind("2001 ", 0), 0u);
    EXPECT_EQ(ann[ann.size() - 3], std::string(189, '-'));

    // Without the yearly data the spinup writes no transient year.
    RunCase plain("deciduous_forest", "spinup");
    plain.set("maximum number of spinup years", "100");
    ASSERT_EQ(plain.run(&out), 0) << out;
    EXPECT_EQ(pvtest::read_lines(plain.path("deciduous_forest_spinup_ann.txt")).back(), std::string(189, '-'));
    // The restart record holds the end state of the transient run.
    EXPECT_NE(pvtest::read_text(rc.path("deciduous_forest.restart")),
              pvtest::read_text(plain.path("deciduous_forest.restart")));
}

TEST(Transient, YearlyNitrogenDepositionAloneAndCyclicMetYears)
{
    // Three transient years on two met years, with management: irrigation
    // on day 150 every year fires in the transient phase only.
    RunCase rc("deciduous_forest", "spinup");
    rc.set("0: constant deposition; 1: yearly values from the file below", "1");
    rc.set("yearly deposition file", "ndep.txt");
    pvtest::write_text(rc.path("ndep.txt"), "2000 0.0005\n2001 0.0010\n2002 0.0020\n");
    rc.set("simulation years", "3");
    rc.set("maximum number of spinup years", "100");
    rc.set("1: screen messages and the control file", "1");
    rc.set("irrigation flag", "1");
    rc.set("irrigation days of the year", "150");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    std::vector<std::string> ann = pvtest::read_lines(rc.path("deciduous_forest_spinup_ann.txt"));
    ASSERT_GE(ann.size(), 3u);
    EXPECT_EQ(ann[ann.size() - 3].rfind("2000 ", 0), 0u);
    EXPECT_EQ(ann[ann.size() - 1].rfind("2002 ", 0), 0u);
    // No event during the spinup; in the transient phase the event is
    // reported on screen in its first year only.
    const std::size_t transient = out.find("Start of transient run.");
    ASSERT_NE(transient, std::string::npos) << out;
    const std::size_t first = out.find("IRRIGATION on yday 150");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_GT(first, transient);
    EXPECT_EQ(out.find("IRRIGATION on yday 150", first + 1), std::string::npos);
    EXPECT_NE(out.find("Year:   2002"), std::string::npos) << out;
}

// An output restart file that cannot be written is found while the INI
// file is read, before any output file is made.
TEST(RestartChain, AnUnwritableOutputRestartFileFailsBeforeAnyOutput)
{
    RunCase rc("deciduous_forest", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("1: write the end state to the restart file below", "1");
    rc.set("output restart file", "no_folder/out.restart");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Can't open no_folder/out.restart for binary write\nError opening output restart file\n"
                       "Error in call to restart_init() from pointvesk.c... Exiting\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(rc.path(rc.prefix() + ".log")));
    EXPECT_FALSE(fs::exists(rc.path(rc.prefix() + "_ann.txt")));
}

}  // namespace
