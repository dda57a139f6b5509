// Scores against a tower: the statistics and ILAMB scores of hand-worked
// series, the months and years that count, the linear benchmarks, the
// observation file's refusals and the pairing of observed and model days.
#include <gtest/gtest.h>

#include <cmath>

#include "base/message.h"
#include "score/aggregate.h"
#include "score/benchmarks.h"
#include "score/metrics.h"
#include "score/obs_table.h"
#include "score/pairing.h"
#include "score/score_files.h"
#include "score/score_rows.h"
#include "test_util.h"

namespace {

// obs 1 2 3 4 against model 2 2 5 3, worked by hand: mean 2.5 and 3, errors
// 1 0 2 -1, spread |o - 2.5| = 1.5 0.5 0.5 1.5, centred model -1 -1 2 0.
TEST(ScoreStatistics, HandWorkedSeries)
{
    score_stats s;
    score_statistics({1, 2, 3, 4}, {2, 2, 5, 3}, &s);
    EXPECT_EQ(s.n, 4);
    EXPECT_DOUBLE_EQ(s.obs_mean, 2.5);
    EXPECT_DOUBLE_EQ(s.model_mean, 3.0);
    EXPECT_DOUBLE_EQ(s.bias, 0.5);
    EXPECT_DOUBLE_EQ(s.rmse, std::sqrt(6.0 / 4));           // (1 + 0 + 4 + 1) / 4
    EXPECT_DOUBLE_EQ(s.nme, 1.0);                           // (1 + 0 + 2 + 1) / (1.5 + 0.5 + 0.5 + 1.5)
    EXPECT_DOUBLE_EQ(s.sd_ratio, std::sqrt(1.5 / 1.25));    // sd(m)^2 = 6 / 4, sd(o)^2 = 5 / 4
    EXPECT_NEAR(s.r, 3 / std::sqrt(5.0 * 6.0), 1e-15);      // sum of products 3
    EXPECT_NEAR(s.score_bias, 0.6394073191618971, 1e-15);   // exp(-0.5 / sqrt(1.25))
    EXPECT_NEAR(s.score_rmse, 0.36787944117144233, 1e-15);  // centred RMSE sqrt(5 / 4) = sd(o): exp(-1)

    // What one value, a constant tower or a constant model cannot give.
    score_statistics({3}, {4}, &s);
    EXPECT_DOUBLE_EQ(s.bias, 1.0);
    EXPECT_DOUBLE_EQ(s.rmse, 1.0);
    EXPECT_TRUE(std::isnan(s.nme) && std::isnan(s.sd_ratio) && std::isnan(s.r) && std::isnan(s.score_bias));
    score_statistics({2, 2, 2}, {1, 2, 3}, &s);
    EXPECT_TRUE(std::isnan(s.nme) && std::isnan(s.sd_ratio) && std::isnan(s.r) && std::isnan(s.score_rmse));
    score_statistics({1, 2, 3}, {2, 2, 2}, &s);
    EXPECT_DOUBLE_EQ(s.sd_ratio, 0.0);
    EXPECT_TRUE(std::isnan(s.r));
    EXPECT_DOUBLE_EQ(s.nme, 1.0);  // (1 + 0 + 1) / (1 + 0 + 1)
}

// Two years of monthly values: the tower peaks in July, the model in
// September; the tower's second year is 1 higher in every month, the
// model's 2 higher.
TEST(ScoreStatistics, SeasonalPhaseAndInterannualVariability)
{
    std::vector<int> month;
    std::vector<double> obs, model;
    for (int y = 0; y < 2; ++y)
        for (int m = 1; m <= 12; ++m) {
            month.push_back(m);
            obs.push_back((m == 7 ? 10.0 : 1.0) + y);
            model.push_back((m == 9 ? 8.0 : 2.0) + 2 * y);
        }
    double phase = 0, iav = 0;
    seasonal_scores(month, obs, model, &phase, &iav);
    // Peaks 258 - 196.5 = 61.5 days apart: (1 + cos(2 pi 61.5 / 365)) / 2.
    EXPECT_NEAR(phase, 0.7450143332145296, 1e-12);
    // Departures from the cycle +-0.5 (tower) and +-1 (model): exp(-|1 - 0.5| / 0.5).
    EXPECT_NEAR(iav, std::exp(-1.0), 1e-12);

    // A month missing from the cycle: no phase; one year: no variability.
    std::vector<int> m11(month.begin(), month.begin() + 11);
    std::vector<double> o11(obs.begin(), obs.begin() + 11), p11(model.begin(), model.begin() + 11);
    seasonal_scores(m11, o11, p11, &phase, &iav);
    EXPECT_TRUE(std::isnan(phase));
    EXPECT_TRUE(std::isnan(iav));

    // The overall score weighs RMSE twice, over the scores that exist.
    EXPECT_DOUBLE_EQ(overall_score(0.5, 0.2, 0.8, 0.4), (0.5 + 0.4 + 0.8 + 0.4) / 5);
    EXPECT_DOUBLE_EQ(overall_score(0.5, 0.2, NAN, NAN), (0.5 + 0.4) / 3);
    EXPECT_TRUE(std::isnan(overall_score(NAN, NAN, NAN, NAN)));
}

// A month counts with at least half its days compared, a year with 183.
TEST(ScoreAggregation, MonthsAndYearsOfEnoughComparedDays)
{
    std::vector<int> year, doy;
    std::vector<double> obs, model;
    for (int d = 1; d <= 365; ++d) {
        year.push_back(2001);
        doy.push_back(d);
        // January: 16 of 31 days compared; February: 13 of 28; then every
        // day up to 152 (1 June) and none after.
        const bool compared = (d <= 16) || (d >= 32 && d <= 44) || (d >= 60 && d <= 152);
        obs.push_back(compared ? d : NAN);
        model.push_back(2.0 * d);
    }
    aggregated a;
    aggregate(year, doy, obs, {&model}, score_scale::monthly, &a);
    ASSERT_EQ(a.key.size(), 4u);  // January, March, April, May; not February (13 of 28) nor June (1 of 30)
    EXPECT_EQ(a.key[0], 200101);
    EXPECT_EQ(a.month[0], 1);
    EXPECT_DOUBLE_EQ(a.series[0][0], 8.5);  // mean of days 1-16
    EXPECT_DOUBLE_EQ(a.series[1][0], 17.0);
    EXPECT_EQ(a.key[1], 200103);
    EXPECT_DOUBLE_EQ(a.series[0][1], 75.0);  // days 60-90
    EXPECT_EQ(a.key.back(), 200105);
    // A year of 16 + 13 + 93 = 122 compared days does not count.
    aggregate(year, doy, obs, {&model}, score_scale::annual, &a);
    EXPECT_TRUE(a.key.empty());
    aggregate(year, doy, obs, {&model}, score_scale::daily, &a);
    EXPECT_EQ(a.key.size(), 122u);
    EXPECT_EQ(a.key[0], 2001001);
}

paired_variable series(const std::vector<double>& sw, const std::vector<double>& ta, const std::vector<double>& vpd,
                       const std::vector<double>& y)
{
    paired_variable p;
    p.var = find_score_variable("GPP");
    for (std::size_t i = 0; i < y.size(); ++i) {
        p.year.push_back(2001);
        p.doy.push_back(static_cast<int>(i) + 1);
        p.sw.push_back(sw[i]);
        p.ta.push_back(ta.empty() ? 0.0 : ta[i]);
        p.vpd.push_back(vpd.empty() ? 0.0 : vpd[i]);
        p.obs.push_back(y[i]);
        p.model.push_back(0.0);
    }
    return p;
}

TEST(ScoreBenchmarks, LeastSquaresOnTheWeather)
{
    // By hand: x 0 1 2 3, y 1 3 2 5: Sxy 5.5, Sxx 5, slope 1.1, intercept 2.75 - 1.65.
    const paired_variable p = series({0, 1, 2, 3}, {}, {}, {1, 3, 2, 5});
    linear_fit f;
    ASSERT_EQ(benchmark_fit(benchmark_kind::lin1, {&p}, &f), 0);
    EXPECT_NEAR(f.coef[1], 1.1, 1e-12);
    EXPECT_NEAR(f.coef[0], 1.1, 1e-12);
    std::vector<double> y;
    benchmark_predict(f, p, &y);
    EXPECT_NEAR(y[3], 1.1 + 3 * 1.1, 1e-12);

    // Three regressors in their own units: an exact plane is recovered.
    std::vector<double> sw, ta, vpd, flux;
    for (int i = 0; i < 40; ++i) {
        sw.push_back(20.0 + 7.0 * (i % 9) + i);
        ta.push_back(-5.0 + 0.9 * ((i * 7) % 11));
        vpd.push_back(100.0 + 37.0 * ((i * 3) % 13));
        flux.push_back(2.0 + 0.01 * sw.back() - 0.3 * ta.back() + 0.001 * vpd.back());
    }
    const paired_variable q = series(sw, ta, vpd, flux);
    ASSERT_EQ(benchmark_fit(benchmark_kind::lin3, {&q}, &f), 0);
    EXPECT_NEAR(f.coef[0], 2.0, 1e-9);
    EXPECT_NEAR(f.coef[1], 0.01, 1e-12);
    EXPECT_NEAR(f.coef[2], -0.3, 1e-12);
    EXPECT_NEAR(f.coef[3], 0.001, 1e-12);

    // Days not compared are not fitted; collinear regressors, or too few
    // days, give no fit.
    paired_variable r = series({0, 1, 2, 3, 4}, {}, {}, {1, 3, 2, 5, 100});
    r.obs[4] = NAN;
    ASSERT_EQ(benchmark_fit(benchmark_kind::lin1, {&r}, &f), 0);
    EXPECT_NEAR(f.coef[1], 1.1, 1e-12);
    const paired_variable constant_ta = series(sw, std::vector<double>(40, 4.0), vpd, flux);
    EXPECT_EQ(benchmark_fit(benchmark_kind::lin3, {&constant_ta}, &f), 1);
    const paired_variable two = series({0, 1}, {}, {}, {1, 3});
    EXPECT_EQ(benchmark_fit(benchmark_kind::lin1, {&two}, &f), 1);
}

// The rows of a variable: the benchmarks' NME beside the model's at every
// scale, from the same days.
TEST(ScoreBenchmarks, RowsCarryTheBenchmarksNme)
{
    paired_variable p = series({0, 1, 2, 3}, {}, {}, {1, 2, 3, 4});
    p.model = {2, 2, 5, 3};
    const std::vector<double> bench1 = {1, 2, 3, 5};  // |errors| 0 0 0 1: NME 1 / 4
    std::vector<score_row> rows;
    score_variable_rows(p, &bench1, nullptr, &rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].scale, score_scale::daily);
    EXPECT_DOUBLE_EQ(rows[0].stats.nme, 1.0);
    EXPECT_DOUBLE_EQ(rows[0].nme_1lin, 0.25);
    EXPECT_TRUE(std::isnan(rows[0].nme_3lin));
    EXPECT_DOUBLE_EQ(rows[0].score, (0.6394073191618971 + 2 * 0.36787944117144233) / 3);
    // Four days of January make no month and no year.
    EXPECT_EQ(rows[1].stats.n, 0);
    EXPECT_EQ(rows[2].stats.n, 0);
}

class ObservationFile : public ::testing::Test {
protected:
    int read(const std::string& text, obs_table* t, std::string* messages)
    {
        pvtest::write_text(dir_.file("obs.csv"), text);
        messages->clear();
        message_capture capture(messages);
        return obs_table_read(dir_.file("obs.csv"), t);
    }
    pvtest::TempDir dir_;
};

TEST_F(ObservationFile, ReadsTheImportersFileByColumnName)
{
    obs_table t;
    std::string m;
    ASSERT_EQ(read("year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc\n"
                   "2010,1,1.5,0.9,,,0.2500,1.0000,,,\n"
                   "2010,2,-9999,0.5,0.1,,1e-1,0,,,\n",
                   &t, &m),
              0)
        << m;
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_STREQ(t.columns[0].var->name, "GPP");
    EXPECT_EQ(t.doy[1], 2);
    EXPECT_DOUBLE_EQ(t.columns[0].value[0], 1.5);
    EXPECT_DOUBLE_EQ(t.columns[0].qc[0], 0.9);
    EXPECT_TRUE(std::isnan(t.columns[0].value[1]));  // -9999: missing
    EXPECT_TRUE(std::isnan(t.columns[1].value[0]));  // empty: missing
    EXPECT_TRUE(std::isnan(t.columns[1].qc[1]));
    EXPECT_DOUBLE_EQ(t.columns[2].value[1], 0.1);

    // An exported table's 0-based yday beside its doy.
    ASSERT_EQ(read("year,yday,doy,GPP\n2010,0,1,2\n", &t, &m), 0) << m;
    EXPECT_EQ(t.doy[0], 1);

    // A 1-based doy column, and RECO when a file has it.
    ASSERT_EQ(read("RECO,doy,year\n3,365,1999\n", &t, &m), 0) << m;
    EXPECT_STREQ(t.columns[0].var->name, "RECO");
    EXPECT_EQ(t.year[0], 1999);
    EXPECT_EQ(t.doy[0], 365);
}

TEST_F(ObservationFile, RefusesWhatCouldBeReadTwoWays)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"year,yday,GPP,GPP\n2010,1,1,2\n", "line 1: the column name 'GPP' is given twice (columns 3 and 4)"},
        {"year,yday,GPP\n2010,1,1,2\n", "line 2: 4 fields, but the header has 3"},
        {"year,yday,GPP\n2010,1\n", "line 2: 2 fields, but the header has 3"},
        {"year,yday,GPP\n2010,1,0x1A\n", "line 2: the GPP value '0x1A' is not a number"},
        {"year,yday,GPP\n2010,1,007\n", "line 2: the GPP value '007' is not a number"},
        {"year,yday,GPP\n2010,01,1\n", "line 2: the day of the year '01' is not a whole number"},
        {"year,yday,GPP\n2010,366,1\n", "line 2: the day of the year '366'"},
        {"year,yday,GPP\n2010.5,3,1\n", "line 2: the year '2010.5' is not a whole number"},
        {"year,yday,GPP\n2010,3,1\n\n2010,3,2\n", "line 4: day 3 of 2010 is given twice (first on line 2)"},
        {"year,yday,GPP,GPP_qc\n2010,3,1,1.5\n", "line 2: the GPP_qc value '1.5' is not a share from 0 to 1"},
        {"year,yday,LE\n2010,3,1\n", "line 1: no column the model can be compared with (GPP, NEE, ET, RECO)"},
        {"yr,yday,GPP\n2010,3,1\n", "line 1: no columns 'year' and 'doy'"},
        {"year,yday,GPP\n", "has no day after its header"},
        // Sums of squares of such values overflow: the scores would be no numbers.
        {"year,yday,GPP\n2010,3,-1e308\n", "line 2: the GPP value '-1e308' is beyond 3.40282e+38 in magnitude"},
        // Beside a doy, yday is the exported tables' 0-based day.
        {"year,yday,doy,GPP\n2010,3,3,1\n", "line 2: the yday '3' is not doy 3 less 1"},
        {"year;doy;GPP\n2010;3;1\n", "line 1: the line of column names is one field: the names are separated by "
                                      "semicolons, but the table must be comma-separated"},
        {"year\tdoy\tGPP\n2010\t3\t1\n", "separated by tabs"},
    };
    for (const auto& c : cases) {
        obs_table t;
        std::string m;
        EXPECT_EQ(read(c.text, &t, &m), 1) << c.text;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.text << "\n" << m;
        EXPECT_NE(m.find(dir_.file("obs.csv")), std::string::npos) << m;
    }
}

// The observed days in the calendar of the run: day i of the run is year
// first_year + i / 365, day of the year i % 365 + 1.
TEST(ScorePairing, ObservedDaysMeetTheModelsDaysOfTheSameCalendarDay)
{
    model_series model;
    model.first_year = 2000;
    model.days = 730;
    model.codes = {623, 34};
    model.values.assign(2, std::vector<float>(730));
    for (int i = 0; i < 730; ++i) {
        model.values[0][i] = 0.001f * static_cast<float>(i);  // kgC m-2 d-1
        model.values[1][i] = 0.5f;
    }
    weather_days weather;
    weather.year = {2001};
    weather.doy = {365};
    weather.sw = {100};
    weather.ta = {5};
    weather.vpd = {300};

    obs_table obs;
    obs.path = "obs.csv";
    obs.year = {1999, 2000, 2001, 2001, 2002};
    obs.doy = {365, 2, 1, 365, 1};
    obs_column gpp{find_score_variable("GPP"), {9, 1, 2, 3, 9}, {1, 0.2, 0.8, NAN, 1}};
    obs_column nee{find_score_variable("NEE"), {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
    obs.columns = {gpp, nee};

    std::vector<paired_variable> pairs;
    std::string notes, m;
    {
        message_capture capture(&m);
        ASSERT_EQ(pair_observations(obs, model, weather, 0.0, &pairs, &notes), 0) << m;
    }
    ASSERT_EQ(pairs.size(), 1u);  // NEE: the run has no code 622
    EXPECT_NE(notes.find("NEE is not scored: the run's daily output lacks code 622"), std::string::npos) << notes;
    const paired_variable& p = pairs[0];
    ASSERT_EQ(p.doy.size(), 3u);  // 1999 and 2002 lie outside the run
    EXPECT_NEAR(p.model[0], 1.0, 1e-4);    // run day 1 x 1000
    EXPECT_NEAR(p.model[1], 365.0, 1e-3);  // 2001 day 1 = run day 365
    EXPECT_NEAR(p.model[2], 729.0, 1e-3);
    EXPECT_EQ(p.obs[2], 3);
    EXPECT_TRUE(std::isnan(p.sw[0]));
    EXPECT_EQ(p.sw[2], 100);

    // The quality filter: below it, or without a share, a day is not compared.
    {
        message_capture capture(&m);
        ASSERT_EQ(pair_observations(obs, model, weather, 0.5, &pairs, &notes), 0);
    }
    EXPECT_TRUE(std::isnan(pairs[0].obs[0]));
    EXPECT_EQ(pairs[0].obs[1], 2);
    EXPECT_TRUE(std::isnan(pairs[0].obs[2]));

    // No observed day in the run.
    obs.year = {1990, 1991};
    obs.doy = {1, 2};
    obs.columns = {obs_column{gpp.var, {1, 2}, {1, 1}}};
    m.clear();
    {
        message_capture capture(&m);
        EXPECT_EQ(pair_observations(obs, model, weather, 0.0, &pairs, &notes), 1);
    }
    EXPECT_NE(m.find("no day of the observation file obs.csv (1990 to 1991) lies in the run (2000 to 2001)"),
              std::string::npos)
        << m;
}

// The comparison file reads back to the same numbers.
TEST(ScoreFiles, ComparisonFileRoundTrips)
{
    paired_variable p = series({0.1, 1.0 / 3}, {2.5, -1}, {300, 7e-3}, {1.0 / 7, NAN});
    p.model = {2.0 / 3, 1e-300};
    paired_variable q = p;
    q.var = find_score_variable("ET");
    pvtest::TempDir dir;
    pvtest::write_text(dir.file("p.csv"), pairs_text({p, q}));
    std::vector<paired_variable> back;
    std::string m;
    message_capture capture(&m);
    ASSERT_EQ(pairs_read(dir.file("p.csv"), &back), 0) << m;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[1].var->name, "ET");
    EXPECT_EQ(back[0].sw[1], 1.0 / 3);
    EXPECT_EQ(back[0].obs[0], 1.0 / 7);
    EXPECT_TRUE(std::isnan(back[0].obs[1]));
    EXPECT_EQ(back[1].model[1], 1e-300);
    EXPECT_EQ(back[0].doy[1], 2);
}

}  // namespace
