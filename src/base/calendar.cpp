// Dates of model days and of met file records.
#include "base/calendar.h"

#include "base/text_io.h"

void model_month_day(int yday, int* month, int* mday)
{
    int m = 1;
    while (m < 12 && yday >= MONTH_START[m]) ++m;
    *month = m;
    *mday = yday - MONTH_START[m - 1] + 1;
}

bool leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void met_record_date(int year, int yday, met_calendar rule, int* month, int* mday)
{
    constexpr int FEB29 = 59;  // record of 29 February in a leap year kept whole up to it
    if (rule == met_calendar::daymet && leap_year(year) && yday >= FEB29) {
        if (yday == FEB29) {
            *month = 2;
            *mday = 29;
            return;
        }
        --yday;  // every later record is a day earlier in the model's table
    }
    model_month_day(yday, month, mday);
}

int met_yday(int year, int month, int day, met_calendar rule)
{
    if (month < 1 || month > 12 || day < 1) return -1;
    const bool leap = leap_year(year);
    const bool feb29 = month == 2 && day == 29;
    if (day > month_length(month) && !(feb29 && leap)) return -1;
    if (!leap) return MONTH_START[month - 1] + day;
    if (rule == met_calendar::noleap) return feb29 ? 0 : MONTH_START[month - 1] + day;
    // daymet: from 29 February on, one day later than the model's table
    const int yday = MONTH_START[month - 1] + day + (month > 2 ? 1 : 0);
    return yday > CALENDAR_YEAR_DAYS ? 0 : yday;
}

met_calendar met_calendar_of_header(const std::vector<std::string>& header_lines)
{
    for (const std::string& line : header_lines)
        if (trim(line) == NOLEAP_CALENDAR_LINE) return met_calendar::noleap;
    return met_calendar::daymet;
}

const char* met_calendar_name(met_calendar rule)
{
    return rule == met_calendar::noleap ? "noleap" : "daymet";
}
