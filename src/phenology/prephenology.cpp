// Yearly onset and offset of the growing season and the daily counter
// series of growth, transfer growth and litterfall built from them.
//
// A phenology year is a calendar year of the met series at a northern site.
// At a southern site (latitude < 0) it is shifted by half a year: phenology
// year py covers met days py*365-182 .. py*365+182, so the series has one
// phenology year more than met years; met values that fall before the first
// or after the last met day are taken one year later or earlier.
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "inputs/inputs.h"
#include "base/message.h"
#include "phenology/phenology.h"

namespace {

constexpr int n_yday = 365;
constexpr int half_year = SOUTH_PHENOLOGY_SHIFT;  // shift of a southern phenology year [d]
constexpr double critdayl = 39300.0;    // critical day length of the woody offset [s]
constexpr double grass_stsummax = 1380.0;  // limits of the grass temperature-sum criterion [degC d]
constexpr double grass_stsummid = 900.0;
constexpr double grass_stsummin = 418.0;
constexpr double grass_a = 32.9;        // slope of the grass temperature-sum criterion [degC-1]
constexpr double grass_k = 0.15;        // share of annual precipitation needed for grass onset [-]
constexpr double grass_tmid = 9.0;      // mid-point temperature of the grass criterion [degC]
constexpr double grass_prcpprevcrit = 1.14;  // grass offset: rain of the previous 31 days below this [cm]
constexpr double grass_prcpnextcrit = 0.97;  // grass offset: rain of the next 7 days below this [cm]

// The five counters of one phenology year, by day of the phenology year.
struct year_counters {
    int curgrowth[n_yday];
    int transfer[n_yday];
    int litfall[n_yday];
    int pre_transfer[n_yday];
    int pre_litfall[n_yday];
};

bool allocate(std::vector<int>& v, std::size_t n)
{
    try {
        v.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Met day that holds day d of phenology year py.
int phen_metday(int py, int d, bool south, int ndays)
{
    if (!south) return py * n_yday + d;
    int m = py * n_yday - half_year + d;
    if (m < 0) m += n_yday;
    if (m >= ndays) m -= n_yday;
    return m;
}

// A growth period needs onday < offday; equal days are pulled one day apart.
void separate_equal_days(int* onday, int* offday)
{
    if (*onday != *offday) return;
    if (*onday > 0)
        --*onday;
    else
        ++*offday;
}

// Number of days of a period that takes share `pdays` of the growth period:
// rounded half to even, at least 1 and at most ngrowthdays.
int period_days(double pdays, int ngrowthdays)
{
    double n = std::nearbyint(pdays * ngrowthdays);
    if (!(n >= 1.0)) n = 1.0;
    if (n > ngrowthdays) n = ngrowthdays;
    return static_cast<int>(n);
}

// Counters of a deciduous year from its onset and offset day; all zero for a
// year without growing season (onday = offday = -1, or offday <= onday).
void deciduous_counters(int onday, int offday, double transfer_pdays, double litfall_pdays, year_counters* t)
{
    const int ngrowthdays = offday - onday;
    const bool growth = ngrowthdays >= 1;
    const int ntransferdays = growth ? period_days(transfer_pdays, ngrowthdays) : 0;
    const int nlitfalldays = growth ? period_days(litfall_pdays, ngrowthdays) : 0;
    const int lsd = offday - nlitfalldays + 1;  // first litterfall day
    for (int d = 0; d < n_yday; ++d) {
        t->curgrowth[d] = t->transfer[d] = t->litfall[d] = t->pre_transfer[d] = t->pre_litfall[d] = 0;
        if (!growth) continue;
        if (d >= onday && d < offday) t->curgrowth[d] = ngrowthdays - (d - onday);
        if (d >= onday && d < onday + ntransferdays) {
            t->transfer[d] = ntransferdays - (d - onday);
            t->pre_transfer[d] = d - onday;
        } else if (d >= onday + ntransferdays && d <= offday) {
            t->pre_transfer[d] = ntransferdays;
        }
        if (d >= lsd && d <= offday) {
            t->litfall[d] = nlitfalldays - (d - lsd);
            t->pre_litfall[d] = d - lsd;
        }
    }
}

// An evergreen plant grows, transfers and sheds all year round.
void evergreen_counters(year_counters* t)
{
    for (int d = 0; d < n_yday; ++d) {
        t->curgrowth[d] = t->transfer[d] = t->litfall[d] = n_yday - d;
        t->pre_transfer[d] = t->pre_litfall[d] = d;
    }
}

// Copies the counters of phenology year py to the met days it covers.
void copy_counters(const year_counters& t, int py, bool south, int ndays, phenarray_struct* phenarr)
{
    const int first = south ? py * n_yday - half_year : py * n_yday;
    for (int d = 0; d < n_yday; ++d) {
        const int m = first + d;
        if (m < 0 || m >= ndays) continue;
        phenarr->remdays_curgrowth[m] = t.curgrowth[d];
        phenarr->remdays_transfer[m] = t.transfer[d];
        phenarr->remdays_litfall[m] = t.litfall[d];
        phenarr->predays_transfer[m] = t.pre_transfer[d];
        phenarr->predays_litfall[m] = t.pre_litfall[d];
    }
}

// A user-defined day as an int (truncated); false when it is not a day of
// the year.
bool user_day(double value, const char* what, int py, int* day)
{
    if (!(value > -1.0 && value < n_yday)) {
        msg_printf("FATAL ERROR: user-defined %s of phenology year %d is %g, outside 0 to 364 (prephenology.c)\n",
                    what, py, value);
        return false;
    }
    *day = static_cast<int>(value);
    return true;
}

bool met_arrays_cover(const metarr_struct* m, std::size_t ndays)
{
    return m->tmax.size() >= ndays && m->tmin.size() >= ndays && m->tday.size() >= ndays &&
           m->prcp.size() >= ndays && m->dayl.size() >= ndays && m->tavg11_ra.size() >= ndays;
}

// Woody plants: onset when the sum of positive 11-day mean temperatures
// reaches a critical sum that rises with the site's mean temperature;
// offset after midsummer when days are short and cool, or it is cold.
void woody_days(const metarr_struct* met, int phenyears, bool south, int ndays, int* onday, int* offday)
{
    double tsum = 0.0;
    for (int i = 0; i < ndays; ++i) tsum += (met->tmax[i] + met->tmin[i]) / 2.0;
    const double mean_tavg = tsum / ndays;
    const double onset_critsum = std::exp(4.795 + 0.129 * mean_tavg);

    double fall_sum = 0.0;
    int fall_n = 0;
    for (int py = 0; py < phenyears; ++py)
        for (int d = 244; d <= 304; ++d, ++fall_n) fall_sum += met->tavg11_ra[phen_metday(py, d, south, ndays)];
    const double fall_tavg = fall_sum / fall_n;

    for (int py = 0; py < phenyears; ++py) {
        double sum = 0.0;
        int onset = -1;
        int offset = -1;
        for (int d = 0; d < n_yday && offset < 0; ++d) {
            const int m = phen_metday(py, d, south, ndays);
            const double T = met->tavg11_ra[m];
            const double L = met->dayl[m];
            if (onset < 0) {
                if (T > 0.0) sum += T;
                if (sum >= onset_critsum) onset = d;
            }
            if (onset >= 0 && d > half_year && ((L <= critdayl && T <= fall_tavg) || T <= 2.0)) offset = d;
        }
        if (onset < 0) {
            onday[py] = offday[py] = -1;
            continue;
        }
        onday[py] = onset < 15 ? 0 : onset - 15;
        offday[py] = (offset < 0 || offset > 349) ? 364 : offset + 15;
        separate_equal_days(&onday[py], &offday[py]);
    }
}

// Grasses: onset when both a temperature sum (its critical value a smooth
// step in the site's mean temperature) and a share of the mean annual
// precipitation are reached; offset in a hot dry spell or, after midsummer,
// when the 3-day minimum temperature falls to the annual mean.
int grass_days(const metarr_struct* met, int phenyears, bool south, int ndays, int* onday, int* offday)
{
    double tday_sum = 0.0;
    double prcp_sum = 0.0;
    for (int i = 0; i < ndays; ++i) {
        tday_sum += met->tday[i];
        prcp_sum += met->prcp[i];
    }
    const double mean_tavg = tday_sum / ndays;
    const double ann_prcp = prcp_sum / (ndays / n_yday);  // cm yr-1
    // (t1 - 1) / (t1 + 1) with t1 = exp(grass_a * dT), written as tanh so that
    // a warm site does not overflow exp into inf / inf.
    const double step = std::tanh(0.5 * grass_a * (mean_tavg - grass_tmid));
    const double stsumcrit = (grass_stsummax - grass_stsummin) * 0.5 * step + grass_stsummid;
    const double prcpcrit = ann_prcp * grass_k;

    double tmax_max_sum = 0.0;
    double tmin_sum = 0.0;
    for (int py = 0; py < phenyears; ++py) {
        double tmax_max = met->tmax[phen_metday(py, 0, south, ndays)];
        for (int d = 0; d < n_yday; ++d) {
            const int m = phen_metday(py, d, south, ndays);
            if (met->tmax[m] > tmax_max) tmax_max = met->tmax[m];
            tmin_sum += met->tmin[m];
        }
        tmax_max_sum += tmax_max;
    }
    const double tmax_ann = 0.92 * tmax_max_sum / phenyears;
    const double tmin_annavg = tmin_sum / (static_cast<double>(phenyears) * n_yday);

    int status = 0;
    double prcp_y[n_yday], tmax_y[n_yday], tmin_y[n_yday], tmin3[n_yday];
    for (int py = 0; py < phenyears; ++py) {
        double tsum = 0.0;
        double psum = 0.0;
        int onset = -1;
        for (int d = 0; d < n_yday; ++d) {
            const int m = phen_metday(py, d, south, ndays);
            prcp_y[d] = met->prcp[m];
            tmax_y[d] = met->tmax[m];
            tmin_y[d] = met->tmin[m];
            if (onset < 0) {
                const double T = met->tavg11_ra[m];
                if (T > 0.0) tsum += T;
                psum += prcp_y[d];
                if (tsum >= stsumcrit && psum >= prcpcrit) onset = d;
            }
        }
        if (onset < 0) {
            onday[py] = offday[py] = -1;
            continue;
        }
        int offset = -1;
        if (boxcar_smooth(tmin_y, tmin3, n_yday, 3, 0)) {
            msg_printf("Error in prephenology() call to boxcar()\n");
            status = 1;
        } else {
            for (int d = onset + 30; d < n_yday && offset < 0; ++d) {
                double prcpprev = 0.0;
                for (int k = d - 30; k <= d; ++k) prcpprev += prcp_y[k];
                double prcpnext = 0.0;
                for (int k = d; k <= d + 6 && k < n_yday; ++k) prcpnext += prcp_y[k];
                const bool hot_dry =
                    prcpprev < grass_prcpprevcrit && prcpnext < grass_prcpnextcrit && tmax_y[d] > tmax_ann;
                if (hot_dry || (d > half_year && tmin3[d] <= tmin_annavg)) offset = d;
            }
        }
        onday[py] = onset < 15 ? 0 : onset - 15;
        offday[py] = offset < 0 ? 364 : offset;
        separate_equal_days(&onday[py], &offday[py]);
    }
    return status;
}

}  // namespace

int prephenology(file logfile, const control_struct* ctrl, const epconst_struct* epc, const siteconst_struct* sitec,
                 const metarr_struct* metarr, phenarray_struct* phenarr)
{
    const int metyears = ctrl->metyears;
    if (metyears < 1) {
        msg_printf("Error in prephenology(): number of met years is %d, at least 1 is needed\n", metyears);
        return 1;
    }
    const int ndays = n_yday * metyears;
    const bool south = sitec->lat < 0.0;
    const int phenyears = south ? metyears + 1 : metyears;
    const bool user_defined = epc->evergreen || epc->phenology_flag == 0;
    const bool gsi = ctrl->GSI_flag != 0;

    // 1. Arrays. The onset and offset days of the growing season index are
    // already in place; they keep their values.
    const std::size_t n = static_cast<std::size_t>(ndays);
    if (!allocate(phenarr->remdays_curgrowth, n)) {
        msg_printf("Error allocating for phenarr->curgrowth, prephenology()\n");
        return 1;
    }
    if (!allocate(phenarr->remdays_transfer, n)) {
        msg_printf("Error allocating for phenarr->remdays_transfer, prephenology()\n");
        return 1;
    }
    if (!allocate(phenarr->remdays_litfall, n)) {
        msg_printf("Error allocating for phenarr->remdays_litfall, prephenology()\n");
        return 1;
    }
    if (!allocate(phenarr->predays_transfer, n)) {
        msg_printf("Error allocating for phenarr->predays_transfer, prephenology()\n");
        return 1;
    }
    if (!allocate(phenarr->predays_litfall, n)) {
        msg_printf("Error allocating for phenarr->predays_litfall, prephenology()\n");
        return 1;
    }
    const std::size_t nyears = static_cast<std::size_t>(metyears) + 1;
    if (gsi) {
        if (phenarr->onday_arr.size() < static_cast<std::size_t>(metyears) ||
            phenarr->offday_arr.size() < static_cast<std::size_t>(metyears)) {
            msg_printf("Error in prephenology(): onset and offset days of the growing season index are missing\n");
            return 1;
        }
        phenarr->onday_arr.resize(nyears, 0);
        phenarr->offday_arr.resize(nyears, 0);
    } else {
        if (!allocate(phenarr->onday_arr, nyears)) {
            msg_printf("Error allocating for onday_arr, prephenology()\n");
            return 1;
        }
        if (!allocate(phenarr->offday_arr, nyears)) {
            msg_printf("Error allocating for offday_arr, prephenology()\n");
            return 1;
        }
    }
    phenarr->south = south ? 1 : 0;
    int* onday = phenarr->onday_arr.data();
    int* offday = phenarr->offday_arr.data();

    // 2.
    if (logfile.ptr) std::fprintf(logfile.ptr, "Information about SGS and EGS values (yday of onday and offday)\n");

    int status = 0;
    // Years whose user-defined days were refused get no growth and no second message.
    std::vector<char> refused(static_cast<std::size_t>(phenyears), 0);

    // 3. Onset and offset day of every phenology year.
    if (user_defined) {
        const bool annual_sgs = ctrl->varSGS_flag && ctrl->spinup != 1;
        const bool annual_egs = ctrl->varEGS_flag && ctrl->spinup != 1;
        for (int py = 0; py < phenyears; ++py) {
            const std::size_t y = static_cast<std::size_t>(py);
            if (epc->evergreen) {
                onday[py] = 0;
                offday[py] = 364;
                continue;
            }
            // A year beyond the yearly files takes the days of the EPC file.
            const double on_value = (annual_sgs && y < epc->sgs_array.size()) ? epc->sgs_array[y] : epc->onday;
            const double off_value = (annual_egs && y < epc->egs_array.size()) ? epc->egs_array[y] : epc->offday;
            const bool on_ok = user_day(on_value, "onday", py, &onday[py]);
            const bool off_ok = user_day(off_value, "offday", py, &offday[py]);
            if (!on_ok || !off_ok) {
                onday[py] = offday[py] = -1;
                refused[y] = 1;
                status = 1;
                continue;
            }
            if (onday[py] >= offday[py]) {
                msg_printf("FATAL ERROR: user-defined onday is greater or equal than offday (prephenology.c)\n");
                refused[y] = 1;
                status = 1;
            }
        }
    } else if (gsi) {
        // The index covers the met years only; the extra southern year takes
        // the days of the year before it.
        if (south) {
            onday[metyears] = onday[metyears - 1];
            offday[metyears] = offday[metyears - 1];
        }
    } else {
        if (!met_arrays_cover(metarr, n)) {
            msg_printf("Error in prephenology(): met arrays hold fewer than %d days\n", ndays);
            return 1;
        }
        if (epc->woody)
            woody_days(metarr, phenyears, south, ndays, onday, offday);
        else if (grass_days(metarr, phenyears, south, ndays, onday, offday))
            status = 1;
    }

    // 11. Extremes of the days.
    int sgs_min = 364, sgs_max = 0, egs_min = 364, egs_max = 0;
    for (int py = 0; py < phenyears; ++py) {
        if (onday[py] < sgs_min) sgs_min = onday[py];
        if (onday[py] > sgs_max) sgs_max = onday[py];
        if (offday[py] < egs_min) egs_min = offday[py];
        if (offday[py] > egs_max) egs_max = offday[py];
    }
    if (logfile.ptr) {
        std::fprintf(logfile.ptr, "SGS value (min and max): %6i %6i\n", sgs_min, sgs_max);
        std::fprintf(logfile.ptr, "EGS value (min and max): %6i %6i\n", egs_min, egs_max);
        std::fprintf(logfile.ptr, " \n");
    }

    // 9-10. Counters, year by year.
    year_counters t;
    if (user_defined && epc->evergreen) evergreen_counters(&t);
    for (int py = 0; py < phenyears; ++py) {
        if (!(user_defined && epc->evergreen)) {
            const bool no_season = onday[py] == -1 && offday[py] == -1;
            const int ngrowthdays = offday[py] - onday[py];
            if (!no_season && !refused[static_cast<std::size_t>(py)] && ngrowthdays < 1) {
                msg_printf("FATAL ERROR: ngrowthdays < 1\n");
                msg_printf("ngrowthdays = %d\n", ngrowthdays);
                msg_printf("onday = %d\toffday = %d\tphenyear = %d\n", onday[py], offday[py], py);
                status = 1;
            }
            if (refused[static_cast<std::size_t>(py)])
                deciduous_counters(-1, -1, 0.0, 0.0, &t);
            else
                deciduous_counters(onday[py], offday[py], epc->transfer_pdays, epc->litfall_pdays, &t);
        }
        copy_counters(t, py, south, ndays, phenarr);
    }
    return status;
}

int free_phenmem(phenarray_struct* phenarr)
{
    std::vector<int>().swap(phenarr->remdays_curgrowth);
    std::vector<int>().swap(phenarr->remdays_transfer);
    std::vector<int>().swap(phenarr->remdays_litfall);
    std::vector<int>().swap(phenarr->predays_transfer);
    std::vector<int>().swap(phenarr->predays_litfall);
    std::vector<int>().swap(phenarr->onday_arr);
    std::vector<int>().swap(phenarr->offday_arr);
    return 0;
}
