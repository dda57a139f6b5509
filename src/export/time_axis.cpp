// Dates and time spans of output records in the model's calendar
// (base/calendar.h): every year has 365 days, February 28.
#include "export/time_axis.h"

#include <cstdio>

#include "base/calendar.h"

// These words also go into the JSON run description as "kind", so changing one changes what its
// readers see.
const char* output_kind_name(output_kind kind)
{
    switch (kind) {
    case output_kind::daily: return "daily";
    case output_kind::monthly: return "monthly";
    case output_kind::annual_avg: return "annual_avg";
    case output_kind::annual: return "annual";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind is not handled.
    return "";
}

const char* output_kind_suffix(output_kind kind)
{
    switch (kind) {
    case output_kind::daily: return ".dayout";
    case output_kind::monthly: return ".monavgout";
    case output_kind::annual_avg: return ".annavgout";
    case output_kind::annual: return ".annout";
    }
    return "";
}

int records_per_year(output_kind kind)
{
    switch (kind) {
    case output_kind::daily: return CALENDAR_YEAR_DAYS;
    case output_kind::monthly: return 12;
    case output_kind::annual_avg:
    case output_kind::annual: return 1;
    }
    // A fallback of 1 rather than 0, since callers divide by this result.
    return 1;
}

// Splits i, which must not be negative, into whole years and a place k within the year. Monthly
// record 14 from first year 2000: 14 / 12 = 1 gives 2001, 14 % 12 = 2 gives month 3, dated 31
// March.
record_date output_record_date(output_kind kind, int first_year, long i)
{
    record_date d{};
    const int per_year = records_per_year(kind);
    d.year = first_year + static_cast<int>(i / per_year);
    const int k = static_cast<int>(i % per_year);
    switch (kind) {
    case output_kind::daily:
        d.yday = k;
        model_month_day(k, &d.month, &d.mday);
        break;
    case output_kind::monthly:
        d.month = k + 1;
        d.mday = month_length(d.month);
        d.yday = month_last_day(d.month);
        break;
    case output_kind::annual_avg:
    case output_kind::annual:
        d.month = 12;
        d.mday = 31;
        d.yday = CALENDAR_YEAR_DAYS - 1;
        break;
    }
    return d;
}

record_date daily_record_real_date(int first_year, long i, met_calendar rule, bool spinup)
{
    record_date d = output_record_date(output_kind::daily, first_year, i);
    // Only month and day of the month are replaced; year and yday keep the model's values, so in a
    // leap year yday need not match the real date's day count.
    if (!spinup) met_record_date(d.year, d.yday, rule, &d.month, &d.mday);
    return d;
}

// Month and day take two digits each, so the integers sort by date: 31 March 2001 gives 20010331.
int yyyymmdd(const record_date& d)
{
    return d.year * 10000 + d.month * 100 + d.mday;
}

void output_record_span(output_kind kind, long i, double* start, double* end)
{
    const int per_year = records_per_year(kind);
    // The division is done in integers before the cast, so this is a whole number of 365-day
    // years.
    const double year_start = CALENDAR_YEAR_DAYS * static_cast<double>(i / per_year);
    const int k = static_cast<int>(i % per_year);
    switch (kind) {
    case output_kind::daily:
        *start = year_start + k;
        *end = *start + 1;
        break;
    // The end is the next month's start, so MONTH_START needs a thirteenth entry for December.
    // Record 14 has k = 2 and spans 365 + 59 = 424 to 365 + 90 = 455.
    case output_kind::monthly:
        *start = year_start + MONTH_START[k];
        *end = year_start + MONTH_START[k + 1];
        break;
    case output_kind::annual_avg:
        *start = year_start;
        *end = year_start + CALENDAR_YEAR_DAYS;
        break;
    // Record 0 spans 364 to 365, where the annual average of the same year spans 0 to 365.
    case output_kind::annual:
        *start = year_start + CALENDAR_YEAR_DAYS - 1;
        *end = year_start + CALENDAR_YEAR_DAYS;
        break;
    }
}

// Zero padding keeps spinup years in the four-digit form: year 1 gives 0001-01-01.
std::string iso_date(int year, int month, int mday)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, mday);
    return buf;
}
