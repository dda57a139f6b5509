// The README's documentation commands as a new user types them, after the
// bundled example has run: export, plots, a small ensemble, and runs in
// memory from Python and R.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// The command blocks of the README's "Documentation" section.
std::vector<std::string> readme_blocks()
{
    const auto lines = pvtest::read_lines(std::string(PV_EXAMPLES) + "/../README.md");
    std::vector<std::string> blocks;
    bool in_section = false, in_block = false;
    std::string block;
    for (const std::string& l : lines) {
        if (l.rfind("## ", 0) == 0) in_section = l == "## Documentation";
        if (!in_section) continue;
        if (l.rfind("```", 0) == 0) {
            if (in_block) blocks.push_back(block);
            in_block = !in_block;
            block.clear();
            continue;
        }
        if (in_block) block += l + "\n";
    }
    return blocks;
}

TEST(Readme, TheDocumentationCommandsRunOnTheBundledExample)
{
    const std::vector<std::string> blocks = readme_blocks();
    ASSERT_EQ(blocks.size(), 4u) << "export, plots, ensemble, in memory";

    // A tree laid out as the source tree: the example and its weather, the
    // built programs under build/, the Python package under python/.
    pvtest::TempDir tree;
    const fs::path example = tree.path() / "examples" / "deciduous_forest";
    fs::create_directories(example);
    pvtest::copy_folder(fs::path(PV_EXAMPLES) / "deciduous_forest", example);
    fs::create_directories(tree.path() / "examples" / "data");
    pvtest::copy_folder(fs::path(PV_EXAMPLES) / "data", tree.path() / "examples" / "data");
    fs::create_directory_symlink(fs::path(PV_BINARY).parent_path(), tree.path() / "build");
    fs::create_directory_symlink(fs::canonical(fs::path(PV_EXAMPLES) / ".." / "python"), tree.path() / "python");
    fs::create_directory_symlink(fs::canonical(fs::path(PV_EXAMPLES) / ".." / "include"), tree.path() / "include");
    // The R package is built in its folder: a copy of its own.
    fs::create_directories(tree.path() / "R");
    fs::copy(fs::path(PV_EXAMPLES) / ".." / "R" / "pointvesk", tree.path() / "R" / "pointvesk",
             fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(tree.path() / "R" / "pointvesk" / "src"))  // an earlier build's
        if (e.path().extension() == ".o" || e.path().extension() == ".so" || e.path().filename() == "Makevars")
            fs::remove(e.path());
    // The R library goes into a build/R of the tree's own, not the real build folder.
    const fs::path rlib = tree.path() / "rlib";
    fs::create_directories(rlib);

    pvtest::ShellResult r = pvtest::shell(example, "../../build/pointvesk deciduous_forest_spinup.ini && "
                                                   "../../build/pointvesk deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (std::string b : blocks) {
        // One command a line, as typed; the last line ends the block. The
        // interpreters load the library: under the sanitizers they need
        // their runtime first.
        std::string env = "export PYTHONDONTWRITEBYTECODE=1 MPLBACKEND=Agg\n";
        if (std::string(PV_BINDING_PRELOAD)[0] != '\0')
            env += "export LD_PRELOAD=" + std::string(PV_BINDING_PRELOAD) +
                   " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0\n";
        for (std::size_t at; (at = b.find("../../build/R")) != std::string::npos;) b.replace(at, 13, rlib.string());
        r = pvtest::shell(tree.path(), env + "set -e\n" + b + "true");
        ASSERT_EQ(r.status, 0) << b << r.out << r.err;
    }

    for (const char* f : {"deciduous_forest_normal_daily.nc", "deciduous_forest_normal_report.png",
                          "deciduous_forest_spinup_report.png"})
        EXPECT_TRUE(fs::exists(example / f)) << f;
    const std::vector<std::string> rows = pvtest::read_lines((example / "results.csv").string());
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_NE(rows[i].find(",ok,,"), std::string::npos) << rows[i];
}

}  // namespace
