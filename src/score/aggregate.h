// Daily, monthly and annual values of the compared days.
#pragma once

#include <vector>

enum class score_scale { daily, monthly, annual };
const char* scale_name(score_scale s);
constexpr score_scale SCORE_SCALES[] = {score_scale::daily, score_scale::monthly, score_scale::annual};

// Means of compared days: daily values as they are; monthly and annual
// values the mean over the compared days of a month (year), kept when at
// least half the days of the month (year) are compared. The series are
// aggregated over the days where obs is not NaN; keys get year * 1000 + doy
// (daily), year * 100 + month (monthly) or the year (annual).
struct aggregated {
    std::vector<long> key;
    std::vector<int> month;  // 1-12 for monthly values, 0 otherwise
    std::vector<std::vector<double>> series;  // [0] observed, [1] the first of `others`, ...
};
void aggregate(const std::vector<int>& year, const std::vector<int>& doy, const std::vector<double>& obs,
               const std::vector<const std::vector<double>*>& others, score_scale scale, aggregated* out);
