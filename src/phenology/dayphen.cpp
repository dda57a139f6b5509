// The day's entries of the yearly phenology arrays.
#include <cstdio>

#include "message.h"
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
    phen->onday = phenarr->onday_arr[y];
    phen->offday = phenarr->offday_arr[y];
    return 0;
}
