// Managed land over whole runs: the bundled crop, grassland and forest
// calendars run their full length from their own folders, keep the water,
// carbon and nitrogen books closed (also counting what lies on the site
// outside the balanced stores) and take something off the site in every
// year of the events; autumn ploughing completes on any day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "management/mgm_fixture.h"
#include "run/driver_setup.h"
#include "run/entry.h"
#include "run_case.h"
#include "whole_run/driven_run.h"

namespace fs = std::filesystem;

namespace {

// The working directory of an in-process run (event and yearly files are
// looked up there).
struct InFolder {
    fs::path old;
    explicit InFolder(const fs::path& p) : old(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(old); }
};

// One bundled example copied with the weather and the folder of a shared
// EPC file, keeping the layout its INI file names them by.
class ExampleSite {
public:
    explicit ExampleSite(const std::string& name) : name_(name)
    {
        copy("data");
        copy(name);
        // an EPC file of another example: "../<folder>/<file>"
        std::istringstream in(pvtest::read_text(folder() / (name + "_normal.ini")));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("../", 0) == 0 && line.find(".epc") != std::string::npos) {
                const std::string path = line.substr(0, line.find(' '));
                copy(path.substr(3, path.find('/', 3) - 3));
            }
        }
    }
    fs::path folder() const { return dir_.path() / name_; }
    std::string ini(const std::string& phase) const { return name_ + "_" + phase + ".ini"; }
    // Replaces the value part of the first line whose comment contains `comment`.
    void set(const std::string& phase, const std::string& comment, const std::string& value) const
    {
        const fs::path p = folder() / ini(phase);
        std::istringstream in(pvtest::read_text(p.string()));
        std::string out, line;
        bool done = false;
        while (std::getline(in, line)) {
            const std::size_t at = line.find(comment);
            if (!done && at != std::string::npos && at > 0 && line[at - 1] == ' ') {
                line = value + "    " + line.substr(at);
                done = true;
            }
            out += line + "\n";
        }
        ASSERT_TRUE(done) << "no line with the comment: " << comment;
        pvtest::write_text(p.string(), out);
    }
    int run(const std::string& phase, std::string* out) const
    {
        std::string args = "'";
        args += ini(phase);
        args += "'";
        return pvtest::run_program(folder(), args, out);
    }

private:
    void copy(const std::string& sub)
    {
        fs::create_directories(dir_.path() / sub);
        for (const auto& e : fs::directory_iterator(fs::path(PV_EXAMPLES) / sub)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".ini" || ext == ".epc" || ext == ".txt" || ext == ".mtc"))
                fs::copy_file(e.path(), dir_.path() / sub / e.path().filename());
        }
    }
    pvtest::TempDir dir_;
    std::string name_;
};

// Carbon taken off the site in a year, by event, and the year's NPP [kgC m-2].
struct YearFigures {
    double thinned, mown, harvested, grazed, npp;
};

struct RunResult {
    int ok = 0;
    double wbalance = 0, cbalance = 0, nbalance = 0;  // largest day-to-day change of the balances
    double site_c = 0, site_n = 0;                    // the same for the site's books
    double store_c = 0, store_n = 0;
    std::vector<YearFigures> years;
};

// A normal run in-process from `folder`, with its daily checks: every output
// variable finite, and the site's carbon and nitrogen books, which also hold
// the standing dead biomass, the cut residue and the ploughing pool.
RunResult run_in_process(const fs::path& folder, const std::string& ini)
{
    InFolder here(folder);
    RunResult res;
    pvtest::DrivenRun run;
    EXPECT_EQ(pvtest::driven_start(ini, &run), 0);
    driver_struct* d = run.d;
    if (!d) return res;
    double old_c = 0, old_n = 0;
    bool first = true;
    cstate_struct c0 = d->cs;  // at the start of the year
    double npp = 0;
    const int failed = pvtest::driven_steps(
        &run,
        [&](driver_struct& day) {
            npp += day.summary.daily_npp;
            if (int code = pvtest::first_nonfinite_code(day); code >= 0) {
                ADD_FAILURE() << "output code " << code << " is " << *day.output_map[code] << " in year " << day.simyr
                              << " day " << day.yday;
                day.ok = 0;
            }
            const double c = mgmtest::site_carbon_books(day.cs), n = mgmtest::site_nitrogen_books(day.ns);
            if (!first) {
                res.site_c = std::max(res.site_c, std::fabs(c - old_c));
                res.site_n = std::max(res.site_n, std::fabs(n - old_n));
            }
            old_c = c, old_n = n, first = false;
        },
        [&](driver_struct& year) {
            res.years.push_back({year.cs.THN_transportC - c0.THN_transportC, year.cs.MOW_transportC - c0.MOW_transportC,
                                 year.cs.HRV_transportC - c0.HRV_transportC, year.cs.GRZsnk - c0.GRZsnk, npp});
            c0 = year.cs;
            npp = 0;
        });
    EXPECT_EQ(failed, 0) << "run failed in year " << d->simyr - 1 << " day " << d->yday - 1;
    EXPECT_EQ(entry_finish(run.r.get(), failed), failed);
    res.ok = failed == 0;
    res.wbalance = d->ws.balance, res.cbalance = d->cs.balance, res.nbalance = d->ns.balance;
    res.store_c = d->summary.totalc;
    res.store_n = d->summary.soiln;
    return res;
}

void expect_closed_books(const RunResult& r, const std::string& what)
{
    const double c = 1e-8 * std::max(1.0, r.store_c), n = 1e-8 * std::max(1.0, r.store_n);
    EXPECT_LT(r.wbalance, 1e-8) << what;
    EXPECT_LT(r.cbalance, c) << what;
    EXPECT_LT(r.nbalance, n) << what;
    EXPECT_LT(r.site_c, c) << what << ": carbon left the site unbooked";
    EXPECT_LT(r.site_n, n) << what << ": nitrogen left the site unbooked";
}

class ManagedExample : public ::testing::TestWithParam<const char*> {};

TEST_P(ManagedExample, RunsItsFullLengthFromItsFolderWithClosedBooks)
{
    const std::string name = GetParam();
    ExampleSite site(name);
    std::string out;
    ASSERT_EQ(site.run("spinup", &out), 0) << out;
    ASSERT_EQ(site.run("normal", &out), 0) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;

    const RunResult r = run_in_process(site.folder(), site.ini("normal"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.years.size(), 11u);
    expect_closed_books(r, name);

    // What the calendar takes off the site, beside observed ranges
    // (docs/plausibility.md); only wide bands are asserted.
    double off = 0, grazed = 0, npp = 0;
    for (const YearFigures& f : r.years) {
        off += 1000 * (f.thinned + f.mown + f.harvested) / 11;  // gC m-2 yr-1
        grazed += 1000 * f.grazed / 11;
        npp += 1000 * f.npp / 11;
    }
    std::printf("Managed example %s, the 11 years after the spinup [gC m-2 yr-1]:\n", name.c_str());
    std::printf("  mean yearly carbon taken off the site %8.1f (%.1f t of dry matter ha-1 at 45 %% carbon)\n", off,
                off / 45);
    if (grazed > 0) std::printf("  mean yearly carbon eaten by the herd   %8.1f\n", grazed);
    std::printf("  mean yearly NPP                       %8.1f\n", npp);
    EXPECT_GT(off, 50) << name;
    EXPECT_LT(off, 1500) << name;
    for (std::size_t y = 0; y < r.years.size(); ++y) {
        const YearFigures& f = r.years[y];
        EXPECT_GT(f.npp, 0.1) << name << " year " << y;  // kgC m-2 yr-1
        if (name == "c4_crop") {
            EXPECT_GT(f.harvested, 0.05) << "year " << y;  // the grain, every year
        } else if (name == "managed_grassland") {
            EXPECT_GT(f.mown, 0.01) << "year " << y;
            EXPECT_GT(f.grazed, 0.01) << "year " << y;
        } else {
            // thinned in 2001, 2005 and 2009 only
            if (y == 1 || y == 5 || y == 9)
                EXPECT_GT(f.thinned, 0.5) << "year " << y;
            else
                EXPECT_EQ(f.thinned, 0) << "year " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Calendars, ManagedExample,
                         ::testing::Values("c4_crop", "managed_grassland", "managed_forest"));

// Autumn ploughing of a bare field: on a day without plant demand the
// allocation once failed with a negative-GPP error, 1 to 30 days after
// ploughing, in most of these runs.
TEST(ManagedCycle, AutumnPloughingCompletesOnAnyDay)
{
    ExampleSite crop("c4_crop");
    ExampleSite grass("grassland");
    std::string out;
    ASSERT_EQ(crop.run("spinup", &out), 0) << out;
    ASSERT_EQ(grass.run("spinup", &out), 0) << out;
    grass.set("normal", "ploughing flag", "1");
    grass.set("normal", "depth class", "2 1 1 1 1 1 1");
    grass.set("normal", "daily release of the ploughed material", "0.05 0 0 0 0 0 0");
    for (int day : {265, 280, 300, 330, 360}) {
        const std::string days = std::to_string(day) + " -1 -1 -1 -1 -1 -1";
        crop.set("normal", "ploughing days of the year", days);
        grass.set("normal", "ploughing days of the year", days);
        for (const ExampleSite* site : {&crop, &grass}) {
            const RunResult r = run_in_process(site->folder(), site->ini("normal"));
            EXPECT_TRUE(r.ok) << "ploughing on day " << day;
            expect_closed_books(r, "ploughing on day " + std::to_string(day));
        }
    }
}

TEST(ManagedCycle, LeafAreaMowingIsAnnouncedWhenTheMowingFlagIsOff)
{
    pvtest::RunCase rc("grassland", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("0: mow on the event days; 1: mow whenever LAI exceeds", "1");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::string line =
        "INFORMATION: leaf-area mowing mode: the grass is mown whenever its projected LAI exceeds 4, down to 1.5\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    const std::string log = pvtest::read_text(rc.path(rc.prefix() + ".log"));
    EXPECT_NE(log.find("management  - NO\n" + line), std::string::npos) << log;
}

TEST(ManagedCycle, ARestartWrittenWithWhatItCannotCarryWarns)
{
    pvtest::RunCase rc("grassland", "normal");
    rc.set("1: start from the restart file below", "0");
    rc.set("1: write the end state to the restart file below", "1");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << "nothing on the site outside the record: " << out;

    // ploughed on the last day of the run: the ploughing pool is still full
    rc.set("ploughing flag", "1");
    rc.set("ploughing days of the year", "364");
    rc.set("daily release of the ploughed material", "0.01");
    ASSERT_EQ(rc.run(&out), 0) << out;
    EXPECT_NE(out.find("WARNING: the restart record cannot carry the ploughing pool ("), std::string::npos) << out;
    EXPECT_NE(out.find(": a run started from it begins without them\n"), std::string::npos) << out;
    EXPECT_EQ(fs::file_size(rc.path("grassland.restart")), 1088u);
}

}  // namespace
