// Consecutive water-stress days inside the growing season.
#include <gtest/gtest.h>

#include "phenology/phenology.h"

namespace {

TEST(WaterstressDays, CountsADrySpellInsideTheSeasonAndResetsOnRelief)
{
    phenology_struct phen{};
    phen.onday = 100;
    phen.offday = 250;
    epconst_struct epc{};
    epc.m_soilstress_crit = 0.3;
    epvar_struct epv{};

    const struct {
        int yday;
        double stress;  // today's soil stress multiplier
        double dsws;    // expected count after the day
    } days[] = {
        {99, 0.1, 0},  {100, 0.1, 0},  // before the season and on the onset day
        {101, 0.1, 1}, {102, 0.0, 2}, {103, 0.2, 3},
        {104, 0.9, 0},                 // rain
        {105, 0.1, 1}, {106, 0.3, 0},  // stress equal to the critical value is no stress
        {107, 0.1, 1}, {248, 0.1, 2}, {249, 0.1, 3},
        {250, 0.1, 0}, {251, 0.1, 0},  // offset day and after
    };
    for (const auto& d : days) {
        epv.m_soilstress = d.stress;
        ASSERT_EQ(waterstress_days(d.yday, &phen, &epv, &epc), 0);
        EXPECT_EQ(epv.dsws, d.dsws) << "yday " << d.yday;
    }
}

}  // namespace
