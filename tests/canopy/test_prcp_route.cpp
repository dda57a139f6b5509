// Routing of the day's precipitation to the canopy, the soil and the snow.
#include <gtest/gtest.h>

#include "canopy/canopy.h"

namespace {

// Holds one day's input, then the amounts expected on canopy, soil and snow. The rows below fill
// it by position, so the field order must stay. In each row the three amounts add up to prcp, for
// example 0.8 + 7.2 + 0 = 8.
struct RouteCase {
    const char* name;
    double tavg, prcp, coef, all_lai;
    double canopy, soil, snow;
};

class PrcpRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PrcpRoute, SplitsPrecipitation)
{
    const RouteCase& c = GetParam();
    metvar_struct metv{};
    metv.tavg = c.tavg;
    metv.prcp = c.prcp;
    // Starts at zero, so an expected 0 also holds for a flux that prcp_route leaves untouched.
    wflux_struct wf{};
    EXPECT_EQ(prcp_route(&metv, c.coef, c.all_lai, &wf), 0);
    EXPECT_DOUBLE_EQ(wf.prcp_to_canopyw, c.canopy) << c.name;
    EXPECT_DOUBLE_EQ(wf.prcp_to_soilw, c.soil) << c.name;
    EXPECT_DOUBLE_EQ(wf.prcp_to_snoww, c.snow) << c.name;
}

// Capacity = coef * prcp * all_lai.
INSTANTIATE_TEST_SUITE_P(
    Days, PrcpRoute,
    ::testing::Values(RouteCase{"no leaves: all to soil", 10, 8, 0.05, 0, 0, 8, 0},
                      // 0.05 * 8 * 2 = 0.8 held, 7.2 through
                      RouteCase{"capacity below rain", 10, 8, 0.05, 2, 0.8, 7.2, 0},
                      // 0.25 * 8 * 4 = 8: capacity equal to the rain holds all of it
                      RouteCase{"capacity equal to rain", 10, 8, 0.25, 4, 8, 0, 0},
                      RouteCase{"capacity above rain", 10, 8, 0.5, 4, 8, 0, 0},
                      RouteCase{"mean temperature 0: snow", 0, 8, 0.05, 2, 0, 0, 8},
                      RouteCase{"frost: snow, nothing held", -5, 3, 0.5, 4, 0, 0, 3}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest takes only letters, digits and underscores in these names: "no leaves: all to
        // soil" becomes no_leaves__all_to_soil. The cast keeps isalnum defined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
