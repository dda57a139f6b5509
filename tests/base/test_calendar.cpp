// The model's 365-day calendar and the leap-day rules of the met files.
#include <gtest/gtest.h>

#include "base/calendar.h"

namespace {

// Days of the year count from 0 here, while months and days of the month count from 1; the cases
// sit on both sides of month ends, where an off-by-one shows.
TEST(ModelCalendar, MonthsOfTheNoLeapYear)
{
    struct day {
        int yday, month, mday;
    };
    // Day 58 is 28 February because 31 + 28 - 1 = 58, so day 59 must already be 1 March.
    const day cases[] = {{0, 1, 1}, {30, 1, 31}, {31, 2, 1}, {58, 2, 28}, {59, 3, 1},
                         {180, 6, 30}, {181, 7, 1}, {333, 11, 30}, {334, 12, 1}, {364, 12, 31}};
    for (const day& c : cases) {
        int month = 0, mday = 0;
        model_month_day(c.yday, &month, &mday);
        EXPECT_EQ(month, c.month) << c.yday;
        EXPECT_EQ(mday, c.mday) << c.yday;
    }
    int total = 0;
    for (int m = 1; m <= 12; ++m) total += month_length(m);
    EXPECT_EQ(total, 365);
    EXPECT_EQ(month_length(2), 28);
    // The last day is also a day of the year from 0: January's 31 days end at 30.
    EXPECT_EQ(month_last_day(1), 30);
    EXPECT_EQ(month_last_day(12), 364);
}

// Daymet keeps 29 February and drops 31 December; a no-leap file drops
// 29 February. Both directions: the day a date gets, the date a day has.
TEST(MetCalendar, LeapDayRules)
{
    struct date {
        int y, m, d, daymet, noleap;  // day of the year from 1; 0: dropped; -1: no such date
    };
    // In 2004, 1 March is 31 + 29 + 1 = 61 under daymet but 60 under noleap. 1900 is no leap year
    // and 2000 is one, which pins the century rule.
    const date cases[] = {
        {2004, 2, 28, 59, 59},   {2004, 2, 29, 60, 0},   {2004, 3, 1, 61, 60},    {2003, 3, 1, 60, 60},
        {2004, 12, 30, 365, 364}, {2004, 12, 31, 0, 365}, {2003, 12, 31, 365, 365}, {2000, 12, 31, 0, 365},
        {1900, 12, 31, 365, 365}, {1900, 2, 29, -1, -1},  {2003, 2, 29, -1, -1},   {2004, 13, 1, -1, -1},
        {2004, 4, 31, -1, -1},   {2004, 1, 0, -1, -1},
    };
    for (const date& c : cases) {
        EXPECT_EQ(met_yday(c.y, c.m, c.d, met_calendar::daymet), c.daymet) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(met_yday(c.y, c.m, c.d, met_calendar::noleap), c.noleap) << c.y << "-" << c.m << "-" << c.d;
    }

    struct record {
        int year, yday;  // from 0
        met_calendar rule;
        int month, mday;
    };
    // These days are one less than those above: 29 February 2004 is 60 there and 59 here.
    const record records[] = {
        {2004, 58, met_calendar::daymet, 2, 28}, {2004, 59, met_calendar::daymet, 2, 29},
        {2004, 60, met_calendar::daymet, 3, 1},  {2004, 364, met_calendar::daymet, 12, 30},
        {2003, 59, met_calendar::daymet, 3, 1},  {2003, 364, met_calendar::daymet, 12, 31},
        {2004, 59, met_calendar::noleap, 3, 1},  {2004, 364, met_calendar::noleap, 12, 31},
        {1900, 59, met_calendar::daymet, 3, 1},  {2000, 59, met_calendar::daymet, 2, 29},
    };
    for (const record& r : records) {
        int month = 0, mday = 0;
        met_record_date(r.year, r.yday, r.rule, &month, &mday);
        // Packing the date into one number, such as 229 for 29 February, compares month and day
        // together.
        EXPECT_EQ(month * 100 + mday, r.month * 100 + r.mday) << r.year << " day " << r.yday;
    }
}

}  // namespace
