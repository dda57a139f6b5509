// Onset and offset of every met year from a growing season index: the
// moving-window mean of the product of three ramp indices (minimum
// temperature, vapour pressure deficit, day length) times a heat-sum index,
// with a simple snow model that keeps onset from happening under snow.
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "base/message.h"
#include "phenology/phenology.h"

namespace {

constexpr int n_yday = 365;
constexpr int firstdayLP = 240;  // onset only before and offset only after this day of the year

// 0 below limit1, 1 from limit2 on, linear between.
double ramp_up(double x, double limit1, double limit2)
{
    if (x < limit1) return 0.0;
    if (x < limit2) return (x - limit1) / (limit2 - limit1);
    return 1.0;
}

// 0 above limit1, 1 at and below limit2, linear between (limit2 < limit1).
double ramp_down(double x, double limit1, double limit2)
{
    if (x > limit1) return 0.0;
    if (x > limit2) return (x - limit1) / (limit2 - limit1);
    return 1.0;
}

bool allocate(std::vector<int>& v, std::size_t n)
{
    try {
        v.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

int GSI_calculation(const metarr_struct* metarr, const control_struct* ctrl, const siteconst_struct* sitec,
                    const epconst_struct* epc, GSI_struct* GSI, phenarray_struct* phenarr)
{
    const int metyears = ctrl->metyears;
    const int N = GSI->n_moving_avg;
    if (N < 1) {
        msg_printf("Error in GSI_calculation(): n_moving_avg is %d, the moving window needs at least 1 day\n", N);
        return 1;
    }
    if (metyears < 1) {
        msg_printf("Error in GSI_calculation(): number of met years is %d, at least 1 is needed\n", metyears);
        return 1;
    }
    const std::size_t ndays = static_cast<std::size_t>(metyears) * n_yday;
    if (metarr->tmax.size() < ndays || metarr->tmin.size() < ndays || metarr->prcp.size() < ndays ||
        metarr->swavgfd.size() < ndays || metarr->dayl.size() < ndays || metarr->vpd.size() < ndays) {
        msg_printf("Error in GSI_calculation(): met arrays hold fewer than %zu days\n", ndays);
        return 1;
    }

    // 1.
    std::vector<int> onday, offday;
    if (!allocate(onday, static_cast<std::size_t>(metyears) + 1)) {
        msg_printf("Error allocating for onday_arr, prephenology()\n");
        return 1;
    }
    if (!allocate(offday, static_cast<std::size_t>(metyears) + 1)) {
        msg_printf("Error allocating for offday_arr, prephenology()\n");
        return 1;
    }
    std::FILE* out = ctrl->onscreen ? GSI->GSI_file.ptr : nullptr;
    const bool tell = ctrl->onscreen && ctrl->spinup == 0;
    if (out)
        std::fprintf(out, "year yday snowcover heatsum_act tmin_index vpd_index dayl_index heatsum_index "
                          "GSI_index_avg GSI_index_total\n");

    const double base = epc->base_temp;
    double snowcover = 0.0;  // kg m-2
    bool onset_on = false;
    bool offset_on = true;
    // Humidity and day-length indices of the last full window (file only).
    double vpd_index = 0.0;
    double dayl_index = 0.0;

    for (int ny = 0; ny < metyears; ++ny) {
        const int year = ctrl->simstartyear + ny;
        int offset_of_year = 0;
        for (int d = 0; d < n_yday; ++d) {
            const std::size_t i = static_cast<std::size_t>(ny) * n_yday + static_cast<std::size_t>(d);

            // 3. Snow: melt by temperature and radiation above 0 degC, sublimation below.
            const double tavg = (metarr->tmax[i] + metarr->tmin[i]) / 2.0;
            const double rn = (1.0 - sitec->sw_alb) * metarr->swavgfd[i] * metarr->dayl[i] * 0.6 * 0.001;  // kJ m-2 d-1
            double loss = tavg > 0.0 ? 0.65 * tavg + rn / 335.0 : rn / 2845.0;
            if (loss > snowcover) loss = snowcover;
            const double gain = tavg < 0.0 ? metarr->prcp[i] * 10.0 : 0.0;
            snowcover = snowcover - loss + gain;

            // 4. Indices over the window of the last N days of the same year.
            double heatsum = 0.0, tmin_index = 0.0, heatsum_index = 0.0, gsi_avg = 0.0, gsi_total = 0.0;
            if (d >= N - 1) {
                double prodsum = 0.0;
                for (int k = d - N + 1; k <= d; ++k) {
                    const std::size_t ik = static_cast<std::size_t>(ny) * n_yday + static_cast<std::size_t>(k);
                    const double tavg_k = (metarr->tmax[ik] + metarr->tmin[ik]) / 2.0;
                    if (tavg_k > base) heatsum += tavg_k - base;
                    tmin_index = ramp_up(metarr->tmin[ik], GSI->tmin_limit1, GSI->tmin_limit2);
                    vpd_index = ramp_down(metarr->vpd[ik], GSI->vpd_limit1, GSI->vpd_limit2);
                    dayl_index = ramp_up(metarr->dayl[ik], GSI->dayl_limit1, GSI->dayl_limit2);
                    prodsum += tmin_index * vpd_index * dayl_index;
                }
                gsi_avg = prodsum / N;
                heatsum_index = ramp_up(heatsum, GSI->heatsum_limit1, GSI->heatsum_limit2);
                gsi_total = gsi_avg * heatsum_index;
            }

            // 5. Onset.
            if (!onset_on && offset_on && gsi_total > GSI->GSI_limit_SGS && d < firstdayLP &&
                snowcover <= GSI->snowcover_limit) {
                onday[static_cast<std::size_t>(ny)] = d;
                onset_on = true;
                offset_on = false;
                if (tell) {
                    msg_printf("Year: %i\n", year);
                    msg_printf("onday  - %i\n", d);
                }
            }
            // 6. Offset.
            if (onset_on && !offset_on && gsi_total < GSI->GSI_limit_EGS && d > firstdayLP) {
                offday[static_cast<std::size_t>(ny)] = d;
                offset_of_year = d;
                onset_on = false;
                offset_on = true;
                if (tell) msg_printf("offday - %i\n", d);
            }
            // 7. A season still open at the year end closes on its last day.
            if (d == n_yday - 1 && offset_of_year == 0) {
                if (!onset_on) {
                    onday[static_cast<std::size_t>(ny)] = 362;
                    if (ctrl->onscreen) msg_printf("WARNING: no real vegetation period - check meteorological data\n");
                }
                offday[static_cast<std::size_t>(ny)] = 364;
                onset_on = false;
                offset_on = true;
            }
            // 8.
            if (out)
                std::fprintf(out, "%i %i %5.2f %5.1f %5.3f %5.3f %5.3f %5.3f %5.3f %5.3f\n", year, d, snowcover,
                             heatsum, tmin_index, vpd_index, dayl_index, heatsum_index, gsi_avg, gsi_total);
        }
    }

    // 9.
    if (out)
        for (int ny = 0; ny < metyears; ++ny) {
            std::fprintf(out, "%i\n", ctrl->simstartyear + ny);
            std::fprintf(out, "%i\n", onday[static_cast<std::size_t>(ny)]);
            std::fprintf(out, "%i\n", offday[static_cast<std::size_t>(ny)]);
        }
    // The slot after the last met year (used by a southern site) repeats the last year.
    onday[static_cast<std::size_t>(metyears)] = onday[static_cast<std::size_t>(metyears) - 1];
    offday[static_cast<std::size_t>(metyears)] = offday[static_cast<std::size_t>(metyears) - 1];
    phenarr->onday_arr = std::move(onday);
    phenarr->offday_arr = std::move(offday);
    return 0;
}
