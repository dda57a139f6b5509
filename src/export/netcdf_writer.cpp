// NetCDF export: one NetCDF-4 file per binary output, following the CF
// conventions 1.8 - a time coordinate in days since 1 January of the first
// year in the 365-day (noleap) calendar with cell bounds, the site as scalar
// coordinates, every variable with units (UDUNITS) and a long name, and the
// run's inputs in the global attributes. Variables are compressed.
#include "export/netcdf_writer.h"

#include <netcdf.h>

#include <ctime>
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "base/message.h"
#include "base/temp_file.h"
#include "export/export_run.h"
#include "export/export_table.h"
#include "export/time_axis.h"

namespace {

// Writes an export table as a compressed NetCDF-4 file. All dimensions, variables and attributes
// are defined first, then the site's scalars are written, then the time coordinates and values for
// whatever records the table currently holds, either once or for each block a source delivers. A
// small wrapper around the library remembers the first error and turns later calls into no-ops, so
// the long list of definitions needs no test after each step and the outcome is read once, after
// closing.
constexpr int DEFLATE_LEVEL = 4;

// Owns one open NetCDF file. Ids returned after a failure are -1, which is harmless because the
// calls that would use them are then skipped.
class nc_writer {
public:
    explicit nc_writer(const std::string& path) : path_(path) {}
    // Closes the file when write_file returns early because a block could not be read; the status
    // is not looked at, as that export has failed already.
    ~nc_writer()
    {
        if (open_) nc_close(ncid_);
    }
    // A copy would hold the same ncid and close it a second time.
    nc_writer(const nc_writer&) = delete;
    nc_writer& operator=(const nc_writer&) = delete;

    // Every call records the first failure; later calls do nothing.
    bool ok() const { return status_ == NC_NOERR; }
    int ncid() const { return ncid_; }

    // Only the first failure is kept and printed, so one cause does not produce a chain of
    // follow-up messages. The text in what names the item or step concerned.
    void check(int status, const char* what)
    {
        if (status_ != NC_NOERR || status == NC_NOERR) return;
        status_ = status;
        msg_printf("Error writing the NetCDF file %s (%s): %s\n", path_.c_str(), what, nc_strerror(status));
    }
    void create()
    {
        check(nc_create(path_.c_str(), NC_NETCDF4 | NC_CLOBBER, &ncid_), "create");
        // Set only after a successful create, since otherwise there is no valid id to close.
        open_ = ok();
    }
    // A length of 0 is the library's NC_UNLIMITED, so an output without records gets an unlimited
    // time dimension whose current length is 0.
    int dim(const char* name, std::size_t len)
    {
        int id = -1;
        if (ok()) check(nc_def_dim(ncid_, name, len, &id), name);
        return id;
    }
    // An empty dims list defines a scalar variable. With compress set, dims needs at least one
    // entry and the time dimension must come first, because the chunk size is capped on entry 0.
    int var(const char* name, nc_type type, std::initializer_list<int> dims, bool compress = false)
    {
        int id = -1;
        if (!ok()) return id;
        const std::vector<int> d(dims);
        check(nc_def_var(ncid_, name, type, static_cast<int>(d.size()), d.empty() ? nullptr : d.data(), &id), name);
        if (compress && ok()) {
            // Chunks of the records a block writes along time (the first
            // dimension), so that a block fills whole chunks and the library
            // holds no more than a block of each variable.
            std::vector<std::size_t> chunks(d.size());
            for (std::size_t k = 0; k < d.size() && ok(); ++k) {
                check(nc_inq_dimlen(ncid_, d[k], &chunks[k]), name);
                // Chunk lengths must be positive, while an unlimited dimension without records
                // reports 0.
                if (chunks[k] == 0) chunks[k] = 1;
            }
            // An output of 7300 records gets one chunk of 7300; one of 18250 gets chunks of 16384,
            // the second only partly used.
            chunks[0] = std::min(chunks[0], static_cast<std::size_t>(EXPORT_BLOCK_RECORDS));
            if (ok()) check(nc_def_var_chunking(ncid_, id, NC_CHUNKED, chunks.data()), name);
            // A cache of two chunks, whole chunks leaving it first: a chunk
            // is complete once its block is written.
            std::size_t bytes = 8;
            // The count starts from 8 bytes, the size of a double, which is the widest type
            // compressed here. A full chunk of 16384 records on time alone gives 131072 bytes and
            // a cache of 262144; for float and int variables this is twice what two chunks need.
            for (std::size_t c : chunks) bytes *= c;
            if (ok()) check(nc_set_var_chunk_cache(ncid_, id, 2 * bytes, 7, 1.0f), name);
            // The first 1 turns on the shuffle filter, which groups bytes of equal significance
            // before deflate and usually helps with numeric data; the second turns on deflate
            // itself.
            if (ok()) check(nc_def_var_deflate(ncid_, id, 1, 1, DEFLATE_LEVEL), name);
        }
        return id;
    }
    void text(int varid, const char* att, const std::string& value)
    {
        // An empty value leaves the attribute out instead of writing an empty one. Callers rely on
        // this for standard_name and positive, which many variables lack.
        if (ok() && !value.empty()) check(nc_put_att_text(ncid_, varid, att, value.size(), value.c_str()), att);
    }
    void integer(int varid, const char* att, int value)
    {
        if (ok()) check(nc_put_att_int(ncid_, varid, att, NC_INT, 1, &value), att);
    }
    // Writes the whole variable at once, so v must point to as many values as the variable has;
    // the site's coordinates pass the address of a single double.
    void put(int varid, const double* v)
    {
        if (ok()) check(nc_put_var_double(ncid_, varid, v), "values");
    }
    void put(int varid, const float* v)
    {
        if (ok()) check(nc_put_var_float(ncid_, varid, v), "values");
    }
    void put(int varid, const int* v)
    {
        if (ok()) check(nc_put_var_int(ncid_, varid, v), "values");
    }
    // Values of records [first, first + count) of a variable on (time), (time,
    // bnds) with width 2, or (time, lat, lon).
    template <typename T>
    void put_block(int varid, std::size_t first, std::size_t count, std::size_t width, int ndims, const T* v)
    {
        if (!ok() || count == 0) return;
        // The library reads only as many entries of start and counts as the variable has
        // dimensions, so three serve every shape: time_bnds uses {count, 2}, a gridded variable
        // {count, 1, 1} and a plain series {count}.
        const std::size_t start[3] = {first, 0, 0};
        const std::size_t counts[3] = {count, ndims > 1 && width > 1 ? width : 1, 1};
        int status;
        if constexpr (std::is_same_v<T, double>) status = nc_put_vara_double(ncid_, varid, start, counts, v);
        else if constexpr (std::is_same_v<T, float>) status = nc_put_vara_float(ncid_, varid, start, counts, v);
        else status = nc_put_vara_int(ncid_, varid, start, counts, v);
        check(status, "values");
    }
    void put_string(int varid, const std::string& s)
    {
        // The library takes an array of string pointers for NC_STRING data; p serves as an array
        // of one.
        const char* p = s.c_str();
        if (ok()) check(nc_put_var_string(ncid_, varid, &p), "site");
    }
    void enddef()
    {
        if (ok()) check(nc_enddef(ncid_), "definitions");
    }
    void close()
    {
        if (!open_) return;
        // Cleared before the call so that the destructor does not close the id again, even when
        // nc_close reports an error.
        open_ = false;
        // Buffered data may reach the disk only here, so a write error can first show up at this
        // point; ok() is meaningful for the whole file only after close.
        check(nc_close(ncid_), "close");
    }

private:
    std::string path_;
    int ncid_ = -1;
    bool open_ = false;
    // The first error seen; it is never reset, so a failed writer stays failed.
    int status_ = NC_NOERR;
};

std::string utc_now()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[32];
    // The text takes 20 characters and its terminator, well within the buffer.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &t);
    return buf;
}

// Wording for the summary attribute, such as "pointvesk run, daily values of every spinup year,
// exported from ...".
const char* kind_title(output_kind kind)
{
    switch (kind) {
    case output_kind::daily: return "daily values";
    case output_kind::monthly: return "monthly averages of the daily values";
    case output_kind::annual_avg: return "annual averages of the daily values";
    case output_kind::annual: return "end-of-year values";
    }
    return "";
}

// Returns 0 only if every library call and every block read succeeded. The table is changed along
// the way: next puts each block into t, and put_records writes what t then holds.
int write_file(const std::string& path, export_table& t, const netcdf_meta& m, const export_block_source& next)
{
    nc_writer nc(path);
    nc.create();
    const std::size_t n = static_cast<std::size_t>(t.records);

    const int d_time = nc.dim("time", n);
    const int d_bnds = nc.dim("bnds", 2);
    int d_lat = -1, d_lon = -1;
    // The grid form has one cell. Its dimensions share their names with the lat and lon variables,
    // which makes those coordinate variables in the CF sense.
    if (m.grid) {
        d_lat = nc.dim("lat", 1);
        d_lon = nc.dim("lon", 1);
    }

    const int v_time = nc.var("time", NC_DOUBLE, {d_time}, true);
    nc.text(v_time, "standard_name", "time");
    nc.text(v_time, "long_name", "time");
    // The reference day must be the one output_record_span counts from, 1 January of the first
    // year, so the first year begins at 0 and the next at 365.
    nc.text(v_time, "units", "days since " + iso_date(t.first_year, 1, 1) + " 00:00:00");
    nc.text(v_time, "calendar", "noleap");
    nc.text(v_time, "axis", "T");
    nc.text(v_time, "bounds", "time_bnds");
    // Carries no attributes of its own: under CF a bounds variable takes its units and calendar
    // from the variable that names it, here time.
    const int v_bnds = nc.var("time_bnds", NC_DOUBLE, {d_time, d_bnds}, true);

    const int v_lat = m.grid ? nc.var("lat", NC_DOUBLE, {d_lat}) : nc.var("lat", NC_DOUBLE, {});
    nc.text(v_lat, "standard_name", "latitude");
    nc.text(v_lat, "long_name", "latitude of the site");
    nc.text(v_lat, "units", "degrees_north");
    if (m.grid) nc.text(v_lat, "axis", "Y");
    // Stays -1 when no longitude is known, which later skips writing its value.
    int v_lon = -1;
    if (m.has_lon) {
        v_lon = m.grid ? nc.var("lon", NC_DOUBLE, {d_lon}) : nc.var("lon", NC_DOUBLE, {});
        nc.text(v_lon, "standard_name", "longitude");
        nc.text(v_lon, "long_name", "longitude of the site");
        nc.text(v_lon, "units", "degrees_east");
        if (m.grid) nc.text(v_lon, "axis", "X");
    }
    const int v_elev = nc.var("elevation", NC_DOUBLE, {});
    nc.text(v_elev, "standard_name", "surface_altitude");
    nc.text(v_elev, "long_name", "elevation of the site above sea level");
    nc.text(v_elev, "units", "m");
    int v_site = -1;
    // The site name with its timeseries_id role belongs to the time series form, together with the
    // featureType attribute below; the grid form has neither.
    if (!m.grid) {
        v_site = nc.var("site", NC_STRING, {});
        nc.text(v_site, "cf_role", "timeseries_id");
        nc.text(v_site, "long_name", "output prefix of the run");
    }

    const int v_year = nc.var("year", NC_INT, {d_time}, true);
    nc.text(v_year, "long_name", t.spinup ? "spinup year (1: the first spinup year)" : "calendar year");
    nc.text(v_year, "units", "1");
    // Both stay -1 where the kind has no such column: annual files have neither, monthly files
    // only the month.
    int v_sub = -1, v_date = -1;
    if (t.kind == output_kind::daily) {
        v_sub = nc.var("yday", NC_INT, {d_time}, true);
        nc.text(v_sub, "long_name", "day of the year, 0 to 364 (as in the INI file)");
        nc.text(v_sub, "units", "1");
        // The time axis counts the model's 365-day years; the real date of
        // each day's weather record is given beside it.
        v_date = nc.var("date", NC_INT, {d_time}, true);
        nc.text(v_date, "long_name", "date of the day's weather record as YYYYMMDD");
        nc.text(v_date, "units", "1");
        nc.text(v_date, "comment",
                t.spinup ? std::string("spinup years are no calendar years: dated by the model's 365-day table")
                         : std::string("real dates by the weather file's leap-year rule (") +
                               met_calendar_name(t.calendar) +
                               (t.calendar == met_calendar::daymet
                                    ? "): a leap year keeps 29 February and has no 31 December"
                                    : "): a leap year has no 29 February"));
    } else if (t.kind == output_kind::monthly) {
        v_sub = nc.var("month", NC_INT, {d_time}, true);
        nc.text(v_sub, "long_name", "month, 1 to 12");
        nc.text(v_sub, "units", "1");
    }

    // Lists the scalar coordinates for the time series form, for example "lat lon elevation site".
    // Gridded variables do not get it, as site is not defined there.
    std::string coords = "lat";
    if (m.has_lon) coords += " lon";
    coords += " elevation site";
    // Holds the variable ids in the order of t.vars; put_records pairs the two by index, so the
    // variables must not be reordered or added to while blocks are written.
    std::vector<int> ids;
    for (const export_variable& v : t.vars) {
        const int id = m.grid ? nc.var(v.name.c_str(), NC_FLOAT, {d_time, d_lat, d_lon}, true)
                              : nc.var(v.name.c_str(), NC_FLOAT, {d_time}, true);
        ids.push_back(id);
        nc.text(id, "long_name", v.long_name);
        nc.text(id, "units", v.unit);
        nc.text(id, "standard_name", v.standard_name);
        nc.text(id, "positive", v.positive);
        if (!m.grid) nc.text(id, "coordinates", coords);
        // Only these two kinds hold means over their time cell; daily and end-of-year values are
        // not labelled as means.
        if (t.kind == output_kind::monthly || t.kind == output_kind::annual_avg) nc.text(id, "cell_methods", "time: mean");
        // A code of -1 marks an alias, which has no output code to record and is described by how
        // it is formed.
        if (v.code >= 0) {
            nc.integer(id, "output_code", v.code);
            nc.text(id, "model_variable", v.source);
        } else {
            nc.text(id, "comment", "benchmarking alias: " + v.source);
        }
    }

    const int g = NC_GLOBAL;
    nc.text(g, "Conventions", "CF-1.8");
    nc.text(g, "title", m.title.empty() ? std::string("pointvesk run") : m.title);
    nc.text(g, "summary", std::string("pointvesk run, ") + kind_title(t.kind) +
                              (t.spinup ? " of every spinup year" : "") + ", exported from " + m.source_file);
    nc.text(g, "source", std::string("pointvesk ") + export_version());
    nc.text(g, "history", utc_now() + ": pointvesk-export " + export_version() + " " + m.ini_file);
    nc.text(g, "program_version", export_version());
    nc.text(g, "ini_file", m.ini_file);
    nc.text(g, "epc_file", m.epc_file);
    nc.text(g, "met_file", m.met_file);
    nc.text(g, "binary_output", m.source_file);
    nc.text(g, "run_type", t.spinup ? "spinup" : "normal");
    nc.text(g, "output_kind", output_kind_name(t.kind));
    if (!m.grid) nc.text(g, "featureType", "timeSeries");
    nc.text(g, "comment",
            "Every model year has 365 days (no leap days): the time axis is in that calendar, and the variable date of "
            "a daily file gives the real date of each day's weather record. Daily records are the values at the end "
            "of each day (fluxes: the amount of the day); annual records are the values at the end of the last day "
            "of each year.");
    // Everything is defined by now; the calls after this one write data only.
    nc.enddef();

    nc.put(v_lat, &m.lat);
    if (v_lon >= 0) nc.put(v_lon, &m.lon);
    nc.put(v_elev, &m.elev);
    if (v_site >= 0) nc.put_string(v_site, m.site);

    // The time coordinates and the values a block of records at a time (all
    // of them at once without a block source).
    const int value_dims = m.grid ? 3 : 1;
    // Kept outside the lambda so that their memory is reused from block to block.
    std::vector<double> time, bnds;
    std::vector<int> year, sub, date;
    // Writes the records t holds now, placed by t.first, so the source must have set both the
    // values and first before each call.
    auto put_records = [&]() {
        const std::size_t first = static_cast<std::size_t>(t.first);
        // The number of records held is taken from the first variable, as a fill gives them all
        // the same length. A table without variables has nothing to measure, so the time
        // coordinates then run to the end of the output.
        const std::size_t held = t.vars.empty() ? n - first : t.vars[0].values.size();
        time.resize(held);
        bnds.resize(2 * held);
        year.resize(held);
        sub.resize(held);
        date.resize(held);
        for (std::size_t i = 0; i < held; ++i) {
            const long r = static_cast<long>(first + i);
            double a, b;
            output_record_span(t.kind, r, &a, &b);
            // The time is the middle of the cell: January of the first year spans 0 to 31 and gets
            // 15.5, February spans 31 to 59 and gets 45.
            time[i] = 0.5 * (a + b);
            bnds[2 * i] = a;
            bnds[2 * i + 1] = b;
            const record_date d = output_record_date(t.kind, t.first_year, r);
            year[i] = d.year;
            // For annual kinds this is the month 12, which goes unwritten because v_sub is -1.
            sub[i] = t.kind == output_kind::daily ? d.yday : d.month;
            if (t.kind == output_kind::daily) date[i] = yyyymmdd(daily_record_real_date(t.first_year, r, t.calendar, t.spinup));
        }
        nc.put_block(v_time, first, held, 1, 1, time.data());
        // The two bounds of a record lie next to each other in bnds, matching the (time, bnds)
        // order of the variable.
        nc.put_block(v_bnds, first, held, 2, 2, bnds.data());
        nc.put_block(v_year, first, held, 1, 1, year.data());
        if (v_sub >= 0) nc.put_block(v_sub, first, held, 1, 1, sub.data());
        if (v_date >= 0) nc.put_block(v_date, first, held, 1, 1, date.data());
        for (std::size_t k = 0; k < t.vars.size(); ++k)
            nc.put_block(ids[k], first, held, 1, value_dims, t.vars[k].values.data());
    };
    if (!next) {
        put_records();
    } else {
        // 40000 records are handled as blocks of 16384, 16384 and 7232. The steps start at
        // multiples of the chunk length, and a write error ends the loop before more input is
        // read.
        for (long first = 0; first < t.records && nc.ok(); first += EXPORT_BLOCK_RECORDS) {
            // The source has already printed its message; the destructor of nc closes the
            // unfinished file.
            if (next(first, std::min(EXPORT_BLOCK_RECORDS, t.records - first), &t)) return 1;
            put_records();
        }
    }
    // Must come before the test of ok(), so that an error on closing also counts as a failure.
    nc.close();
    return nc.ok() ? 0 : 1;
}

}  // namespace

int write_netcdf(const std::string& path, const export_table& table, const netcdf_meta& meta)
{
    // Works on a copy because the shared path takes a table it may change. Without a source the
    // values are written in one go, so the table must hold all its records, starting at record 0.
    export_table whole = table;
    return write_netcdf_blocks(path, whole, meta, {});
}

// On return the table holds the last block the source put in it, not its earlier content.
int write_netcdf_blocks(const std::string& path, export_table& table, const netcdf_meta& meta,
                        const export_block_source& next)
{
    // The file is built under the name tmp, so messages from nc_writer name that path and not the
    // final one.
    return write_atomically(path, [&](const std::string& tmp) { return write_file(tmp, table, meta, next); });
}
