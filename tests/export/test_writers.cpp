// The CSV and NetCDF writers: layout, exact round trip of the values, CF
// attributes read back with the netCDF library, and files that appear under
// their final name only when complete.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "base/message.h"
#include "export/csv_writer.h"
#include "export/export_run.h"
#include "export/export_table.h"
#include "export/netcdf_writer.h"
#include "export/run_locate.h"
#include "export/time_axis.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Builds a table of two variables, daily_gpp first and soilw_SUM second, with one value per record
// in each. The tests reach the variables by that position as vars[0] and vars[1]. A test that
// needs another calendar, a spinup table, an odd value or an odd name changes the returned copy.
export_table sample(output_kind kind, int years, int first_year = 2000)
{
    export_table t;
    t.kind = kind;
    t.first_year = first_year;
    t.records = static_cast<long>(years) * records_per_year(kind);
    export_variable gpp;
    gpp.name = "daily_gpp";
    gpp.unit = "kg m-2 d-1";
    gpp.long_name = "gross primary production (carbon)";
    gpp.source = "summary.daily_gpp";
    gpp.code = 623;
    export_variable soilw;
    soilw.name = "soilw_SUM";
    soilw.unit = "kg m-2";
    soilw.long_name = "total soil water of the seven layers";
    soilw.code = 20;
    for (long i = 0; i < t.records; ++i) {
        // Values that need all nine significant digits of a float.
        gpp.values.push_back(static_cast<float>(1e-3 * std::sin(0.01 * static_cast<double>(i)) + 1.2345678e-7));
        soilw.values.push_back(4000.0f + static_cast<float>(i) / 3.0f);
    }
    t.vars = {gpp, soilw};
    return t;
}

// Splits at each comma and knows no quoting. An empty field at the end of a line is dropped, so
// "a,b," gives two fields, and a count of fields would miss an empty last value.
std::vector<std::string> csv_fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
    return f;
}

// Feeds hand-made records through make_export_table and checks which column of the record each
// variable receives, then that an unassigned code is refused by its number.
TEST(ExportTable, ColumnsOfTheBinaryRecordsByNameACodeListedTwiceOnce)
{
    std::vector<code_info> codes;
    ASSERT_EQ(output_code_table(&codes), 0);
    // Two records of three codes, so the six floats below are read as the rows 1, 2, 3 and 4, 5,
    // 6. Code 638 stands in the first and third columns; the first is kept, giving 1 and 4, and
    // the values 3 and 6 appear nowhere.
    output_file_info f{output_kind::annual, "x.annout", {638, 20, 638}, 2};
    run_layout run;
    run.first_year = 1990;
    export_table t;
    ASSERT_EQ(make_export_table(codes, f, run, {1, 2, 3, 4, 5, 6}, &t), 0);
    ASSERT_EQ(t.vars.size(), 2u);
    EXPECT_EQ(t.vars[0].name, "soilc");
    EXPECT_EQ(t.vars[0].values, (std::vector<float>{1, 4}));
    EXPECT_EQ(t.vars[1].name, "soilw_SUM");
    EXPECT_EQ(t.vars[1].values, (std::vector<float>{2, 5}));
    EXPECT_EQ(t.vars[1].source, "ws.soilw_SUM");
    EXPECT_EQ(t.first_year, 1990);

    std::string msg;
    message_capture cap(&msg);
    // Two values still fit two records of one code, so the refusal comes from the code and not
    // from the amount of data.
    f.codes = {33};  // not assigned
    EXPECT_EQ(make_export_table(codes, f, run, {1, 2}, &t), 1);
    EXPECT_NE(msg.find("code 33"), std::string::npos) << msg;
}

// Writes two years of each kind to a string stream and checks the two header lines, the number of
// lines and the start of the first and last rows. The daily kind has four date columns, the
// monthly two and the annual kinds one, each with "-" as its unit.
TEST(CsvWriter, HeaderOfNamesThenUnitsThenDatedRowsForEachKind)
{
    const struct {
        output_kind kind;
        const char* names;
        const char* units;
        const char* first_row_start;
        const char* last_row_start;
    } cases[] = {
        {output_kind::daily, "year,yday,doy,date,daily_gpp,soilw_SUM", "-,-,-,-,kg m-2 d-1,kg m-2",
         "2000,0,1,2000-01-01,", "2001,364,365,2001-12-31,"},
        {output_kind::monthly, "year,month,daily_gpp,soilw_SUM", "-,-,kg m-2 d-1,kg m-2", "2000,1,", "2001,12,"},
        {output_kind::annual_avg, "year,daily_gpp,soilw_SUM", "-,kg m-2 d-1,kg m-2", "2000,", "2001,"},
        {output_kind::annual, "year,daily_gpp,soilw_SUM", "-,kg m-2 d-1,kg m-2", "2000,", "2001,"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        export_table t = sample(c.kind, 2);
        // A benchmarking alias goes to the NetCDF files only.
        t.vars.push_back(t.vars[0]);
        // The copy differs from daily_gpp only in name and code, and the expected headers below
        // stay without a gpp column.
        t.vars.back().name = "gpp";
        t.vars.back().code = -1;
        write_csv_stream(out, t);
        std::vector<std::string> lines;
        std::stringstream ss(out.str());
        for (std::string l; std::getline(ss, l);) lines.push_back(l);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 + t.records)) << output_kind_name(c.kind);
        EXPECT_EQ(lines[0], c.names);
        EXPECT_EQ(lines[1], c.units);
        // rfind with position 0 returns 0 only when the line starts with the text, so the values
        // that follow the date columns are left open.
        EXPECT_EQ(lines[2].rfind(c.first_row_start, 0), 0u) << lines[2];
        EXPECT_EQ(lines.back().rfind(c.last_row_start, 0), 0u) << lines.back();
    }
}

// The date column is the real date of the day's weather record: under the
// Daymet rule a leap year keeps 29 February (model day 59) and ends on 30
// December; under the no-leap rule every day has its model date; spinup
// years are no calendar years.
TEST(CsvWriter, DatesOfLeapYearsFollowTheWeatherFilesRule)
{
    const struct {
        met_calendar rule;
        bool spinup;
        int first_year;
        // Rows are picked by record number over the whole table: 365 + 59 = 424 is yday 59 of the
        // second year, 1 March in a year of 365 days.
        std::map<long, std::string> rows;  // record -> start of its row
    } cases[] = {
        {met_calendar::daymet, false, 2000,
         {{58, "2000,58,59,2000-02-28,"}, {59, "2000,59,60,2000-02-29,"}, {60, "2000,60,61,2000-03-01,"},
          {364, "2000,364,365,2000-12-30,"}, {365 + 59, "2001,59,60,2001-03-01,"}, {729, "2001,364,365,2001-12-31,"}}},
        {met_calendar::daymet, false, 2099, {{365 + 59, "2100,59,60,2100-03-01,"}}},  // 2100 is no leap year
        {met_calendar::noleap, false, 2000, {{59, "2000,59,60,2000-03-01,"}, {364, "2000,364,365,2000-12-31,"}}},
        {met_calendar::daymet, true, 1, {{3 * 365 + 59, "4,59,60,0004-03-01,"}}},
    };
    for (const auto& c : cases) {
        // The spinup case needs four years because its record, 3 * 365 + 59, lies in year 4. That
        // year divides by four, yet the row must say 1 March.
        export_table t = sample(output_kind::daily, c.spinup ? 4 : 2, c.first_year);
        t.calendar = c.rule;
        t.spinup = c.spinup;
        std::ostringstream out;
        write_csv_stream(out, t);
        std::vector<std::string> lines;
        std::stringstream ss(out.str());
        for (std::string l; std::getline(ss, l);) lines.push_back(l);
        // The two header lines put record i on line i + 2.
        for (const auto& [record, start] : c.rows)
            EXPECT_EQ(lines[static_cast<std::size_t>(record) + 2].rfind(start, 0), 0u)
                << lines[static_cast<std::size_t>(record) + 2] << " for " << start;
    }
}

// Exact equality is meant here: a float printed with nine significant digits reads back as the
// same float, and a writer with fewer digits would fail.
TEST(CsvWriter, ValuesReadBackAsTheSameFloatsAndNonFiniteValuesAreSpelledOut)
{
    export_table t = sample(output_kind::daily, 1);
    t.vars[1].values[5] = std::nanf("");
    t.vars[1].values[6] = -INFINITY;
    std::ostringstream out;
    write_csv_stream(out, t);
    std::stringstream ss(out.str());
    std::string line;
    // Steps over the names and the units, so that the loop's first line is record 0.
    std::getline(ss, line);
    std::getline(ss, line);
    for (long i = 0; i < t.records; ++i) {
        ASSERT_TRUE(std::getline(ss, line));
        const std::vector<std::string> f = csv_fields(line);
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(std::strtof(f[4].c_str(), nullptr), t.vars[0].values[static_cast<std::size_t>(i)]) << f[4];
        // The spelling is compared as text since NaN is unequal to itself, and an EXPECT_EQ on the
        // parsed value could not pass.
        if (i == 5) {
            EXPECT_EQ(f[5], "NaN");
        } else if (i == 6) {
            EXPECT_EQ(f[5], "-Inf");
        } else {
            EXPECT_EQ(std::strtof(f[5].c_str(), nullptr), t.vars[1].values[static_cast<std::size_t>(i)]) << f[5];
        }
    }
}

std::string att_text(int ncid, int varid, const char* name)
{
    std::size_t len = 0;
    if (nc_inq_attlen(ncid, varid, name, &len) != NC_NOERR) return "<none>";
    std::string s(len, '\0');
    nc_get_att_text(ncid, varid, name, s.data());
    return s;
}

// Gives -1 for a name the file does not hold. That is also the value of NC_GLOBAL, so check the
// result before reading attributes with it.
int var_id(int ncid, const char* name)
{
    int id = -1;
    return nc_inq_varid(ncid, name, &id) == NC_NOERR ? id : -1;
}

// Fills in a site with a longitude; the grid flag is left to the test that wants the gridded
// layout.
netcdf_meta sample_meta()
{
    netcdf_meta m;
    m.lat = 36.0133;
    m.elev = 279;
    m.has_lon = true;
    m.lon = -84.28;
    m.title = "a forest";
    m.site = "forest_normal";
    m.ini_file = "forest_normal.ini";
    m.epc_file = "forest.epc";
    m.met_file = "weather.mtc";
    m.source_file = "forest_normal.monavgout";
    return m;
}

// Writes two years of monthly records and reads them back through the netCDF library itself, so
// the checks rest on the stored file and not on the writer's own state.
TEST(NetcdfWriter, WritesTheCfTimeAxisSiteAttributesAndValues)
{
    pvtest::TempDir dir;
    const export_table t = sample(output_kind::monthly, 2);
    const std::string path = dir.file("m.nc");
    ASSERT_EQ(write_netcdf(path, t, sample_meta()), 0);

    int ncid = -1;
    ASSERT_EQ(nc_open(path.c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    int format = 0;
    nc_inq_format(ncid, &format);
    EXPECT_EQ(format, NC_FORMAT_NETCDF4);
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "Conventions"), "CF-1.8");
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "ini_file"), "forest_normal.ini");
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "epc_file"), "forest.epc");
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "met_file"), "weather.mtc");
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "program_version"), export_version());
    EXPECT_EQ(att_text(ncid, NC_GLOBAL, "featureType"), "timeSeries");

    int tdim = -1;
    std::size_t n = 0;
    ASSERT_EQ(nc_inq_dimid(ncid, "time", &tdim), NC_NOERR);
    nc_inq_dimlen(ncid, tdim, &n);
    // Has to stop the test on a mismatch, as the buffers are sized by n and later lines index up
    // to month 23.
    ASSERT_EQ(n, 24u);
    const int tid = var_id(ncid, "time");
    EXPECT_EQ(att_text(ncid, tid, "units"), "days since 2000-01-01 00:00:00");
    EXPECT_EQ(att_text(ncid, tid, "calendar"), "noleap");
    EXPECT_EQ(att_text(ncid, tid, "bounds"), "time_bnds");
    // The bounds lie in pairs, start and end of record i at 2 * i and 2 * i + 1. February is
    // record 1, so its pair is 31 and 59, its time is the middle, (31 + 59) / 2 = 45, and the last
    // end is 2 * 365 = 730.
    std::vector<double> time(n), bnds(2 * n);
    nc_get_var_double(ncid, tid, time.data());
    nc_get_var_double(ncid, var_id(ncid, "time_bnds"), bnds.data());
    EXPECT_DOUBLE_EQ(bnds[2], 31);  // February of the first year
    EXPECT_DOUBLE_EQ(bnds[3], 59);
    EXPECT_DOUBLE_EQ(time[1], 45);
    EXPECT_DOUBLE_EQ(bnds[2 * 23 + 1], 730);

    double lat = 0, lon = 0, elev = 0;
    nc_get_var_double(ncid, var_id(ncid, "lat"), &lat);
    nc_get_var_double(ncid, var_id(ncid, "lon"), &lon);
    nc_get_var_double(ncid, var_id(ncid, "elevation"), &elev);
    EXPECT_DOUBLE_EQ(lat, 36.0133);
    EXPECT_DOUBLE_EQ(lon, -84.28);
    EXPECT_DOUBLE_EQ(elev, 279);
    EXPECT_EQ(att_text(ncid, var_id(ncid, "lat"), "units"), "degrees_north");

    const int gid = var_id(ncid, "daily_gpp");
    // Without this check a missing variable would have its attributes looked up among the global
    // ones.
    ASSERT_GE(gid, 0);
    EXPECT_EQ(att_text(ncid, gid, "units"), "kg m-2 d-1");
    EXPECT_EQ(att_text(ncid, gid, "long_name"), "gross primary production (carbon)");
    EXPECT_EQ(att_text(ncid, gid, "cell_methods"), "time: mean");
    int code = 0;
    nc_get_att_int(ncid, gid, "output_code", &code);
    EXPECT_EQ(code, 623);
    int shuffle = 0, deflate = 0, level = 0;
    // Only the deflate flag is checked, so the compression level and the shuffle filter can change
    // without failing the test.
    nc_inq_var_deflate(ncid, gid, &shuffle, &deflate, &level);
    EXPECT_EQ(deflate, 1);
    std::vector<float> v(n);
    nc_get_var_float(ncid, gid, v.data());
    // Compares whole vectors without a tolerance, since compression must not alter a value.
    EXPECT_EQ(v, t.vars[0].values);
    std::vector<int> month(n);
    nc_get_var_int(ncid, var_id(ncid, "month"), month.data());
    // Record 13 is February of the second year; the stored months count from 1.
    EXPECT_EQ(month[13], 2);
    nc_close(ncid);
}

TEST(NetcdfWriter, GridLayoutPutsVariablesOnOneByOneLatLon)
{
    pvtest::TempDir dir;
    netcdf_meta m = sample_meta();
    m.grid = true;
    ASSERT_EQ(write_netcdf(dir.file("g.nc"), sample(output_kind::annual, 3), m), 0);
    int ncid = -1;
    ASSERT_EQ(nc_open(dir.file("g.nc").c_str(), NC_NOWRITE, &ncid), NC_NOERR);
    int ndims = 0;
    int dims[4];
    nc_inq_var(ncid, var_id(ncid, "soilw_SUM"), nullptr, nullptr, &ndims, dims, nullptr);
    // The order must be time, lat, lon. The check comes before dims[1] and dims[2] are read, which
    // would be unset for a variable with fewer dimensions.
    ASSERT_EQ(ndims, 3);
    char name[NC_MAX_NAME + 1];
    nc_inq_dimname(ncid, dims[1], name);
    EXPECT_STREQ(name, "lat");
    nc_inq_dimname(ncid, dims[2], name);
    EXPECT_STREQ(name, "lon");
    nc_close(ncid);
}

// Puts known text under both final names, makes each writer fail, and checks that the text is
// still there and that no name in the folder holds ".tmp". A last, valid write shows that an
// existing file does get replaced.
TEST(Writers, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile)
{
    pvtest::TempDir dir;
    const std::string nc = dir.file("a.nc"), csv = dir.file("a.csv");
    pvtest::write_text(nc, "earlier netcdf");
    pvtest::write_text(csv, "earlier csv");
    export_table bad = sample(output_kind::daily, 1);
    bad.vars[1].name = "not/a/name";  // refused by the netCDF library half-way through the file
    std::string msg;
    {
        message_capture cap(&msg);
        EXPECT_EQ(write_netcdf(nc, bad, sample_meta()), 1);
    }
    EXPECT_NE(msg.find("not/a/name"), std::string::npos) << msg;
    EXPECT_EQ(pvtest::read_text(nc), "earlier netcdf");

    // A folder that cannot take the temporary file.
    {
        message_capture cap(&msg);
        // The folder "missing" is never created, so this write fails on opening its file, whatever
        // the table holds.
        EXPECT_EQ(write_csv(dir.file("missing/a.csv"), bad), 1);
    }
    EXPECT_EQ(pvtest::read_text(csv), "earlier csv");
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    // A good write replaces the earlier file.
    ASSERT_EQ(write_csv(csv, sample(output_kind::annual, 1)), 0);
    EXPECT_EQ(pvtest::read_text(csv).rfind("year,daily_gpp", 0), 0u);
}

}  // namespace
