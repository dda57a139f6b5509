// Daymet single-pixel daily CSV to the met file's day records.
//
// The header lines before the column names give the pixel ("Latitude: 36.0133
// Longitude: -84.2625", "Elevation: 279 meters"); the columns are found by
// the name before their unit ("tmax (deg c)"). Derived values:
//   tday = 0.606 tmax + 0.394 tmin                          [degC]
//   vpd  = max(0, es(tday) - vp),
//          es(T) = 610.7 exp(17.38 T / (239 + T))            [Pa] (canopy/canopy.h)
//   prcp = Daymet mm / 10                                   [cm]
//   swavgfd = srad, already a daylight-average flux density  [W m-2]
//   dayl = dayl                                             [s]
// Daymet years have 365 days (31 December dropped in leap years); the days
// must run without a gap from day 1 of the first year to day 365 of the last.
#include "metimport/daymet_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/message.h"
#include "base/text_io.h"
#include "canopy/canopy.h"
#include "metimport/import_messages.h"
#include "metimport/met_file.h"

using metimport::line_error;
using metimport::quoted;

namespace {

// Columns read, in the order of the values array below.
constexpr const char* COLUMNS[] = {"year", "yday", "dayl", "prcp", "srad", "tmax", "tmin", "vp"};
constexpr int NCOL = 8;
enum { YEAR, YDAY, DAYL, PRCP, SRAD, TMAX, TMIN, VP };

// The number after `key` in a header line, e.g. "Elevation:" in
// "Elevation: 279 meters": 0 when the key is not there, 1 with *value, -1
// when the word after it is no plain decimal number (0x24, 36.01abc),
// which is refused rather than read in part.
int header_value(const std::string& line, const char* key, double* value, std::string* word)
{
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return 0;
    const std::size_t from = line.find_first_not_of(" \t", at + std::strlen(key));
    const std::size_t to = from == std::string::npos ? from : line.find_first_of(" \t", from);
    *word = from == std::string::npos ? "" : line.substr(from, to == std::string::npos ? to : to - from);
    double v = 0;
    if (!decimal_parse(*word, &v)) return -1;
    *value = v;
    return 1;
}

// The column name of a header field: the word before its unit.
std::string_view column_name(std::string_view field)
{
    const std::size_t blank = field.find_first_of(" (");
    return blank == std::string_view::npos ? field : field.substr(0, blank);
}

bool whole(double v)
{
    return v == std::floor(v);
}

}  // namespace

int daymet_csv_read(const std::string& path, met_series_struct* met)
{
    std::FILE* f = metimport::open_input(path);
    if (f == nullptr) return 1;
    met->days.clear();
    met->lat = met->lon = met->elev = NAN;
    met->source = "Daymet single-pixel daily weather from " + base_name(path);

    std::string line;
    std::vector<std::string> fields;
    long lineno = 0;
    int col[NCOL] = {};
    std::size_t nfields = 0;
    bool have_columns = false;
    int ok = 1;

    // header lines, up to the column names
    while (read_line(f, &line)) {
        ++lineno;
        const struct {
            const char* key;
            double* value;
        } keys[] = {{"Latitude:", &met->lat}, {"Longitude:", &met->lon}, {"Elevation:", &met->elev}};
        for (const auto& k : keys) {
            std::string word;
            if (ok && header_value(line, k.key, k.value, &word) < 0) {
                line_error(path, lineno, "the value '%s' after '%s' is no plain decimal number", word.c_str(), k.key);
                ok = 0;
            }
        }
        if (!ok) break;
        if (line.rfind("year,", 0) != 0) continue;
        have_columns = true;
        if (metimport::csv_line_fields(path, lineno, line, &fields)) {
            ok = 0;
            break;
        }
        nfields = fields.size();
        for (std::size_t i = 0; i < fields.size() && ok; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (column_name(fields[i]) == column_name(fields[j])) {
                    line_error(path, lineno, "the column '%s' is given twice (columns %zu and %zu)",
                               std::string(column_name(fields[i])).c_str(), j + 1, i + 1);
                    ok = 0;
                    break;
                }
        for (int c = 0; c < NCOL && ok; ++c) {
            col[c] = -1;
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (column_name(fields[i]) == COLUMNS[c]) col[c] = static_cast<int>(i);
            if (col[c] < 0) {
                line_error(path, lineno, "no column '%s' among the column names", COLUMNS[c]);
                ok = 0;
            }
        }
        break;
    }
    if (ok && !have_columns) {
        msg_printf("%s: no line of column names starting with 'year,' (not a Daymet single-pixel CSV)\n",
                   path.c_str());
        ok = 0;
    }
    if (ok && (std::isnan(met->lat) || std::isnan(met->elev))) {
        msg_printf("%s: the header lines give no %s (expected a line like '%s')\n", path.c_str(),
                   std::isnan(met->lat) ? "latitude" : "elevation",
                   std::isnan(met->lat) ? "Latitude: 36.0133  Longitude: -84.2625" : "Elevation: 279 meters");
        ok = 0;
    }

    int prev_year = 0, prev_yday = 0;
    while (ok && read_line(f, &line)) {
        ++lineno;
        if (line.find_first_not_of(" \t,") == std::string::npos) continue;  // a blank line
        if (metimport::record_fields(path, lineno, line, ',', nfields, &fields)) {
            ok = 0;
            break;
        }
        double v[NCOL];
        for (int c = 0; c < NCOL && ok; ++c) {
            if (!decimal_parse(fields[col[c]], &v[c])) {
                line_error(path, lineno, "malformed number %s in column '%s'", quoted(fields[col[c]]).c_str(),
                           COLUMNS[c]);
                ok = 0;
            } else if (v[c] == -9999.0) {
                line_error(path, lineno, "missing value -9999 in column '%s'", COLUMNS[c]);
                ok = 0;
            }
        }
        if (!ok) break;
        if (!whole(v[YEAR]) || v[YEAR] < 1 || v[YEAR] > 9999 || !whole(v[YDAY]) || v[YDAY] < 1 || v[YDAY] > 365) {
            line_error(path, lineno, "year %s day %s is not a day of a 365-day Daymet year",
                       quoted(fields[col[YEAR]]).c_str(), quoted(fields[col[YDAY]]).c_str());
            ok = 0;
            break;
        }
        const int year = static_cast<int>(v[YEAR]);
        const int yday = static_cast<int>(v[YDAY]);
        const bool first = met->days.empty();
        const bool next = first ? yday == 1
                                : (year == prev_year && yday == prev_yday + 1) ||
                                      (year == prev_year + 1 && prev_yday == 365 && yday == 1);
        if (!next) {
            if (first)
                line_error(path, lineno, "the series starts on day %d of %d; it must start on day 1 of a year", yday,
                           year);
            else
                line_error(path, lineno, "day %d of %d follows day %d of %d: days are missing or out of order",
                           yday, year, prev_yday, prev_year);
            ok = 0;
            break;
        }
        for (int c : {DAYL, PRCP, SRAD, VP}) {
            if (v[c] < 0) {
                line_error(path, lineno, "negative value %s in column '%s'", quoted(fields[col[c]]).c_str(),
                           COLUMNS[c]);
                ok = 0;
            }
        }
        // What the model refuses in a met record (docs/decisions.md); the
        // negative values are refused above.
        const struct {
            int c;
            double lo, hi;
            const char* unit;
        } bounds[] = {{TMAX, -90, 70, "degC"}, {TMIN, -90, 70, "degC"}, {SRAD, 0, 1500, "W m-2"}, {DAYL, 0, 86400, "s"}};
        for (const auto& b : bounds) {
            if (ok && (v[b.c] < b.lo || v[b.c] > b.hi)) {
                line_error(path, lineno, "value %s in column '%s' is outside %g to %g %s, the range the model takes",
                           quoted(fields[col[b.c]]).c_str(), COLUMNS[b.c], b.lo, b.hi, b.unit);
                ok = 0;
            }
        }
        if (ok && v[TMIN] > v[TMAX]) {
            line_error(path, lineno, "tmin %s is above tmax %s", quoted(fields[col[TMIN]]).c_str(),
                       quoted(fields[col[TMAX]]).c_str());
            ok = 0;
        }
        if (!ok) break;
        met_day_struct d{};
        d.year = year;
        d.yday = yday;
        d.tmax = v[TMAX];
        d.tmin = v[TMIN];
        d.tday = 0.606 * v[TMAX] + 0.394 * v[TMIN];
        d.prcp = v[PRCP] / 10.0;
        d.vpd = std::max(0.0, sat_vapour_pressure(d.tday) - v[VP]);
        d.swavgfd = v[SRAD];
        d.dayl = v[DAYL];
        met->days.push_back(d);
        prev_year = year;
        prev_yday = yday;
    }
    std::fclose(f);
    if (ok && met->days.empty()) {
        msg_printf("%s: no day records after the column names\n", path.c_str());
        ok = 0;
    }
    if (ok && prev_yday != 365) {
        line_error(path, lineno, "the series ends on day %d of %d; it must end on day 365 of a year", prev_yday,
                   prev_year);
        ok = 0;
    }
    return ok ? 0 : 1;
}
