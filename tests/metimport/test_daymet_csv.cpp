// Daymet import: the real Oak Ridge download gives the bundled met file
// record for record; malformed downloads are refused by file, line and value.
#include <gtest/gtest.h>

#include <cmath>

#include "base/message.h"
#include "metimport/daymet_csv.h"
#include "metimport/met_file.h"
#include "test_util.h"

namespace {

// Joins with a slash, so the name is given relative to PV_EXAMPLES and without a leading slash.
std::string example(const std::string& name)
{
    return std::string(PV_EXAMPLES) + "/" + name;
}

// Splits at each newline and drops the newline itself. A closing newline adds no empty element:
// "a\nb\n" gives two lines, so the size can be compared directly with a line count.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        v.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return v;
}

// The generated text is compared with the bundled file from the column names on. Of the lines
// above them, the site line and the leap year line are checked against literals, and the first
// line is not compared at all.
TEST(DaymetCsv, OakRidgeDownloadGivesTheBundledMetFileExactly)
{
    met_series_struct met;
    std::string messages;
    {
        message_capture capture(&messages);
        ASSERT_EQ(daymet_csv_read(example("data/daymet_oakridge_2000-2010.csv"), &met), 0) << messages;
    }
    EXPECT_DOUBLE_EQ(met.lat, 36.0133);
    EXPECT_DOUBLE_EQ(met.lon, -84.2625);
    EXPECT_DOUBLE_EQ(met.elev, 279);
    std::string text;
    ASSERT_EQ(met_file_text(&met, &text), 0);
    const std::vector<std::string> got = lines_of(text);
    const std::vector<std::string> want = pvtest::read_lines(example("data/oakridge_2000-2010.mtc"));
    // The sizes are asserted before any indexing, so the loop below stays within both vectors.
    ASSERT_EQ(got.size(), want.size());
    // Four heading lines, then eleven years of 365 records each: 4 + 4015 = 4019 lines.
    ASSERT_EQ(got.size(), 4u + 11 * 365);
    EXPECT_EQ(got[1], "site lat 36.0133 lon -84.2625 elev 279");
    EXPECT_EQ(got[2], "leap years: Dec 31 dropped (Daymet convention), Feb 29 kept");
    EXPECT_EQ(got[3], want[3]);  // the column names
    // ASSERT stops at the first differing record; one shifted line would otherwise report
    // thousands of failures. The index counts from 0, hence i + 1 for the line number in the file.
    for (std::size_t i = 4; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
}

// One year of a Daymet download, 2001, with the header of a real one; row d
// (from 1) is on line 8 + d.
std::string download(int days = 365)
{
    std::string s = "Latitude: -33.5  Longitude: 150.25\nX & Y on Lambert Conformal Conic: 1 2\nTile: 1\n"
                    "Elevation: 612 meters\nAll years; all variables; Daymet Software Version 4.0\nHow to cite: x\n\n"
                    "year,yday,dayl (s),prcp (mm/day),srad (W/m^2),swe (kg/m^2),tmax (deg c),tmin (deg c),vp (Pa)\n";
    for (int d = 1; d <= days; ++d)
        s += "2001," + std::to_string(d) + ",43200.0,2.5,300.0,0.0,20.0,10.0,1000.0\n";
    return s;
}

// Lines count from 1 and the line must exist. The newline stays outside the replaced range, so the
// new text is given without one and all other lines keep their numbers.
std::string replace_line(std::string text, int line, const std::string& with)
{
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, with);
}

// All rows of the download are alike, so checking the first day is enough for the derived values.
TEST(DaymetCsv, DerivesDaylightTemperatureDeficitAndUnits)
{
    pvtest::TempDir dir;
    pvtest::write_text(dir.file("d.csv"), download());
    met_series_struct met;
    ASSERT_EQ(daymet_csv_read(dir.file("d.csv"), &met), 0);
    ASSERT_EQ(met.days.size(), 365u);
    EXPECT_DOUBLE_EQ(met.lat, -33.5);
    EXPECT_DOUBLE_EQ(met.elev, 612);
    const met_day_struct& d = met.days[0];
    EXPECT_EQ(d.year, 2001);
    EXPECT_EQ(d.yday, 1);
    EXPECT_DOUBLE_EQ(d.tday, 0.606 * 20 + 0.394 * 10);  // 16.06
    // es(16.06) = 610.7 exp(17.38 x 16.06 / 255.06) = 1824.3 Pa, less vp 1000
    EXPECT_NEAR(d.vpd, 610.7 * std::exp(17.38 * 16.06 / 255.06) - 1000.0, 1e-9);
    // A check against the number worked by hand, independent of the formula repeated above.
    EXPECT_NEAR(d.vpd, 824.3, 0.1);
    // Precipitation changes unit, 2.5 mm to 0.25 cm, while radiation and day length pass through
    // unchanged.
    EXPECT_DOUBLE_EQ(d.prcp, 0.25);
    EXPECT_DOUBLE_EQ(d.swavgfd, 300);
    EXPECT_DOUBLE_EQ(d.dayl, 43200);
    // air wetter than saturation at the daylight temperature: no negative deficit
    pvtest::write_text(dir.file("w.csv"), replace_line(download(), 9, "2001,1,43200,0,300,0,20,10,2500"));
    // The same met is read into again, so the reference d must not be used from here on. Vapour
    // pressure 2500 Pa against 1824.3 Pa at saturation would give -675.7, which has to come out as
    // 0.
    ASSERT_EQ(daymet_csv_read(dir.file("w.csv"), &met), 0);
    EXPECT_EQ(met.days[0].vpd, 0.0);
}

// The message is appended directly to the path: it starts with ":8:" where a line is to blame, and
// with ": " where the fault belongs to no single line.
struct bad_download {
    const char* what;
    std::string text;
    const char* message;  // after the file name
};

TEST(DaymetCsv, RefusesMalformedDownloadsByFileLineAndValue)
{
    const bad_download cases[] = {
        {"missing column", replace_line(download(), 8, "year,yday,dayl (s),prcp (mm/day),srad (W/m^2),swe,tmin,vp"),
         ":8: no column 'tmax' among the column names"},
        {"malformed number", replace_line(download(), 10, "2001,2,43200,2.5,300,0,2O.0,10,1000"),
         ":10: malformed number '2O.0' in column 'tmax'"},
        {"short row", replace_line(download(), 11, "2001,3,43200,2.5"), ":11: 4 fields, but the line of column names has 9"},
        {"a gap", replace_line(download(), 12, "2001,5,43200,2.5,300,0,20,10,1000"),
         ":12: day 5 of 2001 follows day 3 of 2001: days are missing or out of order"},
        {"day 366", replace_line(download(), 373, "2001,366,43200,2.5,300,0,20,10,1000"),
         ":373: year '2001' day '366' is not a day of a 365-day Daymet year"},
        {"missing value", replace_line(download(), 20, "2001,12,43200,-9999,300,0,20,10,1000"),
         ":20: missing value -9999 in column 'prcp'"},
        {"negative radiation", replace_line(download(), 21, "2001,13,43200,0,-5,0,20,10,1000"),
         ":21: negative value '-5' in column 'srad'"},
        {"tmin above tmax", replace_line(download(), 22, "2001,14,43200,0,300,0,5,10,1000"),
         ":22: tmin '10' is above tmax '5'"},
        {"part of a year", download(200), ":208: the series ends on day 200 of 2001; it must end on day 365 of a year"},
        {"no latitude", replace_line(download(), 1, "Coordinates unknown"),
         ": the header lines give no latitude (expected a line like 'Latitude: 36.0133  Longitude: -84.2625')"},
        {"not Daymet", "a,b,c\n1,2,3\n", ": no line of column names starting with 'year,'"},
        // Read in part, these gave latitude 36 and elevation 279.
        {"hexadecimal latitude", replace_line(download(), 1, "Latitude: 0x24  Longitude: -84.2625"),
         ":1: the value '0x24' after 'Latitude:' is no plain decimal number"},
        {"elevation with a tail", replace_line(download(), 4, "Elevation: 279m"),
         ":4: the value '279m' after 'Elevation:' is no plain decimal number"},
    };
    pvtest::TempDir dir;
    for (const bad_download& c : cases) {
        const std::string path = dir.file("bad.csv");
        pvtest::write_text(path, c.text);
        met_series_struct met;
        std::string messages;
        {
            // The capture ends with this block, before the messages are searched.
            message_capture capture(&messages);
            EXPECT_EQ(daymet_csv_read(path, &met), 1) << c.what;
        }
        // A search, not an equality, so further messages are tolerated, but the path must stand
        // immediately before the expected text.
        EXPECT_NE(messages.find(path + c.message), std::string::npos) << c.what << ":\n" << messages;
    }
}

TEST(DaymetCsv, AMissingFileIsNamed)
{
    met_series_struct met;
    std::string messages;
    {
        message_capture capture(&messages);
        EXPECT_EQ(daymet_csv_read("/nonexistent/x.csv", &met), 1);
    }
    // Compared whole: a single message, with no line number because nothing was read.
    EXPECT_EQ(messages, "/nonexistent/x.csv: cannot open for reading\n");
}

}  // namespace
