// Whole-run regression cases: the runs of a case in one folder, and the
// tables of their outputs that are compared with the committed references.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "reference_table.h"

namespace pvreg {

// One changed value: the line of `file` whose comment (the text after the
// value) contains `comment` gets `value`. An empty file is the run's INI file.
struct Edit {
    std::string comment;
    std::string value;
    std::string file;
};

// One program run of a case. Runs of a case share their folder, so that a
// later run reads the restart file of an earlier one.
struct CaseRun {
    std::string name;   // label of the run in the reference file names
    std::string phase;  // "normal" or "spinup": the INI file <base>_<phase>.ini of tests/data
    std::vector<Edit> edits;
};

struct RegressionCase {
    std::string name;
    std::string base;   // INI files of tests/data: <base>_normal.ini, <base>_spinup.ini
    std::string plant;  // EPC file examples/<plant>/<plant>.epc (the INI file is pointed to it)
    std::vector<Edit> epc;  // changes of the EPC file
    std::vector<CaseRun> runs;
    // Also the daily series of the transient phase of the spinup runs,
    // from the same run made in-process (the transient phase writes no
    // binary output).
    bool transient_days = false;
};

// gtest prints a case by its name.
inline void PrintTo(const RegressionCase& c, std::ostream* os) { *os << c.name; }

// The cases of the suite (tests/regression/cases.cpp).
const std::vector<RegressionCase>& regression_cases();

// Output codes of the daily series and of the annual binary output.
struct OutputCode {
    int code;
    const char* name;
};
const std::vector<OutputCode>& daily_codes();
const std::vector<OutputCode>& annual_codes();

// "output code 623 (daily_gpp)" for a column named by its code.
std::string describe_column(const std::string& column);

// Runs every run of the case in one fresh folder (reporting failed runs as
// test failures) and returns the tables of their outputs, by name
// ("<run>.daily", "<run>.anntext", ...). Tables compared row by row (one
// quantity per row) are listed in *by_row.
std::map<std::string, Table> run_case(const RegressionCase& c, std::vector<std::string>* by_row);

// Folder of the committed references of a case.
std::string reference_folder(const std::string& case_name);

}  // namespace pvreg
