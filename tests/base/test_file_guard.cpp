// The file-role guard: one file by any name (hard and symbolic links, paths
// that normalise alike), special files refused as outputs except character
// devices, and writers that keep devices and links what they are.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

struct Checked {
    int rc;
    std::string printed;
};

Checked check(const file_roles& roles)
{
    Checked c{};
    message_capture capture(&c.printed);
    c.rc = file_roles_check(roles);
    return c;
}

TEST(FileGuard, OneFileByAnyNameIsOneRole)
{
    pvtest::TempDir dir;
    pvtest::InFolder here(dir.path());
    pvtest::write_text("met.mtc", "weather");
    pvtest::write_text("obs.csv", "observations");
    fs::create_directory("sub");
    fs::create_hard_link("met.mtc", "sub/hard.mtc");
    fs::create_symlink("../met.mtc", "sub/soft.mtc");
    fs::create_directory_symlink("sub", "alias");
    fs::create_symlink("sub/later.mtc", "to_later.mtc");  // leads to a file not made yet
    fs::create_symlink("to_later.mtc", "to_to_later.mtc");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const std::string null = pvtest::null_device(dir.path());

    const std::string same = "; an output must not replace an input or another output\n";
    const std::string special = "; an output must be a regular file or a character device such as /dev/null\n";
    const struct Case {
        const char* what;
        std::vector<file_role> inputs, outputs;
        const char* message;  // empty: accepted
    } cases[] = {
        {"distinct files", {{"met file", "met.mtc"}}, {{"results table", "out.csv"}, {"report", "sub/r.txt"}}, ""},
        {"a hard link", {{"met file", "met.mtc"}}, {{"results table", "sub/hard.mtc"}},
         "Error: the results table sub/hard.mtc is the same file as the met file met.mtc"},
        {"two input roles of one file, told once", {{"base INI file", "met.mtc"}, {"INI file", "./met.mtc"}},
         {{"band", "sub/soft.mtc"}}, "Error: the band sub/soft.mtc is the same file as the base INI file met.mtc"},
        {"a symbolic link", {{"observation file", "obs.csv"}, {"met file", "met.mtc"}},
         {{"met file output", "sub/soft.mtc"}},
         "Error: the met file output sub/soft.mtc is the same file as the met file met.mtc"},
        {"a linked folder, the file not made yet", {}, {{"met file", "sub/new.mtc"}, {"observation file", "alias/new.mtc"}},
         "Error: the observation file alias/new.mtc is the same file as the met file sub/new.mtc"},
        // The first write makes the file the link leads to; the second
        // would replace it.
        {"a link to a file not made yet", {}, {{"met file", "sub/later.mtc"}, {"observation file", "to_later.mtc"}},
         "Error: the observation file to_later.mtc is the same file as the met file sub/later.mtc"},
        {"a chain of links to a file not made yet", {}, {{"met file", "to_to_later.mtc"}, {"observation file", "sub/later.mtc"}},
         "Error: the observation file sub/later.mtc is the same file as the met file to_to_later.mtc"},
        {"a path that normalises alike", {}, {{"results table", "x.csv"}, {"sensitivity table", "sub/../x.csv"}},
         "Error: the sensitivity table sub/../x.csv is the same file as the results table x.csv"},
        {"a named pipe", {}, {{"results table", "pipe"}},
         "Error: the results table pipe is a named pipe (FIFO)"},
        {"a directory", {}, {{"results table", "sub"}}, "Error: the results table sub is a directory"},
    };
    for (const Case& c : cases) {
        file_roles roles;
        roles.inputs = c.inputs;
        roles.outputs = c.outputs;
        const Checked got = check(roles);
        if (std::string(c.message).empty()) {
            EXPECT_EQ(got.rc, 0) << c.what << ": " << got.printed;
            EXPECT_EQ(got.printed, "") << c.what;
        } else {
            EXPECT_EQ(got.rc, 1) << c.what;
            const std::string tail = std::string(c.message).find(" is a ") != std::string::npos ? special : same;
            EXPECT_EQ(got.printed, c.message + tail) << c.what;
        }
    }

    // A device destroys no data: two outputs may both be one, and it is never
    // compared with an input.
    if (!null.empty()) {
        file_roles roles;
        add_input(&roles, "input", null);
        add_output(&roles, "results table", null);
        add_output(&roles, "messages", null);
        EXPECT_EQ(check(roles).rc, 0);
    }

    // A declared pair may share one file; the same pair the other way round
    // may not, and an empty name is no file.
    file_roles roles;
    add_input(&roles, "input restart file", "met.mtc");
    add_input(&roles, "unused file", "");
    add_output(&roles, "output restart file", "./met.mtc");
    roles.may_share.emplace_back("output restart file", "input restart file");
    EXPECT_EQ(check(roles).rc, 0);
    EXPECT_EQ(roles.inputs.size(), 1u);
    roles.may_share = {{"input restart file", "output restart file"}};
    EXPECT_EQ(check(roles).rc, 1);
}

TEST(FileGuard, WritersKeepDevicesAndLinks)
{
    pvtest::TempDir dir;
    pvtest::InFolder here(dir.path());
    std::string quiet;
    message_capture capture(&quiet);

    // Through a link: the file it leads to gets the text, the link stays.
    pvtest::write_text("target.csv", "old");
    fs::create_symlink("target.csv", "link.csv");
    ASSERT_EQ(write_file_atomic("link.csv", "new"), 0);
    EXPECT_TRUE(fs::is_symlink("link.csv"));
    EXPECT_EQ(pvtest::read_text("target.csv"), "new");
    ASSERT_EQ(write_atomically("link.csv", [](const std::string& tmp) {
                  pvtest::write_text(tmp, "by name");
                  return 0;
              }),
              0);
    EXPECT_TRUE(fs::is_symlink("link.csv"));
    EXPECT_EQ(pvtest::read_text("target.csv"), "by name");

    // A device is written in place, by either writer, and stays a device.
    const std::string null = pvtest::null_device(dir.path());
    if (null.empty()) GTEST_SKIP() << "no null device can be made safely";
    ASSERT_EQ(write_file_atomic(null, "discarded"), 0) << quiet;
    ASSERT_EQ(write_atomically(null, [](const std::string& tmp) {
                  pvtest::write_text(tmp, "discarded");
                  return 0;
              }),
              0)
        << quiet;
    EXPECT_TRUE(is_char_device(null));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
