// FLUXNET import on a fixture of three hourly days (tests/data/
// fluxnet_fixture_HR.csv), 28 February to 1 March 2004:
//  - 28 Feb: TA_F = h/2 - 2 at hour h; SW_IN_POT > 0 from hour 7 (0.5, the
//    sunrise record) to hour 16; SW_IN_F 0 at hour 7, 300 at 8-15, 100 at
//    16, and 4 at hour 17 when the potential is 0 (twilight: not daylight);
//    VPD_F = h/2 hPa but -0.5 at hour 7; P_F 0.5 mm at hour 3 and 1.5 at 20;
//    NEE 3 at night and -6 in daylight (QC 0 before noon, 1 after), its
//    uncertainty 1; GPP 8 in daylight; LE 100 W m-2 at hours 10-13 (QC 2 at
//    hour 0), its uncertainty 20 at hour 12 only.
//  - 29 Feb (the leap day): as 28 Feb one degree warmer, with TA_F missing at
//    hours 14-15, SW_IN_F at 20, P_F at 3 and LE_F_MDS at 14.
//  - 1 Mar: TA_F = h/2, daylight hours 6-17 (SW_IN_POT 0.1 and 0.2 at the
//    edges), SW_IN_F 10, 300 (7-16), 50; VPD h/2; no rain; NEE 2 all day,
//    measured; GPP 0 but missing at hour 23; LE 0.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "base/message.h"
#include "metimport/fluxnet_csv.h"
#include "metimport/met_file.h"
#include "metimport/obs_file.h"
#include "test_util.h"

namespace {

const std::string FIXTURE = std::string(PV_TEST_DATA) + "/fluxnet_fixture_HR.csv";

constexpr double F = 3600 * 12.011e-6;  // gC m-2 per hourly record of 1 umol m-2 s-1

double lambda(double t)
{
    return 2.501e6 - 2361.0 * t;
}

int read(const std::string& path, double fill_hours, met_series_struct* met, std::vector<obs_day_struct>* obs,
         std::string* messages)
{
    fluxnet_options_struct opt{45.5, 320.0, fill_hours};
    message_capture capture(messages);
    return fluxnet_read(path, &opt, met, obs);
}

TEST(FluxnetCsv, HandWorkedDailyWeather)
{
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string messages;
    ASSERT_EQ(read(FIXTURE, 2, &met, &obs, &messages), 0) << messages;
    EXPECT_DOUBLE_EQ(met.lat, 45.5);
    EXPECT_DOUBLE_EQ(met.elev, 320);
    EXPECT_EQ(met.source, "FLUXNET FULLSET hourly weather from fluxnet_fixture_HR.csv");
    ASSERT_EQ(met.days.size(), 3u);
    struct want {
        int yday;
        double tmax, tmin, tday, prcp, vpd, sw, dayl;
    };
    const want days[] = {
        // daylight 7-16: tday = mean(h)/2 - 2 = 11.5/2 - 2; vpd (0 + sum h/2 over 8-16) / 10 = 5.4 hPa;
        // sw (0 + 8 x 300 + 100) / 10; rain 2 mm
        {59, 9.5, -2, 3.75, 0.2, 540, 250, 36000},
        // the leap day keeps its place; the filled hours 14-15 lie on the line 5.5 .. 7 (6, 6.5);
        // the missing rain of hour 3 is filled with 0, leaving 1.5 mm
        {60, 10.5, -1, 4.75, 0.15, 540, 250, 36000},
        // daylight 6-17: tday 11.5/2; sw (10 + 10 x 300 + 50) / 12
        {61, 11.5, 0, 5.75, 0, 575, 255, 43200},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        const met_day_struct& d = met.days[k];
        const want& w = days[k];
        EXPECT_EQ(d.year, 2004);
        EXPECT_EQ(d.yday, w.yday);
        EXPECT_DOUBLE_EQ(d.tmax, w.tmax) << k;
        EXPECT_DOUBLE_EQ(d.tmin, w.tmin) << k;
        EXPECT_NEAR(d.tday, w.tday, 1e-12) << k;
        EXPECT_NEAR(d.prcp, w.prcp, 1e-12) << k;
        EXPECT_NEAR(d.vpd, w.vpd, 1e-9) << k;
        EXPECT_NEAR(d.swavgfd, w.sw, 1e-9) << k;
        EXPECT_DOUBLE_EQ(d.dayl, w.dayl) << k;
    }
}

TEST(FluxnetCsv, HandWorkedDailyObservations)
{
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string messages;
    ASSERT_EQ(read(FIXTURE, 2, &met, &obs, &messages), 0) << messages;
    ASSERT_EQ(obs.size(), 3u);
    const obs_day_struct& a = obs[0];
    EXPECT_EQ(a.yday, 59);
    EXPECT_NEAR(a.gpp, 80 * F, 1e-12);                 // 10 daylight hours of 8: 3.459168
    EXPECT_NEAR(a.nee, (14 * 3 - 10 * 6) * F, 1e-12);  // -0.7783128
    EXPECT_DOUBLE_EQ(a.nee_qc, 0.5);                   // measured before noon
    EXPECT_DOUBLE_EQ(a.gpp_qc, 0.5);                   // GPP follows the flag of NEE
    EXPECT_NEAR(a.nee_unc, std::sqrt(24.0) * F, 1e-12);
    EXPECT_TRUE(std::isnan(a.gpp_unc));  // the file gives no GPP uncertainty
    EXPECT_NEAR(a.et, 360000 * (1 / lambda(3) + 1 / lambda(3.5) + 1 / lambda(4) + 1 / lambda(4.5)), 1e-12);
    EXPECT_NEAR(a.et, 0.5778, 1e-4);
    EXPECT_DOUBLE_EQ(a.et_qc, 23.0 / 24);
    EXPECT_NEAR(a.et_unc, 72000 / lambda(4), 1e-12);

    const obs_day_struct& b = obs[1];  // LE missing at hour 14: no daily ET
    EXPECT_EQ(b.yday, 60);
    EXPECT_TRUE(std::isnan(b.et));
    EXPECT_DOUBLE_EQ(b.et_qc, 22.0 / 24);
    EXPECT_NEAR(b.et_unc, 72000 / lambda(5), 1e-12);
    EXPECT_NEAR(b.gpp, 80 * F, 1e-12);

    const obs_day_struct& c = obs[2];  // GPP missing at hour 23
    EXPECT_TRUE(std::isnan(c.gpp));
    EXPECT_DOUBLE_EQ(c.gpp_qc, 1.0);
    EXPECT_NEAR(c.nee, 48 * F, 1e-12);
    EXPECT_DOUBLE_EQ(c.nee_qc, 1.0);
    EXPECT_DOUBLE_EQ(c.et, 0.0);
    EXPECT_DOUBLE_EQ(c.et_unc, 0.0);

    std::string text;
    ASSERT_EQ(obs_file_text(obs, &text), 0);
    EXPECT_EQ(text,
              "year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc\n"
              "2004,59,3.4592,0.5000,-0.7783,0.5000,0.5778,0.9583,,0.2118,0.0289\n"
              "2004,60,3.4592,0.5000,-0.7783,0.5000,,0.9167,,0.2118,0.0289\n"
              "2004,61,,1.0000,2.0755,1.0000,0.0000,1.0000,,0.2118,0.0000\n");
}

TEST(FluxnetCsv, DaysWithMissingWeatherAreRefusedUnlessTheGapIsFilled)
{
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    std::string messages;
    EXPECT_EQ(read(FIXTURE, 0, &met, &obs, &messages), 1);
    EXPECT_EQ(messages, FIXTURE + ": 1 day with missing weather values (-9999):\n"
                                  "  2004-02-29 (day 60): TA_F missing in 2 records from line 40\n"
                                  "Fill short runs of missing records with --fill HOURS, or mend the file.\n");
    EXPECT_TRUE(met.days.empty());
    EXPECT_TRUE(obs.empty());
    // the temperature gap is two hours long: a one-hour fill leaves it
    messages.clear();
    EXPECT_EQ(read(FIXTURE, 1.5, &met, &obs, &messages), 1);
    EXPECT_NE(messages.find("2004-02-29 (day 60): TA_F missing in 2 records from line 40"), std::string::npos);
}

// The fixture at half-hourly resolution: every hourly record as two equal
// half-hours, the rain of each shared between them. Sums, means and
// daylight are the same; the random uncertainty
// of a daily sum of twice as many independent records of half the length is
// smaller by the root of 2.
TEST(FluxnetCsv, HalfHourlyRecordsGiveTheSameDays)
{
    pvtest::TempDir dir;
    std::vector<std::string> lines = pvtest::read_lines(FIXTURE);
    std::string hh = lines[0] + "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::string field;
        for (std::istringstream in(lines[i]); std::getline(in, field, ',');) f.push_back(field);
        const double rain = std::stod(f[7]);  // P_F
        if (rain != -9999) f[7] = std::to_string(rain / 2);
        std::string rest;
        for (std::size_t k = 2; k < f.size(); ++k) rest += "," + f[k];
        const std::string middle = f[0].substr(0, 10) + "30";
        hh += f[0] + "," + middle + rest + "\n" + middle + "," + f[1] + rest + "\n";
    }
    pvtest::write_text(dir.file("hh.csv"), hh);
    met_series_struct hr_met, hh_met;
    std::vector<obs_day_struct> hr_obs, hh_obs;
    std::string messages;
    ASSERT_EQ(read(FIXTURE, 2, &hr_met, &hr_obs, &messages), 0);
    ASSERT_EQ(read(dir.file("hh.csv"), 2, &hh_met, &hh_obs, &messages), 0) << messages;
    EXPECT_EQ(hh_met.source, "FLUXNET FULLSET half-hourly weather from hh.csv");
    ASSERT_EQ(hh_met.days.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const met_day_struct &a = hr_met.days[k], &b = hh_met.days[k];
        EXPECT_EQ(a.yday, b.yday);
        EXPECT_DOUBLE_EQ(a.tmax, b.tmax);
        EXPECT_DOUBLE_EQ(a.tmin, b.tmin);
        EXPECT_NEAR(a.tday, b.tday, 1e-12) << k;
        EXPECT_NEAR(a.prcp, b.prcp, 1e-12);
        EXPECT_NEAR(a.vpd, b.vpd, 1e-9);
        EXPECT_NEAR(a.swavgfd, b.swavgfd, 1e-9);
        EXPECT_DOUBLE_EQ(a.dayl, b.dayl);
        const obs_day_struct &p = hr_obs[k], &q = hh_obs[k];
        EXPECT_NEAR(p.nee, q.nee, 1e-12);
        EXPECT_DOUBLE_EQ(p.nee_qc, q.nee_qc);
        EXPECT_NEAR(p.nee_unc / std::sqrt(2.0), q.nee_unc, 1e-12);
        EXPECT_EQ(std::isnan(p.gpp), std::isnan(q.gpp));
        EXPECT_EQ(std::isnan(p.et), std::isnan(q.et));
    }
    EXPECT_NEAR(hr_obs[0].et, hh_obs[0].et, 1e-12);
}

std::string replace_line(const std::string& path, int line, const std::string& with)
{
    std::vector<std::string> lines = pvtest::read_lines(path);
    std::string s;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i + 1 == line && with == "<drop>") continue;
        s += (i + 1 == line ? with : lines[i]) + "\n";
    }
    return s;
}

TEST(FluxnetCsv, RefusesMalformedFilesByFileLineAndValue)
{
    const std::string columns = pvtest::read_lines(FIXTURE)[0];
    struct bad {
        const char* what;
        std::string text;
        const char* message;
    };
    std::string no_ta = columns;
    no_ta.replace(no_ta.find("TA_F,"), 5, "TA,");
    const bad cases[] = {
        {"missing column", replace_line(FIXTURE, 1, no_ta), ":1: no column 'TA_F' among the column names"},
        {"malformed number", replace_line(FIXTURE, 5, "200402280300,200402280400,-0.5,0,0,0,1.5,x,3,0,1,0,0,0,0,9"),
         ":5: malformed number 'x' in column 'P_F'"},
        {"missing record", replace_line(FIXTURE, 5, "<drop>"),
         ":5: record '200402280400' does not follow the previous one, which ended 60 minutes earlier: records are "
         "missing"},
        {"malformed timestamp",
         replace_line(FIXTURE, 3, "2004-02-28 01:00,200402280200,-1.5,0,0,0,0.5,0,3,0,1,0,0,0,0,3"),
         ":3: malformed timestamp '2004-02-28 01:00' in column 'TIMESTAMP_START' (YYYYMMDDHHMM)"},
        {"not midnight", replace_line(FIXTURE, 2, "<drop>"),
         ":2: the first record starts at '200402280100'; the series must start at 00:00"},
        {"odd length", replace_line(FIXTURE, 2, "200402280000,200402280045,-2,0,0,0,0,0,3,0,1,0,0,2,0,0"),
         ":2: a record of 45 minutes ('200402280000' to '200402280045'); expected 30 (HH), 60 (HR) or 1440 (DD)"},
        {"negative rain", replace_line(FIXTURE, 5, "200402280300,200402280400,-0.5,0,0,0,1.5,-2,3,0,1,0,0,0,0,9"),
         ":5: value '-2' in column 'P_F' is a negative precipitation"},
        {"last day cut", replace_line(FIXTURE, 73, "<drop>"),
         ":72: the last record ends at minute 1380 of its day; the series must end at 24:00"},
    };
    pvtest::TempDir dir;
    for (const bad& c : cases) {
        const std::string path = dir.file("bad.csv");
        pvtest::write_text(path, c.text);
        met_series_struct met;
        std::string messages;
        EXPECT_EQ(read(path, 2, &met, nullptr, &messages), 1) << c.what;
        EXPECT_NE(messages.find(path + c.message), std::string::npos) << c.what << ":\n" << messages;
    }
}

}  // namespace
