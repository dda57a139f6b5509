// Two runs on one set of outputs: the second stops at once and touches
// nothing while the first holds the lock on its log file.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_lock.h"
#include "run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

struct Fresh : RunCase {
    Fresh() : RunCase("deciduous_forest", "normal")
    {
        set("1: start from the restart file below", "0");
        set("1: write the end state to the restart file below", "1");
    }
};

TEST(ExclusiveRuns, ARunWhoseLogIsLockedStopsAndTouchesNothing)
{
    Fresh rc;
    ASSERT_EQ(rc.run(), 0);
    const std::map<std::string, std::string> before = pvtest::folder_files(rc.folder());

    // Another run (here the test itself) holds the lock.
    int fd = -1;
    ASSERT_EQ(file_lock_take(rc.path(rc.prefix() + ".log"), &fd), LOCK_TAKEN);
    std::string out;
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("Error: another run is writing the outputs of " + rc.ini() + ": its log file " + rc.prefix() +
                       ".log is locked"),
              std::string::npos)
        << out;
    EXPECT_EQ(pvtest::folder_files(rc.folder()), before);

    // A run failing on its inputs (after the output sections) does not write
    // its status into that log either.
    std::string& text = rc.ini_text();
    text.replace(text.find("END_INIT"), 8, "END");
    EXPECT_EQ(rc.run(&out), 1);
    EXPECT_NE(out.find("is locked by another run of these outputs: the failure is not written to it"), std::string::npos)
        << out;
    EXPECT_EQ(pvtest::read_text(rc.path(rc.prefix() + ".log")), before.at(rc.prefix() + ".log"));
    file_lock_release(&fd);

    // Released, the lock leaves no file behind, and the next run goes ahead.
    text.replace(text.rfind("END"), 3, "END_INIT");
    EXPECT_EQ(rc.run(&out), 0) << out;
    EXPECT_EQ(pvtest::folder_files(rc.folder()).size(), before.size());
}

// Started together, the two runs either follow one another or one stops;
// whichever way, the outputs are those of one run alone and every log
// that reports success is right.
TEST(ExclusiveRuns, TwoRunsStartedTogetherNeverMixTheirOutputs)
{
    Fresh rc;
    ASSERT_EQ(rc.run(), 0);
    const std::map<std::string, std::string> alone = pvtest::folder_files(rc.folder());
    const std::string daily = rc.prefix() + ".dayout";
    for (int trial = 0; trial < 3; ++trial) {
        const std::string one = std::string(PV_BINARY) + " " + rc.ini();
        const pvtest::ShellResult r = pvtest::shell(
            rc.folder(), "(" + one + " > a.txt 2>&1; echo $? > a.status) & (" + one +
                             " > b.txt 2>&1; echo $? > b.status) & wait");
        ASSERT_EQ(r.status, 0);
        int stopped = 0;
        for (const char* who : {"a", "b"}) {
            const std::string status = pvtest::read_text(rc.path(std::string(who) + ".status"));
            const std::string printed = pvtest::read_text(rc.path(std::string(who) + ".txt"));
            if (status == "1\n") {
                ++stopped;
                EXPECT_NE(printed.find("is locked"), std::string::npos) << printed;
            } else {
                EXPECT_EQ(status, "0\n") << printed;
            }
        }
        EXPECT_LT(stopped, 2);
        for (const char* f : {".dayout", ".monavgout", ".annout", "_ann.txt"}) {
            const std::string name = rc.prefix() + f;
            EXPECT_EQ(pvtest::read_text(rc.path(name)), alone.at(name)) << name << " of trial " << trial;
        }
        EXPECT_EQ(pvtest::last_lines(rc.path(rc.prefix() + ".log"), 1), std::vector<std::string>{"1"});
        EXPECT_EQ(pvtest::read_text(rc.path(daily)).size(), alone.at(daily).size());
        for (const char* f : {"a.txt", "b.txt", "a.status", "b.status"}) fs::remove(rc.path(f));
    }
}

}  // namespace
