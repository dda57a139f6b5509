// The C interface through the shared library, against runs of the program:
// what a run in memory leaves on disk and on the screen, a restart chain,
// weather arrays, the yearly files' folder, the phases collected, threads,
// and the errors of wrong calls.
#include <gtest/gtest.h>

#include <pointvesk.h>
#include <udunits2.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run/entry.h"
#include "run/spinup_accelerated.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;

namespace {

// Ties each handle to a unique_ptr, so that a failed ASSERT, which returns from the test at once,
// still closes the model.
struct Closer {
    void operator()(pv_model* m) const { pv_close(m); }
};
using Model = std::unique_ptr<pv_model, Closer>;

// Opens a case and checks nothing: pv_open gives a handle even for a case it cannot read, and the
// cause waits in pv_error. Tests that need a good case must check a later call themselves.
Model open(const std::string& ini)
{
    return Model(pv_open(ini.c_str()));
}

// The collected values of one output, named by its code or its name, with the buffer sized from
// pv_days. The checks are EXPECT and not ASSERT because gtest's ASSERT macros need a function
// returning void; after a failure the caller still gets a vector of the full length, which starts
// as zeros.
std::vector<double> series(const Model& m, const std::string& output)
{
    std::vector<double> v(static_cast<std::size_t>(pv_days(m.get())));
    const long n = pv_series(m.get(), output.c_str(), v.data(), static_cast<long>(v.size()));
    EXPECT_EQ(n, static_cast<long>(v.size())) << output << ": " << pv_error(m.get());
    return v;
}

// The column of one code in the records of a daily binary file of ncodes codes.
std::vector<double> file_column(const std::vector<float>& records, std::size_t ncodes, std::size_t column)
{
    std::vector<double> v;
    // The file holds one record a day, with the codes side by side, so a column is every ncodes-th
    // value: with 3 codes, column 1 takes elements 1, 4, 7 and so on. Widening a float to double
    // is exact, so the result can be compared with == against a collected series.
    for (std::size_t k = column; k < records.size(); k += ncodes) v.push_back(records[k]);
    return v;
}

// The deciduous forest's normal run of tests/data (two years), starting
// from the INI file's initial state and writing its daily binary file.
struct FreshNormal : pvtest::RunCase {
    // The changed INI has to be on disk before a test opens it, since pv_open is handed only the
    // file's path. Without the changed flag the run would need the restart file of an earlier
    // spinup.
    FreshNormal() : RunCase("deciduous_forest", "normal")
    {
        set("1: start from the restart file below", "0");
        write();
    }
};

TEST(CApi, ARunInMemoryWritesNoFileAndPrintsNothing)
{
    FreshNormal rc;
    // The case is opened from inside its own folder, because the INI names its input files by
    // relative paths. The object must therefore live as long as the models that read them.
    pvtest::InFolder here(rc.folder());
    const auto before = pvtest::folder_files(rc.folder());
    // The capture begins before pv_open, so anything printed while the case is read counts too,
    // not only the output of the run.
    pvtest::Stdout out;
    Model m = open(rc.ini());
    ASSERT_STREQ(pv_error(m.get()), "");
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    ASSERT_EQ(pv_start(m.get()), 0);
    // 400 of the 730 days: stepping passes the end of the first year and stops in mid-run, so the
    // folder is compared while a run is still open.
    ASSERT_EQ(pv_step(m.get(), 400), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(pvtest::folder_files(rc.folder()), before);  // no log, no binary file, nothing changed
}

// Runs the case whole, then again in steps on the same handle, and expects identical series. The
// outputs are selected once by name and once by code, and each is read back the other way round:
// daily_gpp is 623 and soilw_SUM is 20.
TEST(CApi, StepsOfAnySizeAndTheDayValuesFollowTheWholeRun)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    ASSERT_EQ(pv_select(m.get(), "daily_gpp, 20"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    const std::vector<double> gpp = series(m, "623"), water = series(m, "soilw_SUM");
    ASSERT_EQ(gpp.size(), 730u);

    ASSERT_EQ(pv_start(m.get()), 0);
    double value = 0;
    EXPECT_NE(pv_value(m.get(), "daily_gpp", &value), 0);  // no day yet
    // The steps end after days 1, 100, 365, 366 and 730: a single first day, the exact end of the
    // first year, the first day of the second year alone, and the exact end of the run.
    for (long step : {1L, 99L, 265L, 1L, 364L}) {
        ASSERT_EQ(pv_step(m.get(), step), 0) << pv_error(m.get());
        const long n = pv_days(m.get());
        // The value of the last day in double precision, rounded as collected.
        ASSERT_EQ(pv_value(m.get(), "daily_gpp", &value), 0);
        // pv_value gives the full double while the series holds values rounded to float, so both
        // sides are cast before comparing. After n days the last one has index n - 1.
        EXPECT_EQ(static_cast<float>(value), static_cast<float>(gpp[static_cast<std::size_t>(n - 1)])) << n;
    }
    EXPECT_EQ(pv_days(m.get()), 730);
    EXPECT_EQ(pv_done(m.get()), 1);
    EXPECT_EQ(series(m, "daily_gpp"), gpp);
    EXPECT_EQ(series(m, "20"), water);
    // A step on a finished run is an error, not a step of zero days.
    EXPECT_NE(pv_step(m.get(), 1), 0);
    EXPECT_NE(std::strstr(pv_error(m.get()), "ended"), nullptr) << pv_error(m.get());
}

// Runs the chain twice, first by the program through files and then by two models that pass the
// state as a record in memory. The record must equal the restart file byte for byte, and the
// second run must equal the program's daily file.
TEST(CApi, ASpinupRecordHandedOverStartsTheRunAsTheRestartFileDoes)
{
    // The program: spinup writing the restart file, normal run from it.
    pvtest::RunCase rc("deciduous_forest", "spinup");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    rc.load("deciduous_forest_normal.ini");
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::vector<float> dayout = pvtest::read_floats(rc.path(rc.prefix() + ".dayout"));
    const std::string file_record = pvtest::read_text(rc.path("deciduous_forest.restart"));
    // Both results are in memory by now. Removing the file makes sure that the in-memory normal
    // run cannot quietly start from it instead of from the record.
    fs::remove(rc.path("deciduous_forest.restart"));

    pvtest::InFolder here(rc.folder());
    Model spin = open("deciduous_forest_spinup.ini");
    ASSERT_EQ(pv_run(spin.get()), 0) << pv_error(spin.get());
    unsigned char record[PV_RESTART_SIZE];
    ASSERT_EQ(pv_get_restart(spin.get(), record), 0);
    // The length is given explicitly because the record is binary and may hold zero bytes, which
    // would end a C string early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), PV_RESTART_SIZE), file_record);
    EXPECT_GT(pv_spinup_years(spin.get()), 0);

    // The restart file is gone: the normal run needs the record.
    Model run = open("deciduous_forest_normal.ini");
    EXPECT_STREQ(pv_error(run.get()), "");  // the restart file is read by a run, not by pv_open
    // The failed run must leave the handle usable: the same model is given the record below and
    // then runs.
    EXPECT_NE(pv_run(run.get()), 0);
    EXPECT_NE(std::strstr(pv_error(run.get()), "deciduous_forest.restart"), nullptr) << pv_error(run.get());
    ASSERT_EQ(pv_set_restart(run.get(), record), 0);
    ASSERT_EQ(pv_run(run.get()), 0) << pv_error(run.get());
    int codes[64];
    // No pv_select was called, so these are the outputs the INI file asks for, in the order in
    // which the program writes them to each daily record.
    const long ncodes = pv_selection(run.get(), codes, 64);
    ASSERT_GT(ncodes, 0);
    // One float per code and day. This is checked before the columns are cut, as a different
    // number of codes would shift every column.
    ASSERT_EQ(dayout.size(), static_cast<std::size_t>(ncodes * pv_days(run.get())));
    for (long i = 0; i < ncodes; ++i)
        EXPECT_EQ(series(run, std::to_string(codes[i])), file_column(dayout, static_cast<std::size_t>(ncodes), i))
            << "code " << codes[i];

    // A record that is no state is refused.
    record[8] = record[9] = 0xff;
    // Eight bytes of 0xff have all exponent bits set and a nonzero fraction, which is a NaN
    // whether they are read as one double or as two floats.
    std::memset(record, 0xff, 8);
    EXPECT_NE(pv_set_restart(run.get(), record), 0);
    EXPECT_NE(std::strstr(pv_error(run.get()), "non-finite"), nullptr) << pv_error(run.get());
}

// The spinup method of a model: the standard one by default (the program's
// restart file), the accelerated one when chosen (the restart file the
// library's accelerated spinup writes), kept by a clone, dropped by a reset;
// any other method refused.
TEST(CApi, TheSpinupMethodIsTheProgramsUnlessTheAcceleratedOneIsChosen)
{
    pvtest::RunCase rc("deciduous_forest", "spinup");
    rc.set("maximum number of spinup years", "6000");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::string standard = pvtest::read_text(rc.path("deciduous_forest.restart"));
    {
        pvtest::Stdout quiet;
        // This run writes the same restart file as the one before, which is why the standard
        // record had to be read first. The capture in this scope keeps the run's printing out of
        // the test's output and ends with the scope.
        ASSERT_EQ(pointvesk_run_in(rc.folder().string(), "deciduous_forest_spinup.ini", nullptr, SPINUP_ACCELERATED), 0);
    }
    const std::string accelerated = pvtest::read_text(rc.path("deciduous_forest.restart"));
    // If the two methods gave the same state, the comparisons below could not tell which of them a
    // model had used.
    ASSERT_NE(accelerated, standard);

    pvtest::InFolder here(rc.folder());
    Model m = open("deciduous_forest_spinup.ini");
    // Returns the end state as a string, so that whole records compare with ==. A lambda that
    // returns a value cannot use ASSERT, hence the EXPECT.
    auto record = [](const Model& x) {
        unsigned char rec[PV_RESTART_SIZE];
        EXPECT_EQ(pv_get_restart(x.get(), rec), 0);
        return std::string(reinterpret_cast<char*>(rec), PV_RESTART_SIZE);
    };
    EXPECT_EQ(pv_get_spinup_mode(m.get()), PV_SPINUP_STANDARD);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    EXPECT_EQ(record(m), standard);
    const int standard_years = pv_spinup_years(m.get());

    ASSERT_EQ(pv_set_spinup_mode(m.get(), PV_SPINUP_ACCELERATED), 0);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    EXPECT_EQ(record(m), accelerated);
    // The accelerated method must need at most a third of the years: after a standard spinup of
    // 3000 years it may take 1000 but not 1001.
    EXPECT_LE(3 * pv_spinup_years(m.get()), standard_years);
    Model clone(pv_clone(m.get()));
    EXPECT_EQ(pv_get_spinup_mode(clone.get()), PV_SPINUP_ACCELERATED);
    // The clone was never given a method itself, so an accelerated record can only come from the
    // mode it took over.
    ASSERT_EQ(pv_run(clone.get()), 0) << pv_error(clone.get());
    EXPECT_EQ(record(clone), accelerated);

    EXPECT_EQ(pv_reset(m.get()), 0);
    EXPECT_EQ(pv_get_spinup_mode(m.get()), PV_SPINUP_STANDARD);
    // A refused method leaves the mode as it was, which the read two lines below confirms. A null
    // handle gives -1 on reading, a value that is neither of the two modes.
    EXPECT_NE(pv_set_spinup_mode(m.get(), 2), 0);
    EXPECT_NE(std::string(pv_error(m.get())).find("2 is no spinup method"), std::string::npos) << pv_error(m.get());
    EXPECT_EQ(pv_get_spinup_mode(m.get()), PV_SPINUP_STANDARD);
    EXPECT_EQ(pv_get_spinup_mode(nullptr), -1);
    EXPECT_NE(pv_set_spinup_mode(nullptr, 0), 0);
}

// The seven weather columns of a met file with `header` header lines.
std::vector<std::vector<double>> met_columns_of(const std::string& path, int header)
{
    std::ifstream in(path);
    std::string line;
    for (int k = 0; k < header; ++k) std::getline(in, line);
    std::vector<std::vector<double>> cols(7);
    double year, yday, v[7];
    // The whole record is read in the loop condition, so a row that is cut short adds nothing and
    // the seven columns stay equally long.
    while (in >> year >> yday >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6])
        for (int c = 0; c < 7; ++c) cols[c].push_back(v[c]);
    return cols;
}

// The number of days is taken from the first column alone, so the other six must be at least as
// long. The result is pv_set_weather's own: 0 when the arrays are taken.
int set_weather(const Model& m, std::vector<std::vector<double>>& c)
{
    return pv_set_weather(m.get(), static_cast<long>(c[0].size()), c[0].data(), c[1].data(), c[2].data(),
                          c[3].data(), c[4].data(), c[5].data(), c[6].data());
}

// The first run reads the met file and the second gets the same numbers as arrays, and the outputs
// must agree exactly. After that the arrays are spoilt step by step to reach the checks.
TEST(CApi, WeatherArraysRunAsTheMetFileTheyCameFrom)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    ASSERT_EQ(pv_select(m.get(), "daily_gpp,evapotransp,tsoil_0"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    const std::vector<double> gpp = series(m, "daily_gpp"), et = series(m, "evapotransp"),
                              tsoil = series(m, "tsoil_0");

    std::vector<std::vector<double>> cols = met_columns_of(rc.path("oakridge_2yr.mtc"), 4);
    ASSERT_EQ(cols[0].size(), 730u);
    ASSERT_EQ(set_weather(m, cols), 0) << pv_error(m.get());
    // The met file need not exist: its name only names the weather.
    ASSERT_EQ(pv_set_text(m.get(), "MET_INPUT:1", "no_such_weather.mtc"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    EXPECT_EQ(series(m, "daily_gpp"), gpp);
    EXPECT_EQ(series(m, "evapotransp"), et);
    EXPECT_EQ(series(m, "tsoil_0"), tsoil);

    // The checks of a met file, naming the day and the value.
    cols[0][400] = 99.0;
    // Handing over bad values succeeds; they are checked by the run. The two calls must therefore
    // be judged separately here and below.
    ASSERT_EQ(set_weather(m, cols), 0);
    EXPECT_NE(pv_run(m.get()), 0);
    EXPECT_NE(std::strstr(pv_error(m.get()), "day 400 (from 0): tmax 99 is outside -90 to 70 degC"), nullptr)
        << pv_error(m.get());
    // A NaN compares false with both ends of a range, so a plain range check would let it pass. It
    // gets a message of its own.
    cols[0][400] = NAN;
    ASSERT_EQ(set_weather(m, cols), 0);
    EXPECT_NE(pv_run(m.get()), 0);
    EXPECT_NE(std::strstr(pv_error(m.get()), "tmax is not a finite number"), nullptr) << pv_error(m.get());
    // The NaN at day 400 is still within the 700 days, yet the message expected is about the
    // length: the number of days is checked before the values. Two met years need 2 * 365 = 730.
    for (auto& c : cols) c.resize(700);
    ASSERT_EQ(set_weather(m, cols), 0);
    EXPECT_NE(pv_run(m.get()), 0);
    EXPECT_NE(std::strstr(pv_error(m.get()), "700 days of tmax given, 2 met years need 730"), nullptr)
        << pv_error(m.get());
}

TEST(CApi, TheYearlyFilesAreLookedUpInTheFolderGiven)
{
    // Onset days of each year: the program finds onday_normal.txt in its
    // working directory.
    FreshNormal rc;
    // Each line is a year and its onset day. The file is written before the program runs and is
    // moved away afterwards, so the model's first run cannot find it in the working directory.
    pvtest::write_text(rc.path("onday_normal.txt"), "2000 120\n2001 80\n");
    std::string out;
    ASSERT_EQ(rc.run(&out), 0) << out;
    const std::vector<float> dayout = pvtest::read_floats(rc.path(rc.prefix() + ".dayout"));
    fs::create_directory(rc.path("yearly"));
    fs::rename(rc.path("onday_normal.txt"), rc.path("yearly/onday_normal.txt"));

    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    int codes[64];
    const long ncodes = pv_selection(m.get(), codes, 64);
    ASSERT_GT(ncodes, 0);
    const std::size_t lai = 2;  // code 509 is the third daily output of tests/data
    // Guards the hard-coded column: with other outputs in the INI, the comparison with the daily
    // file would read a different variable.
    ASSERT_EQ(codes[lai], 509);
    // This run has to come before pv_set_folder, as it shows what the case gives without the
    // yearly file.
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    const std::vector<double> without = series(m, "509");
    // The folder is given relative to the working directory, which is the case's folder. The
    // setting holds for the next run on the same handle.
    ASSERT_EQ(pv_set_folder(m.get(), "yearly"), 0);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    const std::vector<double> with = series(m, "509");
    EXPECT_EQ(with, file_column(dayout, static_cast<std::size_t>(ncodes), lai));
    EXPECT_NE(with, without);
    // The leaves come out 20 days later in the first year, 20 days earlier in the second.
    auto first_leaf_day = [](const std::vector<double>& v, std::size_t from) {
        // Looks at one model year of 365 days and returns the day within that year, counted from
        // 0, or -1 if no leaf appears. The second year starts at index 365.
        for (std::size_t k = from; k < from + 365; ++k)
            if (v[k] > 0) return static_cast<long>(k - from);
        return -1L;
    };
    // The shifts fit a constant onset day of 100 when no yearly file is used: 120 - 100 = 20 in
    // the first year and 80 - 100 = -20 in the second.
    EXPECT_EQ(first_leaf_day(with, 0) - first_leaf_day(without, 0), 20);
    EXPECT_EQ(first_leaf_day(with, 365) - first_leaf_day(without, 365), -20);
}

// A spinup case followed by a transient phase is run twice, first collecting the transient days
// alone and then both phases. The second series must end with exactly the first.
TEST(CApi, TheTransientPhaseIsCollectedWithItsCalendar)
{
    pvtest::RunCase rc("deciduous_forest", "spinup");
    pvtest::write_text(rc.path("co2.txt"), "2000 370\n2001 372\n");
    rc.write();
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    ASSERT_EQ(pv_set(m.get(), "CO2_CONTROL:1", 1), 0) << pv_error(m.get());
    ASSERT_EQ(pv_set_text(m.get(), "CO2_CONTROL:3", "co2.txt"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_select(m.get(), "co2,daily_gpp"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_set_phases(m.get(), PV_PHASE_TRANSIENT), 0);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    // Only the two transient years are counted, though the spinup ran before them; days outside
    // the chosen phases take no place in the series.
    ASSERT_EQ(pv_days(m.get()), 730);
    std::vector<int> year(730), month(730), day(730), phase(730);
    ASSERT_EQ(pv_dates(m.get(), year.data(), month.data(), day.data(), 730), 730);
    ASSERT_EQ(pv_phases(m.get(), phase.data(), 730), 730);
    EXPECT_EQ(std::vector<int>({year[0], month[0], day[0]}), std::vector<int>({2000, 1, 1}));
    // The model's years have 365 days, leap years too: January and February fill indices 0 to 58
    // (31 + 28 = 59 days), so index 59 is 1 March even in 2000.
    EXPECT_EQ(std::vector<int>({year[59], month[59], day[59]}), std::vector<int>({2000, 3, 1}));
    EXPECT_EQ(std::vector<int>({year[729], month[729], day[729]}), std::vector<int>({2001, 12, 31}));
    EXPECT_EQ(phase, std::vector<int>(730, PV_PHASE_TRANSIENT));
    const std::vector<double> co2 = series(m, "co2");
    EXPECT_EQ(co2[0], 370.0);
    EXPECT_EQ(co2[729], 372.0);

    // Every phase: the spinup's days first (under the constant 380 ppm).
    ASSERT_EQ(pv_set_phases(m.get(), PV_PHASE_SPINUP | PV_PHASE_TRANSIENT), 0);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    // The length of a spinup is known only after the run, so the place where the transient days
    // begin is worked out from the years it took.
    const long spun = 365L * pv_spinup_years(m.get());
    ASSERT_EQ(pv_days(m.get()), spun + 730);
    const std::vector<double> all = series(m, "co2");
    EXPECT_EQ(all[0], 380.0);
    EXPECT_EQ(std::vector<double>(all.begin() + spun, all.end()), co2);
}

TEST(CApi, ModelsInThreadsGiveWhatTheyGiveAlone)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    const double smax[] = {0.002, 0.004, 0.006, 0.008};
    std::vector<std::vector<double>> alone(4), threaded(4);
    // Each call opens a model of its own and writes only to the vector it is given, so the threads
    // share nothing but constant input. When a call fails the vector stays empty, which the size
    // check after the join reports.
    auto run = [&](int k, std::vector<double>* out) {
        Model m = open(rc.ini());
        if (pv_set(m.get(), "gl_smax", smax[k]) || pv_run(m.get())) return;
        *out = series(m, "daily_gpp");
    };
    for (int k = 0; k < 4; ++k) run(k, &alone[k]);
    std::vector<std::thread> threads;
    // The thread gets its own copy of k. The pointers into threaded stay valid because that vector
    // is never resized.
    for (int k = 0; k < 4; ++k) threads.emplace_back(run, k, &threaded[k]);
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < 4; ++k) {
        // Without this check, two runs that both failed would leave two empty vectors, and those
        // would compare equal.
        EXPECT_EQ(threaded[k].size(), 730u);
        EXPECT_EQ(threaded[k], alone[k]) << "gl_smax " << smax[k];
    }
    // Shows that gl_smax really changes the result; otherwise models mixing up their values across
    // threads would go unnoticed.
    EXPECT_NE(alone[0], alone[3]);
}

TEST(CApi, ClonesShareTheCaseAndRunInThreadsAsModelsOpenedAlone)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model base = open(rc.ini());
    ASSERT_EQ(pv_set(base.get(), "gl_smax", 0.002), 0);
    ASSERT_EQ(pv_select(base.get(), "daily_gpp"), 0);
    // A clone starts with the changes made so far, not with later ones.
    Model first(pv_clone(base.get()));
    ASSERT_TRUE(first);
    // Changed after the clone was taken: the clone must still read 0.002, and its run at the end
    // of the test must match alone[0], the run made with that value.
    ASSERT_EQ(pv_set(base.get(), "gl_smax", 0.008), 0);
    double v = 0;
    ASSERT_EQ(pv_get(first.get(), "gl_smax", &v), 0);
    EXPECT_EQ(v, 0.002);
    // With no buffer and no room, pv_selection just returns the number of outputs. The one output
    // is the one selected before cloning.
    EXPECT_EQ(pv_selection(first.get(), nullptr, 0), 1);

    const double smax[] = {0.002, 0.004, 0.006, 0.008};
    std::vector<std::vector<double>> alone(4), cloned(4);
    for (int k = 0; k < 4; ++k) {
        Model m = open(rc.ini());
        ASSERT_EQ(pv_set(m.get(), "gl_smax", smax[k]), 0);
        ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
        alone[k] = series(m, "daily_gpp");
    }
    std::vector<Model> clones;
    for (int k = 0; k < 4; ++k) clones.emplace_back(pv_clone(base.get()));
    // Closes the original before any clone has run, so the threads below would fail if a clone
    // still depended on it.
    base.reset();  // the clones keep the case
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            pv_model* m = clones[static_cast<std::size_t>(k)].get();
            // Every clone starts with 0.008 from the base and is given its own value here. If a
            // call fails, cloned[k] stays empty and cannot equal the 730 days of alone[k].
            if (pv_set(m, "gl_smax", smax[k]) == 0 && pv_run(m) == 0) cloned[k] = series(clones[k], "daily_gpp");
        });
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(cloned[k], alone[k]) << "gl_smax " << smax[k];
    ASSERT_EQ(pv_run(first.get()), 0);
    EXPECT_EQ(series(first, "daily_gpp"), alone[0]);

    // A clone of a case that could not be read fails as its model does.
    Model broken = open("no-such.ini");
    Model copy(pv_clone(broken.get()));
    // Cloning a broken model still gives a handle, so the cause can be read from the copy; only a
    // null model gives a null clone.
    ASSERT_TRUE(copy);
    EXPECT_NE(pv_run(copy.get()), 0);
    EXPECT_NE(std::string(pv_error(copy.get())).find("no-such.ini"), std::string::npos) << pv_error(copy.get());
    EXPECT_EQ(pv_clone(nullptr), nullptr);
}

TEST(CApi, ValuesAreReadAndSetByName)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    double v = 0;
    // The deciduous EPC file of tests/data: maximum stomatal conductance 0.006, 53rd value.
    ASSERT_EQ(pv_get(m.get(), "gl_smax", &v), 0) << pv_error(m.get());
    EXPECT_EQ(v, 0.006);
    // The same value reached by its position in the EPC section, so name and position must lead to
    // one store. The set by position further down is read back by name.
    ASSERT_EQ(pv_get(m.get(), "EPC:52", &v), 0);
    EXPECT_EQ(v, 0.006);
    // SITE line 1 holds the sand contents 20 20 20 15 15 15 15.
    ASSERT_EQ(pv_get(m.get(), "SITE:1:4", &v), 0) << pv_error(m.get());
    EXPECT_EQ(v, 15.0);
    // An address of three parts changes one number of the line. The items count from 1: in 20 20
    // 20 15 15 15 15 the fourth is the first 15.
    ASSERT_EQ(pv_set(m.get(), "SITE:1:4", 30), 0);
    ASSERT_EQ(pv_get(m.get(), "SITE:1:4", &v), 0);
    EXPECT_EQ(v, 30.0);
    ASSERT_EQ(pv_set_text(m.get(), "SITE:1", "25 25 25 25 25 25 25"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_get(m.get(), "SITE:1:7", &v), 0);
    EXPECT_EQ(v, 25.0);
    ASSERT_EQ(pv_set(m.get(), "EPC:52", 0.004), 0);  // the same value by its position
    ASSERT_EQ(pv_get(m.get(), "gl_smax", &v), 0);
    EXPECT_EQ(v, 0.004);
    // A reset brings back the values read from the files, so 0.006 returns after the two changes
    // of this parameter and of the sand line.
    ASSERT_EQ(pv_reset(m.get()), 0);
    ASSERT_EQ(pv_get(m.get(), "gl_smax", &v), 0);
    EXPECT_EQ(v, 0.006);

    // The output table: every row of the code table's CSV, by code and name.
    std::ifstream csv(std::string(PV_REGRESSION_DIR) + "/../../src/run/output_codes.csv");
    // Starting from -1 cancels the header, so a file with a header and 3 rows gives 3. Blank lines
    // are not counted.
    int rows = -1;  // the header line
    for (std::string line; std::getline(csv, line);)
        if (!line.empty()) ++rows;
    EXPECT_EQ(pv_output_count(), rows);
    int code = 0;
    const char *name = nullptr, *unit = nullptr;
    bool found = false;
    for (int i = 0; i < pv_output_count(); ++i) {
        ASSERT_EQ(pv_output_info(i, &code, &name, &unit, nullptr), 0);
        if (code == 623) {
            found = true;
            EXPECT_STREQ(name, "daily_gpp");
            EXPECT_STREQ(unit, "kg m-2 d-1");  // the row of 623 in output_codes.csv
        }
    }
    EXPECT_TRUE(found);
    // Valid indices run from 0 to the count less one, so the count itself must be refused. Fields
    // the caller does not want may be passed as null.
    EXPECT_NE(pv_output_info(pv_output_count(), &code, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pv_output_code("daily_gpp"), 623);
    EXPECT_EQ(pv_output_code("summary.daily_gpp"), 623);
    EXPECT_EQ(pv_output_code("623"), 623);
    EXPECT_EQ(pv_output_code("33"), -1);  // no row of the table: the output map leaves 33 free
    EXPECT_EQ(pv_output_code("no_output"), -1);
}

// The table is worked through on a fresh model, before any pv_start or pv_run, since several
// entries expect exactly the errors of a model without a day or a finished run.
TEST(CApi, WrongCallsFailWithMessagesNamingTheCause)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    pv_model* p = m.get();
    std::vector<double> room(10);
    unsigned char record[PV_RESTART_SIZE];
    // Each call fails and pv_error holds the message of that call.
    struct Case {
        const char* what;
        // True when the call reports an error. The check sits in each lambda because the functions
        // differ in how they fail: most return something other than 0, pv_series returns -1.
        std::function<bool()> fails;
        const char* message;
    } cases[] = {
        {"step before start", [&] { return pv_step(p, 1) != 0; }, "pv_start"},
        {"restart before a run", [&] { return pv_get_restart(p, record) != 0; }, "no run has ended"},
        {"unknown name", [&] { return pv_set(p, "gl_smux", 1) != 0; }, "gl_smux is no EPC value name"},
        {"no such line", [&] { return pv_set(p, "SITE:99", 1) != 0; }, "has no value line 99"},
        {"no such section", [&] { return pv_set(p, "NO_SECTION:1", 1) != 0; }, "names no section"},
        {"not finite", [&] { return pv_set(p, "gl_smax", INFINITY) != 0; }, "not a finite number"},
        {"integer value", [&] { return pv_set(p, "phenology_flag", 0.5) != 0; }, "integer value"},
        {"unknown output", [&] { return pv_select(p, "623,no_output") != 0; }, "\"no_output\" is no output code"},
        // Taken before as 623 and 7.
        {"a code with a leading zero", [&] { return pv_select(p, "0623") != 0; }, "without a leading zero"},
        {"a text value with a leading zero", [&] { return pv_set_text(p, "gl_smax", "007") != 0; },
         "must be a plain decimal number, not \"007\""},
        {"phase bits", [&] { return pv_set_phases(p, 8) != 0; }, "phase bits"},
        {"value before a day", [&] { return pv_value(p, "daily_gpp", room.data()) != 0; }, "no day"},
        {"series not collected", [&] { return pv_series(p, "daily_gpp", room.data(), 10) == -1; }, "not collected"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.fails()) << c.what;
        // The message is read straight after its own call, before the next entry can replace it.
        // Only a telling part of the text is compared.
        EXPECT_NE(std::strstr(pv_error(p), c.message), nullptr) << c.what << ": " << pv_error(p);
    }
    EXPECT_EQ(pv_select(p, ""), 0);
    EXPECT_STREQ(pv_error(p), "");

    ASSERT_EQ(pv_run(p), 0);
    EXPECT_EQ(pv_series(p, "daily_gpp", room.data(), 10), -1);  // room for 10 of 730 days
    EXPECT_NE(std::strstr(pv_error(p), "730 values"), nullptr) << pv_error(p);

    // A run whose set-up fails: the messages, and no results.
    ASSERT_EQ(pv_set(p, "onday", 320), 0);  // after the offset day 310
    EXPECT_NE(pv_run(p), 0);
    EXPECT_NE(std::strstr(pv_error(p), "onday"), nullptr) << pv_error(p);
    // The successful run before must not show through the failed one: the model counts as done,
    // but it has no days and no restart record left.
    EXPECT_EQ(pv_done(p), 1);
    EXPECT_EQ(pv_days(p), 0);
    EXPECT_NE(pv_get_restart(p, record), 0);

    // A case that cannot be read.
    Model none = open("no_such_case.ini");
    // An unreadable case still gives a handle, as there would otherwise be nothing to ask for the
    // message. The run then fails again and names the same file.
    ASSERT_NE(none, nullptr);
    EXPECT_NE(std::strstr(pv_error(none.get()), "no_such_case.ini"), nullptr) << pv_error(none.get());
    EXPECT_NE(pv_run(none.get()), 0);
    EXPECT_NE(std::strstr(pv_error(none.get()), "no_such_case.ini"), nullptr) << pv_error(none.get());
    Model unnamed(pv_open(nullptr));
    EXPECT_NE(std::strstr(pv_error(unnamed.get()), "no INI file name"), nullptr);
}

TEST(CApi, AnInMemoryIniTextRunsAsTheFileAndItsSectionsAreSetByName)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model file = open(rc.ini());
    ASSERT_EQ(pv_run(file.get()), 0);
    const std::string text = pvtest::read_text(rc.ini());
    // The first argument is only a label for the messages, while the content comes from the text.
    // The files named in it are still looked up from the working directory.
    Model mem(pv_open_text("in memory.ini", text.c_str()));
    ASSERT_STREQ(pv_error(mem.get()), "");
    ASSERT_EQ(pv_run(mem.get()), 0) << pv_error(mem.get());
    EXPECT_EQ(series(mem, "daily_gpp"), series(file, "daily_gpp"));

    // The opt-in canopy extensions: in the text, or switched by name.
    const std::size_t end = text.rfind("END_INIT");
    ASSERT_NE(end, std::string::npos);
    // Builds the INI text with a section of four switches, of which only the first varies. The
    // text from END_INIT on is put back after it.
    auto with_switches = [&](const char* first) {
        return text.substr(0, end) + "CANOPY_EXTENSIONS    opt-in canopy extensions\n" + first +
               "    net longwave\n0    canopy-scale Penman-Monteith\n0    soil surface resistance\n"
               "0    interception storage cap\n" + text.substr(end);
    };
    Model off(pv_open_text("off.ini", with_switches("0").c_str()));
    Model on(pv_open_text("on.ini", with_switches("1").c_str()));
    ASSERT_EQ(pv_run(off.get()), 0) << pv_error(off.get());
    ASSERT_EQ(pv_run(on.get()), 0) << pv_error(on.get());
    EXPECT_EQ(series(off, "evapotransp"), series(file, "evapotransp"));  // every switch off: the run as described
    // The first switch must have an effect, or the later comparison between switching by text and
    // switching by name would prove nothing.
    EXPECT_NE(series(on, "evapotransp"), series(off, "evapotransp"));
    // Lines of a section count from 1, so this is the same switch that on.ini sets in its text; 1
    // to 4 exist and 5 is refused.
    ASSERT_EQ(pv_set(off.get(), "CANOPY_EXTENSIONS:1", 1), 0) << pv_error(off.get());
    ASSERT_EQ(pv_run(off.get()), 0) << pv_error(off.get());
    EXPECT_EQ(series(off, "evapotransp"), series(on, "evapotransp"));
    EXPECT_NE(pv_set(off.get(), "CANOPY_EXTENSIONS:5", 1), 0);  // four switches

    Model broken(pv_open_text("broken.ini", "a header line only\n"));
    EXPECT_NE(std::strstr(pv_error(broken.get()), "broken.ini"), nullptr) << pv_error(broken.get());
}

}  // namespace

TEST(CApi, TheCaseTellsWhatItIsAndItsDaysAreDatedAsTheirWeatherRecords)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    Model m = open(rc.ini());
    std::ifstream ini(rc.ini());
    std::string first_line;
    std::getline(ini, first_line);
    // The title is cut to 99 characters. substr leaves a shorter first line as it is, so the
    // comparison works for both lengths.
    EXPECT_EQ(std::string(pv_case_text(m.get(), "title")), first_line.substr(0, 99));
    EXPECT_STREQ(pv_case_text(m.get(), "run_type"), "normal");
    EXPECT_STREQ(pv_case_text(m.get(), "met_file"), "oakridge_2yr.mtc");
    EXPECT_STREQ(pv_case_text(m.get(), "met_calendar"), "daymet");
    // An unknown key gives a null pointer, so the result must be checked before it is used as a
    // string.
    EXPECT_EQ(pv_case_text(m.get(), "colour"), nullptr);
    // The INI file's site: latitude 36.0133, elevation 279 m; two years from 2000.
    const std::pair<const char*, double> numbers[] = {
        {"latitude", 36.0133}, {"elevation", 279}, {"first_year", 2000}, {"years", 2}, {"met_years", 2}};
    for (const auto& [key, expected] : numbers) {
        double v = 0;
        ASSERT_EQ(pv_case_number(m.get(), key, &v), 0) << key << ": " << pv_error(m.get());
        EXPECT_EQ(v, expected) << key;
    }
    double lon = 0;
    ASSERT_EQ(pv_case_number(m.get(), "longitude", &lon), 0);
    EXPECT_TRUE(std::isnan(lon));  // the met file has no "site lat .. lon .." line
    EXPECT_NE(pv_case_number(m.get(), "depth", &lon), 0);

    ASSERT_EQ(pv_select(m.get(), "daily_gpp"), 0);
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    std::vector<int> yday(730), year(730), month(730), day(730);
    ASSERT_EQ(pv_ydays(m.get(), yday.data(), 730), 730);
    ASSERT_EQ(pv_record_dates(m.get(), year.data(), month.data(), day.data(), 730), 730);
    // Room for 729 of 730 days is refused as a whole; the call does not fill part of the array.
    EXPECT_EQ(pv_ydays(m.get(), yday.data(), 729), -1);
    // 2000 is a leap year: its record 59 (from 0) is 29 February and its
    // last 30 December; 2001 keeps the model's dates.
    const int want[][5] = {{0, 0, 2000, 1, 1},   {59, 59, 2000, 2, 29},  {60, 60, 2000, 3, 1},
                           {364, 364, 2000, 12, 30}, {365, 0, 2001, 1, 1}, {424, 59, 2001, 3, 1},
                           {729, 364, 2001, 12, 31}};
    // Each row of the table is the index of the day, the day of year from 0, then year, month and
    // day. At index 365 the day of year starts again at 0.
    for (const auto& w : want) {
        const auto k = static_cast<std::size_t>(w[0]);
        EXPECT_EQ(yday[k], w[1]) << "day " << w[0];
        // Packs the date into one number so that one comparison covers it and a failure prints it
        // readably: 29 February 2000 is 20000229.
        EXPECT_EQ(year[k] * 10000 + month[k] * 100 + day[k], w[2] * 10000 + w[3] * 100 + w[4]) << "day " << w[0];
    }

    // A met file stating the no-leap rule: every record has its model date.
    std::ifstream met(rc.path("oakridge_2yr.mtc"));
    std::stringstream text;
    text << met.rdbuf();
    std::string t = text.str();
    const std::string daymet = "leap years: Dec 31 dropped (Daymet convention), Feb 29 kept";
    const std::size_t at = t.find(daymet);
    ASSERT_NE(at, std::string::npos);
    // Replaces the whole header line around the phrase found. With line breaks at 10 and 60, the
    // text between them starts at 11 and is 60 - 10 - 1 = 49 characters long, and both breaks
    // stay.
    t.replace(t.rfind('\n', at) + 1, t.find('\n', at) - t.rfind('\n', at) - 1,
              "leap years: Feb 29 dropped (noleap convention), Dec 31 kept");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the model opens it.
    std::ofstream(rc.path("noleap.mtc")) << t;
    std::ifstream whole(rc.ini());
    std::stringstream ini_text;
    ini_text << whole.rdbuf();
    std::string it = ini_text.str();
    it.replace(it.find("oakridge_2yr.mtc"), std::strlen("oakridge_2yr.mtc"), "noleap.mtc");
    Model noleap(pv_open_text("noleap.ini", it.c_str()));
    ASSERT_STREQ(pv_error(noleap.get()), "");
    EXPECT_STREQ(pv_case_text(noleap.get(), "met_calendar"), "noleap");
    ASSERT_EQ(pv_select(noleap.get(), "daily_gpp"), 0);
    ASSERT_EQ(pv_run(noleap.get()), 0) << pv_error(noleap.get());
    ASSERT_EQ(pv_record_dates(noleap.get(), year.data(), month.data(), day.data(), 730), 730);
    // With 29 February dropped, record 59 of the leap year is 1 March (3 * 100 + 1 = 301) and
    // record 364 is 31 December, where the unchanged file gave 29 February and 30 December.
    EXPECT_EQ(month[59] * 100 + day[59], 301);
    EXPECT_EQ(month[364] * 100 + day[364], 1231);
}

// An alias is worked out from the collected outputs on request, so it can be had only if its
// source codes were selected. The test forms the same sums from the series itself and demands
// equal values, not merely close ones.
TEST(CApi, AliasesAreFormedFromTheCollectedOutputsAsTheExportedFilesHoldThem)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    ASSERT_EQ(pv_alias_count(), 13);
    const char *name = nullptr, *unit = nullptr, *standard = nullptr, *positive = nullptr;
    int flux = -1;
    ASSERT_EQ(pv_alias_info(0, &name, &unit, &standard, &positive, nullptr, &flux), 0);
    EXPECT_STREQ(name, "gpp");
    EXPECT_STREQ(unit, "kg m-2 s-1");
    EXPECT_STREQ(standard, "gross_primary_productivity_of_biomass_expressed_as_carbon");
    EXPECT_EQ(flux, 1);
    EXPECT_NE(pv_alias_info(13, &name, nullptr, nullptr, nullptr, nullptr, nullptr), 0);

    Model m = open(rc.ini());
    // GPP, maintenance and growth respiration, the litter total and the coarse woody debris.
    ASSERT_EQ(pv_select(m.get(), "623,624,625,637,70"), 0) << pv_error(m.get());
    ASSERT_EQ(pv_run(m.get()), 0) << pv_error(m.get());
    const std::vector<double> gpp = series(m, "623"), mr = series(m, "624"), gr = series(m, "625"),
                              litter = series(m, "637"), cwd = series(m, "70");
    std::vector<double> v(730);
    const char* source = nullptr;
    ASSERT_EQ(pv_alias_series(m.get(), "ra", v.data(), 730, &source), 730) << pv_error(m.get());
    // The source text states which codes went into the alias and how, and may differ with what was
    // collected, as for cLitter below.
    EXPECT_STREQ(source, "(daily_mr (code 624) + daily_gr (code 625)) / 86400 s d-1");
    // The order of operations matters for equality: the sum is taken in double from the
    // float-rounded series, multiplied by 1/86400 to turn a day into seconds, and rounded to float
    // last. Dividing by 86400 instead could differ in the last bit.
    for (std::size_t k = 0; k < 730; ++k)
        ASSERT_EQ(v[k], static_cast<float>((mr[k] + gr[k]) * (1.0 / 86400.0))) << "day " << k;
    // cLitter without the four litter pools: the total less the coarse woody debris.
    ASSERT_EQ(pv_alias_series(m.get(), "cLitter", v.data(), 730, &source), 730) << pv_error(m.get());
    EXPECT_NE(std::string(source).find("(code 637) - "), std::string::npos) << source;
    // Both are amounts and not rates, so no conversion to seconds is applied, unlike for ra and
    // gpp.
    for (std::size_t k = 0; k < 730; ++k) ASSERT_EQ(v[k], static_cast<float>(litter[k] - cwd[k])) << "day " << k;
    ASSERT_EQ(pv_alias_series(m.get(), "gpp", v.data(), 730, nullptr), 730);
    EXPECT_EQ(v[200], static_cast<float>(gpp[200] * (1.0 / 86400.0)));
    // An alias whose codes were not collected, an unknown one, too little room.
    EXPECT_EQ(pv_alias_series(m.get(), "lai", v.data(), 730, nullptr), -1);
    EXPECT_NE(std::strstr(pv_error(m.get()), "509"), nullptr) << pv_error(m.get());
    // daily_gpp is the name of an output, not of an alias, so it is refused here although its
    // series was collected.
    EXPECT_EQ(pv_alias_series(m.get(), "daily_gpp", v.data(), 730, nullptr), -1);
    EXPECT_EQ(pv_alias_series(m.get(), "gpp", v.data(), 729, nullptr), -1);

    // While stepping: the alias's value of the last day, unrounded.
    ASSERT_EQ(pv_start(m.get()), 0);
    // 201 steps end on index 200, the day compared with the collected series below.
    ASSERT_EQ(pv_step(m.get(), 201), 0);
    double alias = 0, mrd = 0, grd = 0;
    ASSERT_EQ(pv_value(m.get(), "ra", &alias), 0) << pv_error(m.get());
    ASSERT_EQ(pv_value(m.get(), "624", &mrd), 0);
    ASSERT_EQ(pv_value(m.get(), "625", &grd), 0);
    // The single-day value is formed from unrounded doubles, so it is compared without a cast;
    // only mrd, rounded to float, meets the value in the series.
    EXPECT_EQ(alias, (mrd + grd) * (1.0 / 86400.0));
    EXPECT_EQ(static_cast<float>(mrd), static_cast<float>(mr[200]));
}

TEST(CApi, TheParametersAndTheWeatherAreListedWithUnitsUdunitsReads)
{
    // Set before the unit database is read, because udunits otherwise prints its messages to
    // stderr, also for a unit that does not parse. The null path below makes it load its default
    // database.
    ut_set_error_message_handler(ut_ignore);
    ut_system* units = ut_read_xml(nullptr);
    ASSERT_NE(units, nullptr);
    auto parses = [&](const char* u) {
        ut_unit* p = ut_parse(units, u, UT_ASCII);
        ut_free(p);
        return p != nullptr;
    };
    ASSERT_EQ(pv_param_count(), 107);
    const char *name = nullptr, *unit = nullptr;
    int integer = -1;
    for (int i = 0; i < pv_param_count(); ++i) {
        ASSERT_EQ(pv_param_info(i, &name, &unit, &integer), 0);
        EXPECT_TRUE(parses(unit)) << name << ": " << unit;
    }
    // The index counts from 0 and the position in an EPC address from 1, hence 51 for EPC:52.
    ASSERT_EQ(pv_param_info(51, &name, &unit, &integer), 0);  // EPC:52
    EXPECT_STREQ(name, "gl_smax");
    EXPECT_STREQ(unit, "m s-1");
    EXPECT_EQ(integer, 0);
    ASSERT_EQ(pv_param_info(0, &name, &unit, &integer), 0);
    EXPECT_STREQ(name, "woody");
    EXPECT_EQ(integer, 1);
    EXPECT_NE(pv_param_info(107, &name, &unit, &integer), 0);
    ASSERT_EQ(pv_weather_count(), 7);
    // The same order as the arguments of pv_set_weather, so a caller can use the index to fill the
    // arrays.
    const char* expected[] = {"tmax", "tmin", "tday", "prcp", "vpd", "swavgfd", "dayl"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(pv_weather_info(i, &name, &unit, nullptr), 0);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_TRUE(parses(unit)) << name << ": " << unit;
    }
    for (int i = 0; i < pv_alias_count(); ++i) {
        ASSERT_EQ(pv_alias_info(i, &name, &unit, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(parses(unit)) << name << ": " << unit;
    }
    // The unit system goes last, as parses uses it up to the final loop.
    ut_free_system(units);
}

// A value set between two steps applies to the next day to be simulated and to no later one. The
// stepped run is then compared with a whole run whose weather array holds the same change.
TEST(CApi, ADaysWeatherSetWhileSteppingActsOnThatDayAlone)
{
    FreshNormal rc;
    pvtest::InFolder here(rc.folder());
    std::vector<std::vector<double>> cols = met_columns_of(rc.path("oakridge_2yr.mtc"), 4);
    ASSERT_EQ(cols[3].size(), 730u);
    const char* outputs = "soilw_SUM,evapotransp,daily_gpp,daily_nee";
    Model m = open(rc.ini());
    ASSERT_EQ(pv_select(m.get(), outputs), 0);
    EXPECT_NE(pv_set_day_weather(m.get(), "prcp", 5), 0);  // no run is stepped
    ASSERT_EQ(pv_start(m.get()), 0) << pv_error(m.get());
    double v = 0;
    ASSERT_EQ(pv_day_weather(m.get(), "tmax", &v), 0) << pv_error(m.get());
    EXPECT_EQ(v, cols[0][0]);  // before the first day: the first day's
    // 150 steps simulate days 0 to 149, so the weather read back is that of day 149, while a value
    // set now goes to day 150.
    ASSERT_EQ(pv_step(m.get(), 150), 0);
    ASSERT_EQ(pv_day_weather(m.get(), "prcp", &v), 0);
    EXPECT_EQ(v, cols[3][149]);
    // 5 cm of rain on day 150 (from 0), and on no other day.
    ASSERT_EQ(pv_set_day_weather(m.get(), "prcp", 5), 0) << pv_error(m.get());
    // Once a value is set, reading gives the pending one, even before the day it belongs to has
    // been simulated.
    ASSERT_EQ(pv_day_weather(m.get(), "prcp", &v), 0);
    EXPECT_EQ(v, 5);
    // A negative rainfall, an unknown name and a NaN are refused without touching the value
    // already set: the next day still takes the 5.
    EXPECT_NE(pv_set_day_weather(m.get(), "prcp", -1), 0);
    EXPECT_NE(pv_set_day_weather(m.get(), "rain", 1), 0);
    EXPECT_NE(pv_set_day_weather(m.get(), "tmax", NAN), 0);
    ASSERT_EQ(pv_step(m.get(), 1), 0);
    ASSERT_EQ(pv_day_weather(m.get(), "prcp", &v), 0);
    EXPECT_EQ(v, 5);  // the day just simulated took it
    ASSERT_EQ(pv_step(m.get(), 1), 0);
    ASSERT_EQ(pv_day_weather(m.get(), "prcp", &v), 0);
    // Day 151 has the met file's own value again, so the change ended with its day.
    EXPECT_EQ(v, cols[3][151]);
    // Asking for more days than are left is no error: 152 days are done and the step covers the
    // remaining 578. Only a step on a run that has already ended fails.
    ASSERT_EQ(pv_step(m.get(), 1000), 0);
    EXPECT_NE(pv_set_day_weather(m.get(), "prcp", 1), 0);  // the run has ended

    // The same run as a met file whose record 150 says 5 cm.
    Model file = open(rc.ini());
    ASSERT_EQ(pv_select(file.get(), outputs), 0);
    // Changed only now, because the checks above still needed the file's own values from the same
    // array.
    cols[3][150] = 5;
    ASSERT_EQ(set_weather(file, cols), 0);
    ASSERT_EQ(pv_run(file.get()), 0) << pv_error(file.get());
    for (const char* out : {"soilw_SUM", "evapotransp", "daily_gpp", "daily_nee"}) EXPECT_EQ(series(m, out), series(file, out)) << out;
    Model plain = open(rc.ini());
    ASSERT_EQ(pv_select(plain.get(), outputs), 0);
    ASSERT_EQ(pv_run(plain.get()), 0);
    // Without this, a rainfall that was stored but ignored in both runs would pass the comparison
    // above. The day before must be equal, so the effect starts on day 150 itself.
    EXPECT_GT(series(m, "soilw_SUM")[150], series(plain, "soilw_SUM")[150]);
    EXPECT_EQ(series(m, "soilw_SUM")[149], series(plain, "soilw_SUM")[149]);
}
