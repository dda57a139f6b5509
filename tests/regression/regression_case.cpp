/*
 * Runs regression cases through the program and turns each output file into a Table of keyed rows.
 * run_case drives the work: it prepares one folder, edits the input files, makes the runs in order
 * and hands each run's files to the parsers defined before it. The parsers report malformed
 * content as non-fatal test failures and still return a table, so one bad file need not hide the
 * others. A spinup run can also be repeated in-process in a copy of the folder, which yields daily
 * rows for the transient phase and a second set of files to compare.
 */
#include "regression_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "in_process.h"
#include "base/message.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;

namespace pvreg {

namespace {

// The daily file is read as 365 rows per year with no leap days; day_key relies on this.
constexpr int DAYS = 365;

// The value (first token) of the INI line whose comment contains `comment`.
std::string ini_value(const std::string& text, const std::string& comment)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The value ends at the first blank. A line without a blank has no comment part and is
        // skipped.
        const std::size_t tokend = line.find_first_of(" \t");
        // The search starts at tokend, so text inside the value cannot match. The first matching
        // line wins, so `comment` must be specific enough to single out one line.
        if (tokend != std::string::npos && line.find(comment, tokend) != std::string::npos)
            return line.substr(0, tokend);
    }
    // This only records the failure; the caller still receives the empty string.
    ADD_FAILURE() << "no INI line with the comment: " << comment;
    return "";
}

// Keeps the order of the list, as code_columns does. run_case requests the outputs with these
// codes and labels the record columns from the same list, so the two orders must stay equal.
std::vector<int> codes_of(const std::vector<OutputCode>& list)
{
    std::vector<int> codes;
    for (const OutputCode& c : list) codes.push_back(c.code);
    return codes;
}

std::vector<std::string> code_columns(const std::vector<OutputCode>& list)
{
    std::vector<std::string> columns;
    for (const OutputCode& c : list) columns.push_back(std::to_string(c.code));
    return columns;
}

// Records of ncodes floats of a binary output file, one row each; the keys
// of row i are given by key(i).
Table binary_table(const std::string& path, const std::string& title, const std::vector<std::string>& key_columns,
                   const std::vector<OutputCode>& codes, std::vector<std::string> (*key)(std::size_t, int),
                   int startyear)
{
    Table t;
    t.title = title;
    t.key_columns = key_columns;
    t.value_columns = code_columns(codes);
    const std::vector<float> v = pvtest::read_floats(path);
    // The number of floats in one record; `codes` must not be empty, because n is a divisor below.
    const std::size_t n = codes.size();
    EXPECT_EQ(v.size() % n, 0u) << path;
    // A partial last record is left out: with 3 codes and 8 floats, rows start at 0 and 3 and the
    // last 2 floats are dropped, after the check above has reported them. i / n turns the float
    // offset into the row number.
    for (std::size_t i = 0; i + n <= v.size(); i += n) t.add_row(key(i / n, startyear), {v.begin() + i, v.begin() + i + n});
    return t;
}

// With startyear 2000, row 400 gives year 2001 (400 / 365 = 1) and day 35 (400 % 365).
std::vector<std::string> day_key(std::size_t row, int startyear)
{
    return {std::to_string(startyear + static_cast<int>(row / DAYS)), std::to_string(row % DAYS)};
}

std::vector<std::string> year_key(std::size_t row, int startyear)
{
    return {std::to_string(startyear + static_cast<int>(row))};
}

// Ignores the start year; the parameter is there only to fit the function pointer type of
// binary_table.
std::vector<std::string> index_key(std::size_t row, int)
{
    return {std::to_string(row)};
}

// The data lines of the annual text file (after its second line of hyphens).
Table annual_text_table(const std::string& path, const std::string& title)
{
    Table t;
    t.title = title;
    t.key_columns = {"year"};
    // Values are read by position, so the order here must be that of the columns in the file, and
    // the number of names sets how many values each line must have.
    t.value_columns = {"prcp",     "tavg",     "max_LAI",  "ET",       "DP",       "NEE",
                       "NBP",      "Cchg_SNSC", "Cchg_PLT", "Cchg_THN", "Cchg_MOW", "Cchg_GRZ",
                       "Cchg_HRV", "Cchg_FRZ", "Nplus_GRZ", "Nplus_FRZ"};
    int rules = 0;
    for (const std::string& line : pvtest::read_lines(path)) {
        if (rules < 2) {
            // Only a line of exactly 189 hyphens counts. With any other width the rest of the file
            // is skipped as header, and the check after the loop reports it.
            if (line == std::string(189, '-')) ++rules;
            continue;
        }
        std::istringstream in(line);
        std::string year;
        std::vector<double> row(t.value_columns.size());
        in >> year;
        for (double& x : row) in >> x;
        // `in` has to be tested before peek(): reading the last number may already reach the end
        // of the line, and peek() then sets the fail bit. Too few values fail the first test; an
        // extra value or a trailing blank fails the second.
        EXPECT_TRUE(in && in.peek() == EOF) << path << ": " << line;
        t.add_row({year}, row);
    }
    EXPECT_EQ(rules, 2) << path << " has no complete header";
    return t;
}

// The results blocks, the season lines and the status of the log file: one
// row per quantity and occurrence (a spinup with a transient run has two
// results blocks).
Table log_table(const std::string& path, const std::string& title)
{
    // `text` must start the log line; `names` are the quantities read, in order, from the numbers
    // that belong to it.
    struct Label {
        const char* text;
        std::vector<const char*> names;
    };
    const Label labels[] = {
        {"SGS value (min and max):", {"onday_min", "onday_max"}},
        {"EGS value (min and max):", {"offday_min", "offday_max"}},
        {"Mean annual GPP (gC/m2/year):", {"gpp"}},
        {"Mean annual NEE (gC/m2/year):", {"nee"}},
        {"Maximum projected LAI (m2/m2):", {"max_lai"}},
        {"Recalcitrant SOM carbon content (kgC/m2):", {"soil4c"}},
        {"Total soil carbon content (kgC/m2):", {"soilc"}},
        {"Total soil mineralized nitrogen content (gN/m2):", {"sminn"}},
        {"Mean annual SWC in rootzone (m3/m3):", {"swc"}},
        {"Mean annual N-plus (spinup_daily_allocation) (gN/year):", {"nplus"}},
        {"spinyears =", {"spinyears"}},
        {"SIMULATION STATUS [0 - failure; 1 - success]", {"status"}},
    };
    Table t;
    t.title = title;
    t.key_columns = {"quantity", "occurrence"};
    t.value_columns = {"value"};
    // Counts the rows of each quantity so far, so occurrences start at 1: the second GPP line of a
    // log gets the key {gpp, 2}.
    std::map<std::string, int> seen;
    const std::vector<std::string> lines = pvtest::read_lines(path);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (const Label& l : labels) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test.
            if (lines[k].rfind(l.text, 0) != 0) continue;
            // The status follows on the next line; the values on the same line.
            std::istringstream in(l.names[0] == std::string("status") && k + 1 < lines.size()
                                      ? lines[k + 1]
                                      : lines[k].substr(std::strlen(l.text)));
            for (const char* name : l.names) {
                double x = 0;
                in >> x;
                // A status label on the last line has no next line, so the text after the label is
                // read instead. When no number is found the failure is recorded and the row holds
                // 0.
                EXPECT_FALSE(in.fail()) << path << ": " << lines[k];
                t.add_row({name, std::to_string(++seen[name])}, {x});
            }
        }
    }
    return t;
}

// The doubles and the met year of a restart record, one row per field.
Table restart_table(const std::string& path, const std::string& title)
{
    Table t;
    t.title = title;
    t.key_columns = {"byte"};
    t.value_columns = {"value"};
    const std::string bytes = pvtest::read_text(path);
    EXPECT_EQ(bytes.size(), 1088u) << path;
    // The check above does not stop the function, and the loop below reads all 1088 bytes, so a
    // record of another size must leave here.
    if (bytes.size() != 1088u) return t;
    // 1088 / 8 = 136 slots: 135 doubles and the one that holds metyr.
    for (std::size_t at = 0; at < 1088; at += 8) {
        if (at == 896) {  // the int metyr, then 4 bytes of padding
            std::int32_t metyr;
            std::memcpy(&metyr, bytes.data() + at, 4);
            t.add_row({std::to_string(at)}, {static_cast<double>(metyr)});
            continue;
        }
        std::uint64_t u = 0;
        // Builds the value from the lowest byte up. The cast to unsigned char matters: a negative
        // char would be sign-extended and set all higher bits. Bytes 0xF0 at k = 6 and 0x3F at k =
        // 7, with the rest zero, give 0x3FF0000000000000, which is 1.0.
        for (int k = 0; k < 8; ++k) u |= std::uint64_t(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
        double x;
        // Copies the bit pattern; an assignment would convert the integer's value instead.
        std::memcpy(&x, &u, 8);
        t.add_row({std::to_string(at)}, {x});
    }
    return t;
}

void apply(pvtest::RunCase& rc, const Edit& e)
{
    if (e.file.empty()) rc.set(e.comment, e.value);
    else rc.set_in(e.file, e.comment, e.value);
}

// Output settings of every run: daily series and annual values of a
// normal run; annual averages of the daily codes in a spinup.
std::vector<Edit> output_edits(const std::string& phase)
{
    const bool spin = phase == "spinup";
    // These switches decide which binary files run_case can read afterwards: .annavgout for a
    // spinup, .dayout and .annout otherwise. Changing one here means changing the tables built
    // there.
    return {{"1: daily binary output", spin ? "0" : "1", ""},
            {"1: monthly averages", "0", ""},
            {"1: annual averages", spin ? "1" : "0", ""},
            {"1: annual binary output", spin ? "0" : "1", ""},
            {"1: screen messages and the control file", "0", ""}};
}

bool same_file(const std::string& a, const std::string& b)
{
    // Existence is compared first, so a file present on one side only is a difference, whatever
    // its content.
    return fs::exists(a) == fs::exists(b) && pvtest::read_text(a) == pvtest::read_text(b);
}

}  // namespace

std::string describe_column(const std::string& column)
{
    // The daily list is searched first, so a code in both lists gets its daily name. Text that
    // matches no code falls through to the plain label.
    for (const auto* list : {&daily_codes(), &annual_codes()})
        for (const OutputCode& c : *list)
            if (std::to_string(c.code) == column) return "output code " + column + " (" + c.name + ")";
    return "column " + column;
}

std::string reference_folder(const std::string& case_name)
{
    return (fs::path(PV_REGRESSION_DIR) / "references" / case_name).string();
}

std::map<std::string, Table> run_case(const RegressionCase& c, std::vector<std::string>* by_row)
{
    std::map<std::string, Table> tables;
    by_row->clear();
    // at(0) throws for a case without runs. The first run's INI file is chosen here, so only later
    // runs have to load theirs.
    pvtest::RunCase rc(c.base, c.runs.at(0).phase);
    const std::string epc = c.plant + ".epc";  // one of the EPC files of tests/data, copied with the folder
    const fs::path inputs = fs::path(PV_REGRESSION_DIR) / "inputs" / c.name;
    // The case's own inputs are copied before the EPC edits, so that the edits apply to these
    // copies. They are made once and hold for all runs of the case.
    if (fs::exists(inputs)) pvtest::copy_folder(inputs, rc.folder());
    for (const Edit& e : c.epc) rc.set_in(e.file.empty() ? epc : e.file, e.comment, e.value);

    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const CaseRun& run = c.runs[i];
        if (i > 0) {
            // Every run starts from the INI file of tests/data, not from the
            // edited copy of an earlier run of the same phase.
            const std::string ini = c.base + "_" + run.phase + ".ini";
            rc.load(ini);
            rc.ini_text() = pvtest::read_text((fs::path(PV_TEST_DATA) / ini).string());
        }
        for (const Edit& e : output_edits(run.phase)) apply(rc, e);
        // A normal run starts without a restart file by default; a case that continues from an
        // earlier run has to switch this back on in its edits.
        if (run.phase == "normal") rc.set("1: start from the restart file below", "0");
        rc.set("constants file of the plant type", epc);
        rc.set_codes("DAILY_OUTPUT", codes_of(daily_codes()));
        rc.set_codes("ANNUAL_OUTPUT", codes_of(annual_codes()));
        // The run's own edits come after the defaults, so that they have the last word.
        for (const Edit& e : run.edits) apply(rc, e);
        rc.write();

        // The settings below are read back from the final text, because the run's edits may have
        // changed them.
        const std::string& text = rc.ini_text();
        const std::string prefix = rc.path(rc.prefix());
        const bool writes_restart = ini_value(text, "1: write the end state to the restart file below") != "0";
        const std::string restart = rc.path(ini_value(text, "output restart file"));
        const int startyear = std::stoi(ini_value(text, "calendar year of the first simulation year"));

        // The same run in-process, in a copy of the folder as it is now.
        pvtest::TempDir twin;
        Table transient;
        std::string messages;
        int twin_status = 0;
        const bool in_process = c.transient_days && run.phase == "spinup";
        if (in_process) {
            // The copy has to be made after rc.write() and before rc.run(): it then holds the
            // edited inputs and any restart file of an earlier run, but no output of this one.
            pvtest::copy_folder(rc.folder(), twin.path());
            transient.title = "case " + c.name + ", run " + run.name +
                              ": daily outputs of the transient phase, from the run made in-process "
                              "(rows: calendar year and day of year from 0; columns: output codes)";
            transient.key_columns = {"year", "yday"};
            transient.value_columns = code_columns(daily_codes());
            message_capture capture(&messages);
            twin_status = run_in_process(twin.path(), rc.ini(), [&](const driver_struct& d) {
                // The callback also sees the spinup days, which are left out of the table.
                if (d.phase != PHASE_TRANSIENT) return;
                std::vector<double> row;
                // The values follow the order of daily_codes(), matching the value columns set
                // above.
                for (const OutputCode& oc : daily_codes()) row.push_back(*d.output_map[oc.code]);
                transient.add_row({std::to_string(d.ctrl.simstartyear + d.simyr), std::to_string(d.yday)}, row);
            });
        }

        std::string out;
        const int status = rc.run(&out);
        // A failed run does not end the case; its files are still read, which may add further
        // failures.
        EXPECT_EQ(status, 0) << "case " << c.name << ", run " << run.name << " failed:\n" << out;

        const std::string what = "case " + c.name + ", run " + run.name + ": ";
        if (run.phase == "spinup") {
            tables[run.name + ".annavg"] =
                binary_table(prefix + ".annavgout",
                             what + "annual averages of the daily outputs of every spinup year (rows: spinup year; "
                                    "columns: output codes)",
                             {"spinup_year"}, daily_codes(), index_key, 0);
        } else {
            tables[run.name + ".daily"] = binary_table(
                prefix + ".dayout",
                what + "daily outputs (rows: calendar year and day of year from 0; columns: output codes)",
                {"year", "yday"}, daily_codes(), day_key, startyear);
            tables[run.name + ".annual"] =
                binary_table(prefix + ".annout", what + "annual outputs (rows: calendar year; columns: output codes)",
                             {"year"}, annual_codes(), year_key, startyear);
        }
        tables[run.name + ".anntext"] = annual_text_table(
            prefix + "_ann.txt", what + "annual text file (rows: calendar year; columns: the 16 annual values)");
        tables[run.name + ".log"] =
            log_table(prefix + ".log", what + "results blocks, season days and status of the log file");
        by_row->push_back(run.name + ".log");
        if (writes_restart) {
            tables[run.name + ".restart"] = restart_table(
                restart, what + "restart record written (rows: byte offset of each field; the int at 896 is metyr)");
            by_row->push_back(run.name + ".restart");
        }

        if (in_process) {
            EXPECT_EQ(twin_status, status) << messages;
            // The program's own run does not provide these rows, so the file comparisons below are
            // what ties them to it: both runs must have written the same results.
            tables[run.name + ".transient"] = transient;
            // The in-process run made the files the program made.
            for (const std::string& suffix : {std::string("_ann.txt"), std::string(".log"), std::string(".annavgout")}) {
                EXPECT_TRUE(same_file(prefix + suffix, (twin.path() / (rc.prefix() + suffix)).string()))
                    << what << "the run made in-process wrote another " << rc.prefix() + suffix;
            }
            if (writes_restart) {
                // `restart` lies in the first folder, so only its file name is used to find the
                // twin's copy.
                EXPECT_TRUE(same_file(restart, (twin.path() / fs::path(restart).filename()).string()))
                    << what << "the run made in-process wrote another restart file";
            }
        }
    }
    return tables;
}

}  // namespace pvreg
