// The pointvesk-met program as a user runs it: the five commands of the
// user guide, the FLUXNET import of a whole year, and the manners of a
// command-line tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {

using result = pvtest::ShellResult;

// Runs a shell command in dir with the built programs first on the path.
result sh(const fs::path& dir, const std::string& command)
{
    // The two programs may be built in different folders, so the folders of both go on the path.
    // The single quotes keep blanks in them, while "$PATH" is left for the shell to expand.
    const std::string bin = fs::path(PV_MET_BINARY).parent_path().string();
    const std::string pv = fs::path(PV_BINARY).parent_path().string();
    // The assignment ends with a semicolon and so holds for the whole command, including the later
    // parts of a chain joined by &&.
    return pvtest::shell(dir, "PATH='" + bin + "':'" + pv + "':\"$PATH\"; " + command);
}

// The command block of "In five commands" in the user guide.
std::vector<std::string> guide_commands()
{
    const auto lines = pvtest::read_lines(std::string(PV_EXAMPLES) + "/../docs/user-guide.md");
    std::vector<std::string> block;
    bool in_section = false, in_block = false;
    for (const std::string& l : lines) {
        // The flag is never cleared, so the search goes on past the section's end until a block
        // that fits turns up.
        if (l == "### In five commands") in_section = true;
        if (!in_section) continue;
        if (l.rfind("```", 0) == 0) {
            // At a closing fence, the block is the wanted one if its first line starts with
            // "pointvesk-met daymet"; rfind(..., 0) == 0 tests for a beginning. Any other block is
            // dropped, and the fence switches between inside and outside.
            if (in_block && !block.empty() && block[0].rfind("pointvesk-met daymet", 0) == 0) return block;
            in_block = !in_block;
            block.clear();
            continue;
        }
        if (in_block) block.push_back(l);
    }
    // Without such a block the list is empty, and the count asserted by the caller fails.
    return {};
}

TEST(PointveskMet, TheUserGuidesCommandsRunASiteFromADaymetDownload)
{
    const std::vector<std::string> commands = guide_commands();
    // The block has six lines, one more than the heading's five, as cd has a line of its own. The
    // assertion also guards the access to commands[5] below.
    ASSERT_EQ(commands.size(), 6u) << "import, new-site, cd, spinup, normal run, plot";
    EXPECT_EQ(commands[5].rfind("PYTHONPATH=", 0), 0u) << commands[5];
    pvtest::TempDir dir;
    fs::copy_file(std::string(PV_EXAMPLES) + "/data/daymet_oakridge_2000-2010.csv",
                  dir.file("daymet_oakridge_2000-2010.csv"));
    // The guide's placeholder of the source tree is this source tree.
    const std::string tree = fs::canonical(fs::path(PV_EXAMPLES) / "..").string();
    // The first setting keeps Python from writing bytecode files into the source tree, the second
    // lets matplotlib draw without a display.
    std::string script = "export PYTHONDONTWRITEBYTECODE=1 MPLBACKEND=Agg";
    for (std::string c : commands) {
        const std::string placeholder = "/path/to/pointvesk";
        for (std::size_t at; (at = c.find(placeholder)) != std::string::npos;) c.replace(at, placeholder.size(), tree);
        // Joined by &&, the lines run in one shell: the guide's cd holds for the commands after
        // it, and the first failure stops the chain and gives the status checked below.
        script += " && " + c;
    }
    const result r = sh(dir.path(), script);
    ASSERT_EQ(r.status, 0) << script << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("mean annual air temperature (tair_annavg):       14.79 degC"), std::string::npos) << r.out;
    const fs::path site = dir.path() / "oakridge";
    for (const char* f : {"oakridge.mtc", "deciduous_forest.epc", "oakridge.restart", "oakridge_spinup.log",
                          "oakridge_normal.log", "oakridge_normal_ann.txt", "oakridge_normal.annout"})
        EXPECT_TRUE(fs::exists(site / f)) << f;
    const auto log = pvtest::read_lines((site / "oakridge_normal.log").string());
    // The last two lines are read next, and size() - 2 would wrap round for a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "SIMULATION STATUS [0 - failure; 1 - success]");
    EXPECT_EQ(log.back(), "1");
    // 11 years of 365 days, 10 daily variables of 4 bytes
    EXPECT_EQ(fs::file_size(site / "oakridge_normal.dayout"), 11u * 365 * 10 * 4);
    // The plot: a PNG beside the outputs.
    const fs::path png = site / "oakridge_normal_report.png";
    ASSERT_TRUE(fs::exists(png)) << r.out << r.err;
    // A PNG file starts with one byte that is no letter, followed by the letters PNG, hence the
    // three characters from position 1.
    EXPECT_EQ(pvtest::read_text(png.string()).substr(1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 10000u);
}

TEST(PointveskMet, FluxnetYearToMetAndObservationFiles)
{
    pvtest::TempDir dir;
    // 2004, a leap year, hourly: 366 days of records, 365 in the met file
    std::string csv = "TIMESTAMP_START,TIMESTAMP_END,TA_F,SW_IN_POT,SW_IN_F,VPD_F,P_F,NEE_VUT_REF,NEE_VUT_REF_QC,"
                      "LE_F_MDS\n";
    const int month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char stamp[2][32];
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= month_days[m - 1]; ++d) {
            for (int h = 0; h < 24; ++h) {
                std::snprintf(stamp[0], sizeof stamp[0], "2004%02d%02d%02d00", m, d, h);
                // The end stamp is the start of the next hour. At hour 23 it moves on to the next
                // day, at a month's end to the first of the next month (200402292300 is followed
                // by 200403010000), and after the last record to 2005.
                if (h < 23) std::snprintf(stamp[1], sizeof stamp[1], "2004%02d%02d%02d00", m, d, h + 1);
                else if (d < month_days[m - 1]) std::snprintf(stamp[1], sizeof stamp[1], "2004%02d%02d0000", m, d + 1);
                else if (m < 12) std::snprintf(stamp[1], sizeof stamp[1], "2004%02d010000", m + 1);
                else std::snprintf(stamp[1], sizeof stamp[1], "200501010000");
                // Hours 6 to 17 are light, twelve in all, which gives the day length of 43200 s in
                // the met file.
                const bool light = h >= 6 && h < 18;
                // The temperature is the month's number, so a day put in the wrong month shows at
                // once. The rain of 0.25 mm an hour adds up to 6 mm a day, written as 0.600 (cm),
                // and a deficit of 8 hPa is written as 800 Pa.
                csv += std::string(stamp[0]) + "," + stamp[1] + "," + std::to_string(m) + "," +
                       (light ? "500,400," : "0,0,") + "8,0.25," + (light ? "-4" : "2") + ",0," +
                       (light ? "150" : "0") + "\n";
            }
        }
    }
    pvtest::write_text(dir.file("FLX_XX-Tst_FLUXNET2015_FULLSET_HR_2004-2004_1-4.csv"), csv);
    const result r = sh(dir.path(), "pointvesk-met fluxnet FLX_XX-Tst_FLUXNET2015_FULLSET_HR_2004-2004_1-4.csv "
                                    "--lat 52.1 --elev 40 -o tst.mtc");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("wrote tst.mtc: 1 years from 2004 (365 days)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wrote tst_obs.csv: daily observations of 365 days"), std::string::npos) << r.out;
    // the months' temperatures are 1 .. 12; months go by the position of a day in its 365-day year, so
    // the last month of the leap year holds 30 November: (11 + 30 x 12) / 31 - 1
    EXPECT_NE(r.out.find("annual range of air temperature (tair_annrange): 10.97 degC"), std::string::npos);
    // A missing observation column is only a note on standard error; the import goes on and still
    // returns 0.
    EXPECT_NE(r.err.find("has no column GPP_NT_VUT_REF; those observations stay empty"), std::string::npos)
        << r.err;
    const auto met = pvtest::read_lines(dir.file("tst.mtc"));
    // Four header lines and 365 days: the leap year's 366th day, 31 December, is left out.
    ASSERT_EQ(met.size(), 4u + 365);
    // This header line carries --lat and --elev on to the new-site command below, which is run
    // without them.
    EXPECT_EQ(met[1], "site lat 52.1 elev 40");
    EXPECT_EQ(met[4 + 59], "2004  60    2.00    2.00    2.00   0.600   800.00  400.00  43200.00");  // 29 February
    EXPECT_EQ(met.back(), "2004 365   12.00   12.00   12.00   0.600   800.00  400.00  43200.00");  // 30 December
    const auto obs = pvtest::read_lines(dir.file("tst_obs.csv"));
    ASSERT_EQ(obs.size(), 1u + 365);
    // 12 h of -4 and 12 h of 2 umol m-2 s-1; 12 h of 150 W m-2 at 12 degC
    EXPECT_EQ(obs.back(), "2004,365,,1.0000,-1.0378,1.0000,2.6207,,,,");
    // A met file named as a device takes the observations with it: the
    // default name beside it made a file in the device's folder
    // (/dev/null_obs.csv).
    fs::create_directory(dir.file("dev"));
    const std::string null = pvtest::null_device(dir.file("dev"));
    // An empty name means that no such device could be had here, and this part is then skipped
    // rather than failed.
    if (!null.empty()) {
        const result dev = sh(dir.path(), "pointvesk-met fluxnet FLX_XX-Tst_FLUXNET2015_FULLSET_HR_2004-2004_1-4.csv "
                                          "--lat 52.1 --elev 40 -o '" + null + "'");
        EXPECT_EQ(dev.status, 0) << dev.err;
        EXPECT_NE(dev.out.find("wrote " + null + ": daily observations of 365 days"), std::string::npos) << dev.out;
        EXPECT_FALSE(fs::exists(null + "_obs.csv"));
    }
    // the model reads the imported file
    const result site = sh(dir.path(), "pointvesk-met new-site tst.mtc --plant grassland --soil 40,40 -o tst");
    ASSERT_EQ(site.status, 0) << site.err;
    // The command runs inside the site's folder, because the INI names its files without a path.
    // Only the status counts, so the program's output is thrown away.
    const result run = sh(dir.path() / "tst", "pointvesk tst_spinup.ini > /dev/null");
    EXPECT_EQ(run.status, 0) << run.err;
}

// A woody plant type gets new-site's default stand of 60 years; --stand-age
// asks for another, --no-stand-history for none, and the two exclude each
// other.
TEST(PointveskMet, NewSiteStandHistoryOptions)
{
    pvtest::TempDir dir;
    // The command ends with "-o ", so that each case can append its folder and then its options.
    const std::string site = "pointvesk-met new-site " + std::string(PV_EXAMPLES) +
                             "/data/oakridge_2000-2010.mtc --plant deciduous_forest --soil 20,55 --lat 36.0133 "
                             "--elev 279 -o ";
    struct c {
        const char* folder;
        const char* options;
        int status;
        const char* text;
    };
    // The years follow from the first weather year: an age of 40 plants in 2000 - 40 = 1960 and
    // clears two years before, in 1958.
    const c cases[] = {
        {"a", "", 0, "stand history: clear-cut in 1938, planted in 1940"},
        {"b", " --stand-age 40", 0, "stand history: clear-cut in 1958, planted in 1960"},
        {"c", " --no-stand-history", 0, ""},
        {"d", " --stand-age 40 --no-stand-history", 1, "excludes"},
    };
    for (const c& k : cases) {
        const result r = sh(dir.path(), site + k.folder + k.options);
        EXPECT_EQ(r.status, k.status) << k.options << "\n" << r.out << r.err;
        // An empty text is found in any output, so the case without a stand history rests on its
        // status and on the file check below.
        EXPECT_NE((r.out + r.err).find(k.text), std::string::npos) << k.options << "\n" << r.out << r.err;
        const bool stand = fs::exists(dir.path() / k.folder / (std::string(k.folder) + "_stand_planting.txt"));
        // The planting file must be there exactly when the command succeeds and a stand is
        // expected. For the refused pair of options the folder d must not hold one either.
        EXPECT_EQ(stand, k.status == 0 && *k.text != '\0') << k.options;
    }
}

// new-site writes the canopy-scale Penman-Monteith and the interception cap
// on by default; --extensions names the switches, 0 the described canopy
// (no section: a file the described reader takes).
TEST(PointveskMet, NewSiteCanopyExtensions)
{
    pvtest::TempDir dir;
    const std::string site = "pointvesk-met new-site " + std::string(PV_EXAMPLES) +
                             "/data/oakridge_2000-2010.mtc --plant grassland --soil 20,55 --lat 36.0133 --elev 279 "
                             "-o ";
    struct c {
        const char* folder;
        const char* options;
        int status;
        std::vector<std::string> switches;  // the section's values; none: no section
        const char* text;
    };
    // Each digit sets one switch, from the left, and digits left out count as 0: "1" gives 1 0 0 0
    // 0 0. The default is the same as 010100. Seven digits, or a digit other than 0 and 1, are
    // refused.
    const c cases[] = {
        {"a", "", 0, {"0", "1", "0", "1", "0", "0"}, "canopy extensions on: canopy-scale Penman-Monteith, interception"},
        {"b", " --extensions 1", 0, {"1", "0", "0", "0", "0", "0"}, "canopy extensions on: net longwave\n"},
        {"c", " --extensions 000011", 0, {"0", "0", "0", "0", "1", "1"},
         "on: shade-leaf conductance, logarithmic deficit response"},
        {"d", " --extensions 0", 0, {}, "the described canopy: no canopy extensions"},
        {"e", " --extensions 0102", 1, {}, "'0102' is not one to six digits 0 or 1"},
        {"f", " --extensions 0000000", 1, {}, "is not one to six digits"},
    };
    for (const c& k : cases) {
        const result r = sh(dir.path(), site + k.folder + k.options);
        EXPECT_EQ(r.status, k.status) << k.options << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(k.text), std::string::npos) << k.options << "\n" << r.out << r.err;
        // A refused request has no INI files to read.
        if (k.status != 0) continue;
        for (const char* phase : {"_spinup.ini", "_normal.ini"}) {
            const auto lines = pvtest::read_lines((dir.path() / k.folder / (std::string(k.folder) + phase)).string());
            std::vector<std::string> got;
            // The section runs from the line after its heading to the next empty line, and the
            // first character of each line is its switch. Without a heading nothing is collected,
            // which equals the empty list of the case "0".
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].rfind("CANOPY_EXTENSIONS", 0) == 0)
                    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j)
                        got.push_back(lines[j].substr(0, 1));
            EXPECT_EQ(got, k.switches) << k.options << phase;
            // The closing keyword must stay last whether or not the section is written before it.
            EXPECT_EQ(lines.back(), "END_INIT") << k.options << phase;
        }
        // The model is run for the default case alone; the others are checked only by their files.
        if (std::string(k.folder) != "a") continue;
        // the model reads the default section and says so
        const result spin = sh(dir.path() / k.folder, std::string("pointvesk ") + k.folder + "_spinup.ini");
        EXPECT_NE(spin.out.find("INFORMATION: canopy extensions on"), std::string::npos) << k.options;
    }
}

TEST(PointveskMet, FailuresSayWhereAndLeaveNoFile)
{
    pvtest::TempDir dir;
    std::string csv = pvtest::read_text(std::string(PV_EXAMPLES) + "/data/daymet_oakridge_2000-2010.csv");
    // The last character becomes the letter O instead of a zero. Both texts are 22 characters
    // long, so the rest of the file stays as it was. If the example no longer held this record,
    // find would give npos and replace would throw, failing the test.
    csv.replace(csv.find("2000.0,3.0,34560.0,4.0"), 22, "2000.0,3.0,34560.0,4.O");
    pvtest::write_text(dir.file("bad.csv"), csv);
    const result r = sh(dir.path(), "pointvesk-met daymet bad.csv -o bad.mtc");
    EXPECT_EQ(r.status, 1);
    // Nothing may be reported on standard output before the failure; the error goes to standard
    // error with file, line and column.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("bad.csv:11: malformed number '4.O' in column 'prcp'"), std::string::npos) << r.err;
    // Counting the entries finds a partly written bad.mtc and also a temporary file under another
    // name.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);  // bad.csv alone

    struct usage {
        const char* args;
        int status;
        const char* text;  // in standard output or error
    };
    // This folder is made only after the count above, which it would otherwise raise to 2. It
    // serves the case that gives a folder as the input file.
    fs::create_directory(dir.file("folder"));
    // Wrong usage returns 1 like a failed import, and help and version return 0. The soil option
    // takes one pair or seven, so two pairs are refused; the inner quotes keep them together as
    // one argument in the shell.
    const usage cases[] = {
        {"--help", 0, "Subcommands:"},
        {"daymet --help", 0, "Daymet single-pixel daily CSV"},
        {"--version", 0, "pointvesk-met 0.1"},
        {"", 1, "A subcommand is required"},
        {"rain x.csv", 1, "A subcommand is required"},
        {"fluxnet x.csv --elev 3", 1, "--lat is required"},
        {"fluxnet x.csv --lat 1 --elev 3 --fill -2", 1, "--fill"},
        {"fluxnet x.csv --lat 91 --elev 3", 1, "Error: latitude 91 must lie within -90 to 90 degrees"},
        {"fluxnet x.csv --lat 45 --elev 1e9", 1, "Error: elevation 1e+09 m must lie within -500 to 9000 m"},
        {"fluxnet x.csv --lat 45 --elev 3 --utc-offset 01", 1, "--utc-offset: 01 is no plain decimal number"},
        {"daymet folder", 1, "folder: is a folder, not a file"},
        {"new-site bad.csv --plant grassland --soil 20 -o s", 1, "malformed pair '20'"},
        {"new-site bad.csv --plant grassland --soil '20,60 20,60' -o s", 1, "or seven pairs"},
        {"daymet missing.csv", 1, "missing.csv: cannot open for reading"},
    };
    for (const usage& u : cases) {
        const result c = sh(dir.path(), std::string("pointvesk-met ") + u.args);
        EXPECT_EQ(c.status, u.status) << u.args;
        EXPECT_NE((c.out + c.err).find(u.text), std::string::npos) << u.args << ":\n" << c.out << c.err;
    }
}

}  // namespace
