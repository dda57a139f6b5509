// The pointvesk-export program on runs of the built model: every output
// exported by name, unit and date, the run's own files untouched, and bad
// input refused with exit status 1 and nothing written.
#include <gtest/gtest.h>
#include <netcdf.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "export/export_table.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;

namespace {

using Result = pvtest::ShellResult;

// Runs pointvesk-export with `args` from folder `dir`, standard output and
// standard error apart.
Result run_export(const fs::path& dir, const std::string& args)
{
    // The quotes keep a program path with blanks in one piece; args stays unquoted so that the
    // shell splits it into separate arguments.
    return pvtest::shell(dir, "'" + std::string(PV_EXPORT_BINARY) + "' " + args);
}

// A final newline adds no empty entry, so the count equals the number of lines printed; empty text
// gives an empty vector.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> v;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) v.push_back(l);
    return v;
}

// Splits at every comma without regard to quotes, which is enough for the exported names, units,
// dates and numbers. An empty field at the very end of a line is not returned.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
    return f;
}

// Looks at names only and not into subfolders. The sorted set makes two listings comparable
// whatever order the file system returns, and shows a file left behind as well as one removed.
std::set<std::string> names_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A spinup, then a normal run, of the deciduous forest on two years of weather.
class ExportRun : public ::testing::Test {
protected:
    // run() works on the INI file currently loaded: first the spinup named in the constructor,
    // then the normal run. Both leave their outputs in one folder, so each test can export either.
    // A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        std::string out;
        ASSERT_EQ(run_.run(&out), 0) << out;
        run_.load("deciduous_forest_normal.ini");
        ASSERT_EQ(run_.run(&out), 0) << out;
    }
    std::string file(const std::string& name) const { return run_.path(name); }

    // GoogleTest builds a new fixture for each test, so a test may rewrite the run's files without
    // disturbing the others.
    pvtest::RunCase run_{"deciduous_forest", "spinup"};
};

TEST_F(ExportRun, WritesEveryOutputAsCsvAndNetcdfAndLeavesTheRunsFilesAlone)
{
    const auto before = pvtest::folder_files(run_.folder());
    const Result r = run_export(run_.folder(), "deciduous_forest_normal.ini --lon -84.28");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    std::vector<std::string> written = lines_of(r.out);
    ASSERT_EQ(written.size(), 8u) << r.out;
    for (const char* kind : {"daily", "monthly", "annual_avg", "annual"})
        for (const char* ext : {".csv", ".nc"})
            EXPECT_TRUE(fs::exists(file(std::string("deciduous_forest_normal_") + kind + ext))) << kind << ext;

    // Nothing of the run changed; only the exported files are new.
    auto after = pvtest::folder_files(run_.folder());
    for (const auto& [name, content] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after[name], content) << name << " changed";
        after.erase(name);
    }
    EXPECT_EQ(after.size(), 8u);

    // The daily CSV: the binary file's values under the INI file's codes.
    const std::vector<float> bin = pvtest::read_floats(file("deciduous_forest_normal.dayout"));
    const std::vector<std::string> csv = pvtest::read_lines(file("deciduous_forest_normal_daily.csv"));
    ASSERT_EQ(csv.size(), 2u + 2 * 365);
    EXPECT_EQ(csv[0], "year,yday,doy,date,soilw_SUM,tavg,proj_lai,daily_gpp,daily_npp,daily_nee,evapotransp,"
                      "soilc,vegc,tsoil_0");
    EXPECT_EQ(fields(csv[1])[7], "kg m-2 d-1");
    // 2000 is a leap year: its weather records, from Daymet, keep 29
    // February and end on 30 December (the records' own dates).
    const std::vector<std::string> met = pvtest::read_lines(file("oakridge_2yr.mtc"));
    for (const auto& [row, date] : std::vector<std::pair<std::size_t, std::string>>{
             {58, "2000-02-28"}, {59, "2000-02-29"}, {364, "2000-12-30"}, {365, "2001-01-01"}, {729, "2001-12-31"}}) {
        const std::vector<std::string> f = fields(csv[2 + row]);
        EXPECT_EQ(f[3], date) << row;
        EXPECT_EQ(std::stoi(f[2]), std::stoi(f[1]) + 1) << row;
    }
    EXPECT_EQ(fields(csv[2 + 59])[2], "60");  // the met file's day number of 29 February
    EXPECT_NE(met[4 + 59].find("2000  60"), std::string::npos) << met[4 + 59];
    for (std::size_t row = 0; row < 730; ++row) {
        const std::vector<std::string> f = fields(csv[2 + row]);
        ASSERT_EQ(f.size(), 14u);
        for (std::size_t k = 0; k < 10; ++k)
            ASSERT_EQ(std::strtof(f[4 + k].c_str(), nullptr), bin[row * 10 + k]) << row << " " << k;
    }

    // The daily NetCDF file, read back with the netCDF library.
    int ncid = -1;
    ASSERT_EQ(nc_open(file("deciduous_forest_normal_daily.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    int gpp = -1, daily_gpp = -1, lat = -1;
    ASSERT_EQ(nc_inq_varid(ncid, "gpp", &gpp), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "daily_gpp", &daily_gpp), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "lat", &lat), NC_NOERR);
    std::vector<float> a(730), b(730);
    nc_get_var_float(ncid, gpp, a.data());
    nc_get_var_float(ncid, daily_gpp, b.data());
    for (std::size_t i = 0; i < 730; ++i) {
        EXPECT_EQ(b[i], bin[i * 10 + 3]);
        EXPECT_FLOAT_EQ(a[i], static_cast<float>(b[i] / 86400.0));
    }
    double latv = 0;
    nc_get_var_double(ncid, lat, &latv);
    EXPECT_DOUBLE_EQ(latv, 36.0133);
    char units[64] = {0};
    nc_get_att_text(ncid, gpp, "units", units);
    EXPECT_STREQ(units, "kg m-2 s-1");
    // The time axis keeps the 365-day calendar; date holds the real dates.
    int date_id = -1, time_id = -1;
    ASSERT_EQ(nc_inq_varid(ncid, "date", &date_id), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "time", &time_id), NC_NOERR);
    std::vector<int> dates(730);
    std::vector<double> times(730);
    nc_get_var_int(ncid, date_id, dates.data());
    nc_get_var_double(ncid, time_id, times.data());
    EXPECT_EQ(dates[59], 20000229);
    EXPECT_EQ(dates[364], 20001230);
    EXPECT_EQ(dates[729], 20011231);
    EXPECT_EQ(times[59], 59.5);
    char calendar[32] = {0};
    nc_get_att_text(ncid, time_id, "calendar", calendar);
    EXPECT_STREQ(calendar, "noleap");
    nc_close(ncid);

    // A second export replaces the files in place.
    EXPECT_EQ(run_export(run_.folder(), "-q deciduous_forest_normal.ini").status, 0);
    EXPECT_EQ(pvtest::folder_files(run_.folder()).size(), before.size() + 8);
}

// A run longer than a block of records (46 years of days, 16 790 records):
// the files are written a block at a time, and the records on either side of
// a block's edge are those of the binary file, dated and timed in order;
// a damaged value past the first block is named by its place in the file.
TEST_F(ExportRun, ALongRunIsWrittenBlockByBlockToTheSameRecords)
{
    run_.set("simulation years", "46");
    std::string out;
    ASSERT_EQ(run_.run(&out), 0) << out;
    const Result r = run_export(run_.folder(), "-q deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    const long n = 46 * 365;
    ASSERT_GT(n, EXPORT_BLOCK_RECORDS);
    const std::vector<float> bin = pvtest::read_floats(file("deciduous_forest_normal.dayout"));
    ASSERT_EQ(bin.size(), static_cast<std::size_t>(n) * 10);
    const std::vector<std::string> csv = pvtest::read_lines(file("deciduous_forest_normal_daily.csv"));
    ASSERT_EQ(csv.size(), 2u + static_cast<std::size_t>(n));
    for (std::size_t row = 0; row < static_cast<std::size_t>(n); ++row) {
        const std::vector<std::string> f = fields(csv[2 + row]);
        ASSERT_EQ(f.size(), 14u) << row;
        ASSERT_EQ(std::stol(f[0]), 2000 + static_cast<long>(row) / 365) << row;
        ASSERT_EQ(std::stol(f[1]), static_cast<long>(row) % 365) << row;
        for (std::size_t k = 0; k < 10; ++k)
            ASSERT_EQ(std::strtof(f[4 + k].c_str(), nullptr), bin[row * 10 + k]) << row << " " << k;
    }
    int ncid = -1;
    ASSERT_EQ(nc_open(file("deciduous_forest_normal_daily.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    int gpp = -1, time = -1, year = -1;
    ASSERT_EQ(nc_inq_varid(ncid, "daily_gpp", &gpp), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "time", &time), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "year", &year), NC_NOERR);
    std::vector<float> g(static_cast<std::size_t>(n));
    std::vector<double> t(static_cast<std::size_t>(n));
    std::vector<int> y(static_cast<std::size_t>(n));
    ASSERT_EQ(nc_get_var_float(ncid, gpp, g.data()), NC_NOERR);
    ASSERT_EQ(nc_get_var_double(ncid, time, t.data()), NC_NOERR);
    ASSERT_EQ(nc_get_var_int(ncid, year, y.data()), NC_NOERR);
    nc_close(ncid);
    for (std::size_t i = 0; i < g.size(); ++i) {
        ASSERT_EQ(g[i], bin[i * 10 + 3]) << i;
        ASSERT_EQ(t[i], static_cast<double>(i) + 0.5) << i;  // days since 1 January 2000, mid-day
        ASSERT_EQ(y[i], 2000 + static_cast<int>(i) / 365) << i;
    }

    // Values that are not finite in the second block are found there and
    // dated by their place in the file: the earlier record is named, though
    // a variable before it in the list is damaged later.
    std::string bytes = pvtest::read_text(file("deciduous_forest_normal.dayout"));
    const unsigned char inf[4] = {0x00, 0x00, 0x80, 0x7F};
    bytes.replace((16700 * 10 + 1) * 4, 4, reinterpret_cast<const char*>(inf), 4);
    bytes.replace((16500 * 10 + 7) * 4, 4, reinterpret_cast<const char*>(inf), 4);
    pvtest::write_text(file("deciduous_forest_normal.dayout"), bytes);
    const Result bad = run_export(run_.folder(), "-q deciduous_forest_normal.ini");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("holds the value inf"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("in record 16501, year 2045, day 76 (yday 75)"), std::string::npos) << bad.err;
}

TEST_F(ExportRun, ExportsTheSpinupYearsOfASpinupRun)
{
    const Result r = run_export(run_.folder(), "-f csv deciduous_forest_spinup.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    // The spinup INI asks for the annual output only.
    ASSERT_EQ(lines_of(r.out).size(), 1u) << r.out;
    // The length of a spinup is taken from the run's log, not fixed in the test. sscanf leaves the
    // variable alone on lines that do not match, so it stays 0, and the next check fails, if the
    // log never states it.
    int spinyears = 0;
    for (const std::string& line : pvtest::read_lines(file("deciduous_forest_spinup.log")))
        std::sscanf(line.c_str(), "spinyears = %d", &spinyears);
    ASSERT_GT(spinyears, 0);
    const std::vector<std::string> csv = pvtest::read_lines(file("deciduous_forest_spinup_annual.csv"));
    ASSERT_EQ(csv.size(), 2u + static_cast<std::size_t>(spinyears));
    EXPECT_EQ(csv[0], "year,soilc,vegc,litrc,cum_gpp,cum_ET");
    // Spinup years have no calendar date and are numbered from 1; csv[2] is the first row after
    // the names and units.
    EXPECT_EQ(fields(csv[2])[0], "1");
    EXPECT_EQ(fields(csv.back())[0], std::to_string(spinyears));

    const Result nc = run_export(run_.folder(), "-q -f netcdf deciduous_forest_spinup.ini");
    ASSERT_EQ(nc.status, 0) << nc.err;
    int ncid = -1, tid = -1;
    ASSERT_EQ(nc_open(file("deciduous_forest_spinup_annual.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    nc_inq_varid(ncid, "time", &tid);
    char units[64] = {0};
    nc_get_att_text(ncid, tid, "units", units);
    // The NetCDF time axis follows the same numbering, with its origin at the start of year 1.
    EXPECT_STREQ(units, "days since 0001-01-01 00:00:00");
    nc_close(ncid);
}

TEST_F(ExportRun, BadInputIsRefusedByNameAndNothingIsWritten)
{
    const struct {
        const char* what;
        void (*spoil)(pvtest::RunCase& run);
        const char* ini;
        const char* message;
    } cases[] = {
        {"the INI file is missing", [](pvtest::RunCase&) {}, "nothere.ini", "nothere.ini"},
        {"the run was never made",
         [](pvtest::RunCase& run) {
             run.set("prefix of the output file names", "never_run");
             run.write();
         },
         "deciduous_forest_normal.ini", "never_run.log is missing"},
        {"a truncated daily file",
         [](pvtest::RunCase& run) { fs::resize_file(run.path("deciduous_forest_normal.dayout"), 4000); },
         "deciduous_forest_normal.ini", "deciduous_forest_normal.dayout holds 4000 bytes"},
        {"a damaged daily file",
         [](pvtest::RunCase& run) {
             // Not a number where record 401 (2001, yday 35) holds the leaf area index (third code).
             std::string bytes = pvtest::read_text(run.path("deciduous_forest_normal.dayout"));
             const unsigned char nan[4] = {0x00, 0x00, 0xC0, 0x7F};
             bytes.replace((400 * 10 + 2) * 4, 4, reinterpret_cast<const char*>(nan), 4);
             pvtest::write_text(run.path("deciduous_forest_normal.dayout"), bytes);
         },
         "deciduous_forest_normal.ini",
         "deciduous_forest_normal.dayout holds the value nan for proj_lai (code 509) in record 401, year 2001, day 36 "
         "(yday 35); the file is damaged"},
        {"a missing monthly file",
         [](pvtest::RunCase& run) { fs::remove(run.path("deciduous_forest_normal.monavgout")); },
         "deciduous_forest_normal.ini", "deciduous_forest_normal.monavgout is missing"},
        {"a code list that is not the run's",
         [](pvtest::RunCase& run) {
             run.set_codes("DAILY_OUTPUT", {20, 3, 509});
             run.write();
         },
         "deciduous_forest_normal.ini", "3 variables over 730 records"},
        {"a run that failed on a day",
         [](pvtest::RunCase& run) {
             // radiation transfer fails on the first day with leaves
             run.set_in("deciduous_forest.epc", "canopy light extinction coefficient", "1.5");
             std::string out;
             EXPECT_EQ(run.run(&out), 1) << out;
         },
         "deciduous_forest_normal.ini", "the run failed: its log deciduous_forest_normal.log ends with the failure "
                                        "status (ERROR in normal run)"},
    };
    for (const auto& c : cases) {
        pvtest::RunCase run("deciduous_forest", "spinup");
        std::string out;
        ASSERT_EQ(run.run(&out), 0) << out;
        run.load("deciduous_forest_normal.ini");
        ASSERT_EQ(run.run(&out), 0) << out;
        c.spoil(run);
        const std::set<std::string> before = names_in(run.folder());
        const Result r = run_export(run.folder(), std::string(c.ini) + " --lon -84");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ":\n" << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(names_in(run.folder()), before) << c.what;
    }
}

TEST_F(ExportRun, CommandLineHelpVersionDescriptionAndOutputFolder)
{
    Result r = run_export(run_.folder(), "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--lon"), std::string::npos);
    r = run_export(run_.folder(), "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("pointvesk-export ", 0), 0u) << r.out;
    for (const char* bad : {"", "--nonsense deciduous_forest_normal.ini", "-f xml deciduous_forest_normal.ini",
                            "--grid deciduous_forest_normal.ini", "a.ini b.ini"}) {
        r = run_export(run_.folder(), bad);
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }

    const std::set<std::string> before = names_in(run_.folder());
    r = run_export(run_.folder(), "--describe deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"run_type\": \"normal\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"first_year\": 2000"), std::string::npos);
    EXPECT_NE(r.out.find("\"name\": \"daily_gpp\", \"unit\": \"kg m-2 d-1\""), std::string::npos);
    EXPECT_EQ(names_in(run_.folder()), before);

    // From another folder, into a chosen folder; --grid with a longitude.
    fs::create_directories(run_.folder() / "out");
    r = run_export(run_.folder() / "out", "-q -f netcdf --grid --lon 275.7 -o . ../deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(run_.folder() / "out" / "deciduous_forest_normal_annual.nc"));
    EXPECT_FALSE(fs::exists(file("deciduous_forest_normal_annual.nc")));

    // A file named as the output folder is no folder that is missing.
    r = run_export(run_.folder(), "-o deciduous_forest_normal.ini deciduous_forest_normal.ini");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("deciduous_forest_normal.ini is not a folder"), std::string::npos) << r.err;
}

// The run's names are taken in its folder, never in the working directory:
// exported from elsewhere, by the INI file's path or with the run's folder
// named (-C, the INI file kept in another folder), the files are those of
// an export from the run's folder, and their attributes name the run's
// files as the run names them.
TEST_F(ExportRun, FromElsewhereTheFilesOfTheRunsFolder)
{
    const auto global_text = [](const fs::path& nc, const char* name) {
        int ncid = -1;
        std::string s = "<none>";
        if (nc_open(nc.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return s;
        std::size_t len = 0;
        if (nc_inq_attlen(ncid, NC_GLOBAL, name, &len) == NC_NOERR) {
            s.assign(len, '\0');
            nc_get_att_text(ncid, NC_GLOBAL, name, s.data());
        }
        nc_close(ncid);
        return s;
    };
    const fs::path here = run_.folder();
    const fs::path elsewhere = here / "elsewhere";
    for (const char* d : {"elsewhere/by_path", "elsewhere/by_folder"}) fs::create_directories(here / d);
    fs::copy_file(here / "deciduous_forest_normal.ini", elsewhere / "copy.ini");

    ASSERT_EQ(run_export(here, "-q deciduous_forest_normal.ini").status, 0);
    Result r = run_export(here.parent_path(), "-q -o " + (elsewhere / "by_path").string() + " " +
                                                  (here.filename() / "deciduous_forest_normal.ini").string());
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_export(elsewhere, "-q -o by_folder -C .. copy.ini");
    ASSERT_EQ(r.status, 0) << r.err;

    const fs::path by_folder = elsewhere / "by_folder" / "deciduous_forest_normal_daily.nc";
    for (const fs::path& other : {elsewhere / "by_path", elsewhere / "by_folder"}) {
        EXPECT_EQ(pvtest::read_text((other / "deciduous_forest_normal_daily.csv").string()),
                  pvtest::read_text(file("deciduous_forest_normal_daily.csv")))
            << other;
        for (const char* att : {"epc_file", "met_file"})
            EXPECT_EQ(global_text(other / "deciduous_forest_normal_daily.nc", att),
                      global_text(file("deciduous_forest_normal_daily.nc"), att))
                << other << " " << att;
    }
    EXPECT_EQ(global_text(file("deciduous_forest_normal_daily.nc"), "met_file"), "oakridge_2yr.mtc");
    EXPECT_EQ(global_text(elsewhere / "by_path" / "deciduous_forest_normal_daily.nc", "ini_file"),
              "deciduous_forest_normal.ini");
    EXPECT_EQ(global_text(by_folder, "ini_file"), "elsewhere/copy.ini");

    // The description names every file by its absolute path.
    r = run_export(elsewhere, "--describe -C .. copy.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string canon = fs::canonical(here).string();
    for (const std::string& f : {canon + "/elsewhere/copy.ini", canon + "/oakridge_2yr.mtc",
                                 canon + "/deciduous_forest_normal.log", canon + "/deciduous_forest_normal.dayout"})
        EXPECT_NE(r.out.find("\"" + f + "\""), std::string::npos) << f << "\n" << r.out;

    r = run_export(elsewhere, "-q -C nowhere copy.ini");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot enter the run's folder nowhere"), std::string::npos) << r.err;
}

// A weather file written by pointvesk-met names its site's longitude.
TEST_F(ExportRun, LongitudeOfTheWeatherFilesSiteLineWhenNoneIsGiven)
{
    Result r = run_export(run_.folder(), "-q -f netcdf deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    // A missing longitude is a warning, not an error: the export succeeds, leaves out the lon
    // variable, and says so even under -q.
    EXPECT_NE(r.err.find("no longitude"), std::string::npos) << r.err;
    int ncid = -1, id = -1;
    ASSERT_EQ(nc_open(file("deciduous_forest_normal_daily.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    EXPECT_NE(nc_inq_varid(ncid, "lon", &id), NC_NOERR);
    nc_close(ncid);

    std::vector<std::string> met = pvtest::read_lines(file("oakridge_2yr.mtc"));
    // Takes the place of the second line, so the number of lines ahead of the weather data stays
    // the same.
    met[1] = "site lat 36.0133 lon -84.2625 elev 279";
    std::string text;
    for (const std::string& l : met) text += l + "\n";
    pvtest::write_text(file("oakridge_2yr.mtc"), text);
    // --grid is refused without a longitude; here the site line supplies it. The model is not run
    // again, so the export reads the weather file itself.
    r = run_export(run_.folder(), "-q -f netcdf --grid deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(nc_open(file("deciduous_forest_normal_daily.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    ASSERT_EQ(nc_inq_varid(ncid, "lon", &id), NC_NOERR);
    double lon = 0;
    nc_get_var_double(ncid, id, &lon);
    EXPECT_DOUBLE_EQ(lon, -84.2625);
    nc_close(ncid);
    // --lon wins.
    r = run_export(run_.folder(), "-q -f netcdf --lon 10 deciduous_forest_normal.ini");
    ASSERT_EQ(nc_open(file("deciduous_forest_normal_daily.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    nc_inq_varid(ncid, "lon", &id);
    nc_get_var_double(ncid, id, &lon);
    // The site line still says -84.2625, so 10 can only come from the command line.
    EXPECT_DOUBLE_EQ(lon, 10);
    nc_close(ncid);
}

}  // namespace
