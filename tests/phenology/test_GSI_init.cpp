// GROWING_SEASON section: fifteen lines with their messages.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "phenology/phenology.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// A temperate deciduous forest setting.
const std::vector<std::string> LINES = {
    "GROWING_SEASON",
    "5.0      (kg/m2) snow cover limit of onset",
    "1        (flag) 1: onset and offset from the index",
    "10       (Cdays) heat sum limit 1",
    "60       (Cdays) heat sum limit 2",
    "-2       (C) tmin limit 1",
    "5        (C) tmin limit 2",
    "4100     (Pa) vpd limit 1",
    "900      (Pa) vpd limit 2",
    "36000    (s) day length limit 1",
    "39600    (s) day length limit 2",
    "21       (days) moving average window",
    "0.5      (prop) onset limit",
    "0.05     (prop) offset limit",
    "gsi_days.txt  output file",
};

// The message for LINES[k] is MESSAGES[k - 1]: the keyword line has messages of its own, checked
// in KeywordLine, so there are fourteen entries here for fifteen lines. A new line in the section
// needs its entry at the matching place, or the pairing shifts for the lines after it.
const char* const MESSAGES[] = {
    "Error reading snowcover_limit parameter: GSI_init()", "Error reading flag indicating usage of GSI file: GSI_init()",
    "Error reading heatsum_limit1 parameter: GSI_init()",  "Error reading heatsum_limit2 parameter: GSI_init()",
    "Error reading tmin_limit1 parameter: GSI_init()",     "Error reading tmin_limit2 parameter: GSI_init()",
    "Error reading vpd_limit1 parameter: GSI_init()",      "Error reading vpd_limit2 parameter: GSI_init()",
    "Error reading dayl_limit1 parameter: GSI_init()",     "Error reading dayl_limit2 parameter: GSI_init()",
    "Error reading n_moving_avg parameter: GSI_init()",    "Error reading GSI_limit_SGS parameter: GSI_init()",
    "Error reading GSI_limit_EGS parameter: GSI_init()",   "Error reading GSI filename: GSI_init()",
};

std::string join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(GSIInit, ReadsEveryLineInOrder)
{
    TempDir dir;
    // The keyword after the section is a marker. It is read back at the end from where GSI_init
    // left the stream, which shows that exactly the fifteen lines were consumed.
    file f = text_fixture(dir.file("ini.txt"), join(LINES) + "OUTPUT_CONTROL\n");
    GSI_struct g{};
    Stdout out;
    ASSERT_EQ(GSI_init(f, &g), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(g.snowcover_limit, 5.0);
    EXPECT_EQ(g.GSI_flag, 1);
    EXPECT_EQ(g.heatsum_limit1, 10);
    EXPECT_EQ(g.heatsum_limit2, 60);
    EXPECT_EQ(g.tmin_limit1, -2);
    EXPECT_EQ(g.tmin_limit2, 5);
    EXPECT_EQ(g.vpd_limit1, 4100);
    EXPECT_EQ(g.vpd_limit2, 900);
    EXPECT_EQ(g.dayl_limit1, 36000);
    EXPECT_EQ(g.dayl_limit2, 39600);
    EXPECT_EQ(g.n_moving_avg, 21);
    EXPECT_EQ(g.GSI_limit_SGS, 0.5);
    EXPECT_EQ(g.GSI_limit_EGS, 0.05);
    EXPECT_STREQ(g.GSI_file.name, "gsi_days.txt");
    // The struct starts zeroed, so a null pointer here means that reading the file name left no
    // open stream behind.
    EXPECT_EQ(g.GSI_file.ptr, nullptr);
    char next[FILE_NAME_SIZE];
    ASSERT_EQ(scan_value(f, next, 's'), 0);
    EXPECT_STREQ(next, "OUTPUT_CONTROL");
    std::fclose(f.ptr);
}

TEST(GSIInit, EachUnreadableLineGivesItsMessageAndStops)
{
    // Cutting the section before line k leaves the next section's keyword
    // where line k is expected; only the file name line can read a word,
    // so it is checked by ending the file.
    for (std::size_t k = 1; k < LINES.size(); ++k) {
        std::vector<std::string> lines(LINES.begin(), LINES.begin() + static_cast<long>(k));
        if (k < LINES.size() - 1) lines.push_back("OUTPUT_CONTROL");
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), join(lines));
        GSI_struct g{};
        Stdout out;
        EXPECT_EQ(GSI_init(f, &g), 1) << "line " << k;
        std::string printed = out.stop();
        // The reader's message, then the line naming the refused token.
        std::string last = std::string(MESSAGES[k - 1]) + "\nError in " + f.name;
        EXPECT_NE(printed.find(last), std::string::npos) << "line " << k << ": " << printed;
        const std::string place = k < LINES.size() - 1 ? ", line " + std::to_string(k + 1) + ": \"OUTPUT_CONTROL\""
                                                       : ": end of file after line " + std::to_string(k);
        // The search starts at the reader's message, so the place must come after it. If that
        // message is missing, the start is npos and this check fails as well.
        EXPECT_NE(printed.find(place, printed.find(last)), std::string::npos) << "line " << k << ": " << printed;
        std::fclose(f.ptr);
    }
}

TEST(GSIInit, KeywordLine)
{
    TempDir dir;
    for (auto [text, expect] :
         {std::pair<std::string, std::string>{"", "Error reading keyword for GSI file: GSI_init()\n"
                                                  "Error in %: end of file after line 1, where a value is expected\n"},
          {"GROWING\n", "Expecting keyword --> GROWING_SEASON in file %\n"
                        "Error in %, line 1: \"GROWING\" where the keyword GROWING_SEASON is expected\n"}}) {
        file f = text_fixture(dir.file("ini.txt"), text);
        GSI_struct g{};
        Stdout out;
        EXPECT_EQ(GSI_init(f, &g), 1);
        // The percent sign stands for the path of the fixture, which is known only once the
        // temporary file has been made.
        for (auto pos = expect.find('%'); pos != std::string::npos; pos = expect.find('%')) expect.replace(pos, 1, f.name);
        std::string printed = out.stop();
        // This must hold before the next line: the sizes are unsigned, so with less output than
        // expected their difference would wrap round. Just the tail is compared, which leaves
        // earlier output free.
        ASSERT_GE(printed.size(), expect.size());
        EXPECT_EQ(printed.substr(printed.size() - expect.size()), expect);
        std::fclose(f.ptr);
    }
}

TEST(GSIInit, WindowShorterThanOneDayIsRefused)
{
    for (const char* n : {"0", "-3"}) {
        std::vector<std::string> lines = LINES;
        lines[11] = std::string(n) + "  (days) moving average window";
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), join(lines));
        GSI_struct g{};
        Stdout out;
        EXPECT_EQ(GSI_init(f, &g), 1) << n;
        EXPECT_EQ(out.stop(), std::string("Error: n_moving_avg must be at least 1 day, not ") + n + " (" + f.name +
                                  "): GSI_init()\nError in " + f.name + ", line 12: n_moving_avg\n");
        std::fclose(f.ptr);
    }
}

}  // namespace
