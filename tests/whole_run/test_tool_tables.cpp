// The tables the tools read refuse what could be read two ways, each reader
// alike, naming the file and the line: a number with a leading zero (meant
// as octal?), a hexadecimal number, a day given twice.
#include <gtest/gtest.h>

#include <functional>

#include "base/message.h"
#include "calibrate/priors.h"
#include "ensemble/calibration.h"
#include "score/obs_table.h"
#include "score/score_files.h"
#include "test_util.h"

namespace {

// Gives readers with different arguments and result types one call: path in, status out, where 0
// means read and 1 refused. The parsed data stay in a local of each lambda and are dropped, since
// the test looks only at the status and the messages.
struct reader {
    // Appears only in the output of a failed check, to tell which reader was at work.
    const char* name;
    std::function<int(const std::string&)> read;
};

// The settings between the path and the result are the same for all cases, so a refusal can come
// only from the text of the table.
const reader kEnsembleObservations{"ensemble and calibration observations", [](const std::string& path) {
                                       std::vector<calib_series> s;
                                       return observations_read(path, {}, 0.1, 0.0, &s);
                                   }};
const reader kTargets{"ensemble and calibration targets", [](const std::string& path) {
                          std::vector<calib_target> t;
                          return targets_read(path, 0.1, &t);
                      }};
const reader kPriors{"calibration priors", [](const std::string& path) {
                         std::vector<prior_spec> p;
                         return priors_read(path, &p);
                     }};
// Gets the same rows as the ensemble reader above but words its refusals differently, so each bad
// row stands in the table once for each of the two.
const reader kScoreObservations{"score observations", [](const std::string& path) {
                                    obs_table t;
                                    return obs_table_read(path, &t);
                                }};
const reader kPairs{"daily comparison file", [](const std::string& path) {
                        std::vector<paired_variable> p;
                        return pairs_read(path, &p);
                    }};

// Each case writes one table, reads it with its reader and expects status 1 and a message that
// names file and line. A second loop then makes sure that the strictness does not catch ordinary
// decimal numbers.
TEST(ToolTables, LeadingZerosHexadecimalNumbersAndDaysGivenTwiceAreRefused)
{
    const std::string obs = "year,doy,GPP,GPP_qc,GPP_unc\n2000,1,1.5,1,0.2\n";
    const std::string pairs = "year,doy,SW_IN,TA,VPD,GPP_obs,GPP_model\n2000,1,150,12,500,1.5,1.25\n";
    const struct {
        // Points to one of the constants above, which outlive the table.
        const reader* r;
        std::string text;
        // May stop before the end of the real message, because the test searches for it as a part
        // of the text.
        const char* message;  // after "<file>, line "
    } cases[] = {
        // A value, a day of the year and a year with a leading zero.
        {&kEnsembleObservations, obs + "2000,2,007,1,0.2\n", "3: GPP value 007 must be a decimal number"},
        {&kEnsembleObservations, obs + "2000,02,1,1,0.2\n", "3: year 2000 and doy 02 must be whole decimal numbers"},
        {&kEnsembleObservations, obs + "02000,2,1,1,0.2\n", "3: year 02000 and doy 2"},
        {&kEnsembleObservations, obs + "2000,2,1,01,0.2\n", "3: GPP_qc value 01 is no number"},
        {&kEnsembleObservations, obs + "2000,2,1,1,00.2\n", "3: GPP_unc value 00.2 must be a number"},
        {&kScoreObservations, obs + "2000,2,007,1,0.2\n", "3: the GPP value '007' is not a number"},
        {&kScoreObservations, obs + "2000,02,1,1,0.2\n", "3: the day of the year '02' is not a whole number"},
        {&kScoreObservations, obs + "02000,2,1,1,0.2\n", "3: the year '02000' is not a whole number"},
        {&kScoreObservations, obs + "2000,2,1,01,0.2\n", "3: the GPP_qc value '01' is not a share"},
        {&kPairs, pairs + "2000,2,150,12,500,007,1\n", "3: '007' is not a number"},
        {&kPairs, pairs + "2000,02,150,12,500,1,1\n", "3: year '2000' and day '02' are no calendar day"},
        {&kTargets, "output,reduction,value,sigma\n34,sum,0571,30\n", "2: the value 0571 must be a decimal number"},
        {&kTargets, "output,reduction,value,sigma\n34,sum,571,030\n", "2: the uncertainty 030 must be a number"},
        {&kPriors, "name,distribution,a,b\ngl_smax,uniform,0.002,00.01\n",
         "2: b = \"00.01\" has a leading zero, which could be meant as octal"},
        {&kPriors, "name,distribution,a,b,lower,upper\ngl_smax,normal,0.006,0.002,-00.5,\n",
         "2: lower = \"-00.5\" has a leading zero"},
        // A year written with a point: the readers of one file read it alike.
        {&kEnsembleObservations, obs + "2000.0,2,1,1,0.2\n", "3: year 2000.0 and doy 2 must be whole decimal numbers"},
        {&kScoreObservations, obs + "2000.0,2,1,1,0.2\n", "3: the year '2000.0' is not a whole number"},
        // Hexadecimal numbers.
        {&kEnsembleObservations, obs + "2000,2,0x1A,1,0.2\n", "3: GPP value 0x1A must be a decimal number"},
        {&kEnsembleObservations, obs + "0x7d0,2,1,1,0.2\n", "3: year 0x7d0 and doy 2"},
        {&kScoreObservations, obs + "2000,0x2,1,1,0.2\n", "3: the day of the year '0x2' is not a whole number"},
        {&kPairs, pairs + "2000,2,0x96,12,500,1,1\n", "3: '0x96' is not a number"},
        {&kTargets, "output,reduction,value,sigma\n34,sum,0x23b,30\n", "2: the value 0x23b must be a decimal number"},
        {&kPriors, "name,distribution,a,b\ngl_smax,uniform,0x0,0.01\n", "2: a = \"0x0\" is no finite number"},
        // A day (a target, a prior) given twice, blank lines between.
        {&kEnsembleObservations, obs + "\n2000,1,2,1,0.2\n", "4: day 1 of 2000 is observed already on line 2"},
        {&kScoreObservations, obs + "\n2000,1,2,1,0.2\n", "4: day 1 of 2000 is given twice (first on line 2)"},
        {&kPairs, pairs + "\n2000,1,150,12,500,1,1\n", "4: day 1 of 2000 is given twice (first on line 2)"},
        {&kTargets, "output,reduction,value,sigma\n34,sum,571,30\n34,sum,600,30\n",
         "3: the target 34:sum is given already on line 2"},
        {&kPriors, "name,distribution,a,b\ngl_smax,uniform,0.002,0.01\ngl_smax,uniform,0.003,0.01\n",
         "3: gl_smax has a prior already (line 2)"},
    };
    // One file serves all cases, each of which replaces its content; the path is also the start of
    // the message expected.
    pvtest::TempDir dir;
    const std::string path = dir.file("table.csv");
    for (const auto& c : cases) {
        pvtest::write_text(path, c.text);
        std::string m;
        // Declared outside the block below because the checks need it after the capture has ended.
        int rc;
        {
            // The capture lives only as long as this block, so it is over before the checks look
            // at the text.
            message_capture capture(&m);
            rc = c.r->read(path);
        }
        // The status is checked apart from the message, so a reader that only warned and read on
        // would fail here.
        EXPECT_EQ(rc, 1) << c.r->name << ":\n" << c.text;
        EXPECT_NE(m.find(path + ", line " + c.message), std::string::npos) << c.r->name << ":\n" << c.text << m;
    }
    // The forms that are plain decimal numbers read.
    for (const auto& [r, text] : std::vector<std::pair<const reader*, std::string>>{
             {&kEnsembleObservations, obs + "2000,2,0.5,0,1e-1\n"},
             {&kScoreObservations, obs + "2000,2,-0.5,0.0,1e-1\n"},
             {&kPairs, pairs + "2000,2,0,-0.5,1e2,,0.0\n"},
             {&kTargets, "output,reduction,value,sigma\n34,sum,0.571e3,3.0e1\n"},
             {&kPriors, "name,distribution,a,b\ngl_smax,uniform,0.002,0.01\n"}}) {
        // A zero before the decimal point, a zero alone, a sign, an exponent and, in the
        // comparison file, an empty observation must all be let through.
        pvtest::write_text(path, text);
        std::string m;
        message_capture capture(&m);
        // On failure the captured text tells why the reader refused the table.
        EXPECT_EQ(r->read(path), 0) << r->name << ": " << m;
    }
}

}  // namespace
