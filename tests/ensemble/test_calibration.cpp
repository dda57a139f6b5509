// Calibration: targets and daily observations read with their
// uncertainties, members scored by hand-worked chi-square and
// log-likelihood, the best members and the weighted parameters; the
// results table and the outcome sent between ranks.
#include <gtest/gtest.h>

#include <cmath>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/outcome_pack.h"
#include "ensemble/overrides.h"
#include "ensemble/results_csv.h"
#include "ensemble/summaries.h"
#include "base/message.h"
#include "test_util.h"

namespace {

// Checks how targets and observations become scores, and how scores become a report. Text files go
// through the readers into targets and daily series, calibration_plan places both in a member
// plan, calibration_score turns a member's outcome into a row of scores, and calibration_report
// ranks and weights the scored members. The expected figures are worked out by hand from the small
// calibration that the scoring tests share. The last tests cover the results table and the packing
// of an outcome into bytes. The constant is the natural logarithm of 2 pi, which enters the
// Gaussian log-likelihood once for each residual.
constexpr double kLog2Pi = 1.8378770664093453;

TEST(Calibration, TargetsTakeTheRelativeErrorWhereNoUncertaintyIsGiven)
{
    pvtest::TempDir dir;
    pvtest::write_text(dir.file("t.csv"), "output,reduction,value,sigma\n34,sum,571,\n509,max,5.5,0.5\n");
    std::vector<calib_target> t;
    std::string m;
    // Collects what the readers report into m for the rest of the test, so m is cleared before
    // each bad file and a message from an earlier case cannot satisfy a later check.
    message_capture capture(&m);
    ASSERT_EQ(targets_read(dir.file("t.csv"), 0.1, &t), 0) << m;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].output.label, "34:sum");
    // The empty sigma field falls back on the relative error: 0.1 x 571 = 57.1. The second
    // target's own 0.5 is kept, where the fallback would have given 0.55.
    EXPECT_DOUBLE_EQ(t[0].sigma, 57.1);
    EXPECT_EQ(t[1].output.code, 509);
    EXPECT_EQ(t[1].output.red, reduction::max);
    EXPECT_EQ(t[1].sigma, 0.5);

    struct Case {
        const char* csv;
        double rel;
        const char* message;
    };
    // With a relative error of 0 there is no fallback, so the first case must fail on its empty
    // sigma. The last case has a fallback, and 0.1 x 5e-300 = 5e-301 is refused just as a written
    // uncertainty of that size would be.
    const Case cases[] = {
        {"output,reduction,value,sigma\n34,sum,571,\n", 0, "no uncertainty is given"},
        {"output,reduction,value,sigma\n34,total,571,1\n", 0, "total is no reduction"},
        {"output,reduction,value,sigma\n33,sum,571,1\n", 0, "output code 33 names no variable"},
        {"output,reduction,value,sigma\n34,sum,x,1\n", 0, "line 2: the value x must be a decimal number"},
        {"output,reduction,value,sigma\n34,sum,0x23b,1\n", 0, "line 2: the value 0x23b must be a decimal number"},
        {"output,reduction,value,sigma\n34,sum,0571,1\n", 0, "line 2: the value 0571 must be a decimal number"},
        {"output,reduction,value,sigma\n34,sum,571,-1\n", 0, "must be a number above 0"},
        {"output,value\n34,571\n", 0, "must start with the header"},
        // The same target twice would count its term twice.
        {"output,reduction,value,sigma\n34,sum,571,30\nevapotransp,sum,580,30\n", 0,
         "line 3: the target evapotransp:sum is given already on line 2; each counts once"},
        // Scores of such targets would be infinite for any model value.
        {"output,reduction,value,sigma\n34,sum,1e308,1\n", 0, "line 2: the value 1e308 must be a decimal number "
                                                             "within the range of the model's single-precision"},
        {"output,reduction,value,sigma\n34,sum,571,1e-300\n", 0, "line 2: the uncertainty 1e-300 lies outside"},
        {"output,reduction,value,sigma\n34,sum,5e-300,\n", 0.1, "line 2: the uncertainty 5e-301 lies outside"},
    };
    for (const Case& c : cases) {
        pvtest::write_text(dir.file("bad.csv"), c.csv);
        m.clear();
        EXPECT_EQ(targets_read(dir.file("bad.csv"), c.rel, &t), 1) << c.csv;
        // Looks for a part of the message, since the text around it may vary; on failure both the
        // input and the whole message are printed.
        EXPECT_NE(m.find(c.message), std::string::npos) << c.csv << ": " << m;
    }
}

TEST(Calibration, DailyObservationsByQualityWithTheirUncertainty)
{
    pvtest::TempDir dir;
    // The three days differ in quality by column: GPP loses its second day at a limit of 0.5 and
    // ET its third, so each series must keep its own list of days. The uncertainty columns are
    // filled for ET alone, on days 1 and 3.
    pvtest::write_text(dir.file("obs.csv"),
                       "year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc\n"
                       "2000,1,1.0,1.0,,,0.5,1.0,,,0.1\n"
                       "2000,2,3.0,0.2,,,0.0,0.9,,,\n"
                       "2000,3,5.0,0.8,,,2.5,0.4,,,0.2\n");
    std::vector<calib_series> s;
    std::string m;
    message_capture capture(&m);
    // Every column that holds a value (NEE holds none), days of quality 0.5 and more.
    ASSERT_EQ(observations_read(dir.file("obs.csv"), {}, 0.2, 0.5, &s), 0) << m;
    ASSERT_EQ(s.size(), 2u);
    const calib_series& gpp = s[0];
    EXPECT_EQ(gpp.column, "GPP");
    EXPECT_EQ(gpp.code, 623);
    EXPECT_EQ(gpp.factor, 1000);
    EXPECT_EQ(gpp.yday, (std::vector<int>{0, 2}));  // day 2 has too few measured records
    // No uncertainty given: 0.2 x the larger of |value| and the mean |value| (3).
    EXPECT_DOUBLE_EQ(gpp.sigma[0], 0.6);
    // Here the value is the larger of the two: 0.2 x 5 = 1.0. On the first day the mean wins, 0.2
    // x 3 = 0.6 against 0.2 x 1.
    EXPECT_DOUBLE_EQ(gpp.sigma[1], 1.0);
    const calib_series& et = s[1];
    EXPECT_EQ(et.code, 34);
    EXPECT_EQ(et.yday, (std::vector<int>{0, 1}));
    EXPECT_EQ(et.sigma[0], 0.1);
    // The mean is taken over the days kept: (0.5 + 0) / 2 = 0.25. With the rejected 2.5 included
    // it would be 1 and sigma 0.2.
    EXPECT_DOUBLE_EQ(et.sigma[1], 0.2 * 0.25);  // value 0: the mean magnitude keeps the weight finite

    // A column asked for by name must hold values.
    EXPECT_EQ(observations_read(dir.file("obs.csv"), {"NEE"}, 0.2, 0.0, &s), 1);
    EXPECT_NE(m.find("has no NEE value"), std::string::npos) << m;

    // The doy column of the files written now: the same days.
    std::string text = pvtest::read_text(dir.file("obs.csv"));
    // Replaces the first match, which is the column name in the header; the rows stay as they
    // were, so both names must lead to the same 0-based days.
    text.replace(text.find("yday"), 4, "doy");
    pvtest::write_text(dir.file("doy.csv"), text);
    std::vector<calib_series> d;
    ASSERT_EQ(observations_read(dir.file("doy.csv"), {}, 0.2, 0.5, &d), 0) << m;
    EXPECT_EQ(d[0].yday, (std::vector<int>{0, 2}));
    EXPECT_EQ(d[1].value, (std::vector<double>{0.5, 0.0}));

    // What cannot be read one way only is refused, naming the line.
    const struct {
        const char* csv;
        const char* message;
    } bad[] = {
        {"year,doy,ET\n2000,366,1\n", "line 2: year 2000 and doy 366 must be whole decimal numbers, the day 1 to 365"},
        {"year,doy,ET\n2000,012,1\n", "line 2: year 2000 and doy 012 must be whole decimal numbers"},
        {"year,doy,ET\n2000,0x0c,1\n", "line 2: year 2000 and doy 0x0c must be whole decimal numbers"},
        {"year,doy,ET,ET\n2000,1,1,2\n", "line 1: the column ET appears twice (columns 3 and 4)"},
        {"year,doy,ET\n2000,1,1\n2000,2,1\n2000,1,1.5\n", "line 4: day 1 of 2000 is observed already on line 2"},
        {"year,doy,ET\n2000,1,1,7\n", "line 2: 4 fields, the header has 3"},
        {"year,doy,ET\n2000,1,1e308\n", "line 2: ET value 1e308 must be a decimal number of at most"},
        {"year,doy,ET,ET_unc\n2000,1,1,1e-300\n", "line 2: ET_unc value 1e-300 must be a number from"},
        // Beside a doy, yday is the exported tables' 0-based day.
        {"year,yday,doy,ET\n2000,4,5,1\n2000,5,5,1\n", "line 3: yday 5 is not doy 5 less 1"},
        {"year;doy;ET\n2000;1;1\n", "line 1: the line of column names is one field: the names are separated by "
                                      "semicolons"},
    };
    for (const auto& c : bad) {
        pvtest::write_text(dir.file("bad.csv"), c.csv);
        m.clear();
        EXPECT_EQ(observations_read(dir.file("bad.csv"), {}, 0.2, 0.0, &d), 1) << c.csv;
        // The file name and a comma must come directly before the expected text, so the line
        // number is tied to the file it belongs to.
        EXPECT_NE(m.find(std::string("bad.csv, ") + c.message), std::string::npos) << c.csv << ": " << m;
    }
    // A series chosen twice counted twice in the likelihood.
    m.clear();
    EXPECT_EQ(observations_read(dir.file("doy.csv"), {"ET", "ET"}, 0.2, 0.0, &d), 1);
    EXPECT_NE(m.find("the observation column ET is chosen twice; each series counts once"), std::string::npos) << m;
}

// A calibration of two targets and a daily ET series of three days.
calibration small_calibration()
{
    calibration c;
    c.targets.resize(2);
    c.targets[0].output = {"34:sum", 34, reduction::sum};
    c.targets[0].value = 571;
    c.targets[0].sigma = 50;
    c.targets[1].output = {"509:max", 509, reduction::max};
    c.targets[1].value = 5.5;
    c.targets[1].sigma = 0.5;
    calib_series et;
    et.column = "ET";
    et.code = 34;
    // Year and day are read in pairs: day 0 and day 1 of 2000, then day 0 of 2001. In a run that
    // starts in 2000 with 365-day years these are the daily values 0, 1 and 365.
    et.year = {2000, 2000, 2001};
    et.yday = {0, 1, 0};
    et.value = {1.0, 2.0, 3.0};
    et.sigma = {0.5, 0.5, 1.0};
    c.series.push_back(et);
    member_plan plan;
    // One output is asked for before the calibration is added, so that the targets do not start at
    // index 0 and a forgotten offset would show.
    plan.outputs = {{"623:mean", 623, reduction::mean}};
    // Appends the two targets to the plan's outputs and the ET code to its series, and notes in c
    // where each group starts. The plan is dropped on return; the offsets in c are what scoring
    // needs later.
    calibration_plan(&c, &plan);
    EXPECT_EQ(c.target_offset, 1u);
    EXPECT_EQ(c.series_offset, 0u);
    EXPECT_EQ(plan.outputs.size(), 3u);
    EXPECT_EQ(plan.series_codes, std::vector<int>{34});
    return c;
}

member_outcome outcome(double et_sum, double lai, std::vector<float> et)
{
    member_outcome o;
    o.status = 0;
    o.first_year = 2000;
    o.summaries = {0.005, et_sum, lai};
    o.series = {std::move(et)};
    return o;
}

TEST(Calibration, ScoresAreChiSquareAndGaussianLogLikelihood)
{
    const calibration c = small_calibration();
    // Two years of 365 days, long enough to reach the observation in 2001 at index 365. The zeros
    // on the other days have no observation against them and so add nothing.
    std::vector<float> et(730, 0.0f);
    et[0] = 1.5f;    // residual 0.5 -> z 1
    et[1] = 2.0f;    // 0
    et[365] = 1.0f;  // residual -2 -> z 2
    member_outcome o = outcome(671, 5.0, et);
    calibration_score(c, &o);
    // targets: (671 - 571) / 50 = 2, (5 - 5.5) / 0.5 = -1; series 1 + 0 + 4.
    const double chi2 = 4 + 1 + 5;
    // One logarithm of sigma for each of the five residuals: the two targets, then the ET days
    // with 0.5, 0.5 and 1.0.
    const double log_sigma = std::log(50.0) + std::log(0.5) + 2 * std::log(0.5) + std::log(1.0);
    // The scores lie in one flat row: model value and chi-square for each target, then chi-square,
    // days, bias and rmse for the series, then the total chi-square and the log-likelihood.
    // calibration_columns must name them in this same order.
    ASSERT_EQ(o.scores.size(), 2 * 2 + 4 + 2u);
    EXPECT_EQ(o.scores[0], 671);
    EXPECT_DOUBLE_EQ(o.scores[1], 4);
    EXPECT_DOUBLE_EQ(o.scores[3], 1);
    EXPECT_DOUBLE_EQ(o.scores[4], 5);                       // chi-square of ET
    EXPECT_EQ(o.scores[5], 3);                              // days compared
    EXPECT_DOUBLE_EQ(o.scores[6], (0.5 + 0 - 2) / 3);       // bias
    // The squared residuals without their sigmas: 0.25 + 0 + 4 = 4.25 over three days.
    EXPECT_DOUBLE_EQ(o.scores[7], std::sqrt(4.25 / 3));     // rmse
    EXPECT_DOUBLE_EQ(o.scores[8], chi2);
    EXPECT_NEAR(o.scores[9], -chi2 / 2 - log_sigma - 5 * kLog2Pi / 2, 1e-12);
    // Scoring empties the daily series, so whatever needs the daily values must read them before
    // this call.
    EXPECT_TRUE(o.series.empty());
    EXPECT_EQ(calibration_columns(c),
              (std::vector<std::string>{"target_34:sum", "chi2_34:sum", "target_509:max", "chi2_509:max", "chi2_ET",
                                        "n_ET", "bias_ET", "rmse_ET", "chi2", "loglik"}));

    // Days outside the run are left out.
    member_outcome late = outcome(571, 5.5, std::vector<float>(365, 0.0f));
    // The run now covers 2001 alone. Both observations of 2000 fall before its first day, which
    // leaves one day to compare.
    late.first_year = 2001;
    calibration_score(c, &late);
    EXPECT_EQ(late.scores[5], 1);
}

TEST(Calibration, BestMembersAndLikelihoodWeights)
{
    const calibration c = small_calibration();
    // Row k of text and value and element k of outs describe the same member; the three lists must
    // grow together.
    member_table t;
    t.params.resize(1);
    t.params[0].label = "gl_smax";
    std::vector<member_outcome> outs;
    const double values[] = {0.004, 0.006, 0.008};
    const double et_sums[] = {671, 571, 471};  // member 2 matches the targets best
    for (int k = 0; k < 3; ++k) {
        t.text.push_back({format_number(values[k])});
        t.value.push_back({values[k]});
        // The zero ET series costs each member the same 4 + 16 + 9 = 29, and a leaf area of 5.5
        // meets its target. The totals are therefore 33, 29 and 33, and the ET sum alone decides
        // the order.
        outs.push_back(outcome(et_sums[k], 5.5, std::vector<float>(730, 0.0f)));
        calibration_score(c, &outs.back());
    }
    // A failed member has no scores but keeps its row, so the numbers of the members stay those of
    // the table.
    member_outcome failed;
    failed.status = 1;
    failed.messages = "Error: it failed\n";
    t.text.push_back({"0.01"});
    t.value.push_back({0.01});
    outs.push_back(failed);

    std::string csv, summary;
    // The 2 limits the rows of the best-members table; the weights in the summary still rest on
    // all three scored members.
    ASSERT_EQ(calibration_report(c, t, outs, 2, &csv, &summary), 0);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> v;
        std::size_t b = 0;
        for (std::size_t e; (e = csv.find('\n', b)) != std::string::npos; b = e + 1) v.push_back(csv.substr(b, e - b));
        return v;
    }();
    ASSERT_EQ(lines.size(), 3u);  // header and the two best
    EXPECT_EQ(lines[0].substr(0, 33), "rank,member,chi2,loglik,weight,gl");
    EXPECT_EQ(lines[1].substr(0, 4), "1,2,");
    // Members 1 and 3 tie at a chi-square of 33, and the one with the lower number comes first.
    EXPECT_EQ(lines[2].substr(0, 4), "2,1,");
    // Weights: chi-squares differ by 4 between member 2 and members 1 and 3,
    // so each of those weighs e^-2 of member 2.
    const double w2 = 1 / (1 + 2 * std::exp(-2.0));
    EXPECT_NE(summary.find("Best member: 2 of 4"), std::string::npos) << summary;
    EXPECT_NE(summary.find("34:sum: model 571, observed 571 +- 50, gap +0"), std::string::npos) << summary;
    char mean[64];
    std::snprintf(mean, sizeof mean, "gl_smax = %.6g", 0.006);  // symmetric weights around 0.006
    EXPECT_NE(summary.find(mean), std::string::npos) << summary;
    char ess[64];
    // The effective sample size is 1 over the sum of the squared weights. With e^-2 = 0.135 the
    // weights are about 0.787, 0.107 and 0.107, their squares add up to 0.642, and the size is
    // 1.6. The "of 3" leaves out the failed member, which "2 of 4" above counts.
    std::snprintf(ess, sizeof ess, "effective sample size %.1f of 3", 1 / (w2 * w2 + 2 * std::pow(w2 * std::exp(-2.0), 2)));
    EXPECT_NE(summary.find(ess), std::string::npos) << summary;
    // About 1.6 effective members: a warning and no spread.
    EXPECT_NE(summary.find("Warning: the weights rest on 1.6 effective members (below 30)"), std::string::npos)
        << summary;
    // The search starts at the heading of the weighted parameters, because the target lines of the
    // summary hold a "+-" of their own.
    EXPECT_EQ(summary.find("+-", summary.find("Likelihood-weighted")), std::string::npos) << summary;
}

TEST(Calibration, TheWeightedSpreadNeedsEnoughEffectiveMembers)
{
    // 40 members that fit the targets equally well: equal weights, an
    // effective sample size of 40, and gl_smax = 1 ... 40 has the weighted
    // mean 20.5 and standard deviation sqrt((40^2 - 1) / 12) = 11.5434.
    const calibration c = small_calibration();
    member_table t;
    t.params.resize(1);
    t.params[0].label = "gl_smax";
    std::vector<member_outcome> outs;
    for (int k = 1; k <= 40; ++k) {
        t.text.push_back({std::to_string(k)});
        t.value.push_back({static_cast<double>(k)});
        // The outcomes are identical, so each member weighs 1/40 and the effective size is 1 / (40
        // x (1/40)^2) = 40, above the limit of 30 named in the warning.
        outs.push_back(outcome(571, 5.5, std::vector<float>(730, 0.0f)));
        calibration_score(c, &outs.back());
    }
    std::string csv, summary;
    ASSERT_EQ(calibration_report(c, t, outs, 3, &csv, &summary), 0);
    EXPECT_NE(summary.find("effective sample size 40.0 of 40"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  gl_smax = 20.5 +- 11.5\n"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("Warning"), std::string::npos) << summary;
}

TEST(Results, OneRowPerMemberWithStatusMessageAndSummaries)
{
    member_table t;
    t.params.resize(2);
    t.params[0].label = "gl_smax";
    t.params[1].label = "SITE:1";
    // The table repeats the text of each cell as it was given, so the layered value "20 20" stays
    // in one field; the numeric values are not filled in here.
    t.text = {{"0.006", "20 20"}, {"0.004", "30"}};
    std::vector<member_outcome> outs(2);
    outs[0].status = 0;
    // A summary that is not a number becomes an empty field, as the end of the first row shows.
    outs[0].summaries = {0.1, std::nan("")};
    outs[1].status = 1;
    // The message column skips the information line, takes the error line and leaves out what
    // follows it. Its quotes are doubled and the field is quoted, as CSV needs for the comma
    // inside.
    outs[1].messages = "INFORMATION: reading mortality_normal.txt\nError in x, \"quoted\"\nsecond line\n";
    const std::vector<output_spec> outputs = {{"623:mean", 623, reduction::mean}, {"34:sum", 34, reduction::sum}};
    // Without a calibration there are no score columns. The failed member has no summaries, yet
    // its row keeps one empty field for each output so that the columns stay aligned.
    EXPECT_EQ(results_text(t, outputs, nullptr, outs),
              "member,gl_smax,SITE:1,status,message,623:mean,34:sum\n"
              "1,0.006,20 20,ok,,0.1,\n"
              "2,0.004,30,failed,\"Error in x, \"\"quoted\"\"\",,\n");
    // The messages file keeps the failed member's text whole, the information line included; the
    // member without messages gets no section.
    EXPECT_EQ(messages_text(outs), "== member 2 (failed)\n" + outs[1].messages);
}

TEST(Results, OutcomesTravelBetweenRanksWhole)
{
    member_outcome o;
    o.status = 1;
    // The length of 3 is given so that the zero byte becomes part of the string; packing must go
    // by length and not stop at that byte.
    o.messages = std::string("a\0b", 3) + "\nmessage";
    o.summaries = {1.5, -0.0, std::nan(""), 1e-300};
    o.scores = {3, 4};
    o.first_year = -5;
    o.spinup_years = 901;
    o.run_seconds = 0.25;
    const std::string bytes = outcome_pack(o);
    member_outcome back;
    ASSERT_EQ(outcome_unpack(bytes, &back), 0);
    EXPECT_EQ(back.status, 1);
    EXPECT_EQ(back.messages, o.messages);
    ASSERT_EQ(back.summaries.size(), 4u);
    EXPECT_EQ(back.summaries[0], 1.5);
    // Minus zero compares equal to zero and a NaN is unequal to itself, so the sign bit and isnan
    // are tested instead of equality.
    EXPECT_TRUE(std::signbit(back.summaries[1]));
    EXPECT_TRUE(std::isnan(back.summaries[2]));
    EXPECT_EQ(back.summaries[3], 1e-300);
    EXPECT_EQ(back.scores, o.scores);
    EXPECT_EQ(back.first_year, -5);
    EXPECT_EQ(back.spinup_years, 901);
    EXPECT_EQ(back.run_seconds, 0.25);

    std::string m;
    message_capture capture(&m);
    // The length must match exactly: three bytes too few and one byte too many are both refused.
    EXPECT_EQ(outcome_unpack(bytes.substr(0, bytes.size() - 3), &back), 1);
    EXPECT_EQ(outcome_unpack(bytes + "x", &back), 1);
    EXPECT_NE(m.find("cut short or corrupt"), std::string::npos);
}

}  // namespace
