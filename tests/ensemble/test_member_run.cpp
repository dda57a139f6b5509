// Members run in-process against the program run on the member's own
// files: the same daily values to the last bit, the same summaries, also
// through a spinup handed over in memory; failed members, and members that
// leave no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ensemble/ensemble_run.h"
#include "ensemble/member_files.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/results_csv.h"
#include "ensemble/summaries.h"
#include "base/message.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;
using pvtest::InFolder;
using pvtest::RunCase;

namespace {

// The bundled deciduous forest on two years of weather, started from its
// first-day state (no restart file).
void from_first_day(RunCase& c)
{
    c.set("1: start from the restart file below", "0");
    c.write();
}

member_plan plan_of(const std::string& outputs, std::vector<int> series)
{
    member_plan plan;
    std::string m;
    message_capture capture(&m);
    EXPECT_EQ(outputs_parse(outputs, &plan.outputs), 0) << m;
    plan.series_codes = std::move(series);
    return plan;
}

std::set<std::string> files_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs the member's files with the program (from the folder of the case)
// and checks its daily file against the in-process outcome: the kept
// series bit for bit, the summaries exactly.
void expect_program_agrees(RunCase& c, const ensemble_base& base, const member_overrides& o, const member_plan& plan,
                           const member_outcome& out, const std::string& tag)
{
    std::vector<int> codes;
    for (const output_spec& s : plan.outputs) codes.push_back(s.code);
    std::vector<std::string> inis;
    std::string m;
    {
        message_capture capture(&m);
        ASSERT_EQ(member_write_files(base, o, c.folder().string(), tag, codes, &inis), 0) << m;
    }
    for (const std::string& ini : inis) {
        std::string printed;
        ASSERT_EQ(pvtest::run_program(c.folder(), "'" + ini + "'", &printed), 0) << ini << "\n" << printed;
    }
    const std::string prefix = ini_first_value(pvtest::read_text(inis.back()), "OUTPUT_CONTROL", 1);
    const std::vector<float> daily = pvtest::read_floats(prefix + ".dayout");
    const std::size_t n = codes.size();
    ASSERT_EQ(daily.size() % n, 0u);
    const std::size_t days = daily.size() / n;
    ASSERT_GT(days, 0u);

    series_reducer r;
    reducer_start(&r, n);
    for (std::size_t d = 0; d < days; ++d) reducer_day(&r, static_cast<int>(d % 365), &daily[d * n]);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(reducer_result(r, i, plan.outputs[i].red), out.summaries[i]) << plan.outputs[i].label;

    for (std::size_t k = 0; k < plan.series_codes.size(); ++k) {
        std::size_t col = 0;
        while (codes[col] != plan.series_codes[k]) ++col;
        ASSERT_EQ(out.series[k].size(), days);
        for (std::size_t d = 0; d < days; ++d)
            ASSERT_EQ(out.series[k][d], daily[d * n + col]) << "code " << codes[col] << " day " << d;
    }
}

TEST(MemberRun, InProcessMembersMatchTheProgramOnTheirOwnFiles)
{
    RunCase c("deciduous_forest", "normal");
    from_first_day(c);
    InFolder here(c.folder());
    ensemble_base base;
    std::string m;
    {
        message_capture capture(&m);
        ASSERT_EQ(ensemble_base_read(c.ini(), "", &base), 0) << m;
    }
    // The soil N2O flux and the root-zone water potential are computed only
    // on request: a member that collects them must ask for them.
    const member_plan plan = plan_of("623,34:sum,509:max,20,3:max,461:sum,515", {34, 623, 461, 515});

    // EPC values, one of them checked and derived (the mortality's daily
    // rate); an INI value of the weather's scenario, which the member must
    // not take from the base case's weather; and layered soil values.
    member_table t;
    {
        std::vector<csv_row> rows;
        message_capture capture(&m);
        ASSERT_EQ(csv_parse("gl_smax,avg_proj_sla,annual_mortality,CLIM_CHANGE:3,SITE:1\n"
                            "0.0045,27.3,0.015,0.9,25 25 25 20 20 20 20\n"
                            "0.006,24,0.02,1,20 20 20 15 15 15 15\n",
                            "members.csv", &rows),
                  0);
        ASSERT_EQ(member_table_parse(rows, "members.csv", &t), 0) << m;
    }
    std::vector<member_outcome> outs(2);
    for (std::size_t k = 0; k < 2; ++k) {
        member_overrides o;
        member_overrides_make(t, k, &o);
        ASSERT_EQ(member_run(base, o, plan, &outs[k]), 0) << outs[k].messages;
        expect_program_agrees(c, base, o, plan, outs[k], "member" + std::to_string(k + 1));
    }
    // The drier weather and thinner leaves change the water use.
    EXPECT_NE(outs[0].summaries[1], outs[1].summaries[1]);
    EXPECT_EQ(outs[0].first_year, 2000);
}

TEST(MemberRun, ASpinupHandsItsEndStateToTheRunInMemory)
{
    RunCase c("deciduous_forest", "spinup");
    c.write();
    InFolder here(c.folder());
    ensemble_base base;
    std::string m;
    {
        message_capture capture(&m);
        // The normal run's restart file does not exist: the spinup's record takes its place.
        ASSERT_FALSE(fs::exists("deciduous_forest.restart"));
        ASSERT_EQ(ensemble_base_read("deciduous_forest_normal.ini", c.ini(), &base), 0) << m;
    }
    const member_plan plan = plan_of("623:sum,509:max", {623});
    member_overrides o;
    o.epc = {{52, 0.005}, {29, 25}};  // gl_smax, leaf_cn
    member_outcome out;
    ASSERT_EQ(member_run(base, o, plan, &out), 0) << out.messages;
    EXPECT_GE(out.spinup_years, 300);
    expect_program_agrees(c, base, o, plan, out, "chain");
}

TEST(MemberRun, FailedMembersKeepTheirMessageAndNeverStopTheOthers)
{
    RunCase c("deciduous_forest", "normal");
    from_first_day(c);
    InFolder here(c.folder());
    const std::set<std::string> before = files_in(c.folder());
    ensemble_base base;
    std::string m;
    member_table t;
    {
        message_capture capture(&m);
        ASSERT_EQ(ensemble_base_read(c.ini(), "", &base), 0) << m;
        std::vector<csv_row> rows;
        ASSERT_EQ(csv_parse("avg_proj_sla,TIME_DEFINE:2\n24,2\n-1,2\n24,two\n30,2\n", "m.csv", &rows), 0);
        ASSERT_EQ(member_table_parse(rows, "m.csv", &t), 0) << m;
    }
    const member_plan plan = plan_of("34:sum", {});
    std::vector<member_outcome> one, three;
    ensemble_options opt;
    opt.threads = 1;
    ASSERT_EQ(ensemble_run(base, t, plan, opt, &one), 0);
    opt.threads = 3;
    ASSERT_EQ(ensemble_run(base, t, plan, opt, &three), 0);

    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0].status, 0);
    EXPECT_EQ(one[1].status, 1);
    EXPECT_EQ(first_message_line(one[1].messages),
              "Error in epc_init(): avg_proj_sla must be above 0, not -1 (override of value 48 of EPC file "
              "deciduous_forest.epc)");
    EXPECT_EQ(one[2].status, 1);
    EXPECT_NE(first_message_line(one[2].messages).find("Error reading"), std::string::npos) << one[2].messages;
    EXPECT_EQ(one[3].status, 0);
    EXPECT_NE(one[0].summaries[0], one[3].summaries[0]);
    // The same table whatever the number of threads.
    EXPECT_EQ(results_text(t, plan.outputs, nullptr, one), results_text(t, plan.outputs, nullptr, three));
    // No member wrote a file.
    EXPECT_EQ(files_in(c.folder()), before);
}

TEST(MemberRun, ASpinupCaseNeedsARunThatStartsFromItsRecord)
{
    RunCase c("deciduous_forest", "spinup");
    c.write();
    RunCase n("deciduous_forest", "normal");
    from_first_day(n);
    InFolder here(c.folder());
    pvtest::write_text("normal.ini", n.ini_text());
    ensemble_base base;
    std::string m;
    message_capture capture(&m);
    EXPECT_EQ(ensemble_base_read("normal.ini", c.ini(), &base), 1);
    EXPECT_NE(m.find("must start from a restart record"), std::string::npos) << m;
}

}  // namespace
