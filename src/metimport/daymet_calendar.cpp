// The 365-day calendar of Daymet, used for every met file: in a leap year
// 29 February is day 60 and 31 December has no place.
#include "metimport/metimport.h"

namespace {

bool leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int daymet_yday(int year, int month, int day)
{
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return -1;
    const int length = DAYS[month - 1] + ((month == 2 && leap(year)) ? 1 : 0);
    if (day > length) return -1;
    int yday = day;
    for (int m = 1; m < month; ++m) yday += DAYS[m - 1] + ((m == 2 && leap(year)) ? 1 : 0);
    return yday > 365 ? 0 : yday;
}
