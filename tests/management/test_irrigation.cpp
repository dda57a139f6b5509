// Irrigation: water of the day's slot, counted as a source.
#include <gtest/gtest.h>

#include "management/management.h"

namespace {

TEST(Irrigation, WaterOfTheDaysSlotAndYearReachesThePrecipitationInput)
{
    struct Case {
        int flag, simyr, mgmd;
        double expect;  // kg m-2
    };
    // quantity[slot][year]: slot 1 holds 30, 25, 40 mm in the three years
    mgm_array q(N_MGMDAYS, std::vector<double>(3, 0.0));
    q[1] = {30, 25, 40};
    const Case cases[] = {
        {1, 2, 1, 30},  // INI events: year column 0 every year
        {2, 2, 1, 40},  // event file: the year's column
        {1, 0, -1, 0},  // no irrigation today
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        ctrl.simyr = k.simyr;
        irrigation_struct IRG{};
        IRG.IRG_flag = k.flag;
        IRG.mgmd = k.mgmd;
        IRG.IRGquantity_array = q;
        wstate_struct ws{};
        wflux_struct wf{};
        ws.IRGsrc = 5;
        wf.IRG_to_prcp = 99;  // yesterday's value must not survive
        ASSERT_EQ(irrigation(&ctrl, &IRG, &ws, &wf), 0);
        EXPECT_EQ(wf.IRG_to_prcp, k.expect) << k.flag << " " << k.mgmd;
        EXPECT_EQ(ws.IRGsrc, 5 + k.expect) << k.flag << " " << k.mgmd;
    }
}

}  // namespace
