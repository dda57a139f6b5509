// The model's calendar and those of its weather files.
//
// Every model year has 365 days, numbered from 0 (as the INI file counts
// them), in months of 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30 and 31
// days: the model has no 29 February. A met file also holds 365 records a
// year, so a leap year of real weather loses one day; which one is the
// file's calendar rule.
#pragma once

#include <string>
#include <vector>

constexpr int CALENDAR_YEAR_DAYS = 365;

// First day (from 0) of each month of the model year, and the day after the
// last one: month m (1-12) runs from MONTH_START[m - 1] to MONTH_START[m] - 1.
constexpr int MONTH_START[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Days of month m (1-12) of the model year.
constexpr int month_length(int month)
{
    return MONTH_START[month] - MONTH_START[month - 1];
}

// Last day of the year (from 0) of month m (1-12).
constexpr int month_last_day(int month)
{
    return MONTH_START[month] - 1;
}

// Month (1-12) and day of the month (1-31) of model day yday (0-364).
void model_month_day(int yday, int* month, int* mday);

// A leap year of the Gregorian calendar.
bool leap_year(int year);

// How the 365 records of a met year map to real dates in a leap year.
enum class met_calendar {
    // 29 February is kept and 31 December dropped: record 59 (from 0) of a
    // leap year is 29 February and its last record 30 December. Daymet's
    // rule, and that of every met file pointvesk-met writes (Daymet and
    // FLUXNET imports alike), which say so in a header line
    // (DAYMET_CALENDAR_LINE).
    daymet,
    // 29 February is dropped: every record has the date of its model day.
    noleap,
};

// The header line by which a met file written by pointvesk-met states the
// daymet rule.
constexpr const char* DAYMET_CALENDAR_LINE = "leap years: Dec 31 dropped (Daymet convention), Feb 29 kept";
// The header line by which a met file states the noleap rule (pointvesk-met
// writes none; a user's file may).
constexpr const char* NOLEAP_CALENDAR_LINE = "leap years: Feb 29 dropped (noleap convention), Dec 31 kept";

// The rule of a met file from its header lines: the one a calendar line
// states (blanks around it ignored), else the daymet rule (that of every
// imported file, and of the bundled Daymet weather).
met_calendar met_calendar_of_header(const std::vector<std::string>& header_lines);
const char* met_calendar_name(met_calendar rule);  // "daymet" or "noleap"

// The real date of record yday (0-364) of met year `year` under the rule
// (under either rule the date lies in `year` itself).
void met_record_date(int year, int yday, met_calendar rule, int* month, int* mday);

// The day of the year (1-365, as the met file numbers it) of a real date
// under the rule; 0 for the date the rule leaves out in a leap year (31
// December under daymet, 29 February under noleap); -1 for a date that
// does not exist.
int met_yday(int year, int month, int day, met_calendar rule);
