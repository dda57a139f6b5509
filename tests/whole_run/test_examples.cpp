// Every bundled example, run as a user runs it: the spinup writes a restart
// file, the normal run continues from it.
#include <gtest/gtest.h>

#include <algorithm>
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

// Observed ranges for the ecosystem of an example (docs/plausibility.md
// gives the sources) and the wide bands asserted on the model.
struct Plausibility {
    const char* example;
    const char* gpp;  // observed ranges, as printed
    const char* npp;
    const char* et;
    const char* lai;
    const char* soilc;
    double gpp_lo, gpp_hi, lai_lo, lai_hi;  // bands asserted [gC m-2 yr-1], [m2 m-2]
};

const Plausibility PLAUSIBILITY[] = {
    {"deciduous_forest", "1000-2000", "400-1100", "570 at the flux site nearby; about 1100 for forested catchments",
     "3-7 (5.5 measured nearby)",
     "5-30 (biome mean about 17)", 800, 4000, 2, 10},
    {"evergreen_forest", "900-2600", "400-1200", "about 1100 for forested catchments", "3-10", "5-30 (biome mean about 15)", 800, 4000, 2, 10},
    {"grassland", "500-1500", "200-800", "about 750 for grassed catchments", "1-5", "5-30 (biome mean about 12)", 200, 3000, 0.5, 8},
    {"c4_crop", "1300-2200 (maize)", "700-1200 (maize)", "about 500-700 in the maize season; about 750 for the year",
     "4-6 (maize)", "4-15 (cropland)", 200, 3000, 0.5, 8},
    {"managed_grassland", "500-1500", "200-800", "about 750 for grassed catchments", "1-5", "5-30 (biome mean about 12)",
     200, 3000, 0.5, 8},
    {"managed_forest", "1000-2000", "400-1100", "570 at the flux site nearby; about 1100 for forested catchments",
     "3-7 (5.5 measured nearby)", "5-30 (biome mean about 17)", 800, 4000, 2, 10},
};

// The eleven-year normal run of each example after its spinup, on the real
// weather, beside observed ranges for such ecosystems. Only wide bands are
// asserted (a wrong number is the regression suite's to catch); where the
// example lies outside the observed range, docs/plausibility.md says so.
TEST_P(Example, PlausibleBesideObservedRanges)
{
    std::string out;
    ASSERT_EQ(run("spinup", &out), 0) << out;
    ASSERT_EQ(run("normal", &out), 0) << out;
    const Plausibility* p = nullptr;
    for (const Plausibility& q : PLAUSIBILITY)
        if (name_ == q.example) p = &q;
    ASSERT_NE(p, nullptr);

    // Daily outputs of the example: 20 soil water, 3 air temperature, 509
    // LAI, 623 GPP, 620 NPP, 622 NEE, 34 ET, 638 soil carbon, 636
    // vegetation carbon, 651 top soil temperature.
    const std::vector<float> day = pvtest::read_floats(file("_normal.dayout"));
    constexpr int NVAR = 10, YEARS = 11;
    ASSERT_EQ(day.size(), std::size_t{YEARS} * 365 * NVAR);
    double gpp = 0, npp = 0, et = 0, soilc = 0, tavg = 0, lai = 0;
    for (int y = 0; y < YEARS; ++y) {
        double lai_max = 0;
        for (int d = 0; d < 365; ++d) {
            const float* v = &day[NVAR * (365 * y + d)];
            lai_max = std::max(lai_max, double(v[2]));
            gpp += 1000.0 * v[3] / YEARS;  // kgC -> gC
            npp += 1000.0 * v[4] / YEARS;
            et += v[6] / YEARS;
            soilc += v[7] / (365.0 * YEARS);
            tavg += v[1] / (365.0 * YEARS);
        }
        lai += lai_max / YEARS;
    }
    double prcp = 0;  // mean annual precipitation from the annual text file
    const std::vector<std::string> ann = pvtest::last_lines(file("_normal_ann.txt"), YEARS);
    for (const std::string& line : ann) prcp += std::stod(line.substr(line.find(' '))) / YEARS;

    std::printf("Plausibility of %s on the Oak Ridge weather 2000-2010 (mean %.1f degC, %.0f mm a year), the 11 "
                "years after the spinup:\n",
                name_.c_str(), tavg, prcp);
    std::printf("  %-38s %10s   %s\n", "quantity", "model", "observed range");
    std::printf("  %-38s %10.0f   %s\n", "mean annual GPP [gC m-2 yr-1]", gpp, p->gpp);
    std::printf("  %-38s %10.0f   %s\n", "mean annual NPP [gC m-2 yr-1]", npp, p->npp);
    std::printf("  %-38s %10.0f   %s\n", "mean annual ET [mm yr-1]", et, p->et);
    std::printf("  %-38s %10.2f   %s\n", "mean of the annual maximum LAI [m2 m-2]", lai, p->lai);
    std::printf("  %-38s %10.2f   %s\n", "mean soil carbon [kgC m-2]", soilc, p->soilc);

    EXPECT_GT(gpp, p->gpp_lo);
    EXPECT_LT(gpp, p->gpp_hi);
    // Carbon-use efficiency of plants: about half of GPP becomes NPP.
    EXPECT_GT(npp / gpp, 0.3);
    EXPECT_LT(npp / gpp, 0.7);
    // Evapotranspiration stays below the precipitation (no groundwater here).
    EXPECT_GT(et, 200);
    EXPECT_LT(et, prcp);
    EXPECT_GT(lai, p->lai_lo);
    EXPECT_LT(lai, p->lai_hi);
    EXPECT_GT(soilc, 2);
    EXPECT_LT(soilc, 40);
}

INSTANTIATE_TEST_SUITE_P(Bundled, Example,
                         ::testing::Values("deciduous_forest", "evergreen_forest", "grassland", "c4_crop",
                                           "managed_grassland", "managed_forest"));

}  // namespace
