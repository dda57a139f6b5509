// The README's documentation commands as a new user types them, after the
// bundled example has run: export, plots and a small ensemble.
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
    ASSERT_EQ(blocks.size(), 3u) << "export, plots, ensemble";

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

    pvtest::ShellResult r = pvtest::shell(example, "../../build/pointvesk deciduous_forest_spinup.ini && "
                                                   "../../build/pointvesk deciduous_forest_normal.ini");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const std::string& b : blocks) {
        // One command a line, as typed; the last line ends the block.
        r = pvtest::shell(tree.path(), "export PYTHONDONTWRITEBYTECODE=1 MPLBACKEND=Agg\nset -e\n" + b + "true");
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
