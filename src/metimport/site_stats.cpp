// The two temperature statistics of the SITE section, from the daily mean
// temperature (tmax + tmin) / 2 of a met series:
//   tair_annavg    its mean over the whole series [degC]
//   tair_annrange  the warmest minus the coldest of the twelve monthly means
//                  over all years [degC]
// Months follow the model's 365-day table (31, 28, 31, ...) by the position of
// a record in its year.
#include <algorithm>

#include "base/message.h"
#include "metimport/metimport.h"

int site_stats(const met_series_struct* met, site_stats_struct* stats)
{
    static constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::size_t n = met->days.size();
    if (n == 0 || n % 365 != 0) {
        msg_printf("%s: %zu days are not whole years of 365 days\n", met->source.c_str(), n);
        return 1;
    }
    int month_of[365];
    for (int m = 0, d = 0; m < 12; ++m)
        for (int k = 0; k < MONTH_DAYS[m]; ++k) month_of[d++] = m;

    double total = 0, month_sum[12] = {0};
    int month_n[12] = {0};
    for (std::size_t i = 0; i < n; ++i) {
        const double tavg = (met->days[i].tmax + met->days[i].tmin) / 2.0;
        total += tavg;
        const int m = month_of[i % 365];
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
