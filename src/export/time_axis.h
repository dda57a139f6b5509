// The four binary outputs of a run and the dates and time spans of their
// records in the model's 365-day calendar (base/calendar.h).
#pragma once

#include <string>

#include "base/calendar.h"

enum class output_kind { daily, monthly, annual_avg, annual };

// The four binary outputs in their fixed order, and their names.
constexpr output_kind OUTPUT_KINDS[] = {output_kind::daily, output_kind::monthly, output_kind::annual_avg,
                                        output_kind::annual};
const char* output_kind_name(output_kind kind);    // daily, monthly, annual_avg, annual
const char* output_kind_suffix(output_kind kind);  // .dayout, .monavgout, .annavgout, .annout
int records_per_year(output_kind kind);            // 365, 12, 1, 1

// The date of record i of an output, in the 365-day calendar. Days of the
// year count from 0 (as the INI file does); months and days of the month
// from 1.
struct record_date {
    int year;
    int month;  // 1-12; for annual records 12
    int mday;   // 1-31; for monthly and annual records the last day
    int yday;   // 0-364; the record's last day
};
record_date output_record_date(output_kind kind, int first_year, long i);

// The real date of daily record i: the weather record of model day yday
// dated by the weather file's leap-year rule (under the daymet rule a leap
// year keeps 29 February, record 59 from 0, and has no 31 December). The
// years of a spinup, numbered from 1, are no calendar years: they keep the
// model's table.
record_date daily_record_real_date(int first_year, long i, met_calendar rule, bool spinup);

// Date as the integer YYYYMMDD.
int yyyymmdd(const record_date& d);

// The record's time span in days since 1 January of first_year: [start, end).
// Daily records span their day, monthly ones their month, annual averages
// their year; an annual record is the state at the end of the year and
// spans its last day.
void output_record_span(output_kind kind, long i, double* start, double* end);

// "YYYY-MM-DD" with the year written with at least four digits.
std::string iso_date(int year, int month, int mday);
