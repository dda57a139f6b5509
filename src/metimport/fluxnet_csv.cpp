// FLUXNET2015/ONEFlux FULLSET half-hourly (HH) or hourly (HR) CSV to daily
// weather and daily flux observations.
//
// Records are read by column name; -9999 marks a missing value. Weather of a
// day, from the records whose TIMESTAMP_START lies in it (local standard
// time, as the files give it):
//   tmax, tmin  largest and smallest TA_F                      [degC]
//   daylight    records with SW_IN_POT > 0: a record counts whole as soon as
//               the sun is above the horizon during it
//   tday        mean TA_F of the daylight records               [degC]
//   vpd         mean VPD_F of the daylight records x 100        [hPa -> Pa]
//   swavgfd     mean SW_IN_F of the daylight records            [W m-2]
//   dayl        daylight records x record length                [s]
//   prcp        sum of P_F / 10                                 [mm -> cm]
// Negative SW_IN_F and VPD_F (sensor offsets) count as 0. A day without
// daylight records has dayl 0, swavgfd 0 and the means of all its records.
// Observations, daily sums of the records:
//   GPP, NEE    GPP_NT_VUT_REF, NEE_VUT_REF [umolCO2 m-2 s-1] x 12.011e-6
//               gC umol-1 x record length [s]                  [gC m-2 d-1]
//   ET          LE_F_MDS [W m-2] x record length / lambda(TA_F),
//               lambda = 2.501e6 - 2361 TA_F [J kg-1]            [mm d-1]
//   _qc         share of the day's records with QC flag 0 (measured); GPP
//               takes the flag of NEE_VUT_REF, from which it is partitioned,
//               unless the file has its own
//   _unc        root of the sum of the squared record uncertainties
//               (NEE_VUT_REF_RANDUNC, LE_RANDUNC), converted as the value
// A daily value is left empty when a record of the day misses it or the
// file has no such column.
#include "metimport/fluxnet_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "base/calendar.h"
#include "base/message.h"
#include "base/text_io.h"
#include "metimport/import_messages.h"
#include "metimport/met_file.h"
#include "metimport/obs_file.h"

using metimport::line_error;
using metimport::quoted;

namespace {

enum var {
    TA, VPD, P, SW, SWPOT,  // weather: all required
    GPP, GPP_QC, GPP_UNC, NEE, NEE_QC, NEE_UNC, LE, LE_QC, LE_UNC,
    NVAR
};
constexpr int NMET = SWPOT + 1;
constexpr const char* NAMES[NVAR] = {
    "TA_F", "VPD_F", "P_F", "SW_IN_F", "SW_IN_POT",
    "GPP_NT_VUT_REF", "GPP_NT_VUT_REF_QC", "GPP_NT_VUT_REF_RANDUNC",
    "NEE_VUT_REF", "NEE_VUT_REF_QC", "NEE_VUT_REF_RANDUNC",
    "LE_F_MDS", "LE_F_MDS_QC", "LE_RANDUNC",
};

constexpr double MISSING = -9999.0;
constexpr double GC_PER_UMOL = 12.011e-6;  // gC per umol CO2
constexpr double LAMBDA0 = 2.501e6;        // latent heat of vaporisation at 0 degC [J kg-1]
constexpr double LAMBDA_T = 2361.0;        // its decrease with temperature [J kg-1 K-1]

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

// A timestamp YYYYMMDDHHMM to minutes since 1970-01-01.
bool parse_timestamp(std::string_view s, long long* minutes, int* y, int* mo, int* d)
{
    if (s.size() != 12) return false;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    *y = static_cast<int>(n / 100000000);
    *mo = static_cast<int>(n / 1000000 % 100);
    *d = static_cast<int>(n / 10000 % 100);
    const int hh = static_cast<int>(n / 100 % 100), mm = static_cast<int>(n % 100);
    if (met_yday(*y, *mo, *d, met_calendar::daymet) < 0 || hh > 23 || mm > 59) return false;
    *minutes = days_from_civil(*y, *mo, *d) * 1440 + hh * 60 + mm;
    return true;
}

std::string date_text(const record& r)
{
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", r.year, r.month, r.day);
    return s;
}

// Reads the records of the file; present[v] tells whether the file has the
// column of variable v, *step is the record length [min].
int read_records(const std::string& path, std::vector<record>* recs, bool* present, int* step)
{
    std::FILE* f = metimport::open_input(path);
    if (f == nullptr) return 1;
    std::string line;
    std::vector<std::string> fields;
    long lineno = 0;
    int ok = 1;
    int col[NVAR] = {};
    int col_start = -1, col_end = -1;
    if (!read_line(f, &line)) {
        msg_printf("%s: the file is empty\n", path.c_str());
        ok = 0;
    }
    if (ok) {
        ++lineno;
        ok = metimport::csv_line_fields(path, lineno, line, &fields) == 0;
    }
    if (ok) {
        for (int v = 0; v < NVAR; ++v) col[v] = -1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == "TIMESTAMP_START") col_start = static_cast<int>(i);
            if (fields[i] == "TIMESTAMP_END") col_end = static_cast<int>(i);
            for (int v = 0; v < NVAR; ++v)
                if (fields[i] == NAMES[v]) col[v] = static_cast<int>(i);
        }
        if (col_start < 0) line_error(path, lineno, "no column 'TIMESTAMP_START' among the column names");
        if (col_end < 0) line_error(path, lineno, "no column 'TIMESTAMP_END' among the column names");
        ok = col_start >= 0 && col_end >= 0;
        for (int v = 0; v < NMET; ++v) {
            if (col[v] < 0) {
                line_error(path, lineno, "no column '%s' among the column names", NAMES[v]);
                ok = 0;
            }
        }
        for (int v = 0; v < NVAR; ++v) present[v] = col[v] >= 0;
    }
    long long prev_end = 0;
    while (ok && read_line(f, &line)) {
        ++lineno;
        if (line.find_first_not_of(" \t,") == std::string::npos) continue;
        if (metimport::csv_line_fields(path, lineno, line, &fields)) {
            ok = 0;
            break;
        }
        record r{};
        r.line = lineno;
        long long end = 0;
        int y2, m2, d2;
        const int need = std::max(col_start, col_end);
        if (need >= static_cast<int>(fields.size())) {
            line_error(path, lineno, "only %zu fields, no timestamps", fields.size());
            ok = 0;
            break;
        }
        if (!parse_timestamp(fields[col_start], &r.start, &r.year, &r.month, &r.day)) {
            line_error(path, lineno, "malformed timestamp %s in column 'TIMESTAMP_START' (YYYYMMDDHHMM)",
                       quoted(fields[col_start]).c_str());
            ok = 0;
            break;
        }
        if (!parse_timestamp(fields[col_end], &end, &y2, &m2, &d2)) {
            line_error(path, lineno, "malformed timestamp %s in column 'TIMESTAMP_END' (YYYYMMDDHHMM)",
                       quoted(fields[col_end]).c_str());
            ok = 0;
            break;
        }
        const long long length = end - r.start;
        if (recs->empty()) {
            if (length != 30 && length != 60) {
                line_error(path, lineno, "a record of %lld minutes (%s to %s); expected 30 (HH) or 60 (HR)", length,
                           quoted(fields[col_start]).c_str(), quoted(fields[col_end]).c_str());
                ok = 0;
                break;
            }
            *step = static_cast<int>(length);
            if (r.start % 1440 != 0) {
                line_error(path, lineno, "the first record starts at %s; the series must start at 00:00",
                           quoted(fields[col_start]).c_str());
                ok = 0;
                break;
            }
        } else if (r.start != prev_end) {
            line_error(path, lineno, "record %s does not follow the previous one, which ended %lld minutes %s",
                       quoted(fields[col_start]).c_str(), std::llabs(r.start - prev_end),
                       r.start > prev_end ? "earlier: records are missing" : "later: records overlap");
            ok = 0;
            break;
        } else if (length != *step) {
            line_error(path, lineno, "a record of %lld minutes (%s to %s) in a series of %d-minute records", length,
                       quoted(fields[col_start]).c_str(), quoted(fields[col_end]).c_str(), *step);
            ok = 0;
            break;
        }
        for (int v = 0; v < NVAR && ok; ++v) {
            r.v[v] = NAN;
            if (col[v] < 0) continue;
            if (col[v] >= static_cast<int>(fields.size())) {
                line_error(path, lineno, "no value in column '%s' (%zu fields)", NAMES[v], fields.size());
                ok = 0;
            } else if (!number_parse(fields[col[v]], &r.v[v])) {
                line_error(path, lineno, "malformed number %s in column '%s'", quoted(fields[col[v]]).c_str(),
                           NAMES[v]);
                ok = 0;
            } else if (v == P && r.v[v] < 0 && r.v[v] != MISSING) {
                line_error(path, lineno, "negative precipitation %s in column 'P_F'", quoted(fields[col[v]]).c_str());
                ok = 0;
            }
        }
        prev_end = end;
        if (ok) recs->push_back(r);
    }
    std::fclose(f);
    if (ok && recs->empty()) {
        msg_printf("%s: no records after the column names\n", path.c_str());
        ok = 0;
    }
    if (ok && prev_end % 1440 != 0) {
        line_error(path, lineno, "the last record ends at minute %lld of its day; the series must end at 24:00",
                   prev_end % 1440);
        ok = 0;
    }
    return ok ? 0 : 1;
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

}  // namespace

int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs)
{
    met->days.clear();
    met->lat = opt->lat;
    met->lon = NAN;
    met->elev = opt->elev;
    if (obs) obs->clear();
    if (!(opt->lat >= -90 && opt->lat <= 90) || !std::isfinite(opt->elev)) {
        msg_printf("Error: latitude %g must lie within -90 to 90 degrees and elevation %g m must be a number\n",
                   opt->lat, opt->elev);
        return 1;
    }

    std::vector<record> recs;
    bool present[NVAR];
    int step = 0;
    if (read_records(path, &recs, present, &step)) return 1;
    const char* kind = step == 30 ? "half-hourly" : "hourly";
    met->source = std::string("FLUXNET FULLSET ") + kind + " weather from " + base_name(path);
    if (opt->fill_hours > 0) fill_gaps(&recs, static_cast<long long>(std::floor(opt->fill_hours * 60.0 / step)));

    const int per_day = 1440 / step;
    const double seconds = step * 60.0;
    const std::size_t ndays = recs.size() / static_cast<std::size_t>(per_day);
    std::vector<std::string> bad;
    std::size_t nbad = 0;
    for (std::size_t k = 0; k < ndays; ++k) {
        const record* day = &recs[k * per_day];
        const int yday = met_yday(day[0].year, day[0].month, day[0].day, met_calendar::daymet);
        if (yday == 0) continue;  // 31 December of a leap year
        // weather values missing after any filling
        int first_var = -1, count = 0;
        long first_line = 0;
        for (int v = 0; v < NMET && first_var < 0; ++v) {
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
        d.year = day[0].year;
        d.yday = yday;
        d.tmax = -1e300;
        d.tmin = 1e300;
        double ta_light = 0, vpd_light = 0, sw_light = 0, ta_all = 0, vpd_all = 0, prcp = 0;
        int nlight = 0;
        daily_sum gpp, nee, et;
        for (int i = 0; i < per_day; ++i) {
            const double* v = day[i].v;
            d.tmax = std::max(d.tmax, v[TA]);
            d.tmin = std::min(d.tmin, v[TA]);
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
            d.tday = ta_light / nlight;
            d.vpd = vpd_light / nlight * 100.0;
            d.swavgfd = sw_light / nlight;
        } else {
            d.tday = ta_all / per_day;
            d.vpd = vpd_all / per_day * 100.0;
            d.swavgfd = 0.0;
        }
        d.dayl = nlight * seconds;
        d.prcp = prcp / 10.0;
        met->days.push_back(d);

        if (obs) {
            const bool qc_gpp = present[GPP_QC] || present[NEE_QC];
            obs_day_struct o{};
            o.year = d.year;
            o.yday = d.yday;
            o.gpp = (present[GPP] && !gpp.missing) ? gpp.sum : NAN;
            o.gpp_qc = qc_gpp ? gpp.measured / per_day : NAN;
            o.gpp_unc = (present[GPP_UNC] && !gpp.unc_missing) ? std::sqrt(gpp.unc2) : NAN;
            o.nee = (present[NEE] && !nee.missing) ? nee.sum : NAN;
            o.nee_qc = present[NEE_QC] ? nee.measured / per_day : NAN;
            o.nee_unc = (present[NEE_UNC] && !nee.unc_missing) ? std::sqrt(nee.unc2) : NAN;
            o.et = (present[LE] && !et.missing) ? et.sum : NAN;
            o.et_qc = present[LE_QC] ? et.measured / per_day : NAN;
            o.et_unc = (present[LE_UNC] && !et.unc_missing) ? std::sqrt(et.unc2) : NAN;
            obs->push_back(o);
        }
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
