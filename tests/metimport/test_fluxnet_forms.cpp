// FLUXNET files as users have them: daily (DD) files, semicolon- and
// tab-separated files, files without SW_IN_POT, files that start or end
// within a year; and the refusals of what the readers cannot read
// unambiguously or the model would refuse, in the FLUXNET and Daymet
// readers and the met and observation file writers. The fixtures are made
// here, a few records each.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>

#include "base/message.h"
#include "metimport/daymet_csv.h"
#include "metimport/fluxnet_csv.h"
#include "metimport/met_file.h"
#include "metimport/obs_file.h"
#include "test_util.h"

namespace {

constexpr const char* kColumns =
    "TIMESTAMP_START,TIMESTAMP_END,TA_F,SW_IN_F,SW_IN_POT,VPD_F,P_F,NEE_VUT_REF,NEE_VUT_REF_QC,GPP_NT_VUT_REF,"
    "LE_F_MDS,LE_F_MDS_QC";

// Days since 1970-01-01, and the date of a day (proleptic Gregorian).
long long days(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400, yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
std::string stamp(long long minutes)
{
    long long z = minutes / 1440 + 719468;
    const long long era = z / 146097, doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    char s[96];
    std::snprintf(s, sizeof s, "%04lld%02lld%02lld%02lld%02lld", y, m, d, minutes % 1440 / 60, minutes % 60);
    return s;
}

// Records of `step` minutes from `from` (minutes since 1970) for `n`
// records, the values after the two timestamps from `values`.
std::string records(long long from, int step, long n, const std::function<std::string(long long)>& values,
                    const std::string& columns = kColumns)
{
    std::string s = columns + "\n";
    for (long k = 0; k < n; ++k) {
        const long long t = from + k * step;
        s += stamp(t) + "," + stamp(t + step) + "," + values(t) + "\n";
    }
    return s;
}

int read(const std::string& path, fluxnet_options_struct opt, met_series_struct* met, std::vector<obs_day_struct>* obs,
         std::string* messages)
{
    messages->clear();
    message_capture capture(messages);
    return fluxnet_read(path, &opt, met, obs);
}

// A daily file: daily means, the rain sum, fluxes in gC m-2 d-1, quality
// shares; 2001 (no leap year) at Hyytiala's latitude.
TEST(FluxnetForms, DailyFileInDailyUnits)
{
    pvtest::TempDir dir;
    const std::string text = records(days(2001, 1, 1) * 1440, 1440, 365, [](long long t) {
        const bool midsummer = stamp(t).rfind("20010621", 0) == 0;
        // TA 10, SW 250 (W m-2, a 24-h mean), POT 500, VPD 8 hPa, P 3 mm, NEE -4, QC 0.75, GPP 9, LE 50, QC 0.5
        return midsummer ? std::string("10,250,500,8,3,-4,0.75,9,50,0.5") : std::string("0,20,40,1,0,1,1,0,0,1");
    });
    pvtest::write_text(dir.file("dd.csv"), text);
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string m;
    ASSERT_EQ(read(dir.file("dd.csv"), {61.8475, 181, 0}, &met, &obs, &m), 0) << m;
    EXPECT_EQ(met.source, "FLUXNET FULLSET daily weather from dd.csv");
    ASSERT_EQ(met.days.size(), 365u);
    const met_day_struct& d = met.days[171];  // 21 June: day 172
    EXPECT_EQ(d.yday, 172);
    EXPECT_EQ(d.tmax, 10);  // a daily file has no range: the mean
    EXPECT_EQ(d.tmin, 10);
    EXPECT_EQ(d.tday, 10);
    EXPECT_DOUBLE_EQ(d.vpd, 800);
    EXPECT_DOUBLE_EQ(d.prcp, 0.3);
    // The sun's time above the horizon: 2 acos(-tan 61.85 tan 23.44) = 19.22 h.
    EXPECT_NEAR(d.dayl, 19.22 * 3600, 0.03 * 3600);
    EXPECT_NEAR(d.swavgfd * d.dayl, 250.0 * 86400, 1e-6);  // the daily mean over the daylight
    const obs_day_struct& o = obs[171];
    EXPECT_EQ(o.nee, -4);
    EXPECT_EQ(o.nee_qc, 0.75);
    EXPECT_EQ(o.gpp, 9);
    EXPECT_EQ(o.gpp_qc, 0.75);  // GPP takes NEE's quality
    EXPECT_NEAR(o.et, 1.7437706618659152, 1e-12);  // 50 W m-2 x 86400 s / (2.501e6 - 2361 x 10) J kg-1
    EXPECT_EQ(o.et_qc, 0.5);

    // The FLUXNET2015 layout of daily files: one TIMESTAMP column (YYYYMMDD),
    // with the daytime mean temperature.
    std::string dated = "TIMESTAMP,TA_F,TA_F_DAY,SW_IN_F,VPD_F,P_F\n";
    for (int k = 0; k < 365; ++k) dated += stamp((days(2001, 1, 1) + k) * 1440).substr(0, 8) + ",4,7.5,100,2,1\n";
    pvtest::write_text(dir.file("dd2.csv"), dated);
    ASSERT_EQ(read(dir.file("dd2.csv"), {61.8475, 181, 0}, &met, &obs, &m), 0) << m;
    EXPECT_EQ(met.days[0].tmax, 4);
    EXPECT_EQ(met.days[0].tday, 7.5);
    EXPECT_TRUE(std::isnan(obs[0].gpp));
    EXPECT_NE(m.find("has no columns GPP_NT_VUT_REF NEE_VUT_REF LE_F_MDS"), std::string::npos) << m;
}

// The same records separated by commas, semicolons or tabs; a line of
// column names that is one field says so.
TEST(FluxnetForms, SeparatorOfTheColumnNames)
{
    pvtest::TempDir dir;
    const std::string comma = records(days(2001, 3, 1) * 1440, 60, 48, [](long long t) {
        const long long h = t % 1440 / 60;
        return std::to_string(h) + ",100," + (h >= 6 && h < 18 ? "300" : "0") + ",5,0.5,1,0,2,50,0";
    });
    met_series_struct ref, met;
    std::vector<obs_day_struct> ref_obs, obs;
    std::string m;
    pvtest::write_text(dir.file("comma.csv"), comma);
    ASSERT_EQ(read(dir.file("comma.csv"), {45, 100, 0}, &ref, &ref_obs, &m), 0) << m;
    ASSERT_EQ(ref.days.size(), 2u);
    EXPECT_EQ(ref.days[0].dayl, 12 * 3600);
    for (char sep : {';', '\t'}) {
        std::string text = comma;
        for (char& c : text)
            if (c == ',') c = sep;
        pvtest::write_text(dir.file("sep.csv"), text);
        ASSERT_EQ(read(dir.file("sep.csv"), {45, 100, 0}, &met, &obs, &m), 0) << m;
        ASSERT_EQ(met.days.size(), 2u);
        EXPECT_EQ(met.days[1].tmax, ref.days[1].tmax);
        EXPECT_EQ(met.days[1].dayl, ref.days[1].dayl);
        EXPECT_EQ(obs[1].et, ref_obs[1].et);
    }
    const struct {
        char sep;
        const char* message;
    } one_field[] = {
        {' ', ":1: the line of column names is one field: no comma, semicolon or tab separates the names; the "
              "names are separated by blanks (11)"},
        {'|', "the names are separated by '|' (11)"},
    };
    for (const auto& c : one_field) {
        std::string text = comma;
        for (char& ch : text)
            if (ch == ',') ch = c.sep;
        pvtest::write_text(dir.file("one.csv"), text);
        EXPECT_EQ(read(dir.file("one.csv"), {45, 100, 0}, &met, &obs, &m), 1);
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
        EXPECT_EQ(m.find("no column 'TIMESTAMP_START'"), std::string::npos) << m;
    }
}

// Without SW_IN_POT, daylight from the sun's position, worked by hand: at
// the equator the sun is up from 06:00 to 18:00 solar time; on 21 March 2001
// the equation of time is -7.86 min, so at longitude 0 in UTC it rises at
// 06:07.9 and sets at 18:07.9, and the half-hours 06:00 to 18:00 (each
// sampled every 5 minutes) are daylight: 25 of them. At 45 E in UTC+2 (the
// zone's meridian 30 E, 60 min behind the sun) everything is an hour
// earlier: 05:00 to 17:00. SW_IN_F is 1000 in the 05:00 half-hour, 100 in
// every other.
TEST(FluxnetForms, PotentialRadiationFromThePlaceAndTimeZone)
{
    pvtest::TempDir dir;
    const std::string columns = "TIMESTAMP_START,TIMESTAMP_END,TA_F,SW_IN_F,VPD_F,P_F";
    const long long from = days(2001, 3, 21) * 1440;
    pvtest::write_text(dir.file("nopot.csv"), records(from, 30, 48, [&](long long t) {
                           return std::string(t == from + 300 ? "20,1000,10,0" : "20,100,10,0");
                       }, columns));
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string m;
    EXPECT_EQ(read(dir.file("nopot.csv"), {0, 10, 0}, &met, &obs, &m), 1);
    EXPECT_NE(m.find("nopot.csv:1: no column 'SW_IN_POT' among the column names; give the site's longitude and the "
                     "UTC offset"),
              std::string::npos)
        << m;
    fluxnet_options_struct opt{0, 10, 0};
    opt.lon = 0;
    opt.utc_offset = 0;
    ASSERT_EQ(read(dir.file("nopot.csv"), opt, &met, &obs, &m), 0) << m;
    ASSERT_EQ(met.days.size(), 1u);
    EXPECT_EQ(met.days[0].dayl, 25 * 1800);
    EXPECT_DOUBLE_EQ(met.days[0].swavgfd, 100);
    EXPECT_EQ(met.source, "FLUXNET FULLSET half-hourly weather from nopot.csv (SW_IN_POT computed)");
    opt.lon = 45;
    opt.utc_offset = 2;
    ASSERT_EQ(read(dir.file("nopot.csv"), opt, &met, &obs, &m), 0) << m;
    EXPECT_EQ(met.days[0].dayl, 25 * 1800);
    EXPECT_DOUBLE_EQ(met.days[0].swavgfd, (1000 + 24 * 100) / 25.0);
}

// Whole calendar years kept from a file that starts and ends within a year.
TEST(FluxnetForms, WholeYearsKeptAndTheDaysDroppedNamed)
{
    pvtest::TempDir dir;
    const auto values = [](long long t) {
        const long long h = t % 1440 / 60;
        return std::string("5,100,") + (h >= 8 && h < 16 ? "300" : "0") + ",5,0,1,0,2,50,0";
    };
    // 30 December 2001 12:00 to 2 January 2003 24:00, hourly.
    const long long from = days(2001, 12, 30) * 1440 + 720;
    const long n = static_cast<long>((days(2003, 1, 3) * 1440 - from) / 60);
    pvtest::write_text(dir.file("part.csv"), records(from, 60, n, values));
    fluxnet_options_struct opt{45, 100, 0};
    opt.whole_years = true;
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string m;
    ASSERT_EQ(read(dir.file("part.csv"), opt, &met, &obs, &m), 0) << m;
    ASSERT_EQ(met.days.size(), 365u);
    EXPECT_EQ(met.days.front().year, 2002);
    EXPECT_EQ(met.days.front().yday, 1);
    EXPECT_EQ(met.days.back().yday, 365);
    EXPECT_EQ(obs.size(), 365u);
    EXPECT_NE(m.find("Note: " + dir.file("part.csv") +
                     ": the met file keeps the whole calendar year 2002; dropped the records of 2001-12-30 to "
                     "2001-12-31 (2 days) before them and 2003-01-01 to 2003-01-02 (2 days) after them"),
              std::string::npos)
        << m;
    // Without the option the series must run from 00:00 to 24:00.
    EXPECT_EQ(read(dir.file("part.csv"), {45, 100, 0}, &met, &obs, &m), 1);
    EXPECT_NE(m.find(":2: the first record starts at '200112301200'; the series must start at 00:00"),
              std::string::npos)
        << m;
    // No whole year at all.
    pvtest::write_text(dir.file("short.csv"), records(days(2002, 6, 1) * 1440, 60, 24 * 40, values));
    EXPECT_EQ(read(dir.file("short.csv"), opt, &met, &obs, &m), 1);
    EXPECT_NE(m.find("short.csv: no whole calendar year in the records from 2002-06-01 (line 2) to 2002-07-10 "
                     "(line 961)"),
              std::string::npos)
        << m;
}

// A file that could be read two ways, or holds what the model refuses, is
// refused naming the file, the line and the value.
TEST(FluxnetForms, RefusesAmbiguousAndImpossibleRecords)
{
    const std::string good = "0,100,300,5,0.5,1,0,2,50,0";
    const long long from = days(2001, 1, 1) * 1440;
    const auto day = [&](const std::string& second_record, const std::string& columns = kColumns) {
        return records(from, 60, 24, [&](long long t) { return t == from + 60 ? second_record : good; }, columns);
    };
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a column twice",
         day(good + ",7", std::string(kColumns) + ",TA_F"),
         ":1: the column name 'TA_F' is given twice (columns 3 and 13)"},
        {"a field too many (a comma in a value)", day("0,100,300,5,0,5,1,0,2,50,0"),
         ":3: 13 fields, but the line of column names has 12"},
        {"a field too few", day("0,100,300,5,0.5,1,0,2,50"), ":3: 11 fields, but the line of column names has 12"},
        {"hexadecimal", day("0x1A,100,300,5,0.5,1,0,2,50,0"), ":3: malformed number '0x1A' in column 'TA_F'"},
        {"leading zero", day("0,100,300,05,0.5,1,0,2,50,0"), ":3: malformed number '05' in column 'VPD_F'"},
        {"too hot", day("75,100,300,5,0.5,1,0,2,50,0"),
         ":3: value '75' in column 'TA_F' is outside -90 to 70 degC, the air temperatures the model takes"},
        {"1e2 degrees", day("1e2,100,300,5,0.5,1,0,2,50,0"), ":3: value '1e2' in column 'TA_F' is outside -90 to 70"},
        {"too bright", day("0,1600,300,5,0.5,1,0,2,50,0"),
         ":3: value '1600' in column 'SW_IN_F' is above 1500 W m-2"},
        // Counted as 0 before, as a night-time offset is.
        {"a damaged shortwave", day("0,-3000,300,5,0.5,1,0,2,50,0"),
         ":3: value '-3000' in column 'SW_IN_F' is below -100 W m-2, far beyond a sensor's night-time offset"},
        {"an absurd flux", day("0,100,300,5,0.5,1e308,0,2,50,0"),
         ":3: value '1e308' in column 'NEE_VUT_REF' is beyond +-10000"},
        {"a share as a flag", day("0,100,300,5,0.5,1,0.5,2,50,0"),
         ":3: value '0.5' in column 'NEE_VUT_REF_QC' is not a quality flag 0, 1, 2 or 3"},
    };
    pvtest::TempDir dir;
    for (const auto& c : cases) {
        pvtest::write_text(dir.file("bad.csv"), c.text);
        met_series_struct met;
        std::vector<obs_day_struct> obs;
        std::string m;
        EXPECT_EQ(read(dir.file("bad.csv"), {45, 100, 0}, &met, &obs, &m), 1) << c.what;
        EXPECT_NE(m.find(dir.file("bad.csv") + c.message), std::string::npos) << c.what << ":\n" << m;
    }
    // A huge uncertainty cannot become an infinite daily one.
    const std::string unc_columns = std::string(kColumns) + ",NEE_VUT_REF_RANDUNC";
    pvtest::write_text(dir.file("unc.csv"), records(from, 60, 24, [&](long long t) {
                           return good + (t == from + 60 ? ",1e308" : ",0.5");
                       }, unc_columns));
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string m;
    EXPECT_EQ(read(dir.file("unc.csv"), {45, 100, 0}, &met, &obs, &m), 1);
    EXPECT_NE(m.find(":3: value '1e308' in column 'NEE_VUT_REF_RANDUNC' is not an uncertainty from 0 to 10000"),
              std::string::npos)
        << m;
    // A daily file's quality is a share.
    pvtest::write_text(dir.file("ddqc.csv"),
                       records(from, 1440, 365, [](long long) { return std::string("0,100,300,5,0.5,1,1.5,2,50,0"); }));
    EXPECT_EQ(read(dir.file("ddqc.csv"), {45, 100, 0}, &met, &obs, &m), 1);
    EXPECT_NE(m.find(":2: value '1.5' in column 'NEE_VUT_REF_QC' is not a share from 0 to 1"), std::string::npos) << m;
}

// A deficit above saturation is no error of the file's form but of its
// unit: the import warns and goes on. At 10 degC the saturation vapour
// pressure is 12.3 hPa (610.7 exp(17.38 x 10 / 249) Pa); a deficit of 40 hPa
// in the afternoon cannot be (4 hPa written ten times too large).
TEST(FluxnetForms, WarnsOfADeficitAboveSaturation)
{
    pvtest::TempDir dir;
    const long long from = days(2001, 1, 1) * 1440;
    pvtest::write_text(dir.file("vpd.csv"), records(from, 60, 24, [&](long long t) {
                           const long long h = (t - from) / 60;
                           return std::string("10,100,") + (h >= 8 && h < 16 ? "300" : "0") + (h >= 12 ? ",40" : ",5") +
                                  ",0,1,0,2,50,0";
                       }));
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string m;
    ASSERT_EQ(read(dir.file("vpd.csv"), {45, 100, 0}, &met, &obs, &m), 0) << m;
    EXPECT_NE(m.find("Warning: " + dir.file("vpd.csv") +
                     ": VPD_F lies above the saturation vapour pressure at TA_F in 12 of 24 records (first on line 14: "
                     "VPD_F 40 hPa at TA_F 10 degC, saturation 12.3 hPa)"),
              std::string::npos)
        << m;
    EXPECT_EQ(met.days.size(), 1u);
}

// The writers never write a number the model would refuse or that does not
// fit its column.
TEST(FluxnetForms, WritersRefuseWhatTheModelRefusesOrWhatDoesNotFit)
{
    met_series_struct met;
    met.source = "test weather";
    met.lat = 45;
    met.lon = NAN;
    met.elev = 100;
    for (int d = 1; d <= 365; ++d) met.days.push_back({2001, d, 10, 0, 6, 0.1, 500, 300, 43200});
    std::string text, m;
    {
        message_capture capture(&m);
        ASSERT_EQ(met_file_text(&met, &text), 0) << m;
    }
    {
        // The widest values kept still leave a blank between every two
        // numbers: the line splits into its nine fields.
        met_series_struct wide = met;
        wide.days[99] = {9999, 100, -89.99, -89.99, -89.99, 999.999, 99999.99, 1500, 86400};
        for (met_day_struct& d : wide.days) d.year = 9999;
        message_capture capture(&m);
        ASSERT_EQ(met_file_text(&wide, &text), 0) << m;
        const std::size_t at = text.find("9999 100");
        ASSERT_NE(at, std::string::npos) << text;
        std::istringstream line(text.substr(at, text.find('\n', at) - at));
        std::vector<std::string> fields;
        for (std::string w; line >> w;) fields.push_back(w);
        EXPECT_EQ(fields, (std::vector<std::string>{"9999", "100", "-89.99", "-89.99", "-89.99", "999.999",
                                                    "99999.99", "1500.00", "86400.00"}));
    }
    const struct {
        double met_day_struct::*field;
        double value;
        const char* message;
    } cases[] = {
        {&met_day_struct::tmax, 75, "day 100 of 2001: tmax 75 degC is outside -90 to 70 degC"},
        {&met_day_struct::tday, -100, "day 100 of 2001: tday -100 degC is outside -90 to 70 degC"},
        {&met_day_struct::prcp, 12345.6, "day 100 of 2001: prcp 12345.6 cm is outside 0 to 999.999 cm, what the "
                                         "column's 8 characters hold with a blank before"},
        // Fill all 8 or 9 characters of their column: no blank would part
        // them from the number before.
        {&met_day_struct::prcp, 1000, "day 100 of 2001: prcp 1000 cm is outside 0 to 999.999 cm"},
        {&met_day_struct::vpd, 100000, "day 100 of 2001: vpd 100000 Pa is outside 0 to 99999.99 Pa"},
        {&met_day_struct::vpd, 2e6, "day 100 of 2001: vpd 2e+06 Pa is outside 0 to 99999.99 Pa"},
        {&met_day_struct::swavgfd, 1500.5, "day 100 of 2001: swavgfd 1500.5 W m-2 is outside 0 to 1500 W m-2"},
        {&met_day_struct::dayl, 90000, "day 100 of 2001: dayl 90000 s is outside 0 to 86400 s"},
        {&met_day_struct::tmin, NAN, "day 100 of 2001: tmin nan degC is outside"},
    };
    for (const auto& c : cases) {
        met_series_struct bad = met;
        bad.days[99].*c.field = c.value;
        m.clear();
        message_capture capture(&m);
        EXPECT_EQ(met_file_text(&bad, &text), 1) << c.message;
        EXPECT_NE(m.find("test weather: " + std::string(c.message)), std::string::npos) << m;
    }
    // The site line as the model's site section takes it (a Daymet header's
    // elevation goes there unchecked otherwise).
    for (const auto& [lat, lon, elev] : {std::tuple{45.0, NAN, 9001.0}, {45.0, 200.0, 100.0}, {-91.0, 0.0, 100.0}}) {
        met_series_struct site = met;
        site.lat = lat;
        site.lon = lon;
        site.elev = elev;
        m.clear();
        message_capture capture(&m);
        EXPECT_EQ(met_file_text(&site, &text), 1) << elev;
        EXPECT_NE(m.find("test weather: the site at latitude"), std::string::npos) << m;
    }
    met_series_struct far = met;
    for (met_day_struct& d : far.days) d.year = 12001;
    m.clear();
    {
        message_capture capture(&m);
        EXPECT_EQ(met_file_text(&far, &text), 1);
    }
    EXPECT_NE(m.find("day 1 of year 12001 is no day of a year 0 to 9999"), std::string::npos) << m;

    std::vector<obs_day_struct> obs = {{2001, 1, 1, 1, NAN, NAN, 0.5, 1, HUGE_VAL, NAN, NAN}};
    m.clear();
    {
        message_capture capture(&m);
        EXPECT_EQ(obs_file_text(obs, &text), 1);
    }
    EXPECT_NE(m.find("the GPP_unc of day 1 of 2001 is not finite"), std::string::npos) << m;
}

// The Daymet reader's refusals of the same kind.
TEST(FluxnetForms, DaymetRefusesAmbiguousAndImpossibleRecords)
{
    const std::string head = "Latitude: 36.0133  Longitude: -84.2625\nElevation: 279 meters\n";
    const std::string columns = "year,yday,dayl (s),prcp (mm/day),srad (W/m^2),swe (kg/m^2),tmax (deg c),tmin (deg c),"
                                "vp (Pa)";
    const auto file = [&](const std::string& cols, const std::string& second) {
        std::string s = head + cols + "\n";
        for (int d = 1; d <= 365; ++d)
            s += d == 2 ? second + "\n" : "2001," + std::to_string(d) + ",43200,2.5,300,0,20,10,1000\n";
        return s;
    };
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a column twice", file(columns + ",tmax (deg c)", "2001,2,43200,2.5,300,0,20,10,1000,30"),
         ":3: the column 'tmax' is given twice (columns 7 and 10)"},
        {"a field too many", file(columns, "2001,2,43200,2,5,300,0,20,10,1000"),
         ":5: 10 fields, but the line of column names has 9"},
        {"hexadecimal", file(columns, "2001,2,43200,2.5,0x12C,0,20,10,1000"), ":5: malformed number '0x12C' in column"},
        {"leading zero", file(columns, "2001,02,43200,2.5,300,0,20,10,1000"), ":5: malformed number '02' in column"},
        {"1e2 degrees", file(columns, "2001,2,43200,2.5,300,0,1e2,10,1000"),
         ":5: value '1e2' in column 'tmax' is outside -90 to 70 degC, the range the model takes"},
        {"too bright", file(columns, "2001,2,43200,2.5,1501,0,20,10,1000"),
         ":5: value '1501' in column 'srad' is outside 0 to 1500 W m-2"},
        {"a long day", file(columns, "2001,2,86401,2.5,300,0,20,10,1000"),
         ":5: value '86401' in column 'dayl' is outside 0 to 86400 s"},
    };
    pvtest::TempDir dir;
    for (const auto& c : cases) {
        pvtest::write_text(dir.file("d.csv"), c.text);
        met_series_struct met;
        std::string m;
        {
            message_capture capture(&m);
            EXPECT_EQ(daymet_csv_read(dir.file("d.csv"), &met), 1) << c.what;
        }
        EXPECT_NE(m.find(dir.file("d.csv") + c.message), std::string::npos) << c.what << ":\n" << m;
    }
}

}  // namespace
