// Whole runs with the opt-in canopy extensions: the section with every
// switch off runs the described canopy to the bit; switched on, the water
// books still close and less water evaporates.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_case.h"

using pvtest::RunCase;

namespace {

// Two years from the INI state, writing ET, its parts, GPP and LAI a day.
struct Case : RunCase {
    explicit Case(const std::string& switches = "") : RunCase("deciduous_forest", "normal")
    {
        set("1: start from the restart file below", "0");
        set_codes("DAILY_OUTPUT", {34, 38, 40, 42, 43, 623, 509, 20});
        if (!switches.empty()) {
            std::string section = "CANOPY_EXTENSIONS                   opt-in canopy extensions\n";
            for (char c : switches) section += std::string(1, c) + "\n";
            const std::size_t end = ini_text().rfind("END_INIT");
            ini_text().insert(end, section + "\n");
        }
    }
    std::vector<float> days()
    {
        std::string out;
        EXPECT_EQ(run(&out), 0) << out;
        return pvtest::read_floats(path(prefix()) + ".dayout");
    }
};

double yearly_sum(const std::vector<float>& d, int code_index)
{
    double s = 0;
    for (std::size_t i = code_index; i < d.size(); i += 8) s += d[i];
    return s / 2.0;
}

TEST(CanopyExtensionsRun, EverySwitchOffIsTheDescribedCanopyToTheBit)
{
    EXPECT_EQ(Case().days(), Case("0000").days());
    EXPECT_EQ(Case().days(), Case("000000").days());
}

TEST(CanopyExtensionsRun, EachSwitchLowersEvaporationAndKeepsTheWaterBooks)
{
    const std::vector<float> base = Case().days();
    // code order: ET, canopy evaporation, sublimation, soil evaporation, transpiration
    struct c {
        const char* switches;
        int part;  // the part of ET the switch acts on
    };
    for (const c& k : {c{"1000", 4}, c{"0100", 4}, c{"0010", 3}, c{"0001", 1}, c{"1111", 0}, c{"00001", 4},
                       c{"000001", 4}, c{"111111", 0}}) {
        Case run(k.switches);
        const std::vector<float> d = run.days();
        ASSERT_EQ(d.size(), base.size()) << k.switches;
        EXPECT_LT(yearly_sum(d, 0), yearly_sum(base, 0)) << k.switches;
        EXPECT_LT(yearly_sum(d, k.part), yearly_sum(base, k.part)) << k.switches;
        // the program's daily water balance check passed (status 1 in the log)
        EXPECT_EQ(pvtest::last_lines(run.path(run.prefix()) + ".log", 1).at(0), "1") << k.switches;
        std::ifstream log(run.path(run.prefix()) + ".log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("INFORMATION: canopy extensions on: "), std::string::npos) << k.switches;
    }
}

}  // namespace
