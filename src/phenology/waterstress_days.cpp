// Counts the consecutive days of the growing season on which the soil water
// stress multiplier stays below its critical value.
#include "phenology/phenology.h"

int waterstress_days(int yday, const phenology_struct* phen, epvar_struct* epv, const epconst_struct* epc)
{
    if (phen->onday < yday && yday < phen->offday && epv->m_soilstress < epc->m_soilstress_crit)
        epv->dsws += 1;
    else
        epv->dsws = 0;
    return 0;
}
