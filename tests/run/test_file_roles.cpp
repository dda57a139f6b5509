// Which files count as the same: one inode by any name, one path for files
// not yet made, never a device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "run/entry.h"
#include "run/file_roles.h"
#include "test_util.h"

namespace {

void name(file* f, const std::string& n)
{
    std::snprintf(f->name, sizeof f->name, "%s", n.c_str());
}

// Records naming an INI file, a met file and the log and annual text file
// of a prefix; nothing else.
std::unique_ptr<entry_records> records(const std::string& ini, const std::string& met, const std::string& prefix)
{
    auto r = std::make_unique<entry_records>();
    name(&r->init, ini);
    name(&r->point.metf, met);
    name(&r->output.log_file, prefix + ".log");
    name(&r->output.anntext, prefix + "_ann.txt");
    return r;
}

int check(const entry_records& r, std::string* printed, bool* log_involved)
{
    pvtest::Stdout out;
    int rc = check_file_roles(&r, log_involved);
    *printed = out.stop();
    return rc;
}

TEST(FileRoles, TheSameFileByAnyNameButNoDevice)
{
    pvtest::TempDir dir;
    pvtest::InFolder here(dir.path());
    pvtest::write_text("run.ini", "x");
    pvtest::write_text("met.txt", "x");
    std::filesystem::create_directory("sub");
    std::filesystem::create_hard_link("met.txt", "sub/weather.txt");
    std::string printed;
    bool log = false;

    EXPECT_EQ(check(*records("run.ini", "met.txt", "out"), &printed, &log), 0) << printed;

    // An existing input by another name (a hard link): the same inode.
    auto r = records("run.ini", "met.txt", "out");
    name(&r->output.anntext, "sub/weather.txt");
    EXPECT_EQ(check(*r, &printed, &log), 1);
    EXPECT_EQ(printed, "Error in run.ini: the annual text file sub/weather.txt is the same file as the met file "
                       "met.txt; an output must not replace an input or another output\n");
    EXPECT_FALSE(log);

    // Two outputs not yet made, by paths that normalise alike; the log is one of them.
    r = records("run.ini", "met.txt", "out");
    r->output.onscreen = 1;
    name(&r->output.control_file, "sub/../out.log");
    EXPECT_EQ(check(*r, &printed, &log), 1);
    EXPECT_NE(printed.find("the control file sub/../out.log is the same file as the log file out.log"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(log);

    // Devices destroy no data: two outputs may both go to /dev/null.
    r = records("run.ini", "met.txt", "out");
    r->output.onscreen = 1;
    name(&r->output.control_file, "/dev/null");
    name(&r->veskin.GSI.GSI_file, "/dev/null");
    EXPECT_EQ(check(*r, &printed, &log), 0) << printed;

    // A run may write its end state over the restart file it started from.
    pvtest::write_text("state.restart", "x");
    r = records("run.ini", "met.txt", "out");
    r->restart.read_restart = r->restart.write_restart = 1;
    name(&r->restart.in_restart, "state.restart");
    name(&r->restart.out_restart, "./state.restart");
    EXPECT_EQ(check(*r, &printed, &log), 0) << printed;
}

}  // namespace
