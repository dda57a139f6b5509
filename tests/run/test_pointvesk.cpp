// The program entry: command line, INI file and the status lines of the log.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_util.h"

namespace fs = std::filesystem;
using pvtest::run_program;
using pvtest::TempDir;

namespace {

// Runs the built program in a temporary folder and compares its exit status and printed text with
// what is expected. For a wrong argument count or a missing INI file it also requires that the
// folder stays empty, so that such a call leaves no log or output behind.
bool folder_empty(const fs::path& p)
{
    return fs::directory_iterator(p) == fs::directory_iterator();
}

TEST(Entry, WrongArgumentCountPrintsUsageAndCreatesNothing)
{
    TempDir dir;
    // Exactly one argument is accepted, so none and two are the nearest wrong counts.
    for (const char* args : {"", "a.ini b.ini"}) {
        std::string out;
        EXPECT_EQ(run_program(dir.path(), args, &out), 1) << args;
        EXPECT_EQ(out, std::string("usage: ") + PV_BINARY + "  <initialization file name>\n") << args;
        EXPECT_TRUE(folder_empty(dir.path())) << args;
    }
}

TEST(Entry, IniFileThatCannotBeOpened)
{
    TempDir dir;
    std::string out;
    EXPECT_EQ(run_program(dir.path(), "missing.ini", &out), 1);
    EXPECT_EQ(out, "Can't open missing.ini for ascii read\nError opening init file, pointvesk.c\n");
    EXPECT_TRUE(folder_empty(dir.path()));
}

// An INI file without a header line: the specified line, then why.
TEST(Entry, EmptyIniFileOrFolderHasNoHeaderLine)
{
    TempDir dir;
    pvtest::write_text(dir.file("empty.ini"), "");
    // A folder can be opened for reading on some platforms and fails only when read, so the
    // expected error is about the header and not about opening.
    std::filesystem::create_directory(dir.file("folder.ini"));
    std::string out;
    EXPECT_EQ(run_program(dir.path(), "empty.ini", &out), 1);
    EXPECT_EQ(out, "Error reading header string: pointvesk.c\nError in empty.ini, line 1: the initialization file is "
                   "empty\n");
    EXPECT_EQ(run_program(dir.path(), "folder.ini", &out), 1);
    EXPECT_EQ(out, "Error reading header string: pointvesk.c\nError in folder.ini: the initialization file is a "
                   "directory\n");
}

}  // namespace
