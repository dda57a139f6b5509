// The two temperature statistics of the SITE section, from the daily mean
// temperature (tmax + tmin) / 2 of a met series:
//   tair_annavg    its mean over the whole series [degC]
//   tair_annrange  the warmest minus the coldest of the twelve monthly means
//                  over all years [degC]
// Months follow the model's 365-day table (base/calendar.h) by the position
// of a record in its year.
#include "metimport/site_stats.h"

#include <algorithm>

#include "base/calendar.h"
#include "base/message.h"
#include "metimport/met_file.h"

int site_stats(const met_series_struct* met, site_stats_struct* stats)
{
    const std::size_t n = met->days.size();
    if (n == 0 || n % 365 != 0) {
        msg_printf("%s: %zu days are not whole years of 365 days\n", met->source.c_str(), n);
        return 1;
    }
    double total = 0, month_sum[12] = {0};
    int month_n[12] = {0};
    for (std::size_t i = 0; i < n; ++i) {
        const double tavg = (met->days[i].tmax + met->days[i].tmin) / 2.0;
        total += tavg;
        int month, mday;
        model_month_day(static_cast<int>(i % 365), &month, &mday);
        const int m = month - 1;
        month_sum[m] += tavg;
        ++month_n[m];
    }
    double warm = -1e300, cold = 1e300;
    for (int m = 0; m < 12; ++m) {
        const double mean = month_sum[m] / month_n[m];
        warm = std::max(warm, mean);
        cold = std::min(cold, mean);
    }
    stats->tair_annavg = total / static_cast<double>(n);
    stats->tair_annrange = warm - cold;
    stats->first_year = met->days.front().year;
    stats->nyears = static_cast<int>(n / 365);
    return 0;
}
