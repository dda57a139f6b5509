// Dates and time spans of output records in the 365-day calendar.
#include <gtest/gtest.h>

#include "export/time_axis.h"

namespace {

// Looks up fixed record numbers, counted from 0 at the first record of a run that starts in 2000,
// and compares year, month, day of the month and yday, which also counts from 0. Monthly and
// annual records carry the last day of their period, so monthly record 1 is 28 February, yday 58.
TEST(TimeAxis, RecordDatesFollowTheModelsCalendar)
{
    // Day 59 is 1 March although 2000 is a leap year. Daily record 2 * 365 + 180 = 910 falls in
    // 2002 on yday 180, which is 30 June because January to June have 181 days.
    const struct {
        output_kind kind;
        long i;
        int year, month, mday, yday;
    } cases[] = {
        {output_kind::daily, 0, 2000, 1, 1, 0},       {output_kind::daily, 30, 2000, 1, 31, 30},
        {output_kind::daily, 31, 2000, 2, 1, 31},     {output_kind::daily, 58, 2000, 2, 28, 58},
        {output_kind::daily, 59, 2000, 3, 1, 59},     {output_kind::daily, 364, 2000, 12, 31, 364},
        {output_kind::daily, 365, 2001, 1, 1, 0},     {output_kind::daily, 2 * 365 + 180, 2002, 6, 30, 180},
        {output_kind::monthly, 0, 2000, 1, 31, 30},   {output_kind::monthly, 1, 2000, 2, 28, 58},
        {output_kind::monthly, 11, 2000, 12, 31, 364}, {output_kind::monthly, 13, 2001, 2, 28, 58},
        {output_kind::annual_avg, 3, 2003, 12, 31, 364}, {output_kind::annual, 0, 2000, 12, 31, 364},
    };
    for (const auto& c : cases) {
        const record_date d = output_record_date(c.kind, 2000, c.i);
        EXPECT_EQ(d.year, c.year) << output_kind_name(c.kind) << " " << c.i;
        EXPECT_EQ(d.month, c.month) << output_kind_name(c.kind) << " " << c.i;
        EXPECT_EQ(d.mday, c.mday) << output_kind_name(c.kind) << " " << c.i;
        EXPECT_EQ(d.yday, c.yday) << output_kind_name(c.kind) << " " << c.i;
    }
    EXPECT_EQ(iso_date(2000, 2, 28), "2000-02-28");
    EXPECT_EQ(iso_date(1, 1, 1), "0001-01-01");  // first spinup year
}

// The annual kind is kept out of the loop because its records cover one day a year and would leave
// gaps.
TEST(TimeAxis, SpansTileTheYearsWithoutGapsAndAnnualStatesSpanTheLastDay)
{
    for (output_kind kind : {output_kind::daily, output_kind::monthly, output_kind::annual_avg}) {
        double prev_end = 0;
        // Three years make the chain of spans cross two year ends.
        for (long i = 0; i < 3L * records_per_year(kind); ++i) {
            double a, b;
            output_record_span(kind, i, &a, &b);
            EXPECT_DOUBLE_EQ(a, prev_end) << output_kind_name(kind) << " " << i;
            EXPECT_GT(b, a);
            prev_end = b;
        }
        EXPECT_DOUBLE_EQ(prev_end, 3 * 365.0) << output_kind_name(kind);
    }
    double a, b;
    output_record_span(output_kind::monthly, 1, &a, &b);  // February: 28 days
    EXPECT_DOUBLE_EQ(a, 31);
    EXPECT_DOUBLE_EQ(b, 59);
    output_record_span(output_kind::annual, 2, &a, &b);
    EXPECT_DOUBLE_EQ(a, 2 * 365 + 364);
    EXPECT_DOUBLE_EQ(b, 3 * 365);
}

}  // namespace
