// pointvesk-score on a tiny synthetic run: a real two-year run whose daily
// binary file is then overwritten with hand-chosen values, scored against a
// hand-written observation file; its refusals of bad input and of outputs
// that would replace an input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "../whole_run/run_case.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string x; std::getline(in, x, ',');) f.push_back(x);
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

// The row of a score table for a variable and scale, by column name.
std::map<std::string, std::string> score_row(const std::string& path, const std::string& variable,
                                             const std::string& scale)
{
    const std::vector<std::string> lines = pvtest::read_lines(path);
    std::map<std::string, std::string> row;
    if (lines.empty()) return row;
    const std::vector<std::string> head = split(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = split(lines[i]);
        if (f.size() != head.size() || f[0] != variable || f[2] != scale) continue;
        for (std::size_t k = 0; k < head.size(); ++k) row[head[k]] = f[k];
    }
    return row;
}

double num(const std::map<std::string, std::string>& row, const std::string& column)
{
    const auto it = row.find(column);
    if (it == row.end() || it->second.empty()) return NAN;
    return std::stod(it->second);
}

class ScoreProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        run_.set("1: start from the restart file below", "0");
        std::string out;
        ASSERT_EQ(run_.run(&out), 0) << out;
        // The daily file's codes: 20 3 509 623 620 622 34 638 636 651. GPP
        // (623) of the first four days 2 2 5 3 gC m-2 d-1, ET (34) 1 mm every
        // day, NEE (622) 0 every day but the last, 0.25 gC m-2 d-1.
        const std::string dayout = run_.path(run_.prefix() + ".dayout");
        std::vector<float> v = pvtest::read_floats(dayout);
        ASSERT_EQ(v.size(), 730u * 10);
        std::fill(v.begin(), v.end(), 0.0f);
        const float gpp[4] = {0.002f, 0.002f, 0.005f, 0.003f};
        for (int d = 0; d < 730; ++d) {
            if (d < 4) v[d * 10 + 3] = gpp[d];
            v[d * 10 + 6] = 1.0f;
        }
        v[729 * 10 + 5] = 0.00025f;
        std::string bytes(v.size() * 4, '\0');
        std::memcpy(bytes.data(), v.data(), bytes.size());  // the test host is little-endian, as the file
        pvtest::write_text(dayout, bytes);
        pvtest::write_text(run_.path("obs.csv"),
                           "year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc\n"
                           "2000,1,1,1,,,0.5,1\n"
                           "2000,2,2,1,,,1.0,1\n"
                           "2000,3,3,1,,,1.5,1\n"
                           "2000,4,4,1,,,2.0,1\n"
                           "2000,5,100,0.1,,,,\n"
                           "2001,365,,,0.5,1,,\n");
    }
    pvtest::ShellResult score(const std::string& args)
    {
        return pvtest::shell(run_.folder(), std::string(PV_SCORE_BINARY) + " " + args);
    }
    pvtest::RunCase run_{"deciduous_forest", "normal"};
};

TEST_F(ScoreProgram, HandWorkedScoresOfASyntheticRun)
{
    const pvtest::ShellResult r =
        score(run_.ini() + " --observations obs.csv --out scores.csv --min-qc 0.5 --pairs pairs.csv");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // GPP: tower 1 2 3 4 against model 2 2 5 3 (day 5 is below the quality share).
    auto g = score_row(run_.path("scores.csv"), "GPP", "daily");
    ASSERT_FALSE(g.empty()) << pvtest::read_text(run_.path("scores.csv"));
    EXPECT_EQ(g["unit"], "gC m-2 d-1");
    EXPECT_EQ(g["n"], "4");
    EXPECT_DOUBLE_EQ(num(g, "obs_mean"), 2.5);
    EXPECT_NEAR(num(g, "model_mean"), 3.0, 1e-6);
    EXPECT_NEAR(num(g, "bias"), 0.5, 1e-6);
    EXPECT_NEAR(num(g, "rmse"), 1.224744871391589, 1e-6);
    EXPECT_NEAR(num(g, "nme"), 1.0, 1e-6);
    EXPECT_NEAR(num(g, "sd_ratio"), 1.0954451150103321, 1e-6);
    EXPECT_NEAR(num(g, "r"), 0.5477225575051661, 1e-6);
    EXPECT_NEAR(num(g, "score_bias"), 0.6394073191618971, 1e-6);
    EXPECT_NEAR(num(g, "score_rmse"), 0.36787944117144233, 1e-6);
    EXPECT_NEAR(num(g, "score"), (0.6394073191618971 + 2 * 0.36787944117144233) / 3, 1e-6);
    EXPECT_EQ(g["benchmark_fit"], "in_sample");
    EXPECT_EQ(score_row(run_.path("scores.csv"), "GPP", "monthly")["n"], "0");
    // ET: tower 0.5 1 1.5 2 against 1 a day; NEE: the last day of the run.
    auto e = score_row(run_.path("scores.csv"), "ET", "daily");
    EXPECT_EQ(e["unit"], "mm d-1");
    EXPECT_NEAR(num(e, "bias"), -0.25, 1e-12);
    EXPECT_NEAR(num(e, "nme"), 2.0 / 2.0, 1e-12);  // |0.5| + 0 + 0.5 + 1 over 0.75 + 0.25 + 0.25 + 0.75
    EXPECT_DOUBLE_EQ(num(e, "sd_ratio"), 0.0);
    auto n = score_row(run_.path("scores.csv"), "NEE", "daily");
    EXPECT_EQ(n["n"], "1");
    EXPECT_NEAR(num(n, "model_mean"), 0.25, 1e-7);
    // The benchmarks' weather: the run's met file on the observed days.
    const std::vector<std::string> pairs = pvtest::read_lines(run_.path("pairs.csv"));
    ASSERT_EQ(pairs.size(), 7u);
    EXPECT_EQ(pairs[0], "year,doy,SW_IN,TA,VPD,GPP_obs,GPP_model,NEE_obs,NEE_model,ET_obs,ET_model");
    EXPECT_EQ(split(pairs[5])[5], "");  // below the quality share
    // Without the filter the fifth day counts.
    ASSERT_EQ(score(run_.ini() + " --observations obs.csv --out all.csv").status, 0);
    EXPECT_EQ(score_row(run_.path("all.csv"), "GPP", "daily")["n"], "5");
}

TEST_F(ScoreProgram, DrawsTheReport)
{
    const pvtest::ShellResult r = score(run_.ini() + " --observations obs.csv --out s.csv --plot report.png");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = pvtest::read_text(run_.path("report.png"));
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    for (const auto& e : fs::directory_iterator(run_.folder()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(ScoreProgram, RefusesBadInputAndKeepsTheInputs)
{
    pvtest::write_text(run_.path("old.csv"), "year,yday,GPP\n1990,1,1\n1991,200,2\n");
    pvtest::write_text(run_.path("bad.csv"), "year,yday,GPP\n2000,1,1\n2000,2,1.5.2\n");
    // The log of a finished spinup, whose years are no calendar years.
    pvtest::write_text(run_.path("deciduous_forest_spinup.log"),
                       "spinyears = 2\n\nSIMULATION STATUS [0 - failure; 1 - success]\n1\n");
    const std::string obs = pvtest::read_text(run_.path("obs.csv"));
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {run_.ini() + " --observations old.csv --out s.csv",
         "no day of the observation file old.csv (1990 to 1991) lies in the run (2000 to 2001)"},
        {run_.ini() + " --observations bad.csv --out s.csv", "bad.csv, line 3: the GPP value '1.5.2' is not a number"},
        {run_.ini() + " --observations obs.csv --out obs.csv", "the score table obs.csv is the same file as the observation file obs.csv"},
        {run_.ini() + " --observations obs.csv --out s.csv --plot s.csv", "the plot s.csv is the same file as the score table s.csv"},
        {"deciduous_forest_spinup.ini --observations obs.csv --out s.csv", "is a spinup run"},
        {"missing.ini --observations obs.csv --out s.csv", "missing.ini"},
    };
    for (const auto& c : cases) {
        const pvtest::ShellResult r = score(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(run_.path("s.csv"))) << c.args;
    }
    EXPECT_EQ(pvtest::read_text(run_.path("obs.csv")), obs);
}

}  // namespace
