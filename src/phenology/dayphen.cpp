// The day's entries of the yearly phenology arrays.
#include <cstdio>

#include "base/message.h"
#include "phenology/phenology.h"

int dayphen(const phenarray_struct* phenarr, phenology_struct* phen, int metday, int metyr)
{
    // An index past the arrays would read memory that is not the run's: refuse it.
    const std::size_t m = static_cast<std::size_t>(metday);
    const std::size_t y = static_cast<std::size_t>(metyr);
    if (metday < 0 || metyr < 0 || m >= phenarr->remdays_curgrowth.size() || m >= phenarr->remdays_transfer.size() ||
        m >= phenarr->remdays_litfall.size() || m >= phenarr->predays_transfer.size() ||
        m >= phenarr->predays_litfall.size() || y >= phenarr->onday_arr.size() || y >= phenarr->offday_arr.size()) {
        msg_printf("Error in dayphen(): met day %d or met year %d outside the phenology arrays\n", metday, metyr);
        return 1;
    }
    phen->remdays_curgrowth = phenarr->remdays_curgrowth[m];
    phen->remdays_transfer = phenarr->remdays_transfer[m];
    phen->remdays_litfall = phenarr->remdays_litfall[m];
    phen->predays_transfer = phenarr->predays_transfer[m];
    phen->predays_litfall = phenarr->predays_litfall[m];
    // The onset and offset days count from the start of a phenology year;
    // at a southern site the second half of calendar year metyr belongs to
    // phenology year metyr + 1.
    const int yday = metday - metyr * 365;
    std::size_t py = y;
    if (phenarr->south && yday > SOUTH_PHENOLOGY_SHIFT) ++py;
    if (py >= phenarr->onday_arr.size() || py >= phenarr->offday_arr.size()) {
        msg_printf("Error in dayphen(): met day %d or met year %d outside the phenology arrays\n", metday, metyr);
        return 1;
    }
    phen->onday = phenarr->onday_arr[py];
    phen->offday = phenarr->offday_arr[py];
    phen->south = phenarr->south;
    phen->yday = phenology_yday(yday, phenarr->south != 0);
    return 0;
}
