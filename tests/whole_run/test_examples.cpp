// Every bundled example, run as a user runs it: the spinup writes a restart
// file, the normal run continues from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "run_case.h"

namespace fs = std::filesystem;

namespace {

class Example : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        name_ = GetParam();
        // The input files of every example folder, as in examples/: the
        // shared weather, and the plant types a managed example shares with
        // an unmanaged one.
        folder_ = root_.path() / name_;
        for (const auto& dir : fs::directory_iterator(PV_EXAMPLES)) {
            if (!dir.is_directory()) continue;
            const fs::path to = root_.path() / dir.path().filename();
            fs::create_directories(to);
            for (const auto& e : fs::directory_iterator(dir.path())) {
                const std::string ext = e.path().extension().string();
                if (e.is_regular_file() && (ext == ".ini" || ext == ".epc" || ext == ".txt" || ext == ".mtc"))
                    fs::copy_file(e.path(), to / e.path().filename());
            }
        }
    }
    int run(const std::string& phase, std::string* out)
    {
        return pvtest::run_program(folder_, name_ + "_" + phase + ".ini", out);
    }
    std::string file(const std::string& suffix) const { return (folder_ / (name_ + suffix)).string(); }

    pvtest::TempDir root_;
    std::string name_;
    fs::path folder_;
};

double restart_soilc(const std::string& path)
{
    std::string bytes = pvtest::read_text(path);
    if (bytes.size() != 1088u) return std::nan("");
    double sum = 0;
    for (std::size_t at = 416; at < 448; at += 8) {
        std::uint64_t u = 0;
        for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
        double x;
        std::memcpy(&x, &u, 8);
        sum += x;
    }
    return sum;
}

TEST_P(Example, SpinupReachesSteadyStateAndTheNormalRunContinuesIt)
{
    std::string out;
    ASSERT_EQ(run("spinup", &out), 0) << out;
    int spinyears = -1;
    for (const std::string& line : pvtest::read_lines(file("_spinup.log")))
        std::sscanf(line.c_str(), "spinyears = %d", &spinyears);
    // Steady before the year limit of the example (6000).
    EXPECT_GT(spinyears, 0);
    EXPECT_LT(spinyears, 6000);
    const double spun = restart_soilc(file(".restart"));
    EXPECT_GT(spun, 1.0);

    ASSERT_EQ(run("normal", &out), 0) << out;
    EXPECT_EQ(pvtest::last_lines(file("_normal.log"), 2),
              (std::vector<std::string>{"SIMULATION STATUS [0 - failure; 1 - success]", "1"}));
    // Daily outputs: 10 variables, soil carbon the eighth; never not-a-number.
    std::vector<float> day = pvtest::read_floats(file("_normal.dayout"));
    ASSERT_EQ(day.size(), 11u * 365 * 10);
    for (std::size_t i = 0; i < day.size(); ++i) ASSERT_TRUE(std::isfinite(day[i])) << i;
    EXPECT_NEAR(day[7], spun, 1e-3 * spun);
    for (const char* suffix : {"_normal.monavgout", "_normal.annavgout", "_normal.annout"})
        for (float x : pvtest::read_floats(file(suffix))) ASSERT_TRUE(std::isfinite(x)) << suffix;

    // A repeated run gives byte-identical outputs.
    std::string first = pvtest::read_text(file("_normal.dayout"));
    std::string first_ann = pvtest::read_text(file("_normal_ann.txt"));
    ASSERT_EQ(run("normal", &out), 0) << out;
    EXPECT_TRUE(pvtest::read_text(file("_normal.dayout")) == first);
    EXPECT_EQ(pvtest::read_text(file("_normal_ann.txt")), first_ann);
}

INSTANTIATE_TEST_SUITE_P(Bundled, Example,
                         ::testing::Values("deciduous_forest", "evergreen_forest", "grassland", "c4_crop",
                                           "managed_grassland", "managed_forest"));

}  // namespace
