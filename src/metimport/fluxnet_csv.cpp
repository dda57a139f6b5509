// FLUXNET2015/ONEFlux FULLSET half-hourly (HH), hourly (HR) or daily (DD)
// CSV to daily weather and daily flux observations.
//
// Records are read by column name; -9999 marks a missing value. The fields
// are separated by commas, semicolons or tabs, as the line of column names
// shows. Weather of a day from half-hourly or hourly records, those whose
// TIMESTAMP_START lies in it (local standard time, as the files give it):
//   tmax, tmin  largest and smallest TA_F                      [degC]
//   daylight    records with SW_IN_POT > 0: a record counts whole as soon as
//               the sun is above the horizon during it; without the column,
//               the potential radiation of the record from the latitude,
//               longitude and UTC offset (metimport/solar.h)
//   tday        mean TA_F of the daylight records               [degC]
//   vpd         mean VPD_F of the daylight records x 100        [hPa -> Pa]
//   swavgfd     mean SW_IN_F of the daylight records            [W m-2]
//   dayl        daylight records x record length                [s]
//   prcp        sum of P_F / 10                                 [mm -> cm]
// Negative SW_IN_F and VPD_F (sensor offsets) count as 0; SW_IN_F below
// -100 W m-2 is refused. A day without daylight records has dayl 0,
// swavgfd 0 and the means of all its records.
// A daily record (TIMESTAMP YYYYMMDD, or TIMESTAMP_START and _END a day
// apart) holds daily means (sums for P_F) and no extremes:
//   tmax, tmin  TA_F (a daily file has no daily range)
//   tday        TA_F_DAY, the daytime mean, when the file has it; else TA_F
//   vpd         VPD_F x 100 (the daily mean)
//   dayl        the time the sun is above the horizon (solar.h)
//   swavgfd     SW_IN_F x 86400 / dayl (the daily mean over the daylight)
//   prcp        P_F / 10
// Observations, daily sums of the records (a daily record holds the sum):
//   GPP, NEE    GPP_NT_VUT_REF, NEE_VUT_REF [umolCO2 m-2 s-1] x 12.011e-6
//               gC umol-1 x record length [s]; daily files gC m-2 d-1
//   ET          LE_F_MDS [W m-2] x record length / lambda(TA_F),
//               lambda = 2.501e6 - 2361 TA_F [J kg-1]            [mm d-1]
//   _qc         share of the day's records with QC flag 0 (measured); in a
//               daily file the share the file gives. GPP takes the flag of
//               NEE_VUT_REF, from which it is partitioned, unless the file
//               has its own
//   _unc        root of the sum of the squared record uncertainties
//               (NEE_VUT_REF_RANDUNC, LE_RANDUNC), converted as the value
// A daily value is left empty when a record of the day misses it or the
// file has no such column.
#include "metimport/fluxnet_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "base/calendar.h"
#include "base/message.h"
#include "base/text_io.h"
#include "canopy/canopy.h"
#include "inputs/inputs.h"
#include "metimport/import_messages.h"
#include "metimport/met_file.h"
#include "metimport/obs_file.h"
#include "metimport/solar.h"

using metimport::line_error;
using metimport::quoted;

namespace {

enum var {
    TA, VPD, P, SW, SWPOT,  // weather: required (SW_IN_POT of half-hourly and hourly files only, or computed)
    TA_DAY,                 // daytime mean temperature of a daily file (optional)
    GPP, GPP_QC, GPP_UNC, NEE, NEE_QC, NEE_UNC, LE, LE_QC, LE_UNC,
    NVAR
};
constexpr int NMET = SWPOT + 1;  // the weather a day needs (after any filling)
constexpr const char* NAMES[NVAR] = {
    "TA_F", "VPD_F", "P_F", "SW_IN_F", "SW_IN_POT", "TA_F_DAY",
    "GPP_NT_VUT_REF", "GPP_NT_VUT_REF_QC", "GPP_NT_VUT_REF_RANDUNC",
    "NEE_VUT_REF", "NEE_VUT_REF_QC", "NEE_VUT_REF_RANDUNC",
    "LE_F_MDS", "LE_F_MDS_QC", "LE_RANDUNC",
};

constexpr double MISSING = -9999.0;
constexpr double GC_PER_UMOL = 12.011e-6;  // gC per umol CO2
constexpr double LAMBDA0 = 2.501e6;        // latent heat of vaporisation at 0 degC [J kg-1]
constexpr double LAMBDA_T = 2361.0;        // its decrease with temperature [J kg-1 K-1]
constexpr int DAY_MINUTES = 1440;

// What the model itself refuses in its weather (docs/decisions.md), checked
// on every record, and a bound on the fluxes far beyond any measured (in
// umol m-2 s-1, gC m-2 d-1 or W m-2 alike), so that no daily sum of them
// can overflow.
constexpr double TA_MIN = -90.0, TA_MAX = 70.0;  // [degC]
constexpr double SW_MAX = 1500.0;                // [W m-2]
// A pyranometer's thermal offset reads some -1 to -20 W m-2 at night
// (Dutton et al. 2001); far below, a record is damaged, not offset.
constexpr double SW_MIN = -100.0;  // [W m-2]
constexpr double FLUX_MAX = 1e4;

struct record {
    long long start;  // TIMESTAMP_START [minutes since 1970-01-01]
    long line;        // line of the file
    int year, month, day;
    double v[NVAR];
};

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Day of the calendar year, 1-366.
int calendar_doy(int y, int m, int d)
{
    return static_cast<int>(days_from_civil(y, m, d) - days_from_civil(y, 1, 1)) + 1;
}

// A timestamp YYYYMMDDHHMM, or YYYYMMDD with `date_only`, to minutes since
// 1970-01-01.
bool parse_timestamp(std::string_view s, bool date_only, long long* minutes, int* y, int* mo, int* d)
{
    if (s.size() != (date_only ? 8u : 12u)) return false;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (date_only) n *= 10000;
    *y = static_cast<int>(n / 100000000);
    *mo = static_cast<int>(n / 1000000 % 100);
    *d = static_cast<int>(n / 10000 % 100);
    const int hh = static_cast<int>(n / 100 % 100), mm = static_cast<int>(n % 100);
    if (met_yday(*y, *mo, *d, met_calendar::daymet) < 0 || hh > 23 || mm > 59) return false;
    *minutes = days_from_civil(*y, *mo, *d) * DAY_MINUTES + hh * 60 + mm;
    return true;
}

std::string date_text(int y, int m, int d)
{
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", y, m, d);
    return s;
}

std::string date_text(const record& r)
{
    return date_text(r.year, r.month, r.day);
}

// The separator of the column names' line: a comma, semicolon or tab, the
// one it holds most of. A line without any is one field: the message names
// the character that seems to separate the names.
int find_separator(const std::string& path, long lineno, const std::string& header, char* sep)
{
    const char candidates[3] = {',', ';', '\t'};
    long most = 0;
    for (char c : candidates) {
        const long n = std::count(header.begin(), header.end(), c);
        if (n > most) {
            most = n;
            *sep = c;
        }
    }
    if (most > 0) return 0;
    // The most frequent character that no column name holds.
    std::map<char, long> seen;
    for (char c : header)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '+')) ++seen[c];
    char other = 0;
    long n = 0;
    for (const auto& [c, k] : seen)
        if (k > n) {
            other = c;
            n = k;
        }
    std::string what = "a file of one column";
    if (other == ' ') what = "the names are separated by blanks (" + std::to_string(n) + ")";
    else if (other != 0) what = "the names are separated by '" + std::string(1, other) + "' (" + std::to_string(n) + ")";
    line_error(path, lineno,
               "the line of column names is one field: no comma, semicolon or tab separates the names; %s, which "
               "is no separator of a FLUXNET file",
               what.c_str());
    return 1;
}

// The bounds of a record's value in column v; empty when it has none.
bool out_of_bounds(int v, double x, bool daily, std::string* why)
{
    if (x == MISSING) return false;
    char text[160];
    switch (v) {
    case TA:
    case TA_DAY:
        if (x >= TA_MIN && x <= TA_MAX) return false;
        std::snprintf(text, sizeof text, "outside %g to %g degC, the air temperatures the model takes", TA_MIN, TA_MAX);
        break;
    case SW:
    case SWPOT:
        if (x >= SW_MIN && x <= SW_MAX) return false;
        if (x > SW_MAX) std::snprintf(text, sizeof text, "above %g W m-2, the shortwave radiation the model takes", SW_MAX);
        else std::snprintf(text, sizeof text, "below %g W m-2, far beyond a sensor's night-time offset", SW_MIN);
        break;
    case P:
        if (x >= 0) return false;
        std::snprintf(text, sizeof text, "a negative precipitation");
        break;
    case GPP_QC:
    case NEE_QC:
    case LE_QC:
        if (daily ? (x >= 0 && x <= 1) : (x == 0 || x == 1 || x == 2 || x == 3)) return false;
        std::snprintf(text, sizeof text, "%s", daily ? "not a share from 0 to 1 (a daily file's quality)"
                                                     : "not a quality flag 0, 1, 2 or 3");
        break;
    case GPP_UNC:
    case NEE_UNC:
    case LE_UNC:
        if (x >= 0 && x <= FLUX_MAX) return false;
        std::snprintf(text, sizeof text, "not an uncertainty from 0 to %g", FLUX_MAX);
        break;
    case GPP:
    case NEE:
    case LE:
        if (std::fabs(x) <= FLUX_MAX) return false;
        std::snprintf(text, sizeof text, "beyond +-%g, orders of magnitude above any flux measured", FLUX_MAX);
        break;
    default:
        return false;
    }
    *why = text;
    return true;
}

struct file_records {
    std::vector<record> recs;
    bool present[NVAR] = {};
    int step = 0;  // record length [min]: 30, 60 or 1440
};

// Reads the records of the file: every row must have the fields of the
// column names' line, the records must follow one another without a gap
// and have one length.
int read_records(const std::string& path, file_records* out)
{
    std::FILE* f = metimport::open_input(path);
    if (f == nullptr) return 1;
    std::string line;
    std::vector<std::string> fields;
    long lineno = 0;
    int ok = 1;
    int col[NVAR];
    int col_start = -1, col_end = -1, col_date = -1;
    std::size_t nfields = 0;
    char sep = ',';
    if (!read_line(f, &line)) {
        msg_printf("%s: the file is empty\n", path.c_str());
        ok = 0;
    }
    if (ok) {
        ++lineno;
        ok = find_separator(path, lineno, line, &sep) == 0 &&
             metimport::line_fields(path, lineno, line, sep, &fields) == 0;
    }
    if (ok) {
        nfields = fields.size();
        std::map<std::string, std::size_t> seen;
        for (std::size_t i = 0; i < fields.size() && ok; ++i) {
            const auto [it, fresh] = seen.emplace(fields[i], i);
            if (!fresh) {
                line_error(path, lineno, "the column name %s is given twice (columns %zu and %zu)",
                           quoted(fields[i]).c_str(), it->second + 1, i + 1);
                ok = 0;
            }
        }
    }
    if (ok) {
        const auto find = [&](const char* name) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i] == name) return static_cast<int>(i);
            return -1;
        };
        col_start = find("TIMESTAMP_START");
        col_end = find("TIMESTAMP_END");
        col_date = find("TIMESTAMP");
        for (int v = 0; v < NVAR; ++v) col[v] = find(NAMES[v]);
        if ((col_start < 0 || col_end < 0) && col_date < 0) {
            line_error(path, lineno,
                       "no columns 'TIMESTAMP_START' and 'TIMESTAMP_END' (half-hourly, hourly) or 'TIMESTAMP' "
                       "(daily) among the column names");
            ok = 0;
        }
        for (int v = 0; v < SWPOT; ++v) {
            if (col[v] < 0) {
                line_error(path, lineno, "no column '%s' among the column names", NAMES[v]);
                ok = 0;
            }
        }
        for (int v = 0; v < NVAR; ++v) out->present[v] = col[v] >= 0;
    }
    const bool by_date = col_start < 0 || col_end < 0;
    long long prev_end = 0;
    while (ok && read_line(f, &line)) {
        ++lineno;
        if (line.find_first_not_of(std::string(" \t\r") + sep) == std::string::npos) continue;
        if (metimport::record_fields(path, lineno, line, sep, nfields, &fields)) {
            ok = 0;
            break;
        }
        record r{};
        r.line = lineno;
        long long end = 0;
        int y2, m2, d2;
        if (by_date) {
            if (!parse_timestamp(fields[col_date], true, &r.start, &r.year, &r.month, &r.day)) {
                line_error(path, lineno, "malformed date %s in column 'TIMESTAMP' (YYYYMMDD)",
                           quoted(fields[col_date]).c_str());
                ok = 0;
                break;
            }
            end = r.start + DAY_MINUTES;
        } else {
            if (!parse_timestamp(fields[col_start], false, &r.start, &r.year, &r.month, &r.day)) {
                line_error(path, lineno, "malformed timestamp %s in column 'TIMESTAMP_START' (YYYYMMDDHHMM)",
                           quoted(fields[col_start]).c_str());
                ok = 0;
                break;
            }
            if (!parse_timestamp(fields[col_end], false, &end, &y2, &m2, &d2)) {
                line_error(path, lineno, "malformed timestamp %s in column 'TIMESTAMP_END' (YYYYMMDDHHMM)",
                           quoted(fields[col_end]).c_str());
                ok = 0;
                break;
            }
        }
        const long long length = end - r.start;
        if (out->recs.empty()) {
            if (length != 30 && length != 60 && length != DAY_MINUTES) {
                line_error(path, lineno,
                           "a record of %lld minutes (%s to %s); expected 30 (HH), 60 (HR) or 1440 (DD)", length,
                           quoted(fields[col_start]).c_str(), quoted(fields[col_end]).c_str());
                ok = 0;
                break;
            }
            out->step = static_cast<int>(length);
            if (out->step == DAY_MINUTES && r.start % DAY_MINUTES != 0) {
                line_error(path, lineno, "a daily record from %s: a day starts at 00:00",
                           quoted(fields[col_start]).c_str());
                ok = 0;
                break;
            }
        } else if (r.start != prev_end) {
            line_error(path, lineno, "record %s does not follow the previous one, which ended %lld minutes %s",
                       quoted(fields[by_date ? col_date : col_start]).c_str(), std::llabs(r.start - prev_end),
                       r.start > prev_end ? "earlier: records are missing" : "later: records overlap");
            ok = 0;
            break;
        } else if (length != out->step) {
            line_error(path, lineno, "a record of %lld minutes (%s to %s) in a series of %d-minute records", length,
                       quoted(fields[col_start]).c_str(), quoted(fields[col_end]).c_str(), out->step);
            ok = 0;
            break;
        }
        const bool daily = out->step == DAY_MINUTES;
        for (int v = 0; v < NVAR && ok; ++v) {
            r.v[v] = NAN;
            if (col[v] < 0) continue;
            std::string why;
            if (!decimal_parse(fields[col[v]], &r.v[v])) {
                line_error(path, lineno, "malformed number %s in column '%s'", quoted(fields[col[v]]).c_str(),
                           NAMES[v]);
                ok = 0;
            } else if (out_of_bounds(v, r.v[v], daily, &why)) {
                line_error(path, lineno, "value %s in column '%s' is %s", quoted(fields[col[v]]).c_str(), NAMES[v],
                           why.c_str());
                ok = 0;
            }
        }
        prev_end = end;
        if (ok) out->recs.push_back(r);
    }
    std::fclose(f);
    if (ok && out->recs.empty()) {
        msg_printf("%s: no records after the column names\n", path.c_str());
        ok = 0;
    }
    return ok ? 0 : 1;
}

// The records [*begin, *end) of whole days: with whole_years those of the
// whole calendar years (a note names the days dropped before and after
// them); otherwise every record, which must run from 00:00 to 24:00.
int kept_records(const std::string& path, const std::vector<record>& recs, int step, bool whole_years,
                 std::size_t* begin, std::size_t* end)
{
    const record& first = recs.front();
    const record& last = recs.back();
    const long long s0 = first.start, e1 = last.start + step;
    if (!whole_years) {
        if (s0 % DAY_MINUTES != 0) {
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02lld%02lld", first.year, first.month, first.day,
                          s0 % DAY_MINUTES / 60, s0 % 60);
            line_error(path, first.line, "the first record starts at %s; the series must start at 00:00",
                       quoted(stamp).c_str());
            return 1;
        }
        if (e1 % DAY_MINUTES != 0) {
            line_error(path, last.line, "the last record ends at minute %lld of its day; the series must end at "
                       "24:00", e1 % DAY_MINUTES);
            return 1;
        }
        *begin = 0;
        *end = recs.size();
        return 0;
    }
    const auto jan1 = [](int y) { return days_from_civil(y, 1, 1) * DAY_MINUTES; };
    const int y_first = s0 == jan1(first.year) ? first.year : first.year + 1;
    int y_last = last.year;  // the year of the last record's start
    if (e1 < jan1(y_last + 1)) --y_last;
    if (y_first > y_last) {
        msg_printf("%s: no whole calendar year in the records from %s (line %ld) to %s (line %ld); the met file "
                   "needs whole years, from 1 January 00:00 to 31 December 24:00\n",
                   path.c_str(), date_text(first).c_str(), first.line, date_text(last).c_str(), last.line);
        return 1;
    }
    *begin = static_cast<std::size_t>((jan1(y_first) - s0) / step);
    *end = *begin + static_cast<std::size_t>((jan1(y_last + 1) - jan1(y_first)) / step);
    if (*begin > 0 || *end < recs.size()) {
        std::string dropped;
        const auto span = [&](const record& a, const record& b) {
            const long long days = (b.start + step - 1) / DAY_MINUTES - a.start / DAY_MINUTES + 1;
            return date_text(a) + " to " + date_text(b) + " (" + std::to_string(days) + " day" +
                   (days == 1 ? "" : "s") + ")";
        };
        if (*begin > 0) dropped += span(recs[0], recs[*begin - 1]) + " before them";
        if (*end < recs.size())
            dropped += std::string(dropped.empty() ? "" : " and ") + span(recs[*end], recs.back()) + " after them";
        const std::string years = y_first == y_last ? "year " + std::to_string(y_first)
                                                    : "years " + std::to_string(y_first) + " to " + std::to_string(y_last);
        msg_printf("Note: %s: the met file keeps the whole calendar %s; dropped the records of %s\n", path.c_str(),
                   years.c_str(), dropped.c_str());
    }
    return 0;
}

// Fills runs of missing weather values no longer than max_records that have
// a value on both sides: linearly in time, precipitation with 0.
void fill_gaps(std::vector<record>* recs, long long max_records)
{
    const long long n = static_cast<long long>(recs->size());
    for (int v = 0; v < NMET; ++v) {
        long long i = 0;
        while (i < n) {
            if ((*recs)[i].v[v] != MISSING) {
                ++i;
                continue;
            }
            long long j = i;
            while (j < n && (*recs)[j].v[v] == MISSING) ++j;
            if (i > 0 && j < n && j - i <= max_records) {
                const double a = (*recs)[i - 1].v[v], b = (*recs)[j].v[v];
                for (long long k = i; k < j; ++k)
                    (*recs)[k].v[v] = (v == P) ? 0.0 : a + (b - a) * double(k - i + 1) / double(j - i + 1);
            }
            i = j;
        }
    }
}

// Daily sum of value x factor, and the root of the summed squares of the
// uncertainty x factor; NaN where a record misses the value.
struct daily_sum {
    double sum = 0, unc2 = 0, measured = 0;
    bool missing = false, unc_missing = false;
};

void add(daily_sum* s, double value, double qc, double unc, double factor)
{
    if (value == MISSING || std::isnan(value)) s->missing = true;
    else s->sum += value * factor;
    if (unc == MISSING || std::isnan(unc)) s->unc_missing = true;
    else s->unc2 += unc * factor * unc * factor;
    if (qc == 0.0) s->measured += 1;
}

double given(double x)
{
    return x == MISSING ? NAN : x;
}

// The weather and observations of one day of daily records (one record).
void daily_record_day(const record& r, const bool* present, double lat, met_day_struct* d, obs_day_struct* o)
{
    const double* v = r.v;
    d->tmax = d->tmin = v[TA];
    d->tday = present[TA_DAY] && v[TA_DAY] != MISSING ? v[TA_DAY] : v[TA];
    d->vpd = std::max(0.0, v[VPD]) * 100.0;
    d->prcp = v[P] / 10.0;
    d->dayl = day_length_seconds(lat, calendar_doy(r.year, r.month, r.day));
    d->swavgfd = d->dayl > 0 ? std::max(0.0, v[SW]) * 86400.0 / d->dayl : 0.0;
    const double to_mm = 86400.0 / (LAMBDA0 - LAMBDA_T * v[TA]);
    o->gpp = given(v[GPP]);
    o->gpp_qc = given(present[GPP_QC] ? v[GPP_QC] : v[NEE_QC]);
    o->gpp_unc = given(v[GPP_UNC]);
    o->nee = given(v[NEE]);
    o->nee_qc = given(v[NEE_QC]);
    o->nee_unc = given(v[NEE_UNC]);
    o->et = given(v[LE]) * to_mm;
    o->et_qc = given(v[LE_QC]);
    o->et_unc = given(v[LE_UNC]) * to_mm;
}

// The weather and observations of one day of half-hourly or hourly records.
void subdaily_day(const record* day, int per_day, double seconds, const bool* present, met_day_struct* d,
                  obs_day_struct* o)
{
    d->tmax = -1e300;
    d->tmin = 1e300;
    double ta_light = 0, vpd_light = 0, sw_light = 0, ta_all = 0, vpd_all = 0, prcp = 0;
    int nlight = 0;
    daily_sum gpp, nee, et;
    for (int i = 0; i < per_day; ++i) {
        const double* v = day[i].v;
        d->tmax = std::max(d->tmax, v[TA]);
        d->tmin = std::min(d->tmin, v[TA]);
        const double vpd = std::max(0.0, v[VPD]);
        ta_all += v[TA];
        vpd_all += vpd;
        prcp += v[P];
        if (v[SWPOT] > 0) {
            ++nlight;
            ta_light += v[TA];
            vpd_light += vpd;
            sw_light += std::max(0.0, v[SW]);
        }
        const double qc_gpp = present[GPP_QC] ? v[GPP_QC] : v[NEE_QC];
        add(&gpp, v[GPP], qc_gpp, v[GPP_UNC], seconds * GC_PER_UMOL);
        add(&nee, v[NEE], v[NEE_QC], v[NEE_UNC], seconds * GC_PER_UMOL);
        add(&et, v[LE], v[LE_QC], v[LE_UNC], seconds / (LAMBDA0 - LAMBDA_T * v[TA]));
    }
    if (nlight > 0) {
        d->tday = ta_light / nlight;
        d->vpd = vpd_light / nlight * 100.0;
        d->swavgfd = sw_light / nlight;
    } else {
        d->tday = ta_all / per_day;
        d->vpd = vpd_all / per_day * 100.0;
        d->swavgfd = 0.0;
    }
    d->dayl = nlight * seconds;
    d->prcp = prcp / 10.0;

    const bool qc_gpp = present[GPP_QC] || present[NEE_QC];
    o->gpp = (present[GPP] && !gpp.missing) ? gpp.sum : NAN;
    o->gpp_qc = qc_gpp ? gpp.measured / per_day : NAN;
    o->gpp_unc = (present[GPP_UNC] && !gpp.unc_missing) ? std::sqrt(gpp.unc2) : NAN;
    o->nee = (present[NEE] && !nee.missing) ? nee.sum : NAN;
    o->nee_qc = present[NEE_QC] ? nee.measured / per_day : NAN;
    o->nee_unc = (present[NEE_UNC] && !nee.unc_missing) ? std::sqrt(nee.unc2) : NAN;
    o->et = (present[LE] && !et.missing) ? et.sum : NAN;
    o->et_qc = present[LE_QC] ? et.measured / per_day : NAN;
    o->et_unc = (present[LE_UNC] && !et.unc_missing) ? std::sqrt(et.unc2) : NAN;
}

// The vapour pressure deficit cannot exceed the saturation vapour pressure
// at the air temperature; where it does in many records, VPD_F is in
// another unit than hPa (kPa x 10 is ten times too large). A warning, not a
// refusal: a sensor's deficit may exceed it a little, and the model takes
// any deficit. Tolerance: 10 % and 0.5 hPa.
void warn_vpd_above_saturation(const std::string& path, const std::vector<record>& recs, std::size_t begin,
                               std::size_t end)
{
    std::size_t above = 0, counted = 0;
    const record* first = nullptr;
    for (std::size_t k = begin; k < end; ++k) {
        const double ta = recs[k].v[TA], vpd = recs[k].v[VPD];
        if (ta == MISSING || vpd == MISSING) continue;
        ++counted;
        if (vpd > 1.1 * sat_vapour_pressure(ta) / 100.0 + 0.5) {
            if (above++ == 0) first = &recs[k];
        }
    }
    if (above == 0) return;
    msg_printf("Warning: %s: VPD_F lies above the saturation vapour pressure at TA_F in %zu of %zu records (first "
               "on line %ld: VPD_F %g hPa at TA_F %g degC, saturation %.1f hPa); VPD_F must be in hPa: is it in "
               "another unit?\n",
               path.c_str(), above, counted, first->line, first->v[VPD], first->v[TA],
               sat_vapour_pressure(first->v[TA]) / 100.0);
}

}  // namespace

int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs)
{
    met->days.clear();
    met->lat = opt->lat;
    met->lon = opt->lon;
    met->elev = opt->elev;
    if (obs) obs->clear();
    if (!(opt->lat >= -90 && opt->lat <= 90)) {
        msg_printf("Error: latitude %g must lie within -90 to 90 degrees\n", opt->lat);
        return 1;
    }
    if (!(opt->elev >= SITE_ELEV_MIN && opt->elev <= SITE_ELEV_MAX)) {
        msg_printf("Error: elevation %g m must lie within %g to %g m\n", opt->elev, SITE_ELEV_MIN, SITE_ELEV_MAX);
        return 1;
    }
    if (!std::isnan(opt->lon) && !(opt->lon >= -180 && opt->lon <= 180)) {
        msg_printf("Error: longitude %g must lie within -180 to 180 degrees\n", opt->lon);
        return 1;
    }
    if (!std::isnan(opt->utc_offset) && !(opt->utc_offset >= -12 && opt->utc_offset <= 14)) {
        msg_printf("Error: UTC offset %g h must lie within -12 to 14 hours\n", opt->utc_offset);
        return 1;
    }

    file_records f;
    if (read_records(path, &f)) return 1;
    std::vector<record>& recs = f.recs;
    const bool* present = f.present;
    const int step = f.step;
    const bool daily = step == DAY_MINUTES;
    const char* kind = daily ? "daily" : step == 30 ? "half-hourly" : "hourly";
    met->source = std::string("FLUXNET FULLSET ") + kind + " weather from " + base_name(path);

    // A half-hourly or hourly file without SW_IN_POT: the potential radiation
    // of each record from the sun's position.
    if (!daily && !present[SWPOT]) {
        if (std::isnan(opt->lon) || std::isnan(opt->utc_offset)) {
            line_error(path, 1,
                       "no column 'SW_IN_POT' among the column names; give the site's longitude and the UTC offset "
                       "of the file's timestamps (--lon, --utc-offset) to compute it");
            return 1;
        }
        for (record& r : recs) {
            const double minute = static_cast<double>(r.start % DAY_MINUTES);
            r.v[SWPOT] = potential_radiation(opt->lat, opt->lon, opt->utc_offset, calendar_doy(r.year, r.month, r.day),
                                             minute, step);
        }
        met->source += " (SW_IN_POT computed)";
    }
    std::size_t begin = 0, end = 0;
    if (kept_records(path, recs, step, opt->whole_years, &begin, &end)) return 1;
    warn_vpd_above_saturation(path, recs, begin, end);
    if (opt->fill_hours > 0)
        fill_gaps(&recs, static_cast<long long>(std::floor(opt->fill_hours * 60.0 / step)));

    const int per_day = DAY_MINUTES / step;
    const double seconds = step * 60.0;
    const int nmet = daily ? SWPOT : NMET;  // a daily file needs no potential radiation
    std::vector<std::string> bad;
    std::size_t nbad = 0;
    for (std::size_t k = begin; k + static_cast<std::size_t>(per_day) <= end; k += static_cast<std::size_t>(per_day)) {
        const record* day = &recs[k];
        const int yday = met_yday(day[0].year, day[0].month, day[0].day, met_calendar::daymet);
        if (yday == 0) continue;  // 31 December of a leap year
        // weather values missing after any filling
        int first_var = -1, count = 0;
        long first_line = 0;
        for (int v = 0; v < nmet && first_var < 0; ++v) {
            for (int i = 0; i < per_day; ++i) {
                if (day[i].v[v] != MISSING) continue;
                if (count == 0) first_line = day[i].line;
                ++count;
            }
            if (count > 0) first_var = v;
        }
        if (first_var >= 0) {
            if (++nbad <= 5) {
                char text[160];
                std::snprintf(text, sizeof text, "  %s (day %d): %s missing in %d record%s from line %ld\n",
                              date_text(day[0]).c_str(), yday, NAMES[first_var], count, count == 1 ? "" : "s",
                              first_line);
                bad.push_back(text);
            }
            continue;
        }
        met_day_struct d{};
        obs_day_struct o{};
        d.year = o.year = day[0].year;
        d.yday = o.yday = yday;
        if (daily) daily_record_day(day[0], present, opt->lat, &d, &o);
        else subdaily_day(day, per_day, seconds, present, &d, &o);
        met->days.push_back(d);
        if (obs) obs->push_back(o);
    }
    if (nbad > 0) {
        msg_printf("%s: %zu day%s with missing weather values (-9999)%s:\n", path.c_str(), nbad,
                   nbad == 1 ? "" : "s", nbad > bad.size() ? ", the first five" : "");
        for (const std::string& s : bad) msg_printf("%s", s.c_str());
        msg_printf("Fill short runs of missing records with --fill HOURS, or mend the file.\n");
        met->days.clear();
        if (obs) obs->clear();
        return 1;
    }
    if (!present[GPP] || !present[NEE] || !present[LE]) {
        msg_printf("Note: %s has no column%s%s%s%s; those observations stay empty\n", path.c_str(),
                   (present[GPP] + present[NEE] + present[LE]) < 2 ? "s" : "", present[GPP] ? "" : " GPP_NT_VUT_REF",
                   present[NEE] ? "" : " NEE_VUT_REF", present[LE] ? "" : " LE_F_MDS");
    }
    return 0;
}
