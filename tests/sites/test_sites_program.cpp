// pointvesk-sites on towers of the benchmark suite and a broken row: every
// site's folder and the scoreboard, a failing site that costs the others
// nothing, a killed job resumed, chunks merged into the table one process
// writes, threads and MPI ranks alike.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "base/ini.h"
#include "run/entry.h"
#include "run/restart_io.h"
#include "run/spinup_accelerated.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Two towers of the suite in their imported form, an eleven-year daily file
// cut to its first two years, and a site whose file does not exist.
class SitesProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = fs::path(PV_BENCHMARKS) / "data";
        for (const char* site : {"DK-Sor", "CN-Cng"}) {
            fs::create_directories(dir_.path() / site);
            pvtest::copy_folder(data / site, dir_.path() / site);
        }
        pvtest::write_text(dir_.file("sites.csv"),
                           "# site table of the test\n"
                           "site,file,lat,lon,elev,utc_offset,plant,sand,silt\n"
                           "DK-Sor,DK-Sor/DK-Sor_2010.mtc,55.485869,11.64464,40,1,deciduous_forest,55,30\n"
                           "Nowhere,missing/none.csv,50,10,100,1,grassland,40,40\n"
                           "CN-Cng,CN-Cng/CN-Cng_2008-2009.mtc,44.5934,123.5092,138,8,grassland,40,40\n");
    }
    pvtest::ShellResult sites(const std::string& args)
    {
        return pvtest::shell(dir_.path(), std::string(PV_SITES_BINARY) + " sites.csv --no-plot " + args);
    }
    std::string scores(const std::string& out) { return pvtest::read_text(dir_.file(out + "/scores.csv")); }
    pvtest::TempDir dir_;
};

TEST_F(SitesProgram, EverySiteItsFolderAndTheScoreboard)
{
    const pvtest::ShellResult r = sites("--out out --threads 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 sites: 2 scored, 1 failed, 0 not run"), std::string::npos) << r.out;
    const std::vector<std::string> lines = pvtest::read_lines(dir_.file("out/scores.csv"));
    ASSERT_EQ(lines.size(), 1u + 9 + 1 + 9) << scores("out");
    EXPECT_EQ(lines[0], "site,variable,scale,n,obs_mean,model_mean,bias,rmse,nme,sd_ratio,r,score,nme_1lin,nme_3lin,"
                        "status");
    EXPECT_EQ(lines[1].rfind("DK-Sor,GPP,daily,365,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[10].rfind("Nowhere,,,", 0), 0u) << lines[10];
    EXPECT_NE(lines[10].find("none.csv"), std::string::npos) << lines[10];
    EXPECT_EQ(lines[11].rfind("CN-Cng,GPP,daily,730,", 0), 0u) << lines[11];
    EXPECT_EQ(lines[19].rfind("CN-Cng,ET,annual,2,", 0), 0u) << lines[19];
    // Every file of the runs, the tower's observations and the site's scores.
    for (const char* f : {"DK-Sor.mtc", "DK-Sor_obs.csv", "DK-Sor_spinup.ini", "DK-Sor_normal.ini",
                          "deciduous_forest.epc", "DK-Sor.restart", "DK-Sor_spinup.log", "DK-Sor_normal.log",
                          "DK-Sor_normal.dayout", "DK-Sor_normal_ann.txt", "DK-Sor_scores.csv", "DK-Sor_pairs.csv",
                          "DK-Sor_messages.txt", "DK-Sor_status.txt"})
        EXPECT_TRUE(fs::exists(dir_.path() / "out/DK-Sor" / f)) << f;
    // The failed site keeps its messages; nothing hidden is left.
    EXPECT_NE(pvtest::read_text(dir_.file("out/Nowhere/Nowhere_messages.txt")).find("none.csv"), std::string::npos);
    for (const auto& e : fs::directory_iterator(dir_.file("out")))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    // The site's own folder is a run folder: a copy without the outputs, run
    // by hand with the program and scored with pointvesk-score, gets the
    // site's files byte for byte.
    const fs::path site = dir_.path() / "out/DK-Sor", copy = dir_.path() / "by-hand";
    fs::create_directories(copy);
    pvtest::copy_folder(site, copy);
    std::vector<std::string> outputs;
    for (const auto& e : fs::directory_iterator(copy)) {
        const std::string name = e.path().filename().string();
        for (const std::string tail : {".log", ".dayout", ".annout", "_ann.txt", ".restart", "_scores.csv", "_pairs.csv"})
            if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                outputs.push_back(name);
    }
    EXPECT_EQ(outputs.size(), 10u);  // logs, annual and text outputs of both runs; the daily file, restart, scores, pairs
    for (const std::string& name : outputs) fs::remove(copy / name);
    for (const char* ini : {"DK-Sor_spinup.ini", "DK-Sor_normal.ini"}) {
        std::string out;
        ASSERT_EQ(pvtest::run_program(copy, ini, &out), 0) << out;
    }
    const pvtest::ShellResult s = pvtest::shell(
        copy, std::string(PV_SCORE_BINARY) + " DK-Sor_normal.ini --observations DK-Sor_obs.csv --out again.csv");
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(pvtest::read_text((copy / "again.csv").string()), pvtest::read_text((site / "DK-Sor_scores.csv").string()));
    for (const std::string& name : outputs) {
        if (name == "DK-Sor_scores.csv" || name == "DK-Sor_pairs.csv") continue;
        EXPECT_TRUE(pvtest::read_text((copy / name).string()) == pvtest::read_text((site / name).string()))
            << name << " of the site differs from the program's";
    }
}

TEST_F(SitesProgram, ChunksMergedThreadsAndRanksGiveOneTable)
{
    ASSERT_EQ(sites("--out one --threads 1").status, 0);
    const std::string one = scores("one");
    for (const char* chunk : {"1/2", "2/2"}) {
        const pvtest::ShellResult r = sites(std::string("--out chunks --threads 2 --chunk ") + chunk);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("--merge"), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir_.file("chunks/scores.csv")));
    for (const char* chunk : {"01/2", "0x1/2", "1/2x", "3/2"}) {
        const pvtest::ShellResult r = sites(std::string("--out chunks --chunk ") + chunk);
        EXPECT_EQ(r.status, 1) << chunk;
        EXPECT_NE(r.err.find("give I/N with 1 <= I <= N"), std::string::npos) << chunk << ": " << r.err;
    }
    const pvtest::ShellResult m = sites("--out chunks --merge");
    ASSERT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(scores("chunks"), one);

    ASSERT_EQ(sites("--out threads --threads 3").status, 0);
    EXPECT_EQ(scores("threads"), one);

    // Under mpirun (as root only with the launcher's consent); the leak
    // checker of a sanitizer build is off for the MPI library's own
    // allocations (the same code runs leak-checked in threads above).
    const std::string mpirun = "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ASAN_OPTIONS=detect_leaks=0 "
                               "mpirun -np 3 --oversubscribe -x ASAN_OPTIONS ";
    const pvtest::ShellResult r =
        pvtest::shell(dir_.path(), mpirun + PV_SITES_BINARY + " sites.csv --no-plot --out ranks");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(scores("ranks"), one);
}

TEST_F(SitesProgram, AKilledJobResumesAndARerunSkipsWhatIsDone)
{
    ASSERT_EQ(sites("--out ref --threads 1").status, 0);
    const std::string ref = scores("ref");

    // Killed while it runs: whatever it left, no site's folder is half made.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir_.path().c_str()) != 0) _exit(2);
        execl(PV_SITES_BINARY, PV_SITES_BINARY, "sites.csv", "--no-plot", "--out", "out", "--threads", "1",
              static_cast<char*>(nullptr));
        _exit(2);
    }
    const auto t0 = std::chrono::steady_clock::now();
    while (!fs::exists(dir_.file("out/DK-Sor")) && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    for (const auto& e : fs::directory_iterator(dir_.file("out"))) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.') continue;  // a site being made when the job was killed
        ASSERT_TRUE(fs::exists(e.path() / (name + "_status.txt"))) << name << " is not complete";
    }

    const pvtest::ShellResult r = sites("--out out --threads 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scores("out"), ref);
    for (const auto& e : fs::directory_iterator(dir_.file("out")))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

    // A rerun keeps the sites that are done and tries the failed one again.
    const auto before = fs::last_write_time(dir_.file("out/DK-Sor/DK-Sor_status.txt"));
    const pvtest::ShellResult again = sites("--out out --threads 1");
    ASSERT_EQ(again.status, 0);
    EXPECT_NE(again.err.find("DK-Sor: done before, kept"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("Nowhere: "), std::string::npos) << again.err;
    EXPECT_EQ(fs::last_write_time(dir_.file("out/DK-Sor/DK-Sor_status.txt")), before);
    EXPECT_EQ(scores("out"), ref);
}

// The accelerated spinup: the restart record the library's accelerated
// spinup makes in the site's folder, recorded in the status file, so that a
// rerun by the same method keeps the site and one by the other runs it again.
TEST_F(SitesProgram, TheSpinupMethodIsRecordedAndARerunByAnotherRunsAgain)
{
    ASSERT_EQ(sites("--out out --threads 2 --spinup-mode accelerated").status, 0);
    const fs::path site = dir_.path() / "out/DK-Sor", copy = dir_.path() / "by-hand";
    EXPECT_NE(pvtest::read_text((site / "DK-Sor_status.txt").string()).find("\nspinup: accelerated\n"),
              std::string::npos);
    fs::create_directories(copy);
    pvtest::copy_folder(site, copy);
    fs::remove(copy / "DK-Sor.restart");
    {
        pvtest::Stdout quiet;
        ASSERT_EQ(pointvesk_run_in(copy.string(), "DK-Sor_spinup.ini", nullptr, SPINUP_ACCELERATED), 0);
    }
    EXPECT_TRUE(pvtest::read_text((copy / "DK-Sor.restart").string()) ==
                pvtest::read_text((site / "DK-Sor.restart").string()));
    const std::string fast = scores("out");

    const pvtest::ShellResult same = sites("--out out --threads 2 --spinup-mode accelerated");
    EXPECT_NE(same.err.find("DK-Sor: done before, kept"), std::string::npos) << same.err;
    const pvtest::ShellResult standard = sites("--out out --threads 2");
    ASSERT_EQ(standard.status, 0) << standard.err;
    EXPECT_EQ(standard.err.find("DK-Sor: done before"), std::string::npos) << standard.err;
    EXPECT_EQ(pvtest::read_text((site / "DK-Sor_status.txt").string()).find("spinup:"), std::string::npos);
    EXPECT_NE(scores("out"), fast);
    // At this tower the standard spinup's 1200 years end near the steady
    // state (0.1 % a century), which the accelerated one reaches in a third
    // of the years once the ecosystem's nitrogen is solved for too (without
    // it: 31 % below).
    auto record = [](const fs::path& path) {
        restart_data_struct rec{};
        file f{};
        std::snprintf(f.name, sizeof f.name, "%s", path.c_str());
        EXPECT_EQ(file_open(&f, 'r'), 0) << path;
        EXPECT_EQ(restart_read_record(&f, &rec), 0) << path;
        if (f.ptr) std::fclose(f.ptr);
        return rec;
    };
    const restart_data_struct by_standard = record(site / "DK-Sor.restart"), by_fast = record(copy / "DK-Sor.restart");
    for (const auto& [name, standard_pool, fast_pool] :
         std::vector<std::tuple<const char*, double, double>>{{"soil3c", by_standard.soil3c, by_fast.soil3c},
                                                              {"soil4c", by_standard.soil4c, by_fast.soil4c},
                                                              {"cwdc", by_standard.cwdc, by_fast.cwdc},
                                                              {"deadstemc", by_standard.deadstemc, by_fast.deadstemc}})
        EXPECT_NEAR(fast_pool / standard_pool, 1, 0.02) << name;

    const pvtest::ShellResult bad = sites("--out bad --spinup-mode quick");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("quick"), std::string::npos) << bad.err;
}

// A site made again replaces its folder only when the folder holds nothing
// but what the site wrote there: a file added, a file changed or a folder
// put inside is kept, the site refused with a message naming it.
TEST_F(SitesProgram, ARerunReplacesNoFolderHoldingWhatItDidNotWrite)
{
    pvtest::write_text(dir_.file("one.csv"), "site,file,lat,lon,elev,utc_offset,plant,sand,silt\n"
                                             "Nowhere,missing/none.csv,50,10,100,1,grassland,40,40\n");
    const auto run = [&] { return pvtest::shell(dir_.path(), std::string(PV_SITES_BINARY) + " one.csv --no-plot --out out"); };
    ASSERT_EQ(run().status, 0);
    const fs::path site = dir_.path() / "out/Nowhere";
    const std::string messages = pvtest::read_text((site / "Nowhere_messages.txt").string());
    const struct {
        const char* file;  // written into the site's folder by hand
        std::string content;
        const char* named;
    } cases[] = {
        {"notes.txt", "mine\n", "(notes.txt)"},
        {"plots/a.png", "png", "(plots)"},
        // Last: a file of the site written again is no longer the site's.
        {"Nowhere_messages.txt", messages + "my note\n", "(Nowhere_messages.txt (changed since))"},
    };
    for (const auto& c : cases) {
        fs::create_directories((site / c.file).parent_path());
        pvtest::write_text((site / c.file).string(), c.content);
        const auto before = pvtest::folder_files(site);
        const pvtest::ShellResult r = run();
        EXPECT_EQ(r.status, 0) << c.file;
        EXPECT_NE(r.err.find(site.string() + " holds what pointvesk-sites did not write there " + c.named),
                  std::string::npos)
            << c.file << "\n" << r.err;
        EXPECT_EQ(pvtest::folder_files(site), before) << c.file;
        EXPECT_EQ(pvtest::read_text((site / c.file).string()), c.content);
        fs::remove_all(site / *fs::path(c.file).begin());
    }
    // A folder of nothing but what the site wrote is made again.
    const auto status_before = fs::last_write_time(site / "Nowhere_status.txt");
    const pvtest::ShellResult r = run();
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("did not write"), std::string::npos) << r.err;
    EXPECT_NE(fs::last_write_time(site / "Nowhere_status.txt"), status_before);
    EXPECT_TRUE(fs::exists(site / "Nowhere_messages.txt"));
}

// Override columns reach the site's files: an EPC value by name into its EPC
// file, an INI value into both INI files; the run is made with them.
TEST_F(SitesProgram, OverrideColumnsInTheSitesFiles)
{
    pvtest::write_text(dir_.file("over.csv"),
                       "site,file,lat,lon,elev,utc_offset,plant,sand,silt,gl_smax,CO2_CONTROL:2\n"
                       "CN-Cng,CN-Cng/CN-Cng_2008-2009.mtc,44.5934,123.5092,138,8,grassland,40,40,0.003,411\n"
                       "Same,CN-Cng/CN-Cng_2008-2009.mtc,44.5934,123.5092,138,8,grassland,40,40,,\n");
    const pvtest::ShellResult r =
        pvtest::shell(dir_.path(), std::string(PV_SITES_BINARY) + " over.csv --no-plot --out over");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto value_line = [&](const std::string& file, const std::string& comment) {
        for (const std::string& l : pvtest::read_lines(dir_.file(file)))
            if (l.find(comment) != std::string::npos) return l.substr(0, l.find_first_of(" \t"));
        return std::string("(no line)");
    };
    EXPECT_EQ(value_line("over/CN-Cng/grassland.epc", "maximum stomatal conductance"), "0.003");
    EXPECT_EQ(value_line("over/Same/grassland.epc", "maximum stomatal conductance"), "0.005");
    for (const char* phase : {"spinup", "normal"})
        EXPECT_EQ(value_line(std::string("over/CN-Cng/CN-Cng_") + phase + ".ini", "constant CO2 concentration"), "411");
    EXPECT_NE(value_line("over/Same/Same_normal.ini", "constant CO2 concentration"), "411");
    // The two runs differ only by the overrides, and so do their scores.
    const std::vector<std::string> lines = pvtest::read_lines(dir_.file("over/scores.csv"));
    ASSERT_EQ(lines.size(), 19u) << pvtest::read_text(dir_.file("over/scores.csv"));
    EXPECT_NE(lines[1].substr(lines[1].find(",GPP,")), lines[10].substr(lines[10].find(",GPP,")));
}

// A value of an override column goes through the model's readers as the
// site's files give it: a value they refuse fails that site with the
// reader's message, naming the file, the line and the value, and the other
// sites run.
TEST_F(SitesProgram, OverrideValuesTheReadersRefuseFailTheirSiteOnly)
{
    const std::string row = ",CN-Cng/CN-Cng_2008-2009.mtc,44.5934,123.5092,138,8,grassland,40,40,";
    pvtest::write_text(dir_.file("refused.csv"),
                       "site,file,lat,lon,elev,utc_offset,plant,sand,silt,SITE:3,SITE:4,gl_smax,TIME_DEFINE:5\n"
                       "Low" + row + "-9999999,,,\n"
                       "Word" + row + "abc,,,\n"
                       "Pole" + row + ",95,,\n"
                       "Shut" + row + ",,-1,\n"
                       "Fine" + row + ",,,300\n");
    const pvtest::ShellResult r =
        pvtest::shell(dir_.path(), std::string(PV_SITES_BINARY) + " refused.csv --no-plot --out refused");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = pvtest::read_lines(dir_.file("refused/scores.csv"));
    ASSERT_EQ(lines.size(), 1u + 4 + 9) << pvtest::read_text(dir_.file("refused/scores.csv"));
    const struct {
        const char* site;
        const char* message;  // part of the site's status
        const char* place;
    } cases[] = {
        {"Low", "elevation -9999999 m is outside -500 to 9000 m", "Low_spinup.ini, line 40: elevation"},
        {"Word", "Error reading double value from Word_spinup.ini", "Word_spinup.ini, line 40: \"\"abc\"\" is not a number"},
        {"Pole", "latitude 95 is outside -90 to 90 degrees", "Pole_spinup.ini, line 41: site latitude"},
        {"Shut", "gl_smax must be at least 0, not -1 (value 52 of EPC file grassland.epc)",
         "grassland.epc, line 53: value 52 of the file"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string& line = lines[1 + k];
        EXPECT_EQ(line.rfind(std::string(cases[k].site) + ",,,", 0), 0u) << line;
        EXPECT_NE(line.find(cases[k].message), std::string::npos) << line;
        EXPECT_NE(line.find(cases[k].place), std::string::npos) << line;
    }
    EXPECT_EQ(lines[5].rfind("Fine,GPP,daily,730,", 0), 0u) << lines[5];
    EXPECT_EQ(lines[5].substr(lines[5].size() - 3), ",ok");
}

TEST_F(SitesProgram, RefusesABadTableBeforeAnySiteRuns)
{
    pvtest::write_text(dir_.file("bad.csv"), "site,file,lat,lon,elev,utc_offset,plant,sand,silt\n"
                                             "A,a.csv,50,10,100,1,grassland,40,40\n"
                                             "B,b.csv,50,10,100,1,cactus,40,40\n");
    const pvtest::ShellResult r = pvtest::shell(dir_.path(), std::string(PV_SITES_BINARY) + " bad.csv --out bad");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.csv, line 3: unknown plant type 'cactus'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_.file("bad")));
    const pvtest::ShellResult c = sites("--out x --chunk 3/2");
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.err.find("--chunk 3/2"), std::string::npos) << c.err;
}

}  // namespace
