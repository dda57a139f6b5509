// Once a year, on the annual allocation day: the year's maximum pool sizes
// become the daily litterfall and live-wood turnover increments of the
// coming year.
#include "growth/growth.h"

int annual_rates(const epconst_struct* epc, epvar_struct* epv)
{
    if (epc->evergreen) {
        // evergreen canopies turn over a fixed share of their peak each year
        epv->day_leafc_litfall_increment = epv->annmax_leafc * epc->leaf_turnover / NDAYS_OF_YEAR;
        epv->day_frootc_litfall_increment = epv->annmax_frootc * epc->froot_turnover / NDAYS_OF_YEAR;
        epv->day_fruitc_litfall_increment = epv->annmax_fruitc * epc->fruit_turnover / NDAYS_OF_YEAR;
        epv->day_softstemc_litfall_increment = epv->annmax_softstemc * epc->softstem_turnover / NDAYS_OF_YEAR;
        epv->annmax_leafc = 0.0;
        epv->annmax_frootc = 0.0;
        epv->annmax_fruitc = 0.0;
        epv->annmax_softstemc = 0.0;
    } else {
        // deciduous litterfall is driven by phenology
        epv->day_leafc_litfall_increment = 0.0;
        epv->day_frootc_litfall_increment = 0.0;
        epv->day_fruitc_litfall_increment = 0.0;
    }

    if (epc->woody) {
        epv->day_livestemc_turnover_increment = epv->annmax_livestemc * epc->livewood_turnover / NDAYS_OF_YEAR;
        epv->day_livecrootc_turnover_increment = epv->annmax_livecrootc * epc->livewood_turnover / NDAYS_OF_YEAR;
        epv->annmax_livestemc = 0.0;
        epv->annmax_livecrootc = 0.0;
    } else {
        epv->day_softstemc_litfall_increment = 0.0;
    }
    return 0;
}
