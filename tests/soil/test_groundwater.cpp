// The groundwater file and the daily saturation of the soil below the water
// table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "soil/soil.h"
#include "soil_fixture.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using soiltest::uniform_site;

namespace {

// Runs in a fresh folder, the working directory where the file is looked for.
class GroundwaterFile : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so the old one is saved before the
    // switch; taken afterwards, it would be the temporary folder itself.
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time dir_
    // goes away.
    void TearDown() override { std::filesystem::current_path(old_); }

    // n pairs "label depth" with depth = first + step x i.
    static std::string pairs(int n, double first, double step, const char* label = "2001")
    {
        // std::to_string writes six decimals, enough to hold the steps used here exactly as
        // decimal text.
        std::string text;
        for (int i = 0; i < n; ++i) text += std::string(label) + " " + std::to_string(first + step * i) + "\n";
        return text;
    }

    TempDir dir_;
    std::filesystem::path old_;
};

// A missing file is a valid setup: the call succeeds silently and switches groundwater off for the
// run.
TEST_F(GroundwaterFile, MissingFileMeansNoGroundwater)
{
    siteconst_struct s = uniform_site();
    control_struct ctrl{};
    ctrl.simyears = 2;
    // Starts at 1 so that the 0 expected below can only come from groundwater_init() clearing it.
    ctrl.GWD_flag = 1;
    Stdout out;
    EXPECT_EQ(groundwater_init(&s, &ctrl), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(ctrl.GWD_flag, 0);
    EXPECT_TRUE(s.gwd_array.empty());
}

TEST_F(GroundwaterFile, NormalRunReadsOneDepthPerSimulatedDay)
{
    // Labels may be written in octal or hexadecimal; they are skipped.
    pvtest::write_text("groundwater_normal.txt", pairs(365, 1.0, 0.01, "0x7d1") + pairs(365, 2.0, 0.0, "03721"));
    // A decoy: ctrl.spinup is 0 in this run, and had this file been read, the first depth would be
    // 9 instead of 1.
    pvtest::write_text("groundwater_spinup.txt", pairs(365, 9.0, 0.0));
    siteconst_struct s = uniform_site();
    control_struct ctrl{};
    // Two years need 2 x 365 = 730 pairs, just what the normal file holds.
    ctrl.simyears = 2;
    ASSERT_EQ(groundwater_init(&s, &ctrl), 0);
    EXPECT_EQ(ctrl.GWD_flag, 1);
    ASSERT_EQ(s.gwd_array.size(), 730u);
    EXPECT_DOUBLE_EQ(s.gwd_array[0], 1.0);
    // Index 364 is the last pair of the first block, 1.0 + 0.01 x 364 = 4.64; index 365 is the
    // first pair of the second block, at 2.0.
    EXPECT_DOUBLE_EQ(s.gwd_array[364], 4.64);
    EXPECT_DOUBLE_EQ(s.gwd_array[365], 2.0);
}

// Labels are not used, but whether they count days, give the day of the
// year or the year, they follow an order; a label out of it is warned of.
TEST_F(GroundwaterFile, LabelsOutOfOrderAreWarnedOfAndTheDepthsReadInOrder)
{
    // Depths grow with the position in the file, not with the label, so a depth read back tells
    // which record it came from.
    auto labelled = [](const std::vector<long>& labels) {
        std::string text;
        for (std::size_t i = 0; i < labels.size(); ++i)
            text += std::to_string(labels[i]) + " " + std::to_string(1.0 + 0.001 * static_cast<double>(i)) + "\n";
        return text;
    };
    std::vector<long> count(730), doy(730), year(730);
    for (long i = 0; i < 730; ++i) {
        count[static_cast<std::size_t>(i)] = i;
        // Runs 1 to 365 and starts again at 1 for i = 365; the fall from 365 to 1 must not count
        // as a break in the order.
        doy[static_cast<std::size_t>(i)] = 1 + i % 365;
        // Integer division: i = 0 to 364 gives 2001, i = 365 to 729 gives 2002.
        year[static_cast<std::size_t>(i)] = 2001 + i / 365;
    }
    std::vector<long> repeated = count, skipped = year;
    // Records are counted from 1 in the warning, so index 200 is reported as record 201.
    repeated[200] = 199;  // day 199 twice
    skipped[365] = 2003;  // the second year labelled 2003
    const struct {
        const char* name;
        std::vector<long> labels;
        std::string warning;  // empty: none
    } cases[] = {
        {"day count", count, ""},
        {"day of the year", doy, ""},
        {"year", year, ""},
        {"a day given twice", repeated, "record 201 (line 201): 199 after 199"},
        {"a year skipped", skipped, "record 366 (line 366): 2003 after 2001"},
    };
    for (const auto& c : cases) {
        pvtest::write_text("groundwater_normal.txt", labelled(c.labels));
        siteconst_struct s = uniform_site();
        control_struct ctrl{};
        ctrl.simyears = 2;
        Stdout out;
        ASSERT_EQ(groundwater_init(&s, &ctrl), 0) << c.name;
        const std::string printed = out.stop();
        // The last depth is 1.0 + 0.001 x 729 = 1.729 in each case: an odd label neither drops nor
        // shifts a record.
        EXPECT_DOUBLE_EQ(s.gwd_array[729], 1.729) << c.name;
        // Both altered columns break the order again one record later (199 to 201, 2003 to 2002),
        // yet the output must hold a single warning, for the first break.
        if (c.warning.empty())
            EXPECT_EQ(printed, "") << c.name;
        else
            EXPECT_EQ(printed, "WARNING: the label column of groundwater file groundwater_normal.txt follows neither "
                               "a day count, nor the day of the year, nor the year at " + c.warning +
                                   ". The i-th pair is taken for simulation day i whatever its label; check for a "
                                   "day given twice or left out.\n")
                << c.name;
    }
}

// With ctrl.spinup at 1, 365 pairs are enough although simyears is 3, and the normal file, absent
// from the fresh folder, is not needed.
TEST_F(GroundwaterFile, SpinupRunReadsOneYearFromItsOwnFile)
{
    pvtest::write_text("groundwater_spinup.txt", pairs(365, 0.5, 0.0));
    siteconst_struct s = uniform_site();
    control_struct ctrl{};
    ctrl.simyears = 3;
    ctrl.spinup = 1;
    ASSERT_EQ(groundwater_init(&s, &ctrl), 0);
    EXPECT_EQ(ctrl.GWD_flag, 1);
    // Stops the test before index 364 could be read past the end of a shorter array.
    ASSERT_GE(s.gwd_array.size(), 365u);
    EXPECT_DOUBLE_EQ(s.gwd_array[364], 0.5);
}

struct BadFileCase {
    const char* name;
    std::string text;
    std::string message;
};

// Each failure must return 1 and name the record at fault. Apart from the first case, the files
// hold the full 365 records, for example 10 + 1 + 354, so the bad record alone causes the failure
// and not the length.
TEST_F(GroundwaterFile, ShortUnreadableOrNegativeFilesFail)
{
    // Shared by the cases where a pair cannot be read; a negative depth is readable and gets its
    // own opening line instead.
    const std::string read_error =
        "Error reading annual gwd array, groundwater_init()\n"
        "Note: file must contain a pair of values for each simday\n"
        "simyear: year and gwd.\n";
    const std::string file = "Error in groundwater file groundwater_normal.txt: ";
    const BadFileCase cases[] = {
        {"one day short", pairs(364, 1.0, 0.0),
         read_error + file + "end of file in record 365 after line 364, 365 records expected\n"},
        {"depth not a number", pairs(10, 1.0, 0.0) + "2001 deep\n" + pairs(354, 1.0, 0.0),
         read_error + file + "record 11 (line 11): the depth \"deep\" is not a number\n"},
        {"depth with a unit", "2001 1.5m\n" + pairs(364, 1.0, 0.0),
         read_error + file + "record 1 (line 1): the depth \"1.5m\" is not a number\n"},
        {"label not an integer", pairs(3, 1.0, 0.0) + "2001.5 1.0\n" + pairs(361, 1.0, 0.0),
         read_error + file + "record 4 (line 4): the label is not an integer\n"},
        {"negative depth", pairs(100, 1.0, 0.0) + "2001 -0.5\n" + pairs(264, 1.0, 0.0),
         "Error in groundwater_init(): gound water depth must be positive\n" + file +
             "record 101 (line 101) holds the negative depth -0.5\n"},
    };
    for (const BadFileCase& c : cases) {
        pvtest::write_text("groundwater_normal.txt", c.text);
        siteconst_struct s = uniform_site();
        control_struct ctrl{};
        // One year, so 365 records are expected and 364 are one too few.
        ctrl.simyears = 1;
        Stdout out;
        EXPECT_EQ(groundwater_init(&s, &ctrl), 1) << c.name;
        EXPECT_EQ(out.stop(), c.message) << c.name;
    }
}

struct TableCase {
    double depth;
    double expect[N_SOILLAYERS];  // soil water after the day [mm]
};

// A layer wholly below the table is filled to saturation, one wholly above keeps its water, and
// the one the table cuts gets a mean of both, weighted by w, the share of its thickness below the
// table.
TEST(Groundwater, SaturatesTheSoilBelowTheWaterTable)
{
    // Uniform soil at vwc 0.2; saturated water = 0.5 x thickness x 1000.
    const TableCase cases[] = {
        // 0 m: w = 1 in layer 0, every layer saturated.
        {0.0, {50, 100, 150, 200, 500, 500, 3500}},
        // 0.2 m: layer 0 untouched, layer 1 half saturated (w = 0.1 / 0.2):
        // 0.5 x 40 + 0.5 x 100 = 70 mm; layers 2-6 saturated.
        {0.2, {20, 70, 150, 200, 500, 500, 3500}},
        // 2.5 m: layer 5 (2-3 m) half saturated: 0.5 x 200 + 0.5 x 500 = 350.
        {2.5, {20, 40, 60, 80, 200, 350, 3500}},
        // 3 m lies on a layer bottom: layers 0-5 untouched, layer 6 whole.
        {3.0, {20, 40, 60, 80, 200, 200, 3500}},
        // 10 m and deeper: nothing changes.
        {10.0, {20, 40, 60, 80, 200, 200, 1400}},
        {15.0, {20, 40, 60, 80, 200, 200, 1400}},
    };
    for (const TableCase& c : cases) {
        // Built anew for each case, because groundwater() changes the water contents and the next
        // case must start from 0.2 again.
        siteconst_struct s = uniform_site();
        wstate_struct ws{};
        epvar_struct epv{};
        wflux_struct wf{};
        for (int l = 0; l < N_SOILLAYERS; ++l) soiltest::set_vwc(s, ws, epv, l, 0.2);
        const double before[N_SOILLAYERS] = {20, 40, 60, 80, 200, 200, 1400};
        control_struct ctrl{};
        ctrl.GWD_flag = 1;
        ctrl.yday = 3;
        // The filler depth lies far below the 10 m profile, so picking a wrong day would leave the
        // soil unchanged and show up in gwd_act.
        s.gwd_array.assign(365, 99.0);
        // simyr is 0, so the day of the run equals yday, 3.
        s.gwd_array[3] = c.depth;

        ASSERT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 0);
        EXPECT_EQ(s.gwd_act, c.depth);
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            EXPECT_NEAR(ws.soilw[l], c.expect[l], 1e-9) << "depth " << c.depth << " layer " << l;
            // The flux holds the water gained from the table: at 2.5 m layer 5 gains 350 - 200 =
            // 150 mm, and untouched layers gain 0.
            EXPECT_NEAR(wf.soilw_from_GW[l], c.expect[l] - before[l], 1e-9) << "depth " << c.depth << " layer " << l;
            // The volumetric content must follow the new water: 350 mm in the 1 m thick layer 5
            // gives 0.35.
            EXPECT_NEAR(epv.vwc[l], c.expect[l] / s.soillayer_thickness[l] / 1000, 1e-12);
        }
    }
}

// The index is simyr x 365 + yday in a normal run, here 2 x 365 + 10 = 740, and yday alone in the
// other phases. All depths lie below the 10 m profile, so no water moves and the state can be
// reused between calls.
TEST(Groundwater, DepthOfTheDayByRunPhase)
{
    siteconst_struct s = uniform_site();
    s.gwd_array.assign(3 * 365, 20.0);
    s.gwd_array[10] = 11;
    s.gwd_array[2 * 365 + 10] = 12;
    wstate_struct ws{};
    epvar_struct epv{};
    wflux_struct wf{};
    control_struct ctrl{};
    ctrl.GWD_flag = 1;
    ctrl.yday = 10;
    ctrl.simyr = 2;
    // Normal run: the day of the whole run.
    ASSERT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 0);
    EXPECT_EQ(s.gwd_act, 12);
    // Spinup and transient phases: the one year again.
    for (int phase : {1, 2}) {
        // simyr stays 2, so finding the depth of index 10 shows that the year is ignored in these
        // phases.
        ctrl.spinup = phase;
        ASSERT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 0);
        EXPECT_EQ(s.gwd_act, 11);
    }
    // No groundwater file: no water table, nothing touched.
    ctrl.GWD_flag = 0;
    // A nonzero marker, since a layer left at 0 could not show that it was overwritten with 0.
    ws.soilw[6] = 123;
    ASSERT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 0);
    EXPECT_EQ(s.gwd_act, NODATA);
    EXPECT_EQ(ws.soilw[6], 123);
}

// With 365 depths the last valid index is 364; simyr 1 and yday 0 ask for 365, the first one past
// the end, which must be an error and not a read outside the array.
TEST(Groundwater, DayBeyondTheDepthsReadFails)
{
    siteconst_struct s = uniform_site();
    s.gwd_array.assign(365, 1.0);
    wstate_struct ws{};
    epvar_struct epv{};
    wflux_struct wf{};
    control_struct ctrl{};
    ctrl.GWD_flag = 1;
    ctrl.simyr = 1;
    Stdout out;
    EXPECT_EQ(groundwater(&ctrl, &s, &epv, &ws, &wf), 1);
    EXPECT_EQ(out.stop(), "Error in groundwater(): no groundwater depth for simulation day 365\n");
}

}  // namespace
