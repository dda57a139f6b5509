// Normal runs of the built program on two years of Oak Ridge weather: the
// output files, the log and the screen messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "run/entry.h"
#include "run_case.h"

using pvtest::RunCase;

namespace {

// A normal run from the INI state (no restart record).
struct FreshNormal : RunCase {
    explicit FreshNormal(const std::string& example = "deciduous_forest") : RunCase(example, "normal")
    {
        set("1: start from the restart file below", "0");
    }
};

// Daily weather of the test file: tmax and tmin of every day.
void read_met(const std::string& path, std::vector<double>* tmax, std::vector<double>* tmin)
{
    std::ifstream in(path);
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(in, line);
    double year, yday, tx, tn, td, p, vpd, sw, dl;
    while (in >> year >> yday >> tx >> tn >> td >> p >> vpd >> sw >> dl) {
        tmax->push_back(tx);
        tmin->push_back(tn);
    }
}

TEST(NormalRun, BinaryFilesHoldOneRecordPerDayMonthAndYear)
{
    FreshNormal rc;
    rc.set_codes("DAILY_OUTPUT", {3, 20, 651});
    rc.set_codes("ANNUAL_OUTPUT", {638, 636});
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::string p = rc.path(rc.prefix());
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::file_size(p + ".dayout"), 2u * 365 * 3 * 4);  // 8760 bytes
    EXPECT_EQ(fs::file_size(p + ".monavgout"), 2u * 12 * 3 * 4);
    EXPECT_EQ(fs::file_size(p + ".annavgout"), 2u * 3 * 4);
    EXPECT_EQ(fs::file_size(p + ".annout"), 2u * 2 * 4);

    // Monthly records are the means of the days of their month (February
    // over 28 days), summed in single precision.
    std::vector<float> day = pvtest::read_floats(p + ".dayout");
    std::vector<float> mon = pvtest::read_floats(p + ".monavgout");
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int first = 0;
    for (int m = 0; m < 12; ++m) {
        for (int v = 0; v < 3; ++v) {
            float sum = 0.0f;
            for (int d = first; d < first + lengths[m]; ++d) sum += day[3 * d + v];
            EXPECT_FLOAT_EQ(mon[3 * m + v], sum / static_cast<float>(lengths[m])) << "month " << m << " var " << v;
        }
        first += lengths[m];
    }
    std::vector<float> annavg = pvtest::read_floats(p + ".annavgout");
    float sum = 0.0f;
    for (int d = 0; d < 365; ++d) sum += day[3 * d];
    EXPECT_FLOAT_EQ(annavg[0], sum / 365.0f);
}

TEST(NormalRun, DailyValuesAreTheVariablesOfTheirCodes)
{
    FreshNormal rc;
    // mean air temperature, total soil water, the seven layer water contents, top-layer soil temperature
    rc.set_codes("DAILY_OUTPUT", {3, 20, 546, 547, 548, 549, 550, 551, 552, 651});
    rc.set("1: screen messages and the control file", "1");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    std::vector<float> day = pvtest::read_floats(rc.path(rc.prefix()) + ".dayout");
    ASSERT_EQ(day.size(), 2u * 365 * 10);

    std::vector<double> tmax, tmin;
    read_met(rc.path("oakridge_2yr.mtc"), &tmax, &tmin);
    const double thickness[7] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    std::vector<std::string> control = pvtest::read_lines(rc.path("deciduous_forest_control.txt"));
    ASSERT_EQ(control.size(), 1u + 2 * 365);
    for (int d = 0; d < 730; ++d) {
        const float* v = &day[10 * d];
        EXPECT_FLOAT_EQ(v[0], static_cast<float>((tmax[d] + tmin[d]) / 2)) << d;
        // total soil water [kg m-2] = sum of layer water content x thickness x 1000
        double sumw = 0;
        for (int l = 0; l < 7; ++l) sumw += v[2 + l] * thickness[l] * 1000;
        EXPECT_NEAR(v[1], sumw, 1e-4 * sumw) << d;
        // top-layer soil temperature is the third column of the control file
        std::istringstream line(control[1 + d]);
        int year, yday;
        double tsoil0;
        line >> year >> yday >> tsoil0;
        EXPECT_EQ(year, d / 365);
        EXPECT_EQ(yday, d % 365);
        EXPECT_NEAR(v[9], tsoil0, 1e-5 + 1e-6 * std::fabs(tsoil0)) << d;
    }
}

TEST(NormalRun, AnnualTextFileAndLogStatus)
{
    FreshNormal rc;
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    std::vector<std::string> ann = pvtest::read_lines(rc.path(rc.prefix() + "_ann.txt"));
    // the header ends with its second line of hyphens; one line a year follows
    ASSERT_GE(ann.size(), 3u);
    EXPECT_EQ(ann[0], "Annual summary output from Ormi Vimo v4");
    const std::size_t n = ann.size();
    EXPECT_EQ(ann[n - 3], std::string(189, '-'));
    EXPECT_EQ(ann[n - 3 - 2], std::string(189, '-'));
    EXPECT_EQ(ann[n - 2].rfind("2000 ", 0), 0u);
    EXPECT_EQ(ann[n - 1].rfind("2001 ", 0), 0u);
    std::vector<std::string> tail = pvtest::last_lines(rc.path(rc.prefix() + ".log"), 2);
    EXPECT_EQ(tail, (std::vector<std::string>{"SIMULATION STATUS [0 - failure; 1 - success]", "1"}));
}

TEST(NormalRun, MetYearsAreReusedCyclically)
{
    FreshNormal rc;
    rc.set("simulation years", "3");
    rc.set("1: screen messages and the control file", "1");
    rc.set_codes("DAILY_OUTPUT", {3});
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    std::size_t first = out.find("Resetting met data for cyclic input\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("Resetting met data for cyclic input", first + 1), std::string::npos);
    // announced at the start of the third year
    EXPECT_LT(out.find("Year: 2001"), first);
    EXPECT_GT(out.find("Year: 2002"), first);
    std::vector<float> day = pvtest::read_floats(rc.path(rc.prefix()) + ".dayout");
    ASSERT_EQ(day.size(), 3u * 365);
    for (int d = 0; d < 365; ++d) EXPECT_EQ(day[730 + d], day[d]) << d;
}

}  // namespace

namespace {

// Output files that cannot take their data: a file that fails on its last
// write or on closing is reported by name and the run ends with status 1.
TEST(NormalRun, AnOutputFileThatCannotBeWrittenIsReportedByName)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    {
        FreshNormal rc;
        rc.set_codes("DAILY_OUTPUT", {3});
        std::filesystem::create_symlink("/dev/full", rc.path(rc.prefix() + ".dayout"));
        std::string out;
        EXPECT_EQ(rc.run(&out), 1);
        EXPECT_NE(out.find("Error writing to " + rc.prefix() + ".dayout"), std::string::npos) << out;
        EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
                  (std::vector<std::string>{"ERROR in writing output files",
                                            "SIMULATION STATUS [0 - failure; 1 - success]", "0"}));
    }
    {
        FreshNormal rc;
        std::filesystem::create_symlink("/dev/full", rc.path(rc.prefix() + ".log"));
        std::string out;
        EXPECT_EQ(rc.run(&out), 1);
        EXPECT_NE(out.find("Error writing the simulation status to the log file " + rc.prefix() + ".log"),
                  std::string::npos)
            << out;
    }
}

}  // namespace

namespace {

// A run that fails while its inputs are read, or in the set-up before its
// first day, leaves the outputs of the earlier run of the same prefix as
// they were; only the log is replaced, to report the failure.
TEST(NormalRun, AFailedReadLeavesTheOutputsOfAnEarlierRun)
{
    FreshNormal rc;
    rc.set_codes("DAILY_OUTPUT", {3, 20});
    rc.set("1: daily binary output", "1");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::string day = pvtest::read_text(rc.path(rc.prefix() + ".dayout"));
    const std::string ann = pvtest::read_text(rc.path(rc.prefix() + "_ann.txt"));
    ASSERT_EQ(day.size(), 730u * 2 * 4);

    struct Case {
        const char* what;
        std::function<void(RunCase&)> breaks;
        const char* reason;
    } cases[] = {
        {"weather records",
         [](RunCase& r) {
             // The header lines stay; the records end after the first day.
             std::vector<std::string> lines = pvtest::read_lines(r.path("oakridge_2yr.mtc"));
             std::string text;
             for (std::size_t i = 0; i < 5; ++i) text += lines[i] + "\n";
             pvtest::write_text(r.path("oakridge_2yr.mtc"), text);
         },
         "ERROR in reading meteorological file"},
        {"final keyword", [](RunCase& r) { r.ini_text().replace(r.ini_text().find("END_INIT"), 8, "END"); },
         "ERROR in reading final line of INI file"},
        {"groundwater file", [](RunCase& r) { pvtest::write_text(r.path("groundwater_normal.txt"), "1 0.5\n"); },
         "ERROR in reading groundwater file"},
        {"restart record",
         [](RunCase& r) {
             r.set("1: start from the restart file below", "1");
             pvtest::write_text(r.path("deciduous_forest.restart"), "too short");
         },
         "ERROR in reading restart file"},
        {"file names",
         [](RunCase& r) {
             r.set("1: screen messages and the control file", "1");
             r.set("daily control file", "oakridge_2yr.mtc");
         },
         "ERROR in file names of INI file"},
        // Found by the driver's set-up, not by a reader.
        {"phenology days", [](RunCase& r) { r.set_in("deciduous_forest.epc", "user-defined onset day", "320"); },
         "ERROR in normal run"},
    };
    for (Case& c : cases) {
        FreshNormal again;
        for (const auto& [name, text] : pvtest::folder_files(rc.folder())) pvtest::write_text(again.path(name), text);
        again.set_codes("DAILY_OUTPUT", {3, 20});
        again.set("1: daily binary output", "1");
        c.breaks(again);
        EXPECT_EQ(again.run(&out), 1) << c.what;
        EXPECT_EQ(pvtest::read_text(again.path(rc.prefix() + ".dayout")), day) << c.what;
        EXPECT_EQ(pvtest::read_text(again.path(rc.prefix() + "_ann.txt")), ann) << c.what;
        EXPECT_EQ(pvtest::last_lines(again.path(rc.prefix() + ".log"), 3),
                  (std::vector<std::string>{c.reason, "SIMULATION STATUS [0 - failure; 1 - success]", "0"}))
            << c.what;
    }
}

// Reading a finished run's inputs for a tool opens nothing for writing:
// every file of the folder keeps its content and nothing is added.
TEST(NormalRun, ReadingTheInputsOnlyTouchesNoFile)
{
    FreshNormal rc;
    rc.set("1: write the end state to the restart file below", "1");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const auto before = pvtest::folder_files(rc.folder());

    pvtest::InFolder here(rc.folder());
    auto r = std::make_unique<entry_records>();
    r->read_only = true;
    pvtest::Stdout screen;
    ASSERT_EQ(entry_read_inputs(rc.ini().c_str(), r.get()), 0) << screen.stop();
    EXPECT_EQ(pvtest::folder_files(rc.folder()), before);
    EXPECT_EQ(std::string(r->output.dayout.name), rc.prefix() + ".dayout");
    EXPECT_EQ(r->output.log_file.ptr, nullptr);
    EXPECT_EQ(r->veskin.ctrl.simyears, 2);
}

}  // namespace
