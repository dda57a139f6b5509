// The pointvesk-ensemble program as a user runs it: the same results from
// one thread, several threads and four MPI ranks; sensitivity and
// calibration files; and the manners of a command-line tool.
#include <gtest/gtest.h>

#include <filesystem>

#include "ensemble/calibration.h"
#include "ensemble/sensitivity.h"
#include "ensemble/summaries.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

using result = pvtest::ShellResult;

// Runs a command line with the case folder as its directory, which is why the commands below can
// use bare file names. The result carries exit status, standard output and standard error apart.
result sh(const fs::path& dir, const std::string& command)
{
    return pvtest::shell(dir, command);
}

// The quotes keep a build path with spaces together as one shell word.
const std::string kBin = std::string("'") + PV_ENSEMBLE_BINARY + "'";

// mpirun with four ranks on this machine, allowed as root; the leak checker
// of a sanitizer build is off for the MPI library's own allocations (the
// same code runs leak-checked in threads).
const std::string kMpirun = "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ASAN_OPTIONS=detect_leaks=0 "
                            "mpirun -np 4 --oversubscribe -x ASAN_OPTIONS ";

// The deciduous forest on two weather years from its first day.
void first_day(RunCase& c)
{
    // With 0 the run does not read a restart file, so no spinup has to come first. The setting is
    // changed before write puts the case on disk.
    c.set("1: start from the restart file below", "0");
    c.write();
    // Four parameters to sample. The last row leaves its scale empty, which the program accepts.
    pvtest::write_text(c.path("ranges.csv"),
                       "parameter,min,max,scale\n"
                       "gl_smax,0.003,0.008,linear\n"
                       "avg_proj_sla,16,32,linear\n"
                       "leaf_cn,20,30,linear\n"
                       "n_stressdays_crit,3,9,\n");
}

TEST(EnsembleProgram, ThreadsAndMpiRanksGiveTheSameResults)
{
    RunCase c("deciduous_forest", "normal");
    first_day(c);
    const std::string args = " " + c.ini() + " --sample ranges.csv -n 12 --seed 5 --outputs 623,34:sum,509:max";
    result one = sh(c.folder(), kBin + args + " --out one.csv --threads 1 --sensitivity sens.csv");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "12 members run, 0 failed; results in one.csv\n");
    result four = sh(c.folder(), kBin + args + " --out four.csv --threads 4");
    ASSERT_EQ(four.status, 0) << four.err;
    result mpi = sh(c.folder(), kMpirun + kBin + args + " --out mpi.csv");
    ASSERT_EQ(mpi.status, 0) << mpi.err << mpi.out;
    // Two threads a rank; and ranks that cannot tell their place before MPI
    // starts (no launcher's rank in the environment), so that every member
    // goes out in chunks from rank 0.
    result mpi2 = sh(c.folder(), kMpirun + kBin + args + " --out mpi2.csv --threads 2");
    ASSERT_EQ(mpi2.status, 0) << mpi2.err << mpi2.out;
    result chunks = sh(c.folder(), kMpirun + "env -u OMPI_COMM_WORLD_RANK -u PMI_RANK " + kBin + args +
                                       " --out chunks.csv --threads 2");
    ASSERT_EQ(chunks.status, 0) << chunks.err << chunks.out;
    // On one node the tool picks the shared-memory transport, but never over
    // one the environment chose: a transport that does not exist stops MPI.
    result chosen = sh(c.folder(), "OMPI_MCA_pml=no_such_transport " + kMpirun + kBin + args + " --out chosen.csv");
    EXPECT_NE(chosen.status, 0);
    EXPECT_NE((chosen.err + chosen.out).find("no_such_transport"), std::string::npos) << chosen.err << chosen.out;

    const std::string table = pvtest::read_text(c.path("one.csv"));
    EXPECT_EQ(pvtest::read_text(c.path("four.csv")), table);
    EXPECT_EQ(pvtest::read_text(c.path("mpi.csv")), table);
    EXPECT_EQ(pvtest::read_text(c.path("mpi2.csv")), table);
    EXPECT_EQ(pvtest::read_text(c.path("chunks.csv")), table);
    const std::vector<std::string> rows = pvtest::read_lines(c.path("one.csv"));
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "member,gl_smax,avg_proj_sla,leaf_cn,n_stressdays_crit,status,message,623:mean,34:sum,509:max");
    EXPECT_EQ(rows[1].substr(0, 2), "1,");
    // The sensitivity table: 3 outputs x 4 parameters; the leaf area follows
    // the specific leaf area closely.
    const std::vector<std::string> sens = pvtest::read_lines(c.path("sens.csv"));
    ASSERT_EQ(sens.size(), 13u);
    EXPECT_EQ(sens[0], "output,parameter,spearman,members");
    EXPECT_EQ(sens[10].substr(0, 21), "509:max,avg_proj_sla,");
    EXPECT_GT(std::stod(sens[10].substr(21)), 0.8);
}

TEST(EnsembleProgram, SpinupMembersSpreadOverRanks)
{
    RunCase c("deciduous_forest", "spinup");
    c.write();
    pvtest::write_text(c.path("members.csv"), "gl_smax,leaf_cn\n0.006,24\n0.004,24\n0.006,28\n0.005,90\n0.008,22\n");
    const std::string args = " deciduous_forest_normal.ini --spinup " + c.ini() +
                             " --members members.csv --outputs 623:sum,509:max --messages msgs.txt";
    result threads = sh(c.folder(), kBin + args + " --out threads.csv --threads 3");
    ASSERT_EQ(threads.status, 0) << threads.err;
    EXPECT_EQ(threads.out, "5 members run, 1 failed; results in threads.csv\n");
    result mpi = sh(c.folder(), kMpirun + kBin + args + " --out mpi.csv");
    ASSERT_EQ(mpi.status, 0) << mpi.err;
    EXPECT_EQ(pvtest::read_text(c.path("mpi.csv")), pvtest::read_text(c.path("threads.csv")));
    const std::vector<std::string> rows = pvtest::read_lines(c.path("threads.csv"));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4], "4,0.005,90,failed,Error: leaf litter C:N must be >= leaf C:N,,")
        << pvtest::read_text(c.path("msgs.txt"));
    EXPECT_NE(pvtest::read_text(c.path("msgs.txt")).find("== member 4 (failed)"), std::string::npos);
    // The accelerated spinup: the same table in threads and over ranks, its
    // own values.
    result fast = sh(c.folder(), kBin + args + " --spinup-mode accelerated --out fast.csv --threads 3");
    ASSERT_EQ(fast.status, 0) << fast.err;
    result fast_mpi = sh(c.folder(), kMpirun + kBin + args + " --spinup-mode accelerated --out fast_mpi.csv");
    ASSERT_EQ(fast_mpi.status, 0) << fast_mpi.err;
    EXPECT_EQ(pvtest::read_text(c.path("fast_mpi.csv")), pvtest::read_text(c.path("fast.csv")));
    EXPECT_NE(pvtest::read_text(c.path("fast.csv")), pvtest::read_text(c.path("threads.csv")));
    EXPECT_NE(sh(c.folder(), kBin + args + " --spinup-mode quick --out x.csv").status, 0);
    // Members write nothing of the case's own outputs.
    EXPECT_FALSE(fs::exists(c.path("deciduous_forest.restart")));
    EXPECT_FALSE(fs::exists(c.path("deciduous_forest_normal.log")));
}

// Takes the whole path from a targets file to the ranked table, with one target given by code and
// one by name.
TEST(EnsembleProgram, CalibrationAgainstAnnualTargets)
{
    RunCase c("deciduous_forest", "normal");
    first_day(c);
    // Outputs by the code table's names as well as by code.
    pvtest::write_text(c.path("targets.csv"), "output,reduction,value,sigma\n34,sum,571,30\nproj_lai,max,5.5,\n");
    result r = sh(c.folder(), kBin + " " + c.ini() +
                                  " --sample ranges.csv -n 10 --outputs evapotransp:sum --targets targets.csv "
                                  "--rel-error 0.1 --best 3 --calibration best.csv --out results.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Best member: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("proj_lai:max: model "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Likelihood-weighted parameters"), std::string::npos) << r.out;
    // A header and the three members asked for with --best.
    EXPECT_EQ(pvtest::read_lines(c.path("best.csv")).size(), 4u);
    const std::vector<std::string> rows = pvtest::read_lines(c.path("results.csv"));
    EXPECT_NE(rows[0].find(",evapotransp:sum,target_34:sum,chi2_34:sum,target_proj_lai:max,chi2_proj_lai:max,chi2,"
                           "loglik"),
              std::string::npos)
        << rows[0];
    // The summary asked for and the target of the same output agree.
    const std::size_t a = rows[1].find(",ok,,") + 5;
    // a points just past ",ok,,", that is, past the status and the empty message, at the first
    // summary. This relies on member 1 having succeeded.
    const std::string et = rows[1].substr(a, rows[1].find(',', a) - a);
    // The next field is target_34:sum. It has to start with the same text, since both are the
    // annual sum of output 34.
    EXPECT_EQ(rows[1].substr(a + et.size() + 1, et.size()), et) << rows[1];
}

TEST(EnsembleProgram, AMemberWrittenAsFilesRunsWithTheProgramToTheSameSummary)
{
    RunCase c("deciduous_forest", "normal");
    first_day(c);
    const std::string args = " " + c.ini() + " --sample ranges.csv -n 3 --outputs 34:sum";
    ASSERT_EQ(sh(c.folder(), kBin + args + " --out r.csv").status, 0);
    // A member folder not made yet is made, with the folders above it.
    result w = sh(c.folder(), kBin + args + " --write-member 2 --member-dir members/m2");
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.out, "pointvesk members/m2/member2_" + c.ini() + "\n");
    std::string printed;
    ASSERT_EQ(pvtest::run_program(c.folder(), "members/m2/member2_" + c.ini(), &printed), 0) << printed;

    const std::vector<float> daily = pvtest::read_floats(c.path("members/m2/member2_" + c.prefix() + ".dayout"));
    series_reducer r;
    reducer_start(&r, 1);
    for (std::size_t d = 0; d < daily.size(); ++d) reducer_day(&r, static_cast<int>(d % 365), &daily[d]);
    const std::string row = pvtest::read_lines(c.path("r.csv"))[2];
    EXPECT_EQ(format_number(reducer_result(r, 0, reduction::sum)), row.substr(row.rfind(',') + 1)) << row;
}

TEST(EnsembleProgram, BadRequestsFailWithAMessageAndWriteNothing)
{
    RunCase c("deciduous_forest", "normal");
    first_day(c);
    pvtest::write_text(c.path("m.csv"), "gl_smax\nabc\n");
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {" --members m.csv --outputs 34 --out r.csv", "m.csv, line 2: value \"abc\" of gl_smax is no number"},
        {" --sample ranges.csv -n 4 --outputs 33 --out r.csv", "output code 33 names no variable"},
        {" --sample ranges.csv --outputs 34 --out r.csv", "--sample needs the number of points"},
        // The command-line parser alone would take 010 as octal 8 and 0x2 as 2.
        {" --sample ranges.csv -n 010 --outputs 34 --out r.csv", "--n: 010 is no plain decimal number"},
        {" --sample ranges.csv -n 4 --threads 0x2 --outputs 34 --out r.csv", "--threads: 0x2 is no plain decimal"},
        {" --sample ranges.csv -n 4 --rel-error nan --outputs 34 --out r.csv", "--rel-error: nan is no plain"},
        {" --sample ranges.csv -n 4 --outputs 34 --write-member 0", "--write-member: members count from 1, not 0"},
        // Taken as "every core" and as no relative error, and a share of 2 as none.
        {" --sample ranges.csv -n 4 --threads -1 --outputs 34 --out r.csv", "--threads: must be above 0, not -1"},
        {" --sample ranges.csv -n 4 --rel-error 0 --outputs 34 --out r.csv", "--rel-error: must be above 0, not 0"},
        {" --sample ranges.csv -n 4 --min-qc 2 --outputs 34 --out r.csv", "--min-qc: Value 2 not in range 0"},
        {" --outputs 34 --out r.csv", "give either a members table or a sampling"},
        {" --sample ranges.csv -n 4 --outputs 34", "--out is required"},
        {" --sample ranges.csv --members m.csv -n 4 --outputs 34 --out r.csv", "excludes"},
    };
    for (const Case& k : cases) {
        result r = sh(c.folder(), kBin + " " + c.ini() + k.args);
        EXPECT_EQ(r.status, 1) << k.args;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << k.args;
        EXPECT_FALSE(fs::exists(c.path("r.csv"))) << k.args;
    }
    result missing = sh(c.folder(), kBin + " nothere.ini --sample ranges.csv -n 2 --outputs 34 --out r.csv");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Can't open nothere.ini for ascii read"), std::string::npos) << missing.err;
    result help = sh(c.folder(), kBin + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--outputs"), std::string::npos);
    result version = sh(c.folder(), kBin + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("pointvesk-ensemble ", 0), 0u) << version.out;
}

}  // namespace
