// Reads the day records of the met file into whole-run arrays, applies the
// climate-change scenario and derives the daily mean temperature, its
// running means, the surface temperature-radiation term and PAR.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "inputs/inputs.h"
#include "inputs/number_tokens.h"
#include "base/message.h"

namespace {

// Sizes every array, in a fixed order, keeping the values already read;
// the first failure is reported by the name of its array and stops the
// allocation.
int allocate_arrays(metarr_struct* m, std::size_t ndays)
{
    struct target {
        std::vector<double>* v;
        const char* error;
    };
    const target targets[] = {
        {&m->tmax, "Error allocating for tmax array"},
        {&m->tmin, "Error allocating for tmin array"},
        {&m->prcp, "Error allocating for prcp array"},
        {&m->vpd, "Error allocating for vpd array"},
        {&m->tday, "Error allocating for tday array"},
        {&m->tavg, "Error allocating for tavg11 array"},
        {&m->tavg11_ra, "Error allocating for tavg11_ra array"},
        {&m->tavg30_ra, "Error allocating for tavg30_ra array"},
        {&m->tavg10_ra, "Error allocating for tavg10_ra array"},
        {&m->F_temprad, "Error allocating for F_temprad array"},
        {&m->F_temprad_ra, "Error allocating for F_temprad_ra array"},
        {&m->swavgfd, "Error allocating for swavgfd array"},
        {&m->par, "Error allocating for par array"},
        {&m->dayl, "Error allocating for dayl array"},
    };
    for (const target& t : targets) {
        try {
            t.v->resize(ndays, 0.0);
        } catch (const std::bad_alloc&) {
            print_line(t.error);
            return 1;
        } catch (const std::length_error&) {
            print_line(t.error);
            return 1;
        }
    }
    return 0;
}

// Message of a field that could not be read, then a line naming the file,
// the record (1-based day of the met series) and the line. After a token
// that is not a number the stream stands right after it.
void report_bad_field(const file& metf, const char* field_error, token_read r, int record, const char* field,
                      const std::string& token, int nrecords)
{
    print_line(field_error);
    if (r == token_read::end_of_file) {
        msg_printf("Error in met file %s: end of file in record %d (%s) after line %ld, %d records expected\n",
                   metf.name, record, field, file_last_line(metf), nrecords);
    } else {
        const long line = file_line_at(metf, std::ftell(metf.ptr) - static_cast<long>(token.size()));
        msg_printf("Error in met file %s: record %d (line %ld) is not a number: %s \"%s\"\n", metf.name, record,
                   line, field, shown_token(token).c_str());
    }
}

// Bounds of the weather a site on Earth can have; a value outside is a
// fault of the file (a shifted column, a wrong unit) that would otherwise
// run on into impossible states.
struct met_bound {
    int field;  // index in the record after the year
    const char* name;
    double lo, hi;
    const char* unit;
};
constexpr met_bound MET_BOUNDS[] = {
    {1, "tmax", -90.0, 70.0, "degC"},
    {2, "tmin", -90.0, 70.0, "degC"},
    {6, "swavgfd", 0.0, 1500.0, "W m-2"},
    {7, "dayl", 0.0, 86400.0, "s"},
};

// Fields of one record after the year, in file order.
constexpr int NFIELDS = 8;
constexpr const char* FIELD_NAME[NFIELDS] = {"yday", "tmax", "tmin", "tday", "prcp", "vpd", "swavgfd", "dayl"};

// The first check the values of one day fail: 1 a negative precipitation,
// vapour pressure deficit, radiation or day length; 2 a value out of its
// bounds (*bound names it); 0 none.
int day_check(const double v[NFIELDS], const met_bound** bound)
{
    if (v[4] < 0.0 || v[5] < 0.0 || v[6] < 0.0 || v[7] < 0.0) return 1;
    for (const met_bound& b : MET_BOUNDS) {
        if (!(v[b.field] >= b.lo && v[b.field] <= b.hi)) {
            *bound = &b;
            return 2;
        }
    }
    return 0;
}

// The arrays' values of day i of the series from the day's fields.
void store_day(metarr_struct* metarr, int i, const double v[NFIELDS], const climchange_struct* scc, double alb)
{
    const double tmax = v[1], tmin = v[2], tday = v[3], prcp = v[4], vpd = v[5], swavgfd = v[6], dayl = v[7];
    // The scenario reaches the driving variables only; the mean
    // temperature and the terms derived from it keep the file values.
    const auto k = static_cast<std::size_t>(i);
    metarr->tmax[k] = tmax + scc->s_tmax;
    metarr->tmin[k] = tmin + scc->s_tmin;
    metarr->tday[k] = tday;
    metarr->tavg[k] = (tmax + tmin) / 2.0;
    metarr->prcp[k] = scc->s_prcp * prcp;
    metarr->vpd[k] = scc->s_vpd * vpd;
    metarr->swavgfd[k] = scc->s_swavgfd * swavgfd;
    metarr->par[k] = swavgfd * 0.45 * scc->s_swavgfd;  // PAR: 45 % of shortwave
    metarr->dayl[k] = dayl;

    // Surface temperature lies between the mean and the maximum, closer
    // to the maximum on sunny days; the albedo weights yesterday's value.
    const double sw_MJ = swavgfd * dayl / 1000000.0;  // daily shortwave [MJ m-2 d-1]
    const double tavg = metarr->tavg[k];
    const double T_rad = tavg + (tmax - tavg) * std::sqrt(0.03 * sw_MJ);
    metarr->F_temprad[k] = i == 0 ? T_rad : (1.0 - alb) * T_rad + alb * metarr->F_temprad[k - 1];
}

// The running means of the whole series.
int running_means(metarr_struct* metarr, int ndays)
{
    const char* const ra_error = "Error: run_avg() in metv_init.c ";
    if (run_avg(metarr->tavg.data(), metarr->tavg11_ra.data(), ndays, 11, 1) ||
        run_avg(metarr->tavg.data(), metarr->tavg30_ra.data(), ndays, 30, 0) ||
        run_avg(metarr->tavg.data(), metarr->tavg10_ra.data(), ndays, 10, 0) ||
        run_avg(metarr->F_temprad.data(), metarr->F_temprad_ra.data(), ndays, 5, 0)) {
        print_line(ra_error);
        return 1;
    }
    return 0;
}

// The count of met years is one the arrays can hold.
bool years_fit(int nyears)
{
    return nyears >= 1 && static_cast<long long>(nyears) * NDAYS_OF_YEAR <= INT_MAX;
}

}  // namespace

int metarr_init(file metf, metarr_struct* metarr, const climchange_struct* scc, const siteconst_struct* sitec,
                int nyears)
{
    if (!years_fit(nyears)) {
        msg_printf("Error: %d met years cannot be read from %s: metarr_init()\n", nyears, metf.name);
        return 1;
    }
    const int ndays = NDAYS_OF_YEAR * nyears;
    // The arrays grow with the records read, so that a count of years far
    // beyond the records of the file cannot exhaust memory before the end
    // of the file is found.
    std::size_t room = std::min(static_cast<std::size_t>(ndays), static_cast<std::size_t>(NDAYS_OF_YEAR) * 16);
    if (allocate_arrays(metarr, room)) return 1;

    // The message of each field when it cannot be read.
    const char* const body_error = "Error reading met file, metarr_init()";
    const char* const dayl_error = "Error reading met file, metv_init()";

    // The records are read from memory; the file's position is brought
    // there before each message, which counts its line from it.
    token_buffer text;
    if (token_buffer_load(metf.ptr, &text)) {
        msg_printf("Error reading met file %s: metarr_init()\n", metf.name);
        return 1;
    }
    std::string token;
    const double alb = sitec->sw_alb;
    double prev_yday = 0.0;     // day-of-year column of the previous record
    bool shift_warned = false;  // one warning for the first place only
    for (int i = 0; i < ndays; ++i) {
        if (static_cast<std::size_t>(i) == room) {
            room = std::min(2 * room, static_cast<std::size_t>(ndays));
            if (allocate_arrays(metarr, room)) return 1;
        }
        double year = 0.0;
        token_read r = buffer_real_token(&text, &year, &token);
        if (r != token_read::ok) {
            token_buffer_sync(&text);
            report_bad_field(metf, "Error reading year field: metarr_init()", r, i + 1, "year", token, ndays);
            return 1;
        }
        double v[NFIELDS];
        for (int f = 0; f < NFIELDS; ++f) {
            r = buffer_real_token(&text, &v[f], &token);
            if (r != token_read::ok) {
                token_buffer_sync(&text);
                report_bad_field(metf, f == NFIELDS - 1 ? dayl_error : body_error, r, i + 1, FIELD_NAME[f], token,
                                 ndays);
                return 1;
            }
        }
        const met_bound* bound = nullptr;
        const int bad = day_check(v, &bound);
        if (bad != 0) token_buffer_sync(&text);
        if (bad == 1) {
            print_line("Error in met file: negative prcp/vpd/swavgfd/dayl, metv_init()");
            msg_printf("Error in met file %s: record %d (line %ld) holds a negative value\n", metf.name, i + 1,
                       file_last_line(metf));
            return 1;
        }
        if (bad == 2) {
            msg_printf("Error in met file %s: record %d (line %ld): %s %g is outside %g to %g %s, metarr_init()\n",
                       metf.name, i + 1, file_last_line(metf), bound->name, v[bound->field], bound->lo, bound->hi,
                       bound->unit);
            return 1;
        }

        // The day of the year is not used (a record's place in the file
        // decides its day), but within a year it should advance by one: where
        // it does not, the file is probably shifted against the calendar.
        const double yday = v[0];
        if (!shift_warned && i % NDAYS_OF_YEAR != 0 && yday != prev_yday + 1.0) {
            token_buffer_sync(&text);
            msg_printf("WARNING: the day-of-year column of met file %s does not advance by one at record %d "
                       "(line %ld): %g after %g. Records are taken in file order, 365 a year; check the header "
                       "line count and that every year holds 365 records.\n",
                       metf.name, i + 1, file_last_line(metf), yday, prev_yday);
            shift_warned = true;
        }
        prev_yday = yday;

        store_day(metarr, i, v, scc, alb);
    }
    token_buffer_sync(&text);
    return running_means(metarr, ndays);
}

int metarr_from_columns(const met_columns& cols, const char* name, metarr_struct* metarr,
                        const climchange_struct* scc, const siteconst_struct* sitec, int nyears)
{
    if (!years_fit(nyears)) {
        msg_printf("Error: %d met years cannot be taken from the weather of %s: metarr_init()\n", nyears, name);
        return 1;
    }
    const std::size_t ndays = static_cast<std::size_t>(NDAYS_OF_YEAR) * static_cast<std::size_t>(nyears);
    const std::vector<double>* const columns[NFIELDS - 1] = {&cols.tmax, &cols.tmin,    &cols.tday, &cols.prcp,
                                                             &cols.vpd,  &cols.swavgfd, &cols.dayl};
    for (int f = 0; f < NFIELDS - 1; ++f) {
        if (columns[f]->size() < ndays) {
            msg_printf("Error in the weather of %s: %zu days of %s given, %d met years need %zu\n", name,
                       columns[f]->size(), FIELD_NAME[f + 1], nyears, ndays);
            return 1;
        }
    }
    if (allocate_arrays(metarr, ndays)) return 1;
    const double alb = sitec->sw_alb;
    for (std::size_t k = 0; k < ndays; ++k) {
        double v[NFIELDS];
        v[0] = static_cast<double>(k % NDAYS_OF_YEAR + 1);
        for (int f = 1; f < NFIELDS; ++f) {
            v[f] = (*columns[f - 1])[k];
            // A met file holds no such value (its reader refuses them).
            if (!std::isfinite(v[f])) {
                msg_printf("Error in the weather of %s: day %zu (from 0): %s is not a finite number\n", name, k,
                           FIELD_NAME[f]);
                return 1;
            }
        }
        const met_bound* bound = nullptr;
        const int bad = day_check(v, &bound);
        if (bad == 1) {
            msg_printf("Error in the weather of %s: day %zu (from 0) holds a negative prcp, vpd, swavgfd or dayl\n",
                       name, k);
            return 1;
        }
        if (bad == 2) {
            msg_printf("Error in the weather of %s: day %zu (from 0): %s %g is outside %g to %g %s\n", name, k,
                       bound->name, v[bound->field], bound->lo, bound->hi, bound->unit);
            return 1;
        }
        store_day(metarr, static_cast<int>(k), v, scc, alb);
    }
    return running_means(metarr, static_cast<int>(ndays));
}
