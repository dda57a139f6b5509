// Whole-run test cases: an input set copied into a fresh folder, single INI
// values changed by the comment of their line, and the outputs read back.
#pragma once

#include <string>
#include <vector>

#include "test_util.h"

namespace pvtest {

class RunCase {
public:
    // Copies tests/data (with the EPC files of the plant types) into a
    // fresh folder and loads the INI file <example>_<phase>.ini.
    RunCase(const std::string& example, const std::string& phase);

    // Switches to another INI file of the same folder (the next run of a chain).
    void load(const std::string& ini_name);
    // Replaces the first token of the (first) line whose text after the
    // value contains `comment`; fails the test when there is none.
    void set(const std::string& comment, const std::string& value);
    // The same for another file of the folder (an EPC file, say), at once.
    void set_in(const std::string& file, const std::string& comment, const std::string& value);
    // Replaces the code list of "DAILY_OUTPUT" or "ANNUAL_OUTPUT".
    void set_codes(const std::string& section, const std::vector<int>& codes);
    // Writes the INI file (run() does it too).
    void write() const;
    // Writes the INI file and runs the program on it.
    int run(std::string* output = nullptr);
    const std::filesystem::path& folder() const { return dir_.path(); }

    std::string path(const std::string& name) const { return dir_.file(name); }
    const std::string& ini() const { return ini_; }
    std::string& ini_text() { return text_; }
    std::string prefix() const;

private:
    TempDir dir_;
    std::string ini_;
    std::string text_;
};

// The value after the label of a line of the log's results block, e.g.
// "Mean annual GPP (gC/m2/year):"; NaN when the line is missing.
double log_value(const std::string& log_path, const std::string& label);

// The last lines of a text file.
std::vector<std::string> last_lines(const std::string& path, std::size_t n);

}  // namespace pvtest
