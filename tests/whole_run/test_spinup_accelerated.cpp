// The accelerated spinup against the standard one on the deciduous forest
// (two weather years): a third of the years or fewer, the same 1088-byte
// restart record for the normal run, an end state nearer the standard
// spinup's than the standard spinup itself comes in as many years, and one
// that is steady: the slow pools stay where it put them when the run goes
// on under the same weather, CO2 and deposition.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ini.h"
#include "run/entry.h"
#include "run/restart_io.h"
#include "run/spinup_accelerated.h"
#include "run/run_driver.h"
#include "run/vesk.h"
#include "run_case.h"
#include "test_util.h"

namespace {

// A spinup by the given method, as the program runs it; its years.
int spinup_years(const std::string& ini, int mode)
{
    auto r = std::make_unique<entry_records>();
    std::string name = ini;
    char prog[] = "pointvesk";
    char* args[] = {prog, name.data(), nullptr};
    pvtest::Stdout quiet;
    r->spinup_mode = mode;
    if (entry_read(2, args, r.get())) return -1;
    const int failed = run_driver_finish(&r->driver);
    const int years = r->veskout.spinup_years;
    if (entry_finish(r.get(), failed) != 0) return -1;
    return years;
}

restart_data_struct record(const std::string& path)
{
    restart_data_struct rec{};
    file f{};
    std::snprintf(f.name, sizeof f.name, "%s", path.c_str());
    EXPECT_EQ(file_open(&f, 'r'), 0) << path;
    EXPECT_EQ(restart_read_record(&f, &rec), 0) << path;
    std::fclose(f.ptr);
    return rec;
}

struct Slow {
    double stem, croot, cwd, soil3, soil4;
};
Slow slow(const restart_data_struct& r)
{
    return {r.deadstemc, r.deadcrootc, r.cwdc, r.soil3c, r.soil4c};
}

TEST(AcceleratedSpinup, AThirdOfTheYearsAndASteadyEndState)
{
    pvtest::RunCase c("deciduous_forest", "spinup");
    c.set("maximum number of spinup years", "6000");
    c.set_codes("ANNUAL_OUTPUT", {638});  // soil carbon at the end of each year
    c.write();
    pvtest::InFolder here(c.folder());
    const int standard = spinup_years(c.ini(), SPINUP_STANDARD);
    ASSERT_GT(standard, 0);
    std::filesystem::rename("deciduous_forest.restart", "standard.restart");
    const std::vector<float> soilc = pvtest::read_floats(c.path("deciduous_forest_spinup.annout"));
    ASSERT_EQ(soilc.size(), static_cast<std::size_t>(standard));
    const int accelerated = spinup_years(c.ini(), SPINUP_ACCELERATED);
    ASSERT_GT(accelerated, 0);
    EXPECT_LE(3 * accelerated, standard);
    EXPECT_EQ(accelerated % 2, 0);  // whole met cycles: the next run starts on the first weather year
    EXPECT_NE(pvtest::read_text(c.path("deciduous_forest_spinup.log")).find("soil carbon trend"), std::string::npos);
    ASSERT_EQ(std::filesystem::file_size("deciduous_forest.restart"), static_cast<std::uintmax_t>(RESTART_RECORD_SIZE));
    const restart_data_struct end = record("standard.restart");
    const restart_data_struct fast = record("deciduous_forest.restart");
    const Slow put = slow(fast);
    auto soil = [](const restart_data_struct& r) { return r.soil1c + r.soil2c + r.soil3c + r.soil4c; };
    // Of the way the standard spinup still goes after as many years, the
    // accelerated one has done more than half.
    const double behind = std::fabs(soilc[static_cast<std::size_t>(accelerated) - 1] - soil(end));
    EXPECT_LT(std::fabs(soil(fast) - soil(end)), 0.5 * behind);

    // The normal run starts from it and runs 20 more years under the
    // spinup's weather, CO2 and deposition: the slow pools stay within 1 %.
    c.load("deciduous_forest_normal.ini");
    c.set("simulation years", "20");
    c.set("1: write the end state", "1");
    c.set("output restart file", "after.restart");
    c.set("constant CO2 concentration", "380.0");
    ASSERT_EQ(c.run(), 0);
    const Slow after = slow(record("after.restart"));
    EXPECT_NEAR(after.stem / put.stem, 1, 0.01);
    EXPECT_NEAR(after.croot / put.croot, 1, 0.01);
    EXPECT_NEAR(after.cwd / put.cwd, 1, 0.01);
    EXPECT_NEAR(after.soil3 / put.soil3, 1, 0.01);
    EXPECT_NEAR(after.soil4 / put.soil4, 1, 0.01);
}

}  // namespace
