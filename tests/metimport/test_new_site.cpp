// A new site's folder: the INI files carry the examples' comments line for
// line, the values agree with the weather, and bad requests write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/message.h"
#include "metimport/new_site.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// PV_EXAMPLES has to be a string constant that the build defines, naming a folder without a
// closing slash, since the paths below append "/data/..." or "/deciduous_forest/..." to it.
const std::string EXAMPLES = PV_EXAMPLES;

// The comment of an INI line: what follows its value, that is the first
// token and the numbers after it (the seven values of a layered line).
std::string comment_of(const std::string& line)
{
    // Blanks before the value are skipped first, so an indented line is split like one that starts
    // in the first column. An empty or blank line has no comment.
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) return "";
    // This finds the end of the first token, which is stepped over without a test for being a
    // number. File names such as "oak.restart" therefore count as values too. A line of one token,
    // such as a section heading, has no comment.
    i = line.find(' ', i);
    while (i != std::string::npos) {
        const std::size_t start = line.find_first_not_of(' ', i);
        if (start == std::string::npos) return "";
        // For the last token of a line find gives npos, and the minimum turns that into the line's
        // end, so that the length end - start stays right.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        char* stop = nullptr;
        const std::string token = line.substr(start, end - start);
        std::strtod(token.c_str(), &stop);
        // A token is a number only if strtod uses all of it. In "1  1: write the end state" the
        // token "1:" stops the parse at the colon, so the comment starts there and keeps its own
        // "1:". In "20 20 20 15 15 15 15  sand content" the six further numbers are passed over
        // and the comment starts at "sand".
        if (stop != token.c_str() + token.size()) return line.substr(start);
        // Numbers up to the line's end leave no comment: npos ends the loop and the empty string
        // is returned.
        i = end == line.size() ? std::string::npos : end;
    }
    return "";
}

// The value of the line whose comment is `comment`.
std::string value_of(const std::vector<std::string>& lines, const std::string& comment)
{
    // The whole comment must match, and the first such line wins. Its value ends at the first pair
    // of blanks, so the seven layer values, parted by single blanks, come back together as "20 20
    // 20 15 15 15 15".
    for (const std::string& l : lines)
        if (comment_of(l) == comment) return l.substr(0, l.find("  "));
    // A missing line gives a text that equals no expected value, so the failed comparison itself
    // names the comment that was looked for.
    return "<no line '" + comment + "'>";
}

// Builds a valid request that the tests then change in one or two places. The name and the history
// keep their defaults: the files are then named after the last part of the folder (runs/oak gives
// oak_spinup.ini), and the history starts in 1850 with a stand of 60 years.
new_site_struct oakridge(const std::string& folder)
{
    new_site_struct ns{};
    ns.met_path = EXAMPLES + "/data/oakridge_2000-2010.mtc";
    ns.plant = "deciduous_forest";
    // The layers differ on purpose, so that a mix-up of their order shows in the INI. Sand is 20
    // 20 20 15 15 15 15 and silt 60 55 50 45 45 45 45, which leaves 20 25 30 40 40 40 40 % for
    // clay.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        ns.sand[l] = l < 3 ? 20 : 15;
        ns.silt[l] = 60 - 5 * std::min(l, 3);
    }
    ns.folder = folder;
    ns.lat = 36.0133;
    ns.elev = 279;
    return ns;
}

// Each written INI file is compared with its example line by line, by comment only, because the
// values of the two sites may differ. A line added to, dropped from or reworded in just one of
// them fails here.
TEST(NewSite, IniCommentsEqualThoseOfTheDeciduousExample)
{
    pvtest::TempDir dir;
    const new_site_struct ns = oakridge(dir.file("site"));
    std::string summary, messages;
    {
        // The capture lasts to the end of this block, and the assertion stands inside it so that a
        // failure can print the messages.
        message_capture capture(&messages);
        ASSERT_EQ(new_site(&ns, &summary), 0) << messages;
    }
    for (const std::string phase : {"spinup", "normal"}) {
        const auto got = pvtest::read_lines(dir.file("site/site_" + phase + ".ini"));
        const auto want = pvtest::read_lines(EXAMPLES + "/deciduous_forest/deciduous_forest_" + phase + ".ini");
        // Equal lengths are a precondition of the loop below, which indexes both files with the
        // same i; hence an assertion that ends the test.
        ASSERT_EQ(got.size(), want.size()) << phase;
        // The title carries the site's name, here the folder's "site", so it cannot equal the
        // example's title. It is checked as a whole, and the loop starts at the second line.
        EXPECT_EQ(got[0], "Temperate deciduous broadleaf forest (oak-hickory) at site - " + phase + " run");
        for (std::size_t i = 1; i < got.size(); ++i)
            EXPECT_EQ(comment_of(got[i]), comment_of(want[i])) << phase << " line " << i + 1 << ":\n"
                                                                 << got[i] << "\n" << want[i];
    }
}

TEST(NewSite, FolderAgreesWithTheWeather)
{
    pvtest::TempDir dir;
    const new_site_struct ns = oakridge(dir.file("runs/oak"));
    // The extra level holds nothing but the site's folder, so that counting its entries at the end
    // of the test shows whatever was left beside it.
    fs::create_directory(dir.file("runs"));
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    // The summary is compared as a whole, so a change of wording, rounding or order in new_site
    // has to be followed here. The folder appears twice, in the first line and in the cd command
    // of the last.
    EXPECT_EQ(summary, "wrote " + dir.file("runs/oak") +
                           ": oakridge_2000-2010.mtc, deciduous_forest.epc, oak_spinup.ini, oak_normal.ini, "
                           "oak_co2.txt, oak_co2_historical.txt, oak_ndep_historical.txt, oak_stand_planting.txt, "
                           "oak_stand_thinning.txt\n"
                           "weather: 11 years from 2000, latitude 36.0133, elevation 279 m\n"
                           "mean annual air temperature 14.79 degC, annual range of air temperature 22.22 degC\n"
                           "spinup under 284.30 ppm CO2 and 0.000248 kgN m-2 yr-1 deposition of 1850, then a "
                           "transient phase of 150 historical years (1850-1999)\n"
                           "stand history: clear-cut in 1938, planted in 1940\n"
                           "canopy extensions on: canopy-scale Penman-Monteith, interception storage cap\n"
                           "next: cd " + dir.file("runs/oak") + " && pointvesk oak_spinup.ini && pointvesk oak_normal.ini\n");
    // The weather file and the plant constants are copied with their text unchanged and under
    // their own names, while the files new_site writes itself start with the site's name.
    EXPECT_EQ(pvtest::read_text(dir.file("runs/oak/oakridge_2000-2010.mtc")), pvtest::read_text(ns.met_path));
    EXPECT_EQ(pvtest::read_text(dir.file("runs/oak/deciduous_forest.epc")),
              pvtest::read_text(EXAMPLES + "/deciduous_forest/deciduous_forest.epc"));
    const auto spinup = pvtest::read_lines(dir.file("runs/oak/oak_spinup.ini"));
    const auto normal = pvtest::read_lines(dir.file("runs/oak/oak_normal.ini"));
    EXPECT_EQ(value_of(spinup, "daily weather file"), "oakridge_2000-2010.mtc");
    // These four lines come before the daily records. The test with weather past the CO2 record
    // relies on the same count when it rewrites the years.
    EXPECT_EQ(value_of(spinup, "number of header lines of the weather file"), "4");
    EXPECT_EQ(value_of(spinup, "years of the weather file"), "11");
    // Both end years count: 2010 - 2000 + 1 = 11.
    EXPECT_EQ(value_of(normal, "simulation years"), "11");
    EXPECT_EQ(value_of(normal, "calendar year of the first simulation year"), "2000");
    EXPECT_EQ(value_of(spinup, "sand content of the layers [%]"), "20 20 20 15 15 15 15");
    EXPECT_EQ(value_of(spinup, "silt content of the layers [%]"), "60 55 50 45 45 45 45");
    EXPECT_EQ(value_of(spinup, "latitude [degrees, negative south]"), "36.0133");
    EXPECT_EQ(value_of(spinup, "elevation [m]"), "279");
    // The two temperature figures must be those of the summary above, with the same rounding to
    // two decimals.
    EXPECT_EQ(value_of(spinup, "mean annual air temperature [degC]"), "14.79");
    EXPECT_EQ(value_of(spinup, "annual range of the air temperature [degC]"), "22.22");
    EXPECT_EQ(value_of(spinup, "first-year maximum stem carbon [kgC m-2]"), "0.001");
    EXPECT_EQ(value_of(spinup, "1: write the end state to the restart file below"), "1");
    EXPECT_EQ(value_of(spinup, "0: normal run; 1: spinup run (then a transient run with yearly CO2 or N deposition)"),
              "1");
    EXPECT_EQ(value_of(normal, "1: start from the restart file below"), "1");
    // The normal run reads the file that the spinup run writes, so both INI files must give the
    // same name, and the spinup has to run first, as in the summary's last line.
    EXPECT_EQ(value_of(normal, "input restart file"), "oak.restart");
    EXPECT_EQ(value_of(spinup, "output restart file"), "oak.restart");
    EXPECT_EQ(value_of(normal, "prefix of the output file names"), "oak_normal");
    EXPECT_EQ(value_of(normal, "1: daily binary output"), "1");
    // no temporary folder is left beside it
    int n = 0;
    // Only the number of entries matters, so the loop variable goes unused: one entry, the folder
    // oak.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.file("runs"))) ++n;
    EXPECT_EQ(n, 1);
}

// The historical set-up: the spinup runs under the CO2 and deposition of
// 1850, its transient phase through 1850-1999 under the bundled record
// (examples/data/co2_global_annual.txt: 284.30 ppm in 1850, 368.54 in 1999,
// 369.71 in 2000, 390.10 in 2010) and the site's deposition of 0.0008
// kgN m-2 yr-1 scaled by the history (0.31 in 1850, 0.998 in 1999, 1.00 in
// 2000: 0.000248 and 0.0007984); the normal run reads the CO2 of its years.
TEST(NewSite, SpinupRunsThroughTheHistoricalYearsUnderTheBundledRecords)
{
    pvtest::TempDir dir;
    const new_site_struct ns = oakridge(dir.file("oak"));
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    const auto spinup = pvtest::read_lines(dir.file("oak/oak_spinup.ini"));
    const auto normal = pvtest::read_lines(dir.file("oak/oak_normal.ini"));
    // These texts are keys for value_of and must equal the INI comments to the letter. A reworded
    // comment shows up as "<no line ...>" rather than as a wrong value.
    const std::string co2_flag = "0: constant CO2; 1: yearly values from the file below";
    const std::string co2_file = "yearly CO2 file (pairs of year and ppm; new sites: global annual means, CMIP6 to "
                                 "1958, Mauna Loa from 1959)";
    const std::string ndep_flag = "0: constant deposition; 1: yearly values from the file below";
    const std::string ndep_file = "yearly deposition file (pairs of year and kgN m-2 yr-1; new sites: the present "
                                  "value scaled by a global history)";
    // The spinup's simulation years are those of the historical period, 1999 - 1850 + 1 = 150, and
    // not the 11 years of the weather file.
    EXPECT_EQ(value_of(spinup, "simulation years"), "150");
    EXPECT_EQ(value_of(spinup, "calendar year of the first simulation year"), "1850");
    EXPECT_EQ(value_of(spinup, co2_flag), "1");
    EXPECT_EQ(value_of(spinup, "constant CO2 concentration [ppm]"), "284.30");
    EXPECT_EQ(value_of(spinup, co2_file), "oak_co2_historical.txt");
    EXPECT_EQ(value_of(spinup, ndep_flag), "1");
    EXPECT_EQ(value_of(spinup, "constant nitrogen deposition [kgN m-2 yr-1]"), "0.000248");
    EXPECT_EQ(value_of(spinup, ndep_file), "oak_ndep_historical.txt");
    EXPECT_EQ(value_of(normal, co2_flag), "1");
    // With the yearly flag at 1 the constant is still filled in, with the value of the run's first
    // year: 369.71 equals the first line of oak_co2.txt, as 284.30 equals that of the historical
    // file.
    EXPECT_EQ(value_of(normal, "constant CO2 concentration [ppm]"), "369.71");
    EXPECT_EQ(value_of(normal, co2_file), "oak_co2.txt");
    // Only the spinup gets yearly deposition. The normal run stays at the present value of 0.0008,
    // unscaled.
    EXPECT_EQ(value_of(normal, ndep_flag), "0");
    EXPECT_EQ(value_of(normal, "constant nitrogen deposition [kgN m-2 yr-1]"), "0.0008");
    // the default stand history is in the spinup run's transient phase only
    EXPECT_EQ(value_of(spinup, "thinning flag: 0 none, 1 the events below every year, or an event file name"),
              "oak_stand_thinning.txt");
    EXPECT_EQ(value_of(normal, "thinning flag: 0 none, 1 the events below every year, or an event file name"), "0");
    EXPECT_EQ(value_of(normal, "planting flag: 0 none, 1 the events below every year, or an event file name"), "0");
    const auto co2h = pvtest::read_lines(dir.file("oak/oak_co2_historical.txt"));
    // The count is asserted before front() and back() are used, which need a file that is not
    // empty. There is one line a year, without a header.
    ASSERT_EQ(co2h.size(), 150u);
    EXPECT_EQ(co2h.front(), "1850 284.30");
    EXPECT_EQ(co2h.back(), "1999 368.54");
    const auto ndeph = pvtest::read_lines(dir.file("oak/oak_ndep_historical.txt"));
    ASSERT_EQ(ndeph.size(), 150u);
    EXPECT_EQ(ndeph.front(), "1850 0.0002480");
    EXPECT_EQ(ndeph.back(), "1999 0.0007984");
    const auto co2n = pvtest::read_lines(dir.file("oak/oak_co2.txt"));
    ASSERT_EQ(co2n.size(), 11u);
    EXPECT_EQ(co2n.front(), "2000 369.71");
    EXPECT_EQ(co2n.back(), "2010 390.10");
}

TEST(NewSite, WithoutAHistoricalPeriodTheSpinupTakesTheCo2OfTheFirstWeatherYear)
{
    pvtest::TempDir dir;
    new_site_struct ns = oakridge(dir.file("oak"));
    // A start year of 0 switches the historical period off. The default stand history then has no
    // years to lie in and is left out without an error.
    ns.history.start_year = 0;
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    const auto spinup = pvtest::read_lines(dir.file("oak/oak_spinup.ini"));
    // Without the period the spinup falls back on the weather's own 11 years from 2000, with
    // constant CO2 and the unscaled deposition.
    EXPECT_EQ(value_of(spinup, "simulation years"), "11");
    EXPECT_EQ(value_of(spinup, "calendar year of the first simulation year"), "2000");
    EXPECT_EQ(value_of(spinup, "0: constant CO2; 1: yearly values from the file below"), "0");
    EXPECT_EQ(value_of(spinup, "constant CO2 concentration [ppm]"), "369.71");
    EXPECT_EQ(value_of(spinup, "constant nitrogen deposition [kgN m-2 yr-1]"), "0.0008");
    // Only the spinup's yearly file disappears. The normal run still reads the CO2 of its years
    // from oak_co2.txt.
    EXPECT_FALSE(fs::exists(dir.file("oak/oak_co2_historical.txt")));
    EXPECT_TRUE(fs::exists(dir.file("oak/oak_co2.txt")));
}

// Weather past the record's last year (2024): the CO2 continues at the
// record's mean growth over 2015-2024, (424.61 - 401.01) / 9 = 2.6222 ppm a
// year: 427.23 in 2025 and 424.61 + 2 x 2.6222 = 429.85 in 2026.
TEST(NewSite, Co2PastTheRecordContinuesItsTrendAndSaysSo)
{
    pvtest::TempDir dir;
    const auto met = pvtest::read_lines(EXAMPLES + "/data/oakridge_2000-2010.mtc");
    std::string text;
    // Takes the four header lines and the first three years of 365 days, 1099 lines in all.
    for (std::size_t i = 0; i < 4 + 3 * 365; ++i) {
        std::string line = met[i];
        // The year fills the first four characters of a record and is replaced by one counted from
        // 2024. Line index 4 gives 0 / 365 = 0 and so 2024, index 369 gives 2025, and the last
        // one, 1098, gives 1094 / 365 = 2 and so 2026.
        if (i >= 4) line = std::to_string(2024 + static_cast<int>((i - 4) / 365)) + line.substr(4);
        text += line + "\n";
    }
    pvtest::write_text(dir.file("late.mtc"), text);
    new_site_struct ns = oakridge(dir.file("late"));
    ns.met_path = dir.file("late.mtc");
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    // 2024 still takes the record's own value. The trend starts from that value with the year
    // after, so the series has no jump where the two meet.
    EXPECT_EQ(pvtest::read_lines(dir.file("late/late_co2.txt")),
              (std::vector<std::string>{"2024 424.61", "2025 427.23", "2026 429.85"}));
    // The note names only the years that were continued, 2025 and 2026, and gives the growth
    // rounded to two decimals, whereas the values in the file come from the unrounded 2.6222.
    EXPECT_NE(summary.find("CO2 of 2025-2026 continued past the bundled record (to 2024) at its mean growth of 2.62 "
                           "ppm a year\n"),
              std::string::npos)
        << summary;
}

// The default stand of 60 years at the first weather year (2000): planted
// in 1940 (transient year 90) on day 120, the clear-cut two years before
// (1938, year 88) on day 15, every pool cut and 90 % of the stem wood taken
// away.
TEST(NewSite, StandAgeClearsAndPlantsTheStandInTheTransientPhase)
{
    pvtest::TempDir dir;
    new_site_struct ns = oakridge(dir.file("oak"));
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    EXPECT_NE(summary.find("stand history: clear-cut in 1938, planted in 1940\n"), std::string::npos) << summary;
    const auto spinup = pvtest::read_lines(dir.file("oak/oak_spinup.ini"));
    EXPECT_EQ(value_of(spinup, "thinning flag: 0 none, 1 the events below every year, or an event file name"),
              "oak_stand_thinning.txt");
    EXPECT_EQ(value_of(spinup, "planting flag: 0 none, 1 the events below every year, or an event file name"),
              "oak_stand_planting.txt");
    const auto normal = pvtest::read_lines(dir.file("oak/oak_normal.ini"));
    EXPECT_EQ(value_of(normal, "thinning flag: 0 none, 1 the events below every year, or an event file name"), "0");
    // each event array: a header line and 150 year lines
    const auto thin = pvtest::read_lines(dir.file("oak/oak_stand_thinning.txt"));
    // The file holds four arrays one after another, each of 1 + 150 = 151 lines. The line for year
    // y of array k therefore has the index k * 151 + 1 + y, with k and y counted from 0.
    ASSERT_EQ(thin.size(), 4u * 151u);
    const std::string none = " -1 -1 -1 -1 -1 -1";
    // The first array holds the days of the events, up to seven a year, and -1 marks an unused
    // place. The clear-cut takes the first place in 1850 + 88 = 1938.
    EXPECT_EQ(thin[1 + 88], "15" + none);
    // The year before must be empty, which catches an event that is written one line off.
    EXPECT_EQ(thin[1 + 87], "-1" + none);
    EXPECT_EQ(thin[151 + 1 + 88], "1 0 0 0 0 0 0");
    // The third array's line for year 88 has the index 2 * 151 + 1 + 88 = 391. Unused places are 0
    // here, as -1 is kept for the days.
    EXPECT_EQ(thin[2 * 151 + 1 + 88], "90 0 0 0 0 0 0");
    EXPECT_EQ(thin[3 * 151 + 1 + 88], "0 0 0 0 0 0 0");
    const auto plant = pvtest::read_lines(dir.file("oak/oak_stand_planting.txt"));
    ASSERT_EQ(plant.size(), 4u * 151u);
    EXPECT_EQ(plant[1 + 90], "120" + none);
    EXPECT_EQ(plant[151 + 1 + 90], "10 0 0 0 0 0 0");
    EXPECT_EQ(plant[2 * 151 + 1 + 90], "50 0 0 0 0 0 0");
    EXPECT_EQ(plant[3 * 151 + 1 + 90], "100 0 0 0 0 0 0");
    // The first and the last year and both neighbours of year 90 must have no planting, so a
    // shifted or repeated event would be seen.
    for (int y : {0, 89, 91, 149}) EXPECT_EQ(plant[1 + y], "-1" + none) << y;
}

// Each case changes one valid request so that its stand or its history cannot be met. new_site
// must return 1, say why, and leave the parent folder empty.
TEST(NewSite, StandAgeRefusedWhereItHasNoMeaning)
{
    struct bad {
        const char* what;
        void (*change)(new_site_struct*);
        const char* message;
    };
    // Clearing stand_age_default marks the age as asked for; a default age that does not fit is
    // dropped with a note instead of refused. The age of 149 lies just past the limit: planting in
    // 2000 - 149 = 1851 puts the clear-cut in 1849, one year before the history starts, hence 149
    // + 2 = 151 years.
    const bad cases[] = {
        {"grass", [](new_site_struct* n) { n->plant = "grassland", n->history.stand_age = 20, n->history.stand_age_default = false; },
         "Error: --stand-age applies to woody plant types; this plant type is not woody\n"},
        {"older than the history",
         [](new_site_struct* n) { n->history.stand_age = 149, n->history.stand_age_default = false; },
         "Error: a stand age of 149 years needs a historical period of at least 151 years (the clear-cut lies 2 "
         "years before the planting); it has 150 (1850 to 1999)\n"},
        {"no history",
         [](new_site_struct* n) {
             n->history.start_year = 0, n->history.stand_age = 10, n->history.stand_age_default = false;
         },
         "Error: a stand age of 10 years needs a historical period of at least 12 years"},
        {"history before the record", [](new_site_struct* n) { n->history.start_year = 1700; },
         "Error: the historical period cannot start in 1700: the bundled CO2 record starts in 1850\n"},
        {"negative deposition", [](new_site_struct* n) { n->history.ndep = -1; },
         "Error: the present nitrogen deposition -1 kgN m-2 yr-1 must be a number of at least 0\n"},
    };
    // One folder serves all the cases because a refusal must write nothing. The check after each
    // case would also find what a failed one left behind.
    pvtest::TempDir dir;
    for (const bad& c : cases) {
        // Each case starts from a fresh request, so that changes do not add up from one case to
        // the next.
        new_site_struct ns = oakridge(dir.file("x"));
        c.change(&ns);
        std::string summary, messages;
        {
            message_capture capture(&messages);
            EXPECT_EQ(new_site(&ns, &summary), 1) << c.what;
        }
        // The text is searched for rather than compared, as some cases give only the beginning of
        // their message.
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.what << ":\n" << messages;
        EXPECT_TRUE(fs::is_empty(dir.path())) << c.what;
    }
}

// The default stand age applies where it can: a grassland has none, and a
// forest whose historical period is shorter than 62 years (here 1990-1999)
// gets none and says why; asked for no stand history, none.
TEST(NewSite, DefaultStandAgeIsLeftOutWhereItDoesNotFit)
{
    struct c {
        const char* what;
        void (*change)(new_site_struct*);
        const char* note;
    };
    // An empty note means that the summary must not mention a missing stand history at all: a
    // grassland never had one to lose, and an age of 0 asks for none.
    const c cases[] = {
        {"grass", [](new_site_struct* n) { n->plant = "grassland"; }, ""},
        {"short history", [](new_site_struct* n) { n->history.start_year = 1990; },
         "no stand history: the default stand age of 60 years needs a historical period of at least 62 years; it "
         "has 10\n"},
        {"no history", [](new_site_struct* n) { n->history.start_year = 0; },
         "no stand history: the default stand age of 60 years needs a historical period of at least 62 years; it "
         "has 0\n"},
        {"none asked", [](new_site_struct* n) { n->history.stand_age = 0; }, ""},
    };
    for (const c& k : cases) {
        // These requests succeed and write the folder s, so each case needs a temporary folder of
        // its own.
        pvtest::TempDir dir;
        new_site_struct ns = oakridge(dir.file("s"));
        k.change(&ns);
        std::string summary;
        ASSERT_EQ(new_site(&ns, &summary), 0) << k.what;
        // The search includes "clear-cut" because the note "no stand history: the default ..."
        // holds the words "stand history:" as well.
        EXPECT_EQ(summary.find("stand history: clear-cut"), std::string::npos) << k.what << "\n" << summary;
        if (*k.note) {
            EXPECT_NE(summary.find(k.note), std::string::npos) << k.what << "\n" << summary;
        } else {
            EXPECT_EQ(summary.find("no stand history"), std::string::npos) << k.what << "\n" << summary;
        }
        const auto spinup = pvtest::read_lines(dir.file("s/s_spinup.ini"));
        EXPECT_EQ(value_of(spinup, "thinning flag: 0 none, 1 the events below every year, or an event file name"),
                  "0")
            << k.what;
        // A flag of 0 alone would not show a stray event file, so its absence is checked
        // separately.
        EXPECT_FALSE(fs::exists(dir.file("s/s_stand_thinning.txt"))) << k.what;
    }
}

TEST(NewSite, GrassFromAnEpcPathHasNoStemCarbon)
{
    pvtest::TempDir dir;
    new_site_struct ns = oakridge(dir.file("g"));
    // The plant may be given as a path to an EPC file instead of a bundled name. The INI then
    // names the file without its folders.
    ns.plant = EXAMPLES + "/grassland/grassland.epc";
    // A name that is given replaces the folder's: the files in g start with "meadow", and the
    // title uses it too.
    ns.name = "meadow";
    ns.lat = -41.5;  // southern: phenology years run from July
    std::string summary;
    ASSERT_EQ(new_site(&ns, &summary), 0);
    const auto ini = pvtest::read_lines(dir.file("g/meadow_normal.ini"));
    EXPECT_EQ(ini[0], "Temperate C3 grassland at meadow - normal run");
    EXPECT_EQ(value_of(ini, "constants file of the plant type"), "grassland.epc");
    // The woody example gets 0.001 here; a plant type that is not woody must start without stem
    // carbon.
    EXPECT_EQ(value_of(ini, "first-year maximum stem carbon [kgC m-2]"), "0.0");
    EXPECT_EQ(value_of(ini, "latitude [degrees, negative south]"), "-41.5");
}

TEST(NewSite, BadRequestsWriteNothing)
{
    struct bad {
        const char* what;
        void (*change)(new_site_struct*);
        const char* message;
    };
    // Layers are numbered from 1 in messages, so index 2 is layer 3, where 70 + 40 = 110 % leaves
    // less than nothing for clay. In the next case 85 + 15 = 100 % passes the sum and is refused
    // by its texture class instead. A latitude of NAN stands for one not given, which the header
    // lines of this weather file cannot supply.
    const bad cases[] = {
        {"clay below 0", [](new_site_struct* n) { n->sand[2] = 70, n->silt[2] = 40; },
         "Error: soil layer 3: sand 70 % and silt 40 % must be at least 0 and add up to at most 100 % (the rest is "
         "clay)\n"},
        {"no texture class", [](new_site_struct* n) { n->sand[0] = 85, n->silt[0] = 15; },
         "Error: soil layer 1: sand 85 % and silt 15 % fall in no texture class"},
        {"unknown plant", [](new_site_struct* n) { n->plant = "oak"; },
         "Error: 'oak' is no bundled plant type (those are: deciduous_forest evergreen_forest grassland c4_crop) and "
         "no EPC file path\n"},
        {"no latitude", [](new_site_struct* n) { n->lat = NAN; },
         "oakridge_2000-2010.mtc: no header line 'site lat LAT elev ELEV' gives the latitude; give --lat and "
         "--elev\n"},
        {"latitude past the pole", [](new_site_struct* n) { n->lat = 95; },
         "Error: latitude 95 is outside -90 to 90 degrees\n"},
        {"elevation below any land", [](new_site_struct* n) { n->elev = -9999999; },
         "Error: elevation -9999999 m is outside -500 to 9000 m\n"},
        {"name with a blank", [](new_site_struct* n) { n->name = "my site"; },
         "Error: site name 'my site': give a name of 1 to 60 characters without blanks or slashes\n"},
        {"missing met file", [](new_site_struct* n) { n->met_path = "/nonexistent.mtc"; },
         "/nonexistent.mtc: cannot open for reading\n"},
    };
    pvtest::TempDir dir;
    for (const bad& c : cases) {
        new_site_struct ns = oakridge(dir.file("x"));
        c.change(&ns);
        std::string summary, messages;
        {
            message_capture capture(&messages);
            EXPECT_EQ(new_site(&ns, &summary), 1) << c.what;
        }
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.what << ":\n" << messages;
        // Checked after every case, this also rules out an empty site folder, since x itself must
        // not have been created.
        EXPECT_TRUE(fs::is_empty(dir.path())) << c.what;
    }
}

TEST(NewSite, AFolderWithFilesIsLeftAloneUnlessForced)
{
    pvtest::TempDir dir;
    fs::create_directory(dir.file("x"));
    pvtest::write_text(dir.file("x/notes.txt"), "mine");
    new_site_struct ns = oakridge(dir.file("x"));
    std::string summary, messages;
    {
        message_capture capture(&messages);
        EXPECT_EQ(new_site(&ns, &summary), 1);
    }
    // The message is compared in full, so the refusal must print this line and nothing else.
    EXPECT_EQ(messages, dir.file("x") + ": the folder holds files already; choose a new folder, or --force to "
                                        "replace the site's files in it\n");
    EXPECT_FALSE(fs::exists(dir.file("x/x_spinup.ini")));
    ns.force = true;
    EXPECT_EQ(new_site(&ns, &summary), 0);
    EXPECT_TRUE(fs::exists(dir.file("x/x_spinup.ini")));
    // With force the site's own files are written, but a file that does not belong to the site
    // keeps its text.
    EXPECT_EQ(pvtest::read_text(dir.file("x/notes.txt")), "mine");
    // an empty folder is simply filled
    fs::create_directory(dir.file("e"));
    // Assigning a new request also resets force, so this call shows that an empty folder is
    // accepted without it.
    ns = oakridge(dir.file("e"));
    EXPECT_EQ(new_site(&ns, &summary), 0);
    EXPECT_TRUE(fs::exists(dir.file("e/e_normal.ini")));
}

TEST(NewSite, LongDescriptionsKeepTheTitleWithinTheLineTheProgramReads)
{
    site_ini_struct s{};
    s.name = "n";
    // With 150 characters the description alone is longer than the title line may be, so it has to
    // be cut.
    s.title = std::string(150, 'x');
    s.metfile = "m.mtc";
    s.epcfile = "p.epc";
    std::string text;
    ASSERT_EQ(site_ini_text(&s, "spinup", &text), 0);
    const std::string title = text.substr(0, text.find('\n'));
    // The ending " - spinup run" has 13 characters, and 99 - 13 = 86 are left for what stands
    // before it. The cut must fall within those 86, so that the phase of the run stays readable.
    EXPECT_EQ(title.size(), 99u);
    EXPECT_EQ(title.substr(86), " - spinup run");
}

}  // namespace
