// RESTART section: flags, the input restart file opened for reading and the
// output restart file checked without being touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/restart_init.h"
#include "test_util.h"
#include "vesk_struct.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// Puts the keyword on the first line, the three flags on the next three and the two names after
// them, then adds the keyword of the following section so that a test can see where reading
// stopped.
std::string section(int read, int write, int keep, const std::string& in, const std::string& out)
{
    return "RESTART\n" + std::to_string(read) + "  (flag) read restart file\n" + std::to_string(write) +
           "  (flag) write restart file\n" + std::to_string(keep) + "  (flag) keep met year\n" + in +
           "  input restart file\n" + out + "  output restart file\nTIME_DEFINE\n";
}

// The struct is passed by value, but its copy shares the caller's stream, so the read position
// moves for the caller too. A failed scan gives an empty string, which cannot match an expected
// keyword.
std::string next_token(file f)
{
    char tok[FILE_NAME_SIZE] = "";
    if (scan_value(f, tok, 's')) return "";
    return tok;
}

TEST(RestartInit, NoRestartSkipsBothNamesSilently)
{
    TempDir dir;
    // Neither path exists, and the output's folder is missing as well, so an attempt to open
    // either one would fail. The keep flag is 1 because the struct starts zeroed, and a 0 would
    // not show that the flag was read.
    file f = text_fixture(dir.file("ini.txt"),
                          section(0, 0, 1, dir.file("missing_in.dat"), dir.file("nowhere/out.dat")));
    restart_ctrl_struct r{};
    Stdout out;
    ASSERT_EQ(restart_init(f, &r), 0);
    EXPECT_EQ(out.stop(), "");
    EXPECT_EQ(r.read_restart, 0);
    EXPECT_EQ(r.write_restart, 0);
    EXPECT_EQ(r.keep_metyr, 1);
    EXPECT_EQ(r.in_restart.ptr, nullptr);
    EXPECT_EQ(r.out_restart.ptr, nullptr);
    // The names must be consumed even with both flags 0, otherwise the next token would be a file
    // name and the following section would be misread.
    EXPECT_EQ(next_token(f), "TIME_DEFINE");
    std::fclose(f.ptr);
}

TEST(RestartInit, ExistingOutputFileIsNotEmptiedAndMayBeTheInputFile)
{
    TempDir dir;
    const std::string rec = dir.file("restart.dat");
    const std::string stored(RESTART_RECORD_SIZE, '\x5a');
    pvtest::write_text(rec, stored);
    // Input and output are one path, so opening the output for writing would truncate the record
    // before it is read.
    file f = text_fixture(dir.file("ini.txt"), section(1, 1, 0, rec, rec));
    restart_ctrl_struct r{};
    Stdout out;
    ASSERT_EQ(restart_init(f, &r), 0);
    EXPECT_EQ(out.stop(), "");
    std::fclose(f.ptr);
    ASSERT_NE(r.in_restart.ptr, nullptr);
    // Only the output's name is kept at this stage, and its stream stays null although the write
    // flag is 1.
    EXPECT_EQ(r.out_restart.ptr, nullptr);
    EXPECT_STREQ(r.out_restart.name, rec.c_str());
    // The stored record is still there to be read.
    char head[4] = {};
    ASSERT_EQ(std::fread(head, 1, 4, r.in_restart.ptr), 4u);
    EXPECT_EQ(head[0], '\x5a');
    file_close(&r.in_restart);
    EXPECT_EQ(pvtest::read_text(rec), stored);
}

TEST(RestartInit, MissingOutputFileIsNotCreated)
{
    TempDir dir;
    const std::string rec = dir.file("new_restart.dat");
    // With the read flag 0 the input name is just a placeholder.
    file f = text_fixture(dir.file("ini.txt"), section(0, 1, 0, "none", rec));
    restart_ctrl_struct r{};
    ASSERT_EQ(restart_init(f, &r), 0);
    std::fclose(f.ptr);
    EXPECT_FALSE(std::filesystem::exists(rec));
    EXPECT_STREQ(r.out_restart.name, rec.c_str());
}

TEST(RestartInit, UnreadableInputFileFailsWithItsLines)
{
    TempDir dir;
    const std::string missing_in = dir.file("missing_in.dat");
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {section(1, 0, 0, missing_in, "out.dat"),
         "Can't open " + missing_in + " for binary read\nError opening input restart file\n"},
    };
    for (const Case& c : cases) {
        file f = text_fixture(dir.file("ini.txt"), c.text);
        restart_ctrl_struct r{};
        Stdout out;
        EXPECT_EQ(restart_init(f, &r), 1);
        // The whole output is compared, so an extra or missing message fails the test too.
        EXPECT_EQ(out.stop(), c.expect);
        EXPECT_EQ(r.in_restart.ptr, nullptr);
        std::fclose(f.ptr);
    }
}

TEST(RestartInit, UnreadableLinesNameTheirValue)
{
    struct Case {
        const char* text;
        const char* last_line;
    };
    const Case cases[] = {
        {"RESTRT\n0\n0\n0\na\nb\n", "Expecting keyword --> RESTART in file %\n"
                                     "Error in %, line 1: \"RESTRT\" where the keyword RESTART is expected\n"},
        {"RESTART\nx\n0\n0\na\nb\n",
         "Error reading input restart flag\nError in %, line 2: \"x\" is not an integer\n"},
        {"RESTART\n0\nx\n0\na\nb\n",
         "Error reading output restart flag\nError in %, line 3: \"x\" is not an integer\n"},
        {"RESTART\n0\n0\nx\na\nb\n", "Error reading keep_metyr flag\nError in %, line 4: \"x\" is not an integer\n"},
        {"RESTART\n0\n0\n0\na\n", "Error scanning output restart filename\n"
                                   "Error in %: end of file after line 5, where a value is expected\n"},
        {"RESTART\n0\n0\n0\n",
         "Error scanning input restart filename\nError in %: end of file after line 4, where a value is expected\n"
         "Error reading string value from %\nError scanning output restart filename\n"
         "Error in %: end of file after line 4, where a value is expected\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), c.text);
        restart_ctrl_struct r{};
        Stdout out;
        EXPECT_EQ(restart_init(f, &r), 1) << c.text;
        std::string printed = out.stop();
        std::string expect = c.last_line;
        // Each search starts again from the beginning, so the loop ends only if the path itself
        // holds no percent sign.
        for (auto pos = expect.find('%'); pos != std::string::npos; pos = expect.find('%')) expect.replace(pos, 1, f.name);
        // Must come before the subtraction below, which is unsigned: output shorter than the
        // expected text would wrap to a huge position and make substr throw. Only the end is
        // compared, so earlier messages are allowed.
        ASSERT_GE(printed.size(), expect.size()) << c.text;
        EXPECT_EQ(printed.substr(printed.size() - expect.size()), expect) << c.text;
        std::fclose(f.ptr);
    }
}

}  // namespace
