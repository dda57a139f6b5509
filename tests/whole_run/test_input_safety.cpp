// Careless or hostile inputs to the built program: values that are not
// whole numbers, a doubled EPC line, one file named for two roles,
// impossible weather, values that turn non-finite, and a status that must
// tell the truth about the restart file and the outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "base/file_guard.h"

#include "run/entry.h"
#include "run/output_check.h"
#include "run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

// A normal run of the deciduous test case from the INI state.
struct Fresh : RunCase {
    Fresh() : RunCase("deciduous_forest", "normal") { set("1: start from the restart file below", "0"); }
};

// Line number (from 1) of the first line of a file holding `text`; 0 if none.
int line_of(const std::string& path, const std::string& text)
{
    std::vector<std::string> lines = pvtest::read_lines(path);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
}

const std::string STATUS_FAILED = "SIMULATION STATUS [0 - failure; 1 - success]";

// ---- values are whole tokens --------------------------------------------

TEST(InputSafety, ValuesThatAreNotWholeNumbersAreRefusedNamingFileLineAndToken)
{
    struct Case {
        const char* file;     // "ini", or a file of the folder
        const char* comment;  // of the line whose value is replaced
        const char* token;
        const char* reader;   // the reader's own message, printed first
    } cases[] = {
        {"ini", "simulation years", "1e2", "Error reading simyears: time_init(), time_init.c"},
        {"ini", "elevation [m]", "2,79", "Error reading elevation, sitec_init()"},
        {"ini", "elevation [m]", "8OO", "Error reading elevation, sitec_init()"},
        {"ini", "elevation [m]", "2e3x", "Error reading elevation, sitec_init()"},
        {"ini", "number of header lines", "1e309", "Error reading number of met file header lines: met_init()"},
        {"deciduous_forest.epc", "canopy average projected specific leaf area", "0x117",
         "Error reading canopy average projected specific leaf area, epc_init()"},
    };
    for (const Case& c : cases) {
        Fresh rc;
        const bool ini = std::string(c.file) == "ini";
        if (ini)
            rc.set(c.comment, c.token);
        else
            rc.set_in(c.file, c.comment, c.token);
        rc.write();
        const std::string name = ini ? rc.ini() : c.file;
        const int line = line_of(rc.path(name), c.comment);
        std::string out;
        EXPECT_EQ(rc.run(&out), 1) << c.token;
        const std::size_t at = out.find(c.reader);
        EXPECT_NE(at, std::string::npos) << out;
        EXPECT_NE(out.find("Error in " + name + ", line " + std::to_string(line) + ": \"" + c.token + "\"", at),
                  std::string::npos)
            << out;
    }
}

// An event-file value "30.5.3" used to read as 30.5, then 0.3, shifting
// every later slot by one.
TEST(InputSafety, AnEventFileValueRunningIntoTheNextIsRefused)
{
    Fresh rc;
    rc.set("planting flag", "plt.txt");
    std::string events = "PLTdays_array\n100 -1 -1 -1 -1 -1 -1\n100 -1 -1 -1 -1 -1 -1\nseed_quantity_array\n"
                         "30.5.3 0 0 0 0 0 0\n30 0 0 0 0 0 0\n";
    for (const char* block : {"seed_carbon_array", "utiliz_coeff_array"})
        events += std::string(block) + "\n50 0 0 0 0 0 0\n50 0 0 0 0 0 0\n";
    pvtest::write_text(rc.path("plt.txt"), events);
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error reading management data (read_mgmarray.c)\nError in plt.txt, line 5: \"30.5.3\" is not "
                       "a number\nError reading seed_quantity_array\n"),
              std::string::npos)
        << out;
}

// ---- the EPC file holds its values and no more ---------------------------

TEST(InputSafety, ADoubledEpcLineIsRefusedRatherThanShiftingTheValues)
{
    // A doubled line shifts every later value down and drops the last. After
    // the shaded-to-sunlit SLA ratio the ratio 2 lands on the Rubisco share
    // of leaf N, which its domain refuses; after the last value with a
    // domain only the line too many at the end tells.
    for (const char* doubled : {"shaded to sunlit projected specific leaf area ratio", "value 100"}) {
        Fresh rc;
        const std::string epc = rc.path("deciduous_forest.epc");
        std::vector<std::string> lines = pvtest::read_lines(epc);
        const int at = std::string(doubled) == "value 100" ? 101 : line_of(epc, doubled);
        ASSERT_GT(at, 0);
        lines.insert(lines.begin() + at, lines[static_cast<std::size_t>(at - 1)]);
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        pvtest::write_text(epc, text + "\nNotes after the values are fine.\n");
        std::string out;
        EXPECT_EQ(rc.run(&out), 1) << doubled;
        if (at == 101) {
            EXPECT_NE(out.find("Error in EPC file deciduous_forest.epc: a value line after the last of the 107 values, "
                               "epc_init()\nError in deciduous_forest.epc, line 109: "),
                      std::string::npos)
                << out;
        } else {
            EXPECT_NE(out.find("Error in epc_init(): flnr must be between 0 and 1, not 2 (value 50 of EPC file "
                               "deciduous_forest.epc)\nError in deciduous_forest.epc, line 51: value 50 of the file\n"),
                      std::string::npos)
                << out;
        }
    }
}

// ---- one file, one role ---------------------------------------------------

TEST(InputSafety, AnOutputNamedLikeAnInputOrAnotherOutputIsRefusedAndDestroysNothing)
{
    struct Case {
        const char* what;
        void (*name_them)(RunCase&);
        const char* clash;  // fragment of the message
        const char* kept;   // a file that must keep its content
    } cases[] = {
        {"restart file over the EPC file",
         [](RunCase& r) {
             r.set("1: write the end state to the restart file below", "1");
             r.set("output restart file", "deciduous_forest.epc");
         },
         "the output restart file deciduous_forest.epc is the same file as the EPC file deciduous_forest.epc",
         "deciduous_forest.epc"},
        {"restart file over the INI file",
         [](RunCase& r) {
             r.set("1: write the end state to the restart file below", "1");
             r.set("output restart file", "./" + r.ini());
         },
         "the output restart file ./deciduous_forest_normal.ini is the same file as the initialization file",
         "deciduous_forest_normal.ini"},
        {"restart file over the weather file",
         [](RunCase& r) {
             r.set("1: write the end state to the restart file below", "1");
             r.set("output restart file", "oakridge_2yr.mtc");
         },
         "the output restart file oakridge_2yr.mtc is the same file as the met file", "oakridge_2yr.mtc"},
        {"yearly CO2 file named like the annual text file",
         [](RunCase& r) {
             pvtest::write_text(r.path(r.prefix() + "_ann.txt"), "2000 370\n2001 372\n");
             r.set("0: constant CO2", "1");
             r.set("yearly CO2 file", r.prefix() + "_ann.txt");
         },
         "the annual text file deciduous_forest_normal_ann.txt is the same file as the annual CO2 file",
         "deciduous_forest_normal_ann.txt"},
        {"control file over the weather file",
         [](RunCase& r) {
             r.set("1: screen messages and the control file", "1");
             r.set("daily control file", "oakridge_2yr.mtc");
         },
         "the control file oakridge_2yr.mtc is the same file as the met file", "oakridge_2yr.mtc"},
        {"event file named like the daily output",
         [](RunCase& r) {
             const std::string events = "PLTdays_array\n-1 -1 -1 -1 -1 -1 -1\n-1 -1 -1 -1 -1 -1 -1\n"
                                        "seed_quantity_array\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"
                                        "seed_carbon_array\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"
                                        "utiliz_coeff_array\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n";
             pvtest::write_text(r.path(r.prefix() + ".dayout"), events);
             r.set("planting flag", r.prefix() + ".dayout");
         },
         "the daily output file deciduous_forest_normal.dayout is the same file as the planting event file",
         "deciduous_forest_normal.dayout"},
        {"control file and growing-season-index file alike",
         [](RunCase& r) {
             r.set("1: screen messages and the control file", "1");
             r.set("daily control file", "deciduous_forest_gsi.txt");
         },
         "the GSI file deciduous_forest_gsi.txt is the same file as the control file deciduous_forest_gsi.txt",
         nullptr},
    };
    for (const Case& c : cases) {
        Fresh rc;
        c.name_them(rc);
        rc.write();
        const std::string kept = c.kept ? pvtest::read_text(rc.path(c.kept)) : "";
        std::string out;
        EXPECT_EQ(rc.run(&out), 1) << c.what;
        EXPECT_NE(out.find(c.clash), std::string::npos) << c.what << "\n" << out;
        if (c.kept) {
            EXPECT_EQ(pvtest::read_text(rc.path(c.kept)), kept) << c.what;
        }
        EXPECT_FALSE(fs::exists(rc.path(rc.prefix() + ".monavgout"))) << c.what << ": no output opened";
    }
}

// An output that is a device is written in place; any other special file
// is refused before anything is written (a named pipe would hang the run).
TEST(InputSafety, OutputsThatAreSpecialFilesAreWrittenInPlaceOrRefused)
{
    {
        Fresh rc;
        const std::string null = pvtest::null_device(rc.folder());
        if (null.empty()) GTEST_SKIP() << "no null device can be made safely";
        rc.set("1: write the end state to the restart file below", "1");
        rc.set("output restart file", null);
        std::string out;
        EXPECT_EQ(rc.run(&out), 0) << out;
        EXPECT_TRUE(is_char_device(null)) << "the restart record replaced the device";
        for (const auto& e : fs::directory_iterator(rc.folder()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    const struct {
        const char* suffix;
        const char* role;
        bool fifo;  // else a directory
    } cases[] = {
        {".dayout", "daily output file", true},
        {"_ann.txt", "annual text file", true},
        {".log", "log file", true},
        {".annout", "annual output file", false},
    };
    for (const auto& c : cases) {
        Fresh rc;
        rc.write();
        const std::string name = rc.prefix() + c.suffix;
        if (c.fifo) ASSERT_EQ(::mkfifo(rc.path(name).c_str(), 0600), 0);
        else fs::create_directory(rc.path(name));
        const pvtest::ShellResult r = pvtest::shell(rc.folder(), std::string("timeout 60 ") + PV_BINARY + " " + rc.ini());
        EXPECT_EQ(r.status, 1) << name << "\n" << r.out;
        if (c.fifo) {
            EXPECT_NE(r.out.find(std::string("the ") + c.role + " " + name + " is a named pipe (FIFO); an output must be "
                                 "a regular file or a character device such as /dev/null"),
                      std::string::npos)
                << r.out;
        }
        EXPECT_FALSE(fs::exists(rc.path(rc.prefix() + ".monavgout"))) << name << ": no output opened";
    }
}

TEST(InputSafety, AnIniFileNamedLikeTheLogIsNotOverwritten)
{
    Fresh rc;
    rc.write();
    const std::string text = pvtest::read_text(rc.path(rc.ini()));
    pvtest::write_text(rc.path(rc.prefix() + ".log"), text);
    std::string out;
    EXPECT_EQ(pvtest::run_program(rc.folder(), rc.prefix() + ".log", &out), 1);
    EXPECT_NE(out.find("the log file deciduous_forest_normal.log is the same file as the initialization file"),
              std::string::npos)
        << out;
    EXPECT_EQ(pvtest::read_text(rc.path(rc.prefix() + ".log")), text);

    // A reading failure later in the same INI file does not write its status there either.
    std::string broken = text;
    broken.replace(broken.find("END_INIT"), 8, "END");
    pvtest::write_text(rc.path(rc.prefix() + ".log"), broken);
    EXPECT_EQ(pvtest::run_program(rc.folder(), rc.prefix() + ".log", &out), 1);
    EXPECT_NE(out.find("The log file deciduous_forest_normal.log is the initialization file: the failure is not "
                       "written to it"),
              std::string::npos)
        << out;
    EXPECT_EQ(pvtest::read_text(rc.path(rc.prefix() + ".log")), broken);
}

// ---- no success with values that are not finite -------------------------

TEST(InputSafety, ImpossibleWeatherIsRefusedWhenRead)
{
    Fresh rc;
    std::vector<std::string> lines = pvtest::read_lines(rc.path("oakridge_2yr.mtc"));
    lines[9] = "2000 6 366.0 -6.00 2.18 0.000 314.64 284.80 34905.60";  // record 6 on line 10
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    pvtest::write_text(rc.path("oakridge_2yr.mtc"), text);
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error in met file oakridge_2yr.mtc: record 6 (line 10): tmax 366 is outside -90 to 70 degC"),
              std::string::npos)
        << out;
}

TEST(InputSafety, AValueBeyondTheRangeOfTheOutputsStopsTheRunOnItsDay)
{
    Fresh rc;
    rc.set_in("deciduous_forest.epc", "maximum stomatal conductance", "1e308");
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error: output variable epv.max_conduct (code 531) is 1e+308 in simulation year 0 on day 0, "
                       "not a finite single-precision value\nError in check_output_values() from vesk()\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
              (std::vector<std::string>{"ERROR in normal run", STATUS_FAILED, "0"}));
}

// A restart record is checked before the first day; a failure it causes
// later names it.
TEST(InputSafety, ARestartRecordBeyondItsBoundsIsRefusedByFileAndField)
{
    Fresh rc;
    rc.set("1: write the end state to the restart file below", "1");
    ASSERT_EQ(rc.run(), 0);
    const std::string good = pvtest::read_text(rc.path("deciduous_forest.restart"));
    rc.set("1: start from the restart file below", "1");
    rc.set("1: write the end state to the restart file below", "0");
    ASSERT_EQ(rc.run(), 0);
    const std::map<std::string, std::string> before = pvtest::folder_files(rc.folder());
    auto with_slot = [&](std::size_t slot, double x) {
        std::string bytes = good;
        std::uint64_t u;
        std::memcpy(&u, &x, 8);
        for (int k = 0; k < 8; ++k) bytes[8 * slot + k] = static_cast<char>(u >> (8 * k));
        return bytes;
    };
    const struct {
        std::size_t slot;
        double value;
        const char* message;
        bool before_outputs;  // refused before any output is opened
    } cases[] = {
        {52, 1e30, "Error: restart file deciduous_forest.restart holds soil1c = 1e+30 kgC m-2, beyond 10000", true},
        {9, -0.01, "Error: restart file deciduous_forest.restart holds leafc = -0.01 kgC m-2, below 0", true},
        // Within the bounds but above the layer's saturation: the first day fails, naming the record.
        {0, 5000, "Error: the run started from the state stored in restart file deciduous_forest.restart", false},
    };
    for (const auto& c : cases) {
        pvtest::write_text(rc.path("deciduous_forest.restart"), with_slot(c.slot, c.value));
        std::string out;
        EXPECT_EQ(rc.run(&out), 1) << c.message;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        if (c.before_outputs) {
            std::map<std::string, std::string> now = pvtest::folder_files(rc.folder());
            now.erase("deciduous_forest.restart");
            now.erase(rc.prefix() + ".log");
            for (const auto& [name, text] : now) EXPECT_EQ(text, before.at(name)) << name;
        }
    }
}

// ---- the status is the truth ----------------------------------------------

// Runs the normal test case in-process up to the end of the driver, so that
// a test can spoil something before the entry finishes the run.
struct InProcess {
    explicit InProcess(RunCase& rc) : here(rc.folder())
    {
        rc.write();
        std::string ini = rc.ini();
        char* argv[] = {const_cast<char*>("pointvesk"), ini.data()};
        pvtest::Stdout quiet;
        read = entry_read(2, argv, r.get());
        if (read == 0) failed = run_driver_finish(&r->driver);
    }
    int finish()
    {
        pvtest::Stdout quiet;
        return entry_finish(r.get(), failed);
    }
    pvtest::InFolder here;
    std::unique_ptr<entry_records> r = std::make_unique<entry_records>();
    int read = 1;
    int failed = 1;
};

TEST(InputSafety, ARestartFileThatCannotBePutInPlaceFailsTheRun)
{
    Fresh rc;
    rc.set("1: write the end state to the restart file below", "1");
    InProcess run(rc);
    ASSERT_EQ(run.read, 0);
    ASSERT_EQ(run.failed, 0);
    // The final name is now a folder holding a file: the rename must fail.
    fs::create_directory(rc.path("deciduous_forest.restart"));
    pvtest::write_text(rc.path("deciduous_forest.restart/keep.txt"), "x");
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
              (std::vector<std::string>{"ERROR in writing restart file", STATUS_FAILED, "0"}));
    for (const auto& e : fs::directory_iterator(rc.folder()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
}

TEST(InputSafety, TheTemporaryRestartFileReplacesNothingAndLongNamesWork)
{
    Fresh rc;
    rc.set("1: write the end state to the restart file below", "1");
    const std::string name(125, 'r');  // 125 characters: the name plus ".tmp" would not fit a file name
    rc.set("output restart file", name);
    pvtest::write_text(rc.path(name + ".tmp"), "precious");
    std::string out;
    EXPECT_EQ(rc.run(&out), 0) << out;
    EXPECT_EQ(fs::file_size(rc.path(name)), 1088u);
    EXPECT_EQ(pvtest::read_text(rc.path(name + ".tmp")), "precious");
}

// A write error of the control file found during the run (a buffer that
// could not be written out) fails the run even though nothing is pending
// at the end.
TEST(InputSafety, AWriteErrorOfATextOutputFoundDuringTheRunFailsIt)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    Fresh rc;
    rc.set("1: screen messages and the control file", "1");
    rc.set("daily control file", "/dev/full");
    InProcess run(rc);
    ASSERT_EQ(run.read, 0);
    ASSERT_EQ(run.failed, 0);
    std::fflush(run.r->output.control_file.ptr);  // fails: the data are lost, the error indicator is set
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 3),
              (std::vector<std::string>{"ERROR in writing output files", STATUS_FAILED, "0"}));
}

}  // namespace
