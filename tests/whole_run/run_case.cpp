/*
 * Keeps the INI file of a case as text in memory, where values and code lists are edited, and
 * writes it to the case's folder just before the program runs. Other input files are changed
 * directly on disk. The remaining functions pick results out of the text files a run leaves.
 */
#include "run_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace fs = std::filesystem;

namespace pvtest {

RunCase::RunCase(const std::string& example, const std::string& phase)
{
    // tests/data holds the EPC files of the plant types as the whole-run
    // tests and the regression references were made with: the bundled
    // examples' EPC files may change without moving them.
    copy_folder(PV_TEST_DATA, dir_.path());
    ini_ = example + "_" + phase + ".ini";
    text_ = read_text(dir_.file(ini_));
}

// Edits of the previous INI text that were not written are lost here.
void RunCase::load(const std::string& ini_name)
{
    ini_ = ini_name;
    text_ = read_text(dir_.file(ini_));
}

namespace {

std::string replace_value(const std::string& text, const std::string& comment, const std::string& value)
{
    std::istringstream in(text);
    std::string line, out;
    bool done = false;
    while (std::getline(in, line)) {
        // The value must start in the first column. With value 10, the line "365  days" becomes
        // "10    days"; the search for the comment begins after the old value, so a match inside
        // the value does not count.
        std::size_t tokend = line.find_first_of(" \t");
        if (!done && tokend != std::string::npos && line.find(comment, tokend) != std::string::npos) {
            std::size_t rest = line.find_first_not_of(" \t", tokend);
            line = value + "    " + line.substr(rest);
            done = true;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(done) << "no line with the comment: " << comment;
    return out;
}

}  // namespace

void RunCase::set(const std::string& comment, const std::string& value)
{
    text_ = replace_value(text_, comment, value);
}

// Not for the INI file in use: the next write() would replace it with the text in memory.
void RunCase::set_in(const std::string& file, const std::string& comment, const std::string& value)
{
    write_text(dir_.file(file), replace_value(read_text(dir_.file(file)), comment, value));
}

void RunCase::set_codes(const std::string& section, const std::vector<int>& codes)
{
    std::vector<std::string> lines;
    std::istringstream in(text_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::size_t k = 0;
    while (k < lines.size() && lines[k].rfind(section, 0) != 0) ++k;
    // When the section is missing, the test fails and the text stays as it was.
    ASSERT_LT(k + 1, lines.size()) << section;
    // The keyword line, the number of codes, then one code a line.
    const std::size_t old = std::stoul(lines[k + 1]);
    std::vector<std::string> block = {std::to_string(codes.size()) + "    number of variables"};
    for (int c : codes) block.push_back(std::to_string(c) + "    output code");
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k + 1), lines.begin() + static_cast<std::ptrdiff_t>(k + 2 + old));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k + 1), block.begin(), block.end());
    text_.clear();
    for (const std::string& l : lines) text_ += l + "\n";
}

void RunCase::write() const
{
    write_text(dir_.file(ini_), text_);
}

int RunCase::run(std::string* output)
{
    write();
    return run_program(dir_.path(), "'" + ini_ + "'", output);
}

std::string RunCase::prefix() const
{
    std::istringstream in(text_);
    std::string line;
    // The prefix ends at the first space; without such a line the result is empty.
    while (std::getline(in, line))
        if (line.find("prefix of the output file names") != std::string::npos) return line.substr(0, line.find(' '));
    return "";
}

double log_value(const std::string& log_path, const std::string& label)
{
    for (const std::string& line : read_lines(log_path)) {
        // The label must open the line, and the first match wins; stod skips blanks before the
        // number and ignores what follows it.
        if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
    }
    return std::nan("");
}

std::vector<std::string> last_lines(const std::string& path, std::size_t n)
{
    std::vector<std::string> lines = read_lines(path);
    // A file with n lines or fewer is returned whole; of 5 lines with n = 2, the first 3 are
    // dropped.
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
    return lines;
}

}  // namespace pvtest
