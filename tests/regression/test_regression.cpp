// Whole runs of every regression case against their committed references:
// a value that moves by more than the tolerance fails the case and names
// the run, the output, the day and both values. With the environment
// variable PV_REGENERATE_REFERENCES=1 (set by scripts/regen-references
// only) the cases write their references instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "regression_case.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Unset, empty or any value other than exactly "1" means compare, so "0" or "true" never
// overwrites references. The null test comes first because a std::string must not be built from a
// null pointer.
bool regenerating()
{
    const char* v = std::getenv("PV_REGENERATE_REFERENCES");
    return v != nullptr && std::string(v) == "1";
}

class Regression : public ::testing::TestWithParam<pvreg::RegressionCase> {};

TEST_P(Regression, OutputsMatchTheReferences)
{
    const pvreg::RegressionCase& c = GetParam();
    std::vector<std::string> by_row;
    const std::map<std::string, pvreg::Table> tables = pvreg::run_case(c, &by_row);
    // run_case reports a failed run only as a test failure, so it is checked here, before either
    // branch: a broken run must not replace the references.
    ASSERT_FALSE(HasFailure()) << "case " << c.name << ": a run failed; nothing is compared";
    const fs::path folder = pvreg::reference_folder(c.name);

    if (regenerating()) {
        // Clearing the folder first drops references of outputs the case no longer makes, which
        // the comparison would report.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, table] : tables) pvtest::write_text((folder / (name + ".txt")).string(), format_table(table));
        std::printf("references of case %s written to %s\n", c.name.c_str(), folder.string().c_str());
        return;
    }

    ASSERT_TRUE(fs::is_directory(folder)) << "case " << c.name << " has no references in " << folder
                                          << "; make them with scripts/regen-references " << c.name;
    // This direction catches an output that has disappeared; the loop over the tables catches a
    // new one. stem() strips only the last extension, so "a.daily.txt" gives the table name
    // "a.daily".
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!tables.count(entry.path().stem().string()))
            ADD_FAILURE() << "case " << c.name << ": the reference " << entry.path().filename()
                          << " has no output of this run to compare with";
    }
    for (const auto& [name, table] : tables) {
        const fs::path file = folder / (name + ".txt");
        if (!fs::exists(file)) {
            ADD_FAILURE() << "case " << c.name << ": no reference " << file.filename() << " for the output " << name;
            continue;
        }
        pvreg::Table ref;
        std::string error;
        if (!pvreg::parse_table(pvtest::read_text(file.string()), &ref, &error)) {
            ADD_FAILURE() << "reference " << file << ": " << error;
            continue;
        }
        // Tables listed in by_row hold one quantity per row, so the comparison must be told which
        // layout it has.
        const bool rows = std::find(by_row.begin(), by_row.end(), name) != by_row.end();
        for (const std::string& line : pvreg::compare_tables(ref, table, rows, pvreg::describe_column))
            ADD_FAILURE() << "case " << c.name << ", " << name << ": " << line;
    }
}

// The case name becomes the test name's suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(WholeRun, Regression, ::testing::ValuesIn(pvreg::regression_cases()),
                         [](const ::testing::TestParamInfo<pvreg::RegressionCase>& info) { return info.param.name; });

}  // namespace
