// Every tool refuses, before it writes anything, an output named like one of
// its inputs or like another of its outputs, naming both roles.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/file_guard.h"

#include "run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

// Puts a path in single quotes, so that the shell takes it as one word even with spaces in it, and
// ends with a space, so that arguments can be appended directly. The path itself must hold no
// single quote.
std::string q(const char* path)
{
    return std::string("'") + path + "' ";
}

TEST(ToolFileRoles, NoToolWritesOverItsInputsOrTwoOutputsUnderOneName)
{
    // One folder holds every tool's inputs: the deciduous test case, whose
    // weather file is named like a file the exporter writes, and which has
    // run once; the example's Daymet download; the FLUXNET fixture; the
    // tables of an ensemble.
    RunCase rc("deciduous_forest", "normal");
    // The case must run from a folder in which no spinup has written a restart record.
    rc.set("1: start from the restart file below", "0");
    // The met file takes the name that the exporter gives its annual table. The INI has to follow
    // the renamed file before the run, or the run would look for the old name.
    const std::string met = rc.prefix() + "_annual.csv";
    fs::rename(rc.path("oakridge_2yr.mtc"), rc.path(met));
    rc.set("daily weather file", met);
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    fs::copy_file(std::string(PV_EXAMPLES) + "/data/daymet_oakridge_2000-2010.csv", rc.path("d.csv"));
    fs::copy_file(std::string(PV_TEST_DATA) + "/fluxnet_fixture_HR.csv", rc.path("f.csv"));
    pvtest::write_text(rc.path("m.csv"), "gl_smax\n0.006\n0.004\n");
    pvtest::write_text(rc.path("targets.csv"), "output,reduction,value,sigma\n34,sum,571,30\n");
    fs::create_directory(rc.path("site"));
    // With "-o site --name s" the new-site command would write site/s_normal.ini, so this copy of
    // the weather gives it a met input of just that name.
    fs::copy_file(rc.path(met), rc.path("site/s_normal.ini"));

    // Both prefixes end in a space and leave the output options open, so that each case adds only
    // the pair of names that clash.
    const std::string ens = q(PV_ENSEMBLE_BINARY) + rc.ini() + " --members m.csv --outputs 623:sum ";
    const std::string flux = q(PV_MET_BINARY) + "fluxnet f.csv --lat 61.8 --elev 181 ";
    const struct Case {
        std::string command;
        std::string message;  // after "Error: the "
    } cases[] = {
        {q(PV_MET_BINARY) + "daymet d.csv -o d.csv", "met file d.csv is the same file as the Daymet file d.csv"},
        {flux + "-o f.csv", "met file f.csv is the same file as the FLUXNET file f.csv"},
        {flux + "--obs ./f.csv", "observation file ./f.csv is the same file as the FLUXNET file f.csv"},
        {flux + "-o x.mtc --obs x.mtc", "observation file x.mtc is the same file as the met file x.mtc"},
        {q(PV_MET_BINARY) + "new-site site/s_normal.ini --plant deciduous_forest --soil 20,60 -o site --force "
                            "--name s --lat 36 --elev 279",
         "normal INI file site/s_normal.ini is the same file as the met file site/s_normal.ini"},
        {ens + "--out m.csv", "results table m.csv is the same file as the members table m.csv"},
        {ens + "--out " + rc.ini(),
         "results table " + rc.ini() + " is the same file as the initialization file of the base case " + rc.ini()},
        {ens + "--out " + met, "results table " + met + " is the same file as the met file of the base case " + met},
        {ens + "--out r.csv --targets targets.csv --calibration targets.csv",
         "calibration table targets.csv is the same file as the targets file targets.csv"},
        {ens + "--out r.csv --messages deciduous_forest.epc",
         "messages file deciduous_forest.epc is the same file as the EPC file of the base case deciduous_forest.epc"},
        {ens + "--out r.csv --messages " + rc.prefix() + ".log",
         "messages file " + rc.prefix() + ".log is the same file as the log file of the base case " + rc.prefix() +
             ".log"},
        {ens + "--out r.csv --sensitivity r.csv",
         "sensitivity table r.csv is the same file as the results table r.csv"},
        {q(PV_EXPORT_BINARY) + "-f csv " + rc.ini(),
         "annual CSV file " + met + " is the same file as the met file of the run " + met},
    };
    // Taken after the last input is in place, so that any later difference comes from a tool. The
    // site folder has a snapshot of its own, and so the check there does not depend on how deep
    // the first one reaches.
    const std::map<std::string, std::string> before = pvtest::folder_files(rc.folder());
    const std::map<std::string, std::string> site = pvtest::folder_files(rc.path("site"));
    for (const Case& c : cases) {
        // The command runs inside the case folder, which is why the cases can use bare names such
        // as m.csv.
        const pvtest::ShellResult r = pvtest::shell(rc.folder(), c.command);
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_NE(r.err.find("Error: the " + c.message + "; an output must not replace an input or another output"),
                  std::string::npos)
            << c.command << "\n" << r.err;
        // Compared after each command and not once at the end, so that the failure names the
        // command that left, removed or changed a file.
        EXPECT_EQ(pvtest::folder_files(rc.folder()), before) << c.command;
        EXPECT_EQ(pvtest::folder_files(rc.path("site")), site) << c.command;
    }

    // A device is written in place, never replaced; a named pipe is refused.
    const std::string null = pvtest::null_device(rc.folder());
    // Skipping leaves the test here, after the refusals above have been checked; only the device
    // and pipe checks are lost.
    if (null.empty()) GTEST_SKIP() << "no null device can be made safely";
    // Opening a pipe for writing blocks while nobody reads it, so a tool that did not refuse it
    // could hang.
    ASSERT_EQ(::mkfifo(rc.path("pipe").c_str(), 0600), 0);
    const struct {
        std::string command;
        int status;
    } devices[] = {
        {q(PV_MET_BINARY) + "daymet d.csv -o " + null, 0},
        {ens + "--out r.csv --messages " + null, 0},
        {ens + "--out pipe", 1},
    };
    for (const auto& d : devices) {
        // A command stopped by timeout ends with status 124, which matches neither expected
        // status, so a hang shows up as a failure instead of stalling the test.
        const pvtest::ShellResult r = pvtest::shell(rc.folder(), "timeout 120 " + d.command);
        EXPECT_EQ(r.status, d.status) << d.command << "\n" << r.err;
        // The status alone would not show a tool that wrote a temporary file and renamed it over
        // the device: it would succeed and leave a regular file here.
        EXPECT_TRUE(is_char_device(null)) << d.command;
    }
}

}  // namespace
