// A run made as in a folder given (pointvesk_run_in) is the program's run in
// that folder: the same files, byte for byte, and the same messages, with
// the working directory neither used nor changed, also for runs in several
// threads at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/message.h"
#include "run/entry.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// The managed forest example as its folder holds it (names relative to it,
// the weather and the EPC file in sibling folders: "../data/...") with
// screen output on, so that the control and growing-season-index files are
// written, and two yearly files of fixed name: the groundwater depths of the
// spinup and the whole-plant mortality of each normal year.
void make_example(const fs::path& root)
{
    for (const char* sub : {"data", "managed_forest", "deciduous_forest"}) {
        fs::create_directories(root / sub);
        pvtest::copy_folder(fs::path(PV_EXAMPLES) / sub, root / sub);
    }
    const fs::path site = root / "managed_forest";
    for (const char* phase : {"spinup", "normal"}) {
        const std::string ini = (site / (std::string("managed_forest_") + phase + ".ini")).string();
        std::string text = pvtest::read_text(ini);
        const std::string line = "0                                   1: screen messages and the control file";
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << ini;
        text[at] = '1';
        pvtest::write_text(ini, text);
    }
    std::string depths, mortality;
    for (int d = 1; d <= 365; ++d) depths += std::to_string(d) + " 1.2\n";
    for (int y = 2000; y <= 2010; ++y) mortality += std::to_string(y) + " 0.03\n";
    pvtest::write_text((site / "groundwater_spinup.txt").string(), depths);
    pvtest::write_text((site / "mortality_normal.txt").string(), mortality);
}

struct ChainResult {
    int spinup = -1, normal = -1;
    std::string messages;
};

ChainResult chain_in(const fs::path& folder)
{
    ChainResult r;
    message_capture capture(&r.messages);
    r.spinup = pointvesk_run_in(folder.string(), "managed_forest_spinup.ini");
    r.normal = pointvesk_run_in(folder.string(), "managed_forest_normal.ini");
    return r;
}

TEST(RunInFolder, IsTheProgramsRunInThatFolder)
{
    pvtest::TempDir by_program, in_process_a, in_process_b, elsewhere;
    for (const pvtest::TempDir* d : {&by_program, &in_process_a, &in_process_b}) make_example(d->path());
    const fs::path site = by_program.path() / "managed_forest";
    std::string spinup_out, normal_out;
    ASSERT_EQ(pvtest::run_program(site, "managed_forest_spinup.ini", &spinup_out), 0) << spinup_out;
    ASSERT_EQ(pvtest::run_program(site, "managed_forest_normal.ini", &normal_out), 0) << normal_out;
    const auto expected = pvtest::folder_files(site);
    ASSERT_TRUE(expected.count("managed_forest_control.txt") && expected.count("managed_forest_gsi.txt") &&
                expected.count("managed_forest.restart"));

    // Two chains at once, each in a thread of its own, from a working
    // directory that holds none of their files.
    pvtest::InFolder here(elsewhere.path());
    ChainResult a, b;
    std::thread ta([&] { a = chain_in(in_process_a.path() / "managed_forest"); });
    std::thread tb([&] { b = chain_in(in_process_b.path() / "managed_forest"); });
    ta.join();
    tb.join();
    EXPECT_EQ(fs::current_path(), elsewhere.path());
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    for (const ChainResult* r : {&a, &b}) {
        EXPECT_EQ(r->spinup, 0) << r->messages;
        EXPECT_EQ(r->normal, 0) << r->messages;
        // The messages name the files as the INI files do.
        EXPECT_EQ(r->messages, spinup_out + normal_out);
    }
    for (const pvtest::TempDir* d : {&in_process_a, &in_process_b}) {
        const auto files = pvtest::folder_files(d->path() / "managed_forest");
        ASSERT_EQ(files.size(), expected.size());
        for (const auto& [name, content] : expected) {
            const auto it = files.find(name);
            ASSERT_NE(it, files.end()) << name;
            EXPECT_TRUE(it->second == content) << name << " differs from the program's";
        }
    }

    // Without the yearly files the runs differ: they were read from the folder.
    fs::remove(in_process_a.path() / "managed_forest/groundwater_spinup.txt");
    fs::remove(in_process_a.path() / "managed_forest/mortality_normal.txt");
    a = chain_in(in_process_a.path() / "managed_forest");
    ASSERT_EQ(a.normal, 0) << a.messages;
    EXPECT_NE(pvtest::read_text((in_process_a.path() / "managed_forest/managed_forest_normal.dayout").string()),
              expected.at("managed_forest_normal.dayout"));
}

}  // namespace
