// Daily, monthly and annual values of the compared days. A month or a year
// counts when at least half its days are compared; its value is the mean of
// those days, for the observations and every model-like series alike, so
// that both always describe the same days.
#include <cmath>
#include <map>

#include "base/calendar.h"
#include "score/aggregate.h"

const char* scale_name(score_scale s)
{
    switch (s) {
    case score_scale::daily: return "daily";
    case score_scale::monthly: return "monthly";
    case score_scale::annual: return "annual";
    }
    return "";
}

void aggregate(const std::vector<int>& year, const std::vector<int>& doy, const std::vector<double>& obs,
               const std::vector<const std::vector<double>*>& others, score_scale scale, aggregated* out)
{
    const std::size_t nseries = 1 + others.size();
    *out = aggregated{};
    out->series.assign(nseries, {});
    struct group {
        int days = 0;
        int month = 0;
        std::vector<double> sum;
    };
    std::map<long, group> groups;
    for (std::size_t i = 0; i < obs.size(); ++i) {
        if (std::isnan(obs[i])) continue;
        int month = 0, mday = 0;
        model_month_day(doy[i] - 1, &month, &mday);
        long key = 0;
        switch (scale) {
        case score_scale::daily: key = static_cast<long>(year[i]) * 1000 + doy[i]; break;
        case score_scale::monthly: key = static_cast<long>(year[i]) * 100 + month; break;
        case score_scale::annual: key = year[i]; break;
        }
        group& g = groups[key];
        if (g.sum.empty()) g.sum.assign(nseries, 0.0);
        g.month = scale == score_scale::monthly ? month : 0;
        ++g.days;
        g.sum[0] += obs[i];
        for (std::size_t s = 0; s < others.size(); ++s) g.sum[s + 1] += (*others[s])[i];
    }
    for (const auto& [key, g] : groups) {
        const int length = scale == score_scale::daily     ? 1
                           : scale == score_scale::monthly ? month_length(g.month)
                                                           : CALENDAR_YEAR_DAYS;
        if (2 * g.days < length) continue;
        out->key.push_back(key);
        out->month.push_back(g.month);
        for (std::size_t s = 0; s < nseries; ++s) out->series[s].push_back(g.sum[s] / g.days);
    }
}
