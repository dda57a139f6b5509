// The BMI of pointvesk (bmi/pointvesk_bmi.h): a year stepped day by day
// against the program's daily binary file, the EPC values and a day's
// weather set through it, and the checks of the BMI community's tester
// (every function callable, names unique, units that UDUNITS-2 reads, time
// monotone, the grid calls consistent).
#include <gtest/gtest.h>
#include <udunits2.h>

#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "pointvesk_bmi.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace {

struct Normal : pvtest::RunCase {
    Normal() : RunCase("deciduous_forest", "normal") { set("1: start from the restart file below", "0"); }
};

double value(pointvesk::Bmi& b, const std::string& name)
{
    double x = 0;
    b.GetValue(name, &x);
    return x;
}

}  // namespace

TEST(Bmi, AYearDayByDayGivesTheProgramsDailyValues)
{
    Normal rc;
    ASSERT_EQ(rc.run(), 0);
    const std::vector<float> dayout = pvtest::read_floats(rc.path(rc.prefix() + ".dayout"));
    pvtest::InFolder here(rc.folder());
    pointvesk::Bmi b;
    b.Initialize(rc.ini());
    // The INI file's ten daily codes by their names, in the file's order, then their aliases.
    const std::vector<std::string> out = b.GetOutputVarNames();
    const std::vector<std::string> daily = {"soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp",
                                            "daily_nee", "evapotransp", "soilc", "vegc", "tsoil_0"};
    ASSERT_GE(out.size(), daily.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 10), daily);
    const std::set<std::string> rest(out.begin() + 10, out.end());
    EXPECT_EQ(rest, (std::set<std::string>{"gpp", "npp", "nee", "evspsbl", "lai", "mrso", "cSoil", "cVeg"}));
    EXPECT_TRUE(std::isnan(value(b, "daily_gpp")));  // no day yet
    const double* gpp_ptr = static_cast<const double*>(b.GetValuePtr("daily_gpp"));
    for (int day = 0; day < 365; ++day) {
        b.Update();
        ASSERT_EQ(b.GetCurrentTime(), day + 1.0);
        for (std::size_t k = 0; k < daily.size(); ++k)
            ASSERT_EQ(static_cast<float>(value(b, daily[k])), dayout[static_cast<std::size_t>(day) * 10 + k])
                << daily[k] << " on day " << day;
        ASSERT_EQ(*gpp_ptr, value(b, "daily_gpp"));  // the pointer follows the value
        // gpp: the CMIP alias in kg m-2 s-1.
        ASSERT_EQ(value(b, "gpp"), value(b, "daily_gpp") * (1.0 / 86400.0));
    }
    b.UpdateUntil(730);
    EXPECT_EQ(b.GetCurrentTime(), 730.0);
    EXPECT_EQ(static_cast<float>(value(b, "soilc")), dayout[729 * 10 + 7]);
    EXPECT_THROW(b.Update(), std::runtime_error);  // the run has ended
    b.Finalize();
}

TEST(Bmi, EpcValuesBeforeTheFirstUpdateAndTheWeatherOfEachDay)
{
    Normal rc;
    rc.set_in("deciduous_forest.epc", "maximum stomatal conductance", "0.003");
    ASSERT_EQ(rc.run(), 0);
    const std::vector<float> lower = pvtest::read_floats(rc.path(rc.prefix() + ".dayout"));
    rc.set_in("deciduous_forest.epc", "maximum stomatal conductance", "0.006");
    pvtest::InFolder here(rc.folder());

    pointvesk::Bmi b;
    b.Initialize(rc.ini());
    EXPECT_EQ(value(b, "gl_smax"), 0.006);
    double smax = 0.003;
    b.SetValue("gl_smax", &smax);
    EXPECT_EQ(value(b, "gl_smax"), 0.003);
    b.UpdateUntil(200);
    // The run took the value set as the program takes the same EPC file.
    EXPECT_EQ(static_cast<float>(value(b, "daily_gpp")), lower[199 * 10 + 3]);
    EXPECT_THROW(b.SetValue("gl_smax", &smax), std::runtime_error);  // after the first update
    // 3 cm of rain tomorrow, and the day after the met file's again.
    const double before = value(b, "soilw_SUM"), file_prcp = value(b, "prcp");
    double rain = 3;
    b.SetValue("prcp", &rain);
    EXPECT_EQ(value(b, "prcp"), 3);
    b.Update();
    EXPECT_EQ(value(b, "prcp"), 3);
    EXPECT_GT(value(b, "soilw_SUM"), before);
    b.Update();
    EXPECT_NE(value(b, "prcp"), 3);
    double negative = -1;
    EXPECT_THROW(b.SetValue("prcp", &negative), std::runtime_error);
    EXPECT_THROW(b.SetValue("daily_gpp", &rain), std::runtime_error);  // an output
    EXPECT_THROW(b.GetValue("no_such_variable", &rain), std::runtime_error);
    (void)file_prcp;
    pointvesk::Bmi broken;
    EXPECT_THROW(broken.Initialize("no_such.ini"), std::runtime_error);
    EXPECT_THROW(broken.Update(), std::runtime_error);
}

// The checks of the BMI community's tester, on the deciduous forest.
TEST(Bmi, TheBmiTestersChecksPass)
{
    Normal rc;
    rc.write();
    pvtest::InFolder here(rc.folder());
    pointvesk::Bmi b;
    b.Initialize(rc.ini());
    ut_set_error_message_handler(ut_ignore);
    ut_system* units = ut_read_xml(nullptr);
    ASSERT_NE(units, nullptr);
    auto parses = [&](const std::string& u) {
        ut_unit* p = ut_parse(units, u.c_str(), UT_ASCII);
        ut_free(p);
        return p != nullptr;
    };

    // Info: the component, the names (unique, as many as counted).
    EXPECT_FALSE(b.GetComponentName().empty());
    const std::vector<std::string> in = b.GetInputVarNames(), out = b.GetOutputVarNames();
    EXPECT_EQ(static_cast<int>(in.size()), b.GetInputItemCount());
    EXPECT_EQ(static_cast<int>(out.size()), b.GetOutputItemCount());
    EXPECT_EQ(in.size(), 107u + 7u);
    std::set<std::string> names(in.begin(), in.end());
    EXPECT_EQ(names.size(), in.size()) << "input names are unique";
    names.insert(out.begin(), out.end());
    EXPECT_EQ(names.size(), in.size() + out.size()) << "no name is both an input and an output";

    // Time: units, start, end, step, and a current time that moves forward.
    EXPECT_TRUE(parses(b.GetTimeUnits()));
    EXPECT_LE(b.GetStartTime(), b.GetCurrentTime());
    EXPECT_LE(b.GetCurrentTime(), b.GetEndTime());
    EXPECT_EQ(b.GetEndTime(), 730.0);
    EXPECT_GT(b.GetTimeStep(), 0);

    // Variables: grid, type, item size, bytes, location, units; the values
    // by copy, by pointer and at indices agree.
    std::set<int> grids;
    for (const std::string& name : names) {
        const int grid = b.GetVarGrid(name);
        grids.insert(grid);
        EXPECT_EQ(b.GetVarType(name), "double") << name;
        EXPECT_EQ(b.GetVarItemsize(name), 8) << name;
        EXPECT_EQ(b.GetVarNbytes(name), b.GetVarItemsize(name) * b.GetGridSize(grid)) << name;
        const std::string loc = b.GetVarLocation(name);
        EXPECT_TRUE(loc == "node" || loc == "edge" || loc == "face" || loc == "none") << name;
        EXPECT_TRUE(parses(b.GetVarUnits(name))) << name << ": " << b.GetVarUnits(name);
    }
    b.Update();
    for (const std::string& name : names) {
        double x = -1, at = -2;
        int zero = 0;
        b.GetValue(name, &x);
        b.GetValueAtIndices(name, &at, &zero, 1);
        const double* p = static_cast<const double*>(b.GetValuePtr(name));
        EXPECT_TRUE(std::isfinite(x)) << name;
        EXPECT_EQ(x, at) << name;
        EXPECT_EQ(x, *p) << name;
    }
    int one = 1;
    double x = 0;
    EXPECT_THROW(b.GetValueAtIndices("daily_gpp", &x, &one, 1), std::runtime_error);

    // Setting an input gives it back (a weather value of the next day).
    double t = 12.5;
    int zero = 0;
    b.SetValueAtIndices("tmax", &zero, 1, &t);
    EXPECT_EQ(value(b, "tmax"), 12.5);

    // Grids: the one scalar grid of one node, its calls consistent.
    ASSERT_EQ(grids, std::set<int>{0});
    EXPECT_EQ(b.GetGridType(0), "scalar");
    EXPECT_EQ(b.GetGridRank(0), 0);
    EXPECT_EQ(b.GetGridSize(0), 1);
    EXPECT_EQ(b.GetGridNodeCount(0), b.GetGridSize(0));
    EXPECT_EQ(b.GetGridEdgeCount(0), 0);
    EXPECT_EQ(b.GetGridFaceCount(0), 0);
    double lat = 0, z = 0;
    b.GetGridY(0, &lat);
    b.GetGridZ(0, &z);
    EXPECT_EQ(lat, 36.0133);
    EXPECT_EQ(z, 279.0);
    EXPECT_THROW(b.GetGridRank(1), std::runtime_error);

    // Time after updates: monotone, by the step.
    double last = b.GetCurrentTime();
    for (int k = 0; k < 3; ++k) {
        b.Update();
        EXPECT_EQ(b.GetCurrentTime(), last + b.GetTimeStep());
        last = b.GetCurrentTime();
    }
    b.UpdateUntil(last + 10.5);
    EXPECT_EQ(b.GetCurrentTime(), last + 10);
    EXPECT_THROW(b.UpdateUntil(1), std::runtime_error);
    b.Finalize();
    ut_free_system(units);
}
