// Initial water, carbon and nitrogen states and the nitrogen derived from
// the carbon pools.
#include <gtest/gtest.h>

#include <string>

#include "inputs/inputs.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;

namespace {

// Runs a reader on an INI fixture at `path` holding `text`; stores what it
// printed.
template <typename F>
int run_on(const std::string& path, const std::string& text, std::string* printed, F reader)
{
    file init = pvtest::text_fixture(path, text);
    // Capture begins once the fixture is written, so the text holds only what is printed from here
    // until stop().
    Stdout out;
    int rc = reader(init);
    *printed = out.stop();
    // The stream is closed here whether the reader succeeded or failed, so a reader must leave it
    // open.
    std::fclose(init.ptr);
    return rc;
}

// Fixture for wstate_init(). The site constants are set once per test, while run() may be called
// repeatedly with different INI texts and leaves the result in ws_ and the output in printed_.
class WstateInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Layer thicknesses of the profile [m] and a field capacity per layer.
        const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec_.soillayer_thickness[l] = thick[l];
            // Field capacity falls from 0.31 in layer 0 to 0.25 in layer 6. As it differs per
            // layer, like most thicknesses, using another layer's value would show in the expected
            // water.
            sitec_.vwc_fc[l] = 0.31 - 0.01 * l;
        }
    }
    int run(const std::string& text)
    {
        // Each run starts from a zeroed state, so a value left by an earlier run cannot satisfy a
        // check, and a sum of 0 after a failure really means that nothing was stored.
        ws_ = wstate_struct{};
        return run_on(dir_.file("s.ini"), text, &printed_,
                      [&](file init) { return wstate_init(init, &sitec_, &ws_); });
    }
    TempDir dir_;
    siteconst_struct sitec_{};
    wstate_struct ws_{};
    std::string printed_;
};

TEST_F(WstateInit, EveryLayerStartsAtFieldCapacityWhateverTheProportion)
{
    // Field capacity water = vwc_fc x thickness x 1000 kg m-2: layer 0 is
    // 0.31 x 0.1 x 1000 = 31; in total 31 + 60 + 87 + 112 + 270 + 260 + 1750.
    for (const char* proportion : {"0.3", "1.0", "0"}) {
        // The proportion is the third line of the section. It has to be a number from 0 to 1, but
        // it does not scale the water: 0.3, 1.0 and 0 all give 2570 in total.
        ASSERT_EQ(run(std::string("W_STATE\n12.5 snow\n") + proportion + " soil water\n"), 0) << printed_;
        EXPECT_DOUBLE_EQ(ws_.snoww, 12.5);
        EXPECT_NEAR(ws_.soilw[0], 31.0, 1e-9);
        EXPECT_NEAR(ws_.soilw[4], 270.0, 1e-9);
        EXPECT_NEAR(ws_.soilw[6], 1750.0, 1e-9);
        EXPECT_NEAR(ws_.soilw_SUM, 2570.0, 1e-9);
    }
}

TEST_F(WstateInit, Errors)
{
    // The same path that run() writes to, needed here because the expected messages quote it.
    const std::string ini = dir_.file("s.ini");
    // Shared by the two range cases, one just above 1 and one just below 0. Both limits themselves
    // are accepted, as the test above shows with 1.0 and 0.
    const std::string range = "Error: initial soil water proportion must be >= 0.0 and <= 1.0\n";
    struct Case {
        std::string text;
        std::string printed;
    } cases[] = {
        {"", "Error reading string value from " + ini + "\nError reading keyword, wstate_init()\nError in " + ini +
                 ": end of file after line 1, where a value is expected\n"},
        {"W_STATES\n0\n0.5\n", "Expexting keyword --> W_STATE in " + ini + "\nError in " + ini +
                                     ", line 1: \"W_STATES\" where the keyword W_STATE is expected\n"},
        {"W_STATE\nsnow\n", "Error reading double value from " + ini + "\nError reading snowpack, wstate_init()\n" +
                                 "Error in " + ini + ", line 2: \"snow\" is not a number\n"},
        {"W_STATE\n0\n", "Error reading double value from " + ini + "\nError reading soilwater, wstate_init()\n" +
                              "Error in " + ini + ": end of file after line 2, where a value is expected\n"},
        {"W_STATE\n0\n1.2\n", range + "Error in " + ini + ", line 3: initial soil water proportion\n"},
        {"W_STATE\n0\n-0.1\n", range + "Error in " + ini + ", line 3: initial soil water proportion\n"},
    };
    // Output is compared as a whole, so the order of the messages counts too: first the low-level
    // read error if there is one, then the message of wstate_init(), then the place in the INI
    // file.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.text), 1) << c.text;
        EXPECT_EQ(printed_, c.printed) << c.text;
        EXPECT_DOUBLE_EQ(ws_.soilw_SUM, 0.0) << c.text;  // no layer filled after a failure
    }
}

// Fixture for cnstate_init(), which fills three structures: carbon pools, nitrogen pools and the
// first-year maxima. The C:N ratios in epc_ are inputs that a test may change before calling
// run().
class CnstateInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        epc_.deadwood_cn = 9999.0;  // a dead wood C:N of 0 in the EPC file
        epc_.leaflitr_cn = 50.0;
    }
    int run(const std::string& text)
    {
        // All three outputs are cleared before each run. The tests of partial results rely on it,
        // since a pool that was not reached must still read 0.
        cs_ = cstate_struct{};
        ns_ = nstate_struct{};
        cinit_ = cinit_struct{};
        return run_on(ini_, text, &printed_, [&](file init) { return cnstate_init(init, &epc_, &cs_, &cinit_, &ns_); });
    }
    TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    const std::string ini_ = dir_.file("s.ini");
    epconst_struct epc_{};
    cstate_struct cs_{};
    nstate_struct ns_{};
    cinit_struct cinit_{};
    std::string printed_;
};

const char* kCState =
    "C_STATE\n"
    "0.3    max leaf C\n"
    "4.0    max stem C\n"
    "1.9998 cwd C\n"
    "0.01   litter 1\n"
    "0.5    litter 2\n"
    "0.25   litter 3\n"
    "0.75   litter 4\n"
    "1.2    soil 1\n"
    "2.4    soil 2\n"
    "1.2    soil 3\n"
    "30     soil 4\n";

TEST_F(CnstateInit, PoolsAndTheNitrogenDerivedFromThem)
{
    ASSERT_EQ(run(std::string(kCState) + "N_STATE\n0.0002 litter 1 N\n0.004 mineral N\n"), 0) << printed_;
    EXPECT_EQ(printed_, "");
    // The leaf and stem maxima go to cinit_, not to the carbon state, where the pools start with
    // coarse woody debris.
    EXPECT_DOUBLE_EQ(cinit_.max_leafc, 0.3);
    EXPECT_DOUBLE_EQ(cinit_.max_stemc, 4.0);
    EXPECT_DOUBLE_EQ(cs_.cwdc, 1.9998);
    // Debris nitrogen is carbon over the dead wood C:N: 1.9998 / 9999 = 0.0002.
    EXPECT_DOUBLE_EQ(ns_.cwdn, 1.9998 / 9999.0);
    EXPECT_DOUBLE_EQ(cs_.litr1c, 0.01);
    EXPECT_DOUBLE_EQ(cs_.litr2c, 0.5);
    EXPECT_DOUBLE_EQ(cs_.litr3c, 0.25);
    EXPECT_DOUBLE_EQ(cs_.litr4c, 0.75);
    // Litter 2-4 at the leaf litter C:N of 50.
    EXPECT_DOUBLE_EQ(ns_.litr2n, 0.01);
    EXPECT_DOUBLE_EQ(ns_.litr3n, 0.005);
    EXPECT_DOUBLE_EQ(ns_.litr4n, 0.015);
    EXPECT_DOUBLE_EQ(cs_.soil1c, 1.2);
    EXPECT_DOUBLE_EQ(cs_.soil2c, 2.4);
    EXPECT_DOUBLE_EQ(cs_.soil3c, 1.2);
    EXPECT_DOUBLE_EQ(cs_.soil4c, 30.0);
    // Soil C:N 12 for the fast and medium pools, 10 for the slow ones.
    EXPECT_DOUBLE_EQ(ns_.soil1n, 0.1);
    EXPECT_DOUBLE_EQ(ns_.soil2n, 0.2);
    EXPECT_DOUBLE_EQ(ns_.soil3n, 0.12);
    EXPECT_DOUBLE_EQ(ns_.soil4n, 3.0);
    // Litter 1 and mineral nitrogen are the two values read from the N_STATE section. The other
    // nitrogen pools checked here are derived from carbon.
    EXPECT_DOUBLE_EQ(ns_.litr1n, 0.0002);
    EXPECT_DOUBLE_EQ(ns_.sminn_RZ, 0.004);
}

TEST_F(CnstateInit, WoodWithoutNitrogenGetsNoDebrisNitrogen)
{
    // Both ratios are divisors in the normal case. With 0 the derived nitrogen has to be exactly 0
    // although the carbon pools are not empty, and the run still succeeds.
    epc_.deadwood_cn = 0.0;
    epc_.leaflitr_cn = 0.0;
    ASSERT_EQ(run(std::string(kCState) + "N_STATE\n0\n0\n"), 0) << printed_;
    EXPECT_EQ(ns_.cwdn, 0.0);
    EXPECT_EQ(ns_.litr2n, 0.0);  // defined, not a division by zero
}

TEST_F(CnstateInit, ReadingStopsAtTheFirstFailure)
{
    struct Case {
        int line;             // INI line replaced by an unreadable one (1 = the C_STATE keyword)
        const char* printed;  // last line printed
    } cases[] = {
        {2, "Error reading first-year maximum leaf carbon, cstate_init()\n"},
        {4, "Error reading coarse woody debris carbon, cstate_init()\n"},
        {6, "Error reading litter carbon in unshielded cellulose pool, cstate_int()\n"},
        {7, "Error reading litter carbon in shielded cellulose pool, cstate_int()\n"},
        {10, "Error reading medium microbial recycling carbon, cstate_init()\n"},
        {12, "Error reading recalcitrant SOM carbon, cstate_init()\n"},
        {14, "Error reading litter nitrogen in labile pool, cnstate_init()\n"},
        {15, "Error reading soil mineral nitrogen, nstate_init()\n"},
    };
    // Fifteen lines: 12 of carbon, the N_STATE keyword and two nitrogen values.
    const std::string full = std::string(kCState) + "N_STATE\n0.0002\n0.004\n";
    for (const Case& c : cases) {
        std::string text;
        int line = 0;
        // Copies the text line by line and swaps line c.line for "n/a". The text ends in a
        // newline, so find() succeeds for every line and pos finally reaches full.size(). For
        // c.line = 4 the debris value 1.9998 is replaced and the other 14 lines stay as they are.
        for (std::size_t pos = 0; pos < full.size();) {
            std::size_t end = full.find('\n', pos);
            ++line;
            text += (line == c.line ? std::string("n/a") : full.substr(pos, end - pos)) + "\n";
            pos = end + 1;
        }
        EXPECT_EQ(run(text), 1) << c.line;
        // Exactly three messages are expected. Reading on after the failure would add further ones
        // and break the comparison.
        EXPECT_EQ(printed_, "Error reading double value from " + ini_ + "\n" + c.printed + "Error in " + ini_ + ", line " +
                                std::to_string(c.line) + ": \"n/a\" is not a number\n")
            << c.line;
    }

    // A failure at soil 2: soil 1 N is set, later soil N is not; litter 2-4 N always is.
    std::string text = std::string(kCState);
    // Overwrites only the three characters of "2.4", leaving the label. The search includes the
    // label so that it hits the soil 2 line.
    text.replace(text.find("2.4    soil 2"), 3, "n/a");
    EXPECT_EQ(run(text), 1);
    EXPECT_DOUBLE_EQ(ns_.soil1n, 0.1);
    EXPECT_EQ(ns_.soil2n, 0.0);
    EXPECT_DOUBLE_EQ(ns_.litr2n, 0.01);
}

TEST_F(CnstateInit, KeywordErrors)
{
    EXPECT_EQ(run(""), 1);
    EXPECT_EQ(printed_, "Error reading string value from " + ini_ + "\nError reading keyword, cstate_init()\nError in " +
                            ini_ + ": end of file after line 1, where a value is expected\n");

    EXPECT_EQ(run("W_STATE\n0\n"), 1);
    EXPECT_EQ(printed_, "Expecting keyword --> C_STATE in " + ini_ + "\nError in " + ini_ +
                            ", line 1: \"W_STATE\" where the keyword C_STATE is expected\n");

    // A complete C_STATE block without the N_STATE section.
    EXPECT_EQ(run(kCState), 1);
    EXPECT_EQ(printed_, "Error reading string value from " + ini_ + "\nError reading keyword, nstate_init()\nError in " +
                            ini_ + ": end of file after line 12, where a value is expected\n");
    // The carbon section is processed before the N_STATE keyword is looked for, so its derived
    // nitrogen (30 / 10 = 3) is already stored when the call returns 1. A caller must go by the
    // status, not by the contents of the pools.
    EXPECT_DOUBLE_EQ(ns_.soil4n, 3.0);

    EXPECT_EQ(run(std::string(kCState) + "GROWING_SEASON\n0\n"), 1);
    EXPECT_EQ(printed_, "Expecting keyword --> N_STATE in " + ini_ + "\nError in " + ini_ +
                            ", line 13: \"GROWING_SEASON\" where the keyword N_STATE is expected\n");
}

}  // namespace
