// Reading the ecophysiological constants: value order and messages, the
// derived fields, the consistency tests and the yearly parameter files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "inputs/epc_domain.h"
#include "inputs/inputs.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::write_text;

namespace {

using E = epconst_struct;

// The 107 values of a complete file for an evergreen woody plant. Values
// 45-107 are k / 1000 + 0.00025 (each inside its domain), but value 73, an
// int, is 73.
std::vector<std::string> base_values()
{
    // Forty-four texts stand here and the loop below appends 45 to 107, so the value at position p
    // of the file sits at index p - 1. The numbers also meet the cross-checks: the C:N ratios
    // climb from 29 to 35, so no litter ratio falls below the leaf's and dead wood stays above
    // live wood. Tests start from this accepted set and spoil one or a few entries, which ties an
    // error to what they changed.
    std::vector<std::string> v = {
        "1",    "1",    "3",    "0",    "5",    "6",    "7",    "8",    "9",    "10",    // 1-10 switches
        "110",  "300",                                                               // 11-12 days
        "0.13", "0.14", "15",   "1600", "1700",                                      // 13-17
        "0.18", "0.19", "0.365", "0.73",                                             // 18-21 turnover
        "0.22", "0.23", "0.24", "0.25", "0.26", "0.27", "0.28",                      // 22-28 allocation
        "29",   "30",   "31",   "32",   "33",   "34",   "35",                        // 29-35 C:N
        "0.2",  "0.5",  "0.2",  "0.6",  "0.05", "0.5",  "0.3",  "0.4", "0.76",      // 36-44 litter
    };
    // The format glues the three-digit position between "0." and "25": k = 45 gives 0.04525 and k
    // = 107 gives 0.10725. Neighbouring values differ by 0.001, so a field filled from the wrong
    // line can't match its expected number.
    for (int k = 45; k <= 107; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "0.%03d25", k);
        // Position 73 is read as an integer, so it gets a whole number where the pattern would
        // give 0.07325.
        v.push_back(k == 73 ? "73" : text);
    }
    return v;
}

std::string epc_text(const std::vector<std::string>& values)
{
    std::string s = "ECOPHYS   test plant\n";
    // Each number is followed by a label that holds a number itself. A complete read therefore
    // also shows that the reader takes the first word of a line and passes over the rest.
    for (std::size_t i = 0; i < values.size(); ++i) s += values[i] + "    value " + std::to_string(i + 1) + "\n";
    return s;
}

// Each test runs in its own folder, the working directory where the yearly
// files are looked up.
class EpcInit : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so the old one is saved before the
    // switch. The three simulation years set here decide how many records a yearly file must hold
    // and how long the yearly arrays become.
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ctrl_.simyears = 3;
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir_ goes, and the next test starts from the original directory even if this one failed
    // an assertion.
    void TearDown() override { std::filesystem::current_path(old_); }

    // Writes the INI section and the EPC file, runs epc_init; returns its
    // status and stores what it printed.
    int run(const std::vector<std::string>& values) { return run_text(epc_text(values)); }
    // Writes test.epc anew on every call, so one test can try several contents in turn. The
    // structs epc_ and ctrl_ are not cleared between calls: a test that must tell fresh results
    // from old ones resets them itself. With the default hook of null the values come from the
    // file alone.
    int run_text(const std::string& epc, const std::string& ini = "EPC_FILE\ntest.epc\n",
                 const epc_hook* hook = nullptr)
    {
        write_text("test.epc", epc);
        file init = pvtest::text_fixture("test.ini", ini);
        // Capture starts after both input files are set up and ends right after epc_init, so
        // printed_ holds what that one call wrote. The exact comparisons in the tests depend on
        // this.
        Stdout out;
        int rc = epc_init(init, &epc_, &ctrl_, hook);
        printed_ = out.stop();
        // The stream was opened for this call and is closed here on success and failure alike,
        // since epc_init reports errors through its status and control comes back to this point.
        std::fclose(init.ptr);
        return rc;
    }

    TempDir dir_;
    std::filesystem::path old_;
    // Value-initialised, so all numbers start at zero. GoogleTest builds a new fixture object for
    // each test, which keeps values read in one test out of the next.
    epconst_struct epc_{};
    control_struct ctrl_{};
    std::string printed_;
};

TEST_F(EpcInit, CompleteFileIsReadFieldByField)
{
    // A failed read would leave later fields unset and bury the cause under dozens of mismatches,
    // so the test stops here and shows the printed message.
    ASSERT_EQ(run(base_values()), 0) << printed_;
    EXPECT_EQ(printed_, "");
    const epconst_struct& e = epc_;

    // The ten switches are listed in file order, so the index plus one is the position in the
    // file. The expected numbers are distinct for positions 5 to 10, which exposes a swap among
    // those fields.
    const int ints[] = {e.woody,        e.evergreen,      e.c3_flag,      e.phenology_flag,        e.q10depend_flag,
                        e.acclimation_flag, e.CO2conduct_flag, e.SHCM_flag, e.discretlevel_Richards, e.STCM_flag};
    const int expect_ints[] = {1, 1, 3, 0, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ints[i], expect_ints[i]) << "value " << i + 1;
    EXPECT_EQ(e.onday, 110);
    EXPECT_EQ(e.offday, 300);
    EXPECT_DOUBLE_EQ(e.transfer_pdays, 0.13);
    EXPECT_DOUBLE_EQ(e.litfall_pdays, 0.14);
    EXPECT_EQ(e.base_temp, 15);
    EXPECT_EQ(e.GDD_fruitalloc, 1600);
    EXPECT_EQ(e.GDD_maturity, 1700);

    // Evergreen: the leaf turnover read is kept and copied to the other soft tissues.
    EXPECT_DOUBLE_EQ(e.leaf_turnover, 0.18);
    EXPECT_DOUBLE_EQ(e.froot_turnover, 0.18);
    EXPECT_DOUBLE_EQ(e.fruit_turnover, 0.18);
    EXPECT_DOUBLE_EQ(e.softstem_turnover, 0.18);
    EXPECT_DOUBLE_EQ(e.livewood_turnover, 0.19);
    EXPECT_DOUBLE_EQ(e.daily_mortality_turnover, 0.001);  // 0.365 / 365
    EXPECT_DOUBLE_EQ(e.daily_fire_turnover, 0.002);       // 0.73 / 365

    EXPECT_DOUBLE_EQ(e.alloc_frootc_leafc, 0.22);
    EXPECT_DOUBLE_EQ(e.alloc_fruitc_leafc, 0.23);
    EXPECT_DOUBLE_EQ(e.alloc_softstemc_leafc, 0.24);
    EXPECT_DOUBLE_EQ(e.alloc_newstemc_newleafc, 0.25);
    EXPECT_DOUBLE_EQ(e.alloc_newlivewoodc_newwoodc, 0.26);
    EXPECT_DOUBLE_EQ(e.alloc_crootc_stemc, 0.27);
    EXPECT_DOUBLE_EQ(e.alloc_prop_curgrowth, 0.28);

    EXPECT_DOUBLE_EQ(e.leaf_cn, 29);
    EXPECT_DOUBLE_EQ(e.leaflitr_cn, 30);
    EXPECT_DOUBLE_EQ(e.froot_cn, 31);
    EXPECT_DOUBLE_EQ(e.fruit_cn, 32);
    EXPECT_DOUBLE_EQ(e.softstem_cn, 33);
    EXPECT_DOUBLE_EQ(e.livewood_cn, 34);
    EXPECT_DOUBLE_EQ(e.deadwood_cn, 35);

    // Leaf: labile 0.2, cellulose 0.5 -> lignin 0.3; r = 0.6, t = 3.2 * 0.15 = 0.48:
    // shielded 0.48 * 0.5 = 0.24, unshielded 0.26.
    EXPECT_DOUBLE_EQ(e.leaflitr_flab, 0.2);
    // Lignin is what labile and cellulose leave of 1, here 1 - 0.2 - 0.5. The subtraction and the
    // split that follows leave rounding errors in the last digits, hence the tolerance of 1e-12 in
    // place of the near-exact comparison used for copied values.
    EXPECT_NEAR(e.leaflitr_flig, 0.3, 1e-12);
    EXPECT_NEAR(e.leaflitr_fscel, 0.24, 1e-12);
    EXPECT_NEAR(e.leaflitr_fucel, 0.26, 1e-12);
    // Fine root: 0.2, 0.6 -> lignin 0.2, r = 0.33: no shielded cellulose.
    EXPECT_DOUBLE_EQ(e.frootlitr_flab, 0.2);
    EXPECT_NEAR(e.frootlitr_flig, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(e.frootlitr_fscel, 0.0);
    EXPECT_DOUBLE_EQ(e.frootlitr_fucel, 0.6);
    // Fruit: 0.05, 0.5 -> lignin 0.45, r = 0.9: shielded 0.8 * 0.5, unshielded 0.2 * 0.5.
    EXPECT_DOUBLE_EQ(e.fruitlitr_flab, 0.05);
    EXPECT_NEAR(e.fruitlitr_flig, 0.45, 1e-12);
    EXPECT_NEAR(e.fruitlitr_fscel, 0.4, 1e-12);
    EXPECT_NEAR(e.fruitlitr_fucel, 0.1, 1e-12);
    // Soft stem: 0.3, 0.4 -> lignin 0.3, r = 0.75: shielded 0.32, unshielded 0.08.
    EXPECT_DOUBLE_EQ(e.softstemlitr_flab, 0.3);
    EXPECT_NEAR(e.softstemlitr_flig, 0.3, 1e-12);
    EXPECT_NEAR(e.softstemlitr_fscel, 0.32, 1e-12);
    EXPECT_NEAR(e.softstemlitr_fucel, 0.08, 1e-12);
    // Dead wood: cellulose 0.76, lignin 0.24, r = 0.32: all cellulose unshielded.
    EXPECT_NEAR(e.deadwood_flig, 0.24, 1e-12);
    EXPECT_DOUBLE_EQ(e.deadwood_fscel, 0.0);
    EXPECT_DOUBLE_EQ(e.deadwood_fucel, 0.76);

    // Values 45-107 in file order.
    const double epconst_struct::*rest[] = {
        &E::int_coef,       &E::ext_coef,     &E::lai_ratio,           &E::avg_proj_sla,        &E::sla_ratio,
        &E::flnr,           &E::flnp,         &E::gl_smax,             &E::gl_c,                &E::gl_bl,
        &E::relVWC_crit1,   &E::relVWC_crit2, &E::PSI_crit1,           &E::PSI_crit2,           &E::vpd_open,
        &E::vpd_close,      &E::mort_SNSC_abovebiom, &E::mort_SNSC_belowbiom, &E::mort_SNSC_leafphen,
        &E::mort_SNSC_to_litter, &E::mort_CnW_to_litter, &E::denitrif_prop, &E::bulkN_denitrif_prop_WET,
        &E::bulkN_denitrif_prop_DRY, &E::mobilen_prop, &E::nfix, &E::storage_MGMmort, &E::m_soilstress_crit,
        nullptr /* 73: n_stressdays_crit, an int */, &E::max_rootzone_depth, &E::rootdistrib_param,
        &E::maturity_coeff, &E::GR_ratio, &E::c_param_tsoil, &E::mrpern, &E::rfl1s1, &E::rfl2s2, &E::rfl4s3,
        &E::rfs1s2, &E::rfs2s3, &E::rfs3s4, &E::kl1_base, &E::kl2_base, &E::kl4_base, &E::ks1_base,
        &E::ks2_base, &E::ks3_base, &E::ks4_base, &E::kfrag_base, &E::N_pCNR1, &E::N_pCNR2, &E::N_pVWC1,
        &E::N_pVWC2, &E::N_pVWC3, &E::N_pVWC4, &E::N_pTS, &E::C_pBD1, &E::C_pBD2, &E::C_pVWC1, &E::C_pVWC2,
        &E::C_pVWC3, &E::C_pVWC4, &E::C_pTS,
    };
    // Positions 45 to 107 make 107 - 45 + 1 = 63 entries. The loop indexes the table by k - 45, so
    // a missing entry would read past its end and a misplaced one would pair fields with the wrong
    // values; the count is therefore asserted first.
    ASSERT_EQ(std::size(rest), 63u);
    for (int k = 45; k <= 107; ++k) {
        const auto member = rest[k - 45];
        // The null entry holds the place of the integer at position 73, so that position 74 still
        // lands on index 29. A pointer to a double member can't refer to an int field, which is
        // why it has its own check after the loop.
        if (member == nullptr) continue;
        EXPECT_DOUBLE_EQ(e.*member, k / 1000.0 + 0.00025) << "value " << k;
    }
    EXPECT_EQ(e.n_stressdays_crit, 73);  // "73.9": the int stops at the point

    // No yearly file in the folder.
    EXPECT_EQ(ctrl_.varSGS_flag + ctrl_.varEGS_flag + ctrl_.varWPM_flag + ctrl_.varMSC_flag, 0);
    EXPECT_TRUE(e.sgs_array.empty() && e.egs_array.empty() && e.wpm_array.empty() && e.msc_array.empty());
}

// One unreadable position and the text that epc_init prints for it. The generic reader message and
// the line number are not stored, because the test derives both from the position.
struct ReadErrorCase {
    int value;          // 1-based position of the unreadable value
    const char* message;
};

class EpcReadError : public EpcInit, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(EpcReadError, UnreadableValuePrintsItsMessageAndStops)
{
    const ReadErrorCase& c = GetParam();
    std::vector<std::string> v = base_values();
    // The word is neither an integer nor a number, so the same text breaks both kinds of value.
    // The values before it stay readable, which makes this position the first to fail.
    v[c.value - 1] = "none";
    EXPECT_EQ(run(v), 1);
    // value 73 is the only int after value 17
    const bool is_int = c.value <= 12 || (c.value >= 15 && c.value <= 17) || c.value == 73;
    // The integer and the double reader word their messages differently, down to a blank before
    // the newline in the integer one. Comparisons are exact, so that blank has to stay.
    std::string scan = is_int ? "Error reading int value from test.epc \n" : "Error reading double value from test.epc\n";
    // The value is on line value + 1 (the keyword line comes first).
    std::string place = "Error in test.epc, line " + std::to_string(c.value + 1) + ": \"none\" is not " +
                        (is_int ? "an integer\n" : "a number\n");
    EXPECT_EQ(printed_, scan + c.message + "\n" + place);
}

// The cases sample both value types and most groups of the file, including its first and last
// position. Test names come from the position, so a position may appear once: two equal names
// would be rejected by GoogleTest. The wording is matched character by character and must change
// together with the messages in epc_init.
INSTANTIATE_TEST_SUITE_P(
    Messages, EpcReadError,
    ::testing::Values(ReadErrorCase{1, "Error reading woody/non-woody flag, epc_init()"},
                      ReadErrorCase{8, "Error reading soil hydrological calculation method flag: epc_init()"},
                      ReadErrorCase{9, "Error reading discretitaion level of SWC calculation: epc_init.c"},
                      ReadErrorCase{11, "Error reading onday, epc_init()"},
                      ReadErrorCase{12, "Error reading offday, epc_init()"},
                      ReadErrorCase{15, "Error reading base_temp parameter: epc_init()"},
                      ReadErrorCase{20, "Error reading whole-plant mortality, epc_init()"},
                      ReadErrorCase{21, "Error reading fire mortality, epc_init()"},
                      ReadErrorCase{24, "Error reading sofstem C: leaf c, epc_init()"},
                      ReadErrorCase{30, "Error reading leaf litter C:N, epc_init()"},
                      ReadErrorCase{37, "Error reading leaf litter cellulose proportion, epc_init()"},
                      ReadErrorCase{43, "Error reading soft stem  litter cellulose proportion, epc_init()"},
                      ReadErrorCase{44, "Error reading dead wood % cellulose, epc_init()"},
                      ReadErrorCase{52, "Error reading gl_smax, epc_init()"},
                      ReadErrorCase{60, "Error reading vpd_min, epc_init()"},
                      ReadErrorCase{67, "Error reading denitrif_prop: epc_init()"},
                      ReadErrorCase{68, "Error reading bulkN_denitrif_prop: epc_init()"},
                      ReadErrorCase{73, "Error reading n_stressdays_crit: epc_init()"},
                      ReadErrorCase{74, "Error reading number of max_rootzone_depth"},
                      ReadErrorCase{107, "Error reading C_pTS: epc_init()"}),
    [](const auto& info) { return "value" + std::to_string(info.param.value); });

TEST_F(EpcInit, FileEndingAfterValue106FailsOnTheLastValue)
{
    std::vector<std::string> v = base_values();
    // Dropping the last line leaves the heading and 106 values, 107 lines in all, which is the
    // line the end-of-file message names.
    v.pop_back();
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_, "Error reading double value from test.epc\nError reading C_pTS: epc_init()\n"
                        "Error in test.epc: end of file after line 107, where a value is expected\n");
}

// After the last value only blank lines and text may follow: a further line
// starting with a number is a value line too many (a doubled line).
TEST_F(EpcInit, AValueLineAfterTheLastValueIsRefused)
{
    const std::string text = epc_text(base_values());
    EXPECT_EQ(run_text(text + "\n\n-----\nnotes: 2 things to say\n"), 0) << printed_;
    EXPECT_EQ(printed_, "");

    for (const char* extra : {"0.5", "7 days", "-.5e1", "1st"}) {
        EXPECT_EQ(run_text(text + "\nnotes\n" + extra + "\n"), 1) << extra;
        // The message quotes the first word of the line, so "7 days" is reported as "7". When the
        // sample has no blank, find returns npos and substr keeps the whole text.
        EXPECT_EQ(printed_, std::string("Error in EPC file test.epc: a value line after the last of the 107 values, "
                                        "epc_init()\nError in test.epc, line 111: \"") +
                                std::string(extra).substr(0, std::string(extra).find(' ')) + "\" after the last value\n")
            << extra;
    }
}

TEST_F(EpcInit, KeywordAndFileErrors)
{
    EXPECT_EQ(run_text(epc_text(base_values()), ""), 1);
    EXPECT_EQ(printed_, "Error reading string value from test.ini\nError reading keyword for control data\n"
                        "Error in test.ini: end of file after line 1, where a value is expected\n");

    // The wrong keyword merely adds a letter to the right one, so a comparison of the first
    // characters would accept it. The ECOPHYSICS case below does the same for the heading of the
    // EPC file.
    EXPECT_EQ(run_text(epc_text(base_values()), "EPC_FILES\ntest.epc\n"), 1);
    EXPECT_EQ(printed_, "Expecting keyword --> EPC_FILE in file test.ini\n"
                        "Error in test.ini, line 1: \"EPC_FILES\" where the keyword EPC_FILE is expected\n");

    EXPECT_EQ(run_text(epc_text(base_values()), "EPC_FILE\nmissing.epc\n"), 1);
    EXPECT_EQ(printed_, "Can't open missing.epc for ascii read\nError opening epconst file, epc_init()\n");

    EXPECT_EQ(run_text("\n\nECOPHYSICS\n1\n"), 1);
    EXPECT_EQ(printed_, "Expecting keyword --> ECOPHYS in test.epc\n"
                        "Error in test.epc, line 3: \"ECOPHYSICS\" where the keyword ECOPHYS is expected\n");

    EXPECT_EQ(run_text("   \n"), 1);
    EXPECT_EQ(printed_, "Error reading string value from test.epc\nError reading keyword, epc_init()\n"
                        "Error in test.epc: end of file after line 1, where a value is expected\n");
}

TEST_F(EpcInit, DeciduousPlantShedsEveryLeaf)
{
    std::vector<std::string> v = base_values();
    v[1] = "0";     // deciduous
    v[17] = "0.3";  // leaf turnover in the file
    // The file says 0.3, so the 1.0 found below can't have come from it. The plant keeps phenology
    // flag 0 and is now deciduous, which brings the onset and offset days into use; 110 and 300
    // pass that check.
    ASSERT_EQ(run(v), 0) << printed_;
    EXPECT_DOUBLE_EQ(epc_.leaf_turnover, 1.0);
    EXPECT_DOUBLE_EQ(epc_.froot_turnover, 1.0);
    EXPECT_DOUBLE_EQ(epc_.fruit_turnover, 1.0);
    EXPECT_DOUBLE_EQ(epc_.softstem_turnover, 1.0);
}

TEST_F(EpcInit, WoodyPlantNeedsLiveWoodTurnover)
{
    std::vector<std::string> v = base_values();
    v[18] = "0";
    // The base plant is woody and a turnover of 0 lies within the value's own domain, so the
    // refusal comes from the combination of values 1 and 19.
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_,
              "Error in epc_init(): livewood turnover must be above 0 for a woody plant (EPC file test.epc)\n"
              "Error in test.epc, line 20: value 19 of the file\n");

    v[0] = "0";  // a non-woody plant has no live wood
    // Clearing the woody flag also switches on the soft stem C:N check. The base set passes it
    // because 33 is not below the leaf's 29.
    EXPECT_EQ(run(v), 0) << printed_;
}

TEST_F(EpcInit, SpecificLeafAreaMustBePositive)
{
    std::vector<std::string> v = base_values();
    v[47] = "0";  // value 48
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_,
              "Error in epc_init(): avg_proj_sla must be above 0, not 0 (value 48 of EPC file test.epc)\n"
              "Error in test.epc, line 49: value 48 of the file\n");
}

struct CnCase {
    const char* name;
    std::vector<std::pair<int, const char*>> set;  // (value position, text)
    const char* message;                           // null: accepted
};

class EpcCnOrder : public EpcInit, public ::testing::WithParamInterface<CnCase> {};

TEST_P(EpcCnOrder, RatiosMustNotFallBelowTheirReference)
{
    const CnCase& c = GetParam();
    std::vector<std::string> v = base_values();
    // Positions count from 1 and the vector from 0. Pairs are applied in their listed order on top
    // of the accepted base set.
    for (const auto& [pos, text] : c.set) v[pos - 1] = text;
    const int rc = run(v);
    if (c.message == nullptr) {
        EXPECT_EQ(rc, 0) << printed_;
        EXPECT_EQ(printed_, "");
    } else {
        EXPECT_EQ(rc, 1);
        // The check follows the last value set; its line is named after the message.
        const int pos = c.set.back().first;
        EXPECT_EQ(printed_, std::string(c.message) + "Error in test.epc, line " + std::to_string(pos + 1) + ": value " +
                                std::to_string(pos) + " of the file\n");
    }
}

// The leaf ratio is 29 throughout, so a litter ratio of 28 fails and 29 passes: equality is
// allowed. Fruit is compared only if its allocation is above 0, and the soft stem only for a
// non-woody plant with soft stem allocation. Dead wood is held against live wood, here 30 against
// 34. The accepted cases each turn off one of these conditions.
INSTANTIATE_TEST_SUITE_P(
    Checks, EpcCnOrder,
    ::testing::Values(
        CnCase{"leaf_litter_below_leaf", {{30, "28"}},
               "Error: leaf litter C:N must be >= leaf C:N\nchange the values in ECOPHYS block of initialization file\n"},
        CnCase{"leaf_litter_equal_to_leaf", {{30, "29"}}, nullptr},
        CnCase{"froot_below_leaf", {{31, "20"}},
               "Error: fine root C:N must be >= leaf C:N\nchange the values in ECOPHYS block of initialization file\n"},
        CnCase{"fruit_below_leaf_with_fruit", {{23, "0.5"}, {32, "0"}},
               "Error: fruit C:N must be >= leaf C:N\nchange the values in ECOPHYS block of initialization file\n"},
        CnCase{"fruit_zero_without_fruit", {{23, "0"}, {32, "0"}}, nullptr},
        CnCase{"softstem_below_leaf_nonwoody", {{1, "0"}, {33, "20"}},
               "Error: softstem C:N must be >= leaf C:N\nchange the values in ECOPHYS block of initialization file\n"},
        CnCase{"softstem_below_leaf_woody", {{33, "20"}}, nullptr},
        CnCase{"softstem_below_leaf_without_softstem", {{1, "0"}, {24, "0"}, {33, "20"}}, nullptr},
        CnCase{"deadwood_below_livewood", {{35, "30"}},
               "change the values in ECOPHYS block of initialization file\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpcInit, ZeroRatiosBecomeNitrogenFreePools)
{
    std::vector<std::string> v = base_values();
    // Each zero has to get past its order check first. Without fruit allocation the fruit ratio is
    // not compared, the woody plant skips the soft stem check, and a dead wood ratio of 0 is not
    // below a live wood ratio of 0.
    v[22] = "0";  // no fruit
    v[31] = "0";  // fruit C:N
    v[32] = "0";  // soft stem C:N of a woody plant
    v[33] = "0";  // live wood C:N
    v[34] = "0";  // dead wood C:N
    ASSERT_EQ(run(v), 0) << printed_;
    // Nitrogen is carbon divided by the ratio, so 0 can't serve as a divisor. With 9999 the pool
    // holds about 0.0001 of its carbon as nitrogen, close enough to none.
    EXPECT_DOUBLE_EQ(epc_.fruit_cn, 9999.0);
    EXPECT_DOUBLE_EQ(epc_.softstem_cn, 9999.0);
    EXPECT_DOUBLE_EQ(epc_.livewood_cn, 9999.0);
    EXPECT_DOUBLE_EQ(epc_.deadwood_cn, 9999.0);
    EXPECT_DOUBLE_EQ(epc_.leaf_cn, 29.0);  // non-zero ratios stay

    // Also replaced when a later value fails.
    epc_ = epconst_struct{};
    // This is value 100, far beyond the ratios. The struct was zeroed just before, so the 9999
    // found afterwards was written by this failing call and is no leftover of the first one.
    v[99] = "x";
    EXPECT_EQ(run(v), 1);
    EXPECT_DOUBLE_EQ(epc_.deadwood_cn, 9999.0);
}

struct SplitCase {
    const char* name;
    const char* flab;
    const char* fcel;
    // Worked out by hand from the two texts. In each case the shielded and unshielded shares add
    // up to the cellulose read, for example 0.384 + 0.116 = 0.5.
    double flig, fscel, fucel;  // expected
};

class EpcCelluloseSplit : public EpcInit, public ::testing::WithParamInterface<SplitCase> {};

// The sloped part meets both flat parts: at r = 0.45 the shielded share is 0, and at r = 0.7 it is
// 3.2 x 0.25 = 0.8, the share kept for higher ratios. The cases sit 0.01 to either side of each
// threshold, where a wrong branch or slope shows up, and stay off the thresholds themselves, where
// rounding could choose the branch.
TEST_P(EpcCelluloseSplit, ShieldedShareGrowsWithLigninPerCellulose)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> v = base_values();
    v[35] = c.flab;
    v[36] = c.fcel;
    ASSERT_EQ(run(v), 0) << printed_;
    EXPECT_NEAR(epc_.leaflitr_flig, c.flig, 1e-12);
    // With no cellulose at all the ratio of lignin to cellulose has no value. The case labile_only
    // expects plain zeros, and a NaN would fail here because no comparison with NaN holds.
    EXPECT_NEAR(epc_.leaflitr_fscel, c.fscel, 1e-12);
    EXPECT_NEAR(epc_.leaflitr_fucel, c.fucel, 1e-12);
}

// Cellulose 0.5 throughout, r = lignin / 0.5; for 0.45 < r < 0.7,
// t = 3.2 (r - 0.45), shielded = t * 0.5.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, EpcCelluloseSplit,
    ::testing::Values(SplitCase{"r044", "0.28", "0.5", 0.22, 0.0, 0.5},
                      SplitCase{"r046", "0.27", "0.5", 0.23, 0.016, 0.484},    // t = 0.032
                      SplitCase{"r069", "0.155", "0.5", 0.345, 0.384, 0.116},  // t = 0.768
                      SplitCase{"r071", "0.145", "0.5", 0.355, 0.4, 0.1},
                      SplitCase{"no_lignin", "0.4", "0.6", 0.0, 0.0, 0.6},
                      SplitCase{"labile_only", "1.0", "0", 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpcInit, LitterFractionsAboveOneAreRefused)
{
    std::vector<std::string> v = base_values();
    v[37] = "0.6";  // fine root labile
    v[38] = "0.5";  // fine root cellulose: lignin would be -0.1
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_,
              "Error in fractions: 0.60 0.50 -0.10 1.000\n"
              "froot proportions of labile, cellulose, and lignin\n"
              "must each be between 0.0 and 1.0 (labile + cellulose at most 1.0). Check initialization file and "
              "try again.\nError in test.epc, line 40: value 39 of the file\n");

    v = base_values();
    // Dead wood has no labile part, so lignin is 1 - 1.2 = -0.2 and the message lists two
    // fractions and their sum in place of three.
    v[43] = "1.2";  // dead wood cellulose
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_,
              "Error in fractions: 1.20 -0.20 1.000\n"
              "leaf litter proportions of cellulose, and lignin\n"
              "must each be between 0.0 and 1.0. Check initialization file and try again.\n"
              "Error in test.epc, line 45: value 44 of the file\n");

    v = base_values();
    // Lignin becomes 1 + 0.1 - 0.5 = 0.6 and the three still add up to 1, so a test of the sum
    // alone would let this through. Each fraction has to be held against its own limits.
    v[35] = "-0.1";  // negative leaf labile fraction
    EXPECT_EQ(run(v), 1);
    EXPECT_NE(printed_.find("leaf litter proportions of labile, cellulose, and lignin\n"), std::string::npos);
}

TEST_F(EpcInit, RootingDepthMustBePositive)
{
    std::vector<std::string> v = base_values();
    v[73] = "0";
    EXPECT_EQ(run(v), 1);
    // Kept in a variable because the same two lines are expected twice: alone at first, then after
    // a read error.
    const std::string rootzone = "Error in epc data in EPC file: negative or zero rootzone_depth, epc_init()\n"
                                 "Error in test.epc, line 75: value 74 of the file\n";
    EXPECT_EQ(printed_, rootzone);

    // Tested also when a later value fails.
    v[90] = "x";  // value 91
    // The depth is still 0 from above, so two things are wrong. The unreadable value is reported
    // first and the depth afterwards, which shows that the depth is tested once reading is over
    // and not at its own line.
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_, "Error reading double value from test.epc\nError reading ks3_base: epc_init()\n"
                        "Error in test.epc, line 92: \"x\" is not a number\n" + rootzone);

    v = base_values();
    // A small positive depth is enough, as the limit itself is 0 and excluded.
    v[73] = "0.01";
    EXPECT_EQ(run(v), 0) << printed_;
}

struct DayCase {
    const char* name;
    const char* onday;
    const char* offday;
    const char* phenology_flag;
    const char* evergreen;
    const char* message;  // null: accepted
};

class EpcDayRange : public EpcInit, public ::testing::WithParamInterface<DayCase> {};

TEST_P(EpcDayRange, DaysOutsideTheYearAreRefusedWhereTheyAreUsed)
{
    const DayCase& c = GetParam();
    std::vector<std::string> v = base_values();
    // The base plant is evergreen, for which the days are not tested, so each case states both
    // switches along with the two days. Days 0 and 364 are the accepted ends, since the year
    // counts from 0.
    v[1] = c.evergreen;
    v[3] = c.phenology_flag;
    v[10] = c.onday;
    v[11] = c.offday;
    const int rc = run(v);
    if (c.message == nullptr) {
        EXPECT_EQ(rc, 0) << printed_;
    } else {
        EXPECT_EQ(rc, 1);
        const bool onday = std::string(c.message).find("onday") != std::string::npos;
        EXPECT_EQ(printed_, std::string(c.message) + (onday ? "Error in test.epc, line 12: value 11 of the file\n"
                                                            : "Error in test.epc, line 13: value 12 of the file\n"));
    }
}

// The days are used only by a deciduous plant with user-defined phenology:
// an evergreen plant grows all year, and the other sources find their own.
INSTANTIATE_TEST_SUITE_P(
    Days, EpcDayRange,
    ::testing::Values(
        DayCase{"first_and_last_day", "0", "364", "0", "0", nullptr},
        DayCase{"onday_before_the_year", "-1", "300", "0", "0",
                "Error in epc_init(): onday = -1 in EPC file test.epc is outside the year (0 to 364)\n"},
        DayCase{"offday_after_the_year", "100", "365", "0", "0",
                "Error in epc_init(): offday = 365 in EPC file test.epc is outside the year (0 to 364)\n"},
        DayCase{"evergreen_plant", "-1", "400", "0", "1", nullptr},
        DayCase{"model_estimated_phenology", "-1", "-1", "1", "0", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Yearly parameter files -------------------------------------------------

TEST_F(EpcInit, YearlyFilesAbsentLeaveFlagsClear)
{
    for (int spinup : {0, 1}) {
        ctrl_.spinup = spinup;
        // The flags are set beforehand, so the zeros below prove that epc_init clears them and
        // doesn't merely leave them alone. The loop repeats this for a spinup run, which looks for
        // other file names.
        ctrl_.varSGS_flag = ctrl_.varEGS_flag = ctrl_.varWPM_flag = ctrl_.varMSC_flag = 1;
        ASSERT_EQ(run(base_values()), 0) << printed_;
        EXPECT_EQ(ctrl_.varSGS_flag + ctrl_.varEGS_flag + ctrl_.varWPM_flag + ctrl_.varMSC_flag, 0);
        EXPECT_TRUE(epc_.sgs_array.empty() && epc_.egs_array.empty() && epc_.wpm_array.empty() &&
                    epc_.msc_array.empty());
    }
}

TEST_F(EpcInit, NormalRunReadsTheFourNormalFiles)
{
    // Years are skipped whatever they say; pairs may share a line.
    write_text("onday_normal.txt", "1990 100\n1991 110.5\n1992 120\n");
    // The first word of each pair is a year in hexadecimal, 0x7C6 being 1990, and all three pairs
    // share one line. Records are therefore split by words and not by lines.
    write_text("offday_normal.txt", "0x7C6 280 0x7C7 290 0x7C8 300\n");
    // Three simulation years need three records, so the fourth is left over. Its 99 would be
    // refused as a yearly mortality, which shows that surplus records are not checked either.
    write_text("mortality_normal.txt", "2000 0.01\n2001 0\n2002 0.03\n2003 99\n");  // extra pair ignored
    write_text("conductance_normal.txt", "2000 0.004\n2001 0.005\n2002 0.006\n");
    // Its values of 1 differ from those in onday_normal.txt, so reading the wrong file would show
    // in sgs_array.
    write_text("onday_transient.txt", "2000 1\n2001 1\n2002 1\n");  // not a normal-run name
    ASSERT_EQ(run(base_values()), 0) << printed_;
    EXPECT_EQ(printed_, "");
    EXPECT_EQ(ctrl_.varSGS_flag, 1);
    EXPECT_EQ(ctrl_.varEGS_flag, 1);
    EXPECT_EQ(ctrl_.varWPM_flag, 1);
    EXPECT_EQ(ctrl_.varMSC_flag, 1);
    // Comparing whole vectors checks the length too: one entry per simulation year, in file order.
    EXPECT_EQ(epc_.sgs_array, (std::vector<double>{100, 110.5, 120}));
    EXPECT_EQ(epc_.egs_array, (std::vector<double>{280, 290, 300}));
    EXPECT_EQ(epc_.wpm_array, (std::vector<double>{0.01, 0, 0.03}));
    EXPECT_EQ(epc_.msc_array, (std::vector<double>{0.004, 0.005, 0.006}));
    // The EPC values stay for the years without yearly data.
    EXPECT_EQ(epc_.onday, 110);
    EXPECT_DOUBLE_EQ(epc_.daily_mortality_turnover, 0.001);
}

TEST_F(EpcInit, SpinupRunReadsTheTransientFiles)
{
    // Spinup mode 1 selects the transient names. The onset file exists only under its normal name,
    // so its flag has to stay clear, while the mortality file has the right name and is read.
    ctrl_.spinup = 1;
    write_text("onday_normal.txt", "2000 100\n2001 100\n2002 100\n");
    write_text("mortality_transient.txt", "2000 0.1\n2001 0.2\n2002 0.3\n");
    ASSERT_EQ(run(base_values()), 0) << printed_;
    EXPECT_EQ(ctrl_.varSGS_flag, 0);
    EXPECT_TRUE(epc_.sgs_array.empty());
    EXPECT_EQ(ctrl_.varWPM_flag, 1);
    EXPECT_EQ(epc_.wpm_array, (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST_F(EpcInit, OnsetAndOffsetFilesServeOnlyUserDefinedPhenology)
{
    write_text("onday_normal.txt", "2000 100\n2001 100\n2002 100\n");
    write_text("offday_normal.txt", "2000 300\n2001 300\n2002 300\n");
    write_text("mortality_normal.txt", "2000 0.1\n2001 0.2\n2002 0.3\n");
    std::vector<std::string> v = base_values();
    // Phenology flag 1 makes the program estimate the days itself. The onset and offset files are
    // present and well formed, so it is this flag and no missing file that keeps them unread.
    v[3] = "1";  // model-estimated phenology
    ASSERT_EQ(run(v), 0) << printed_;
    EXPECT_EQ(ctrl_.varSGS_flag + ctrl_.varEGS_flag, 0);
    EXPECT_TRUE(epc_.sgs_array.empty() && epc_.egs_array.empty());
    EXPECT_EQ(ctrl_.varWPM_flag, 1);  // the mortality file does not depend on phenology
}

struct YearlyErrorCase {
    const char* name;
    const char* file;
    const char* content;
    const char* message;
};

class EpcYearlyError : public EpcInit, public ::testing::WithParamInterface<YearlyErrorCase> {};

// One bad file at a time is placed in an otherwise empty folder with an accepted EPC file, so the
// expected text is the complete output. A record that is too short, unreadable, negative or out of
// range stops the run; it doesn't fall back on the EPC value.
TEST_P(EpcYearlyError, BadYearlyFileStopsTheRun)
{
    const YearlyErrorCase& c = GetParam();
    write_text(c.file, c.content);
    std::vector<std::string> v = base_values();
    v[1] = "0";  // deciduous: the yearly days are used
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_, c.message);
}

// Messages count records from 1 and simulation years from 0, so the second pair is record 2 but
// year 1. Each bad value is placed so that the records before it are good, which shows that the
// reported record and line are those of the offender.
INSTANTIATE_TEST_SUITE_P(
    Files, EpcYearlyError,
    ::testing::Values(
        YearlyErrorCase{"too_short", "mortality_normal.txt", "2000 0.1\n2001 0.1\n",
                        "Error reading annual WPM array, epc_init()\n"
                        "Note: file must contain a pair of values for each\nsimyear: year and WPM.\n"
                        "Error in annual WPM file mortality_normal.txt: end of file in record 3 after line 2, 3 records "
                        "expected\n"},
        YearlyErrorCase{"value_unreadable", "conductance_normal.txt", "2000 0.004\n2001 high\n2002 0.004\n",
                        "Error reading annual MSC array, epc_init()\n"
                        "Error in annual MSC file conductance_normal.txt: record 2 (line 2): the value \"high\" is not a "
                        "number\n"},
        YearlyErrorCase{"negative_mortality", "mortality_normal.txt", "2000 0.1\n2001 -0.1\n2002 0.1\n",
                        "Error in epc_init(): wpm must be positive\n"
                        "Error in annual WPM file mortality_normal.txt: record 2 (line 2) holds the negative value -0.1\n"},
        YearlyErrorCase{"negative_conductance", "conductance_normal.txt", "2000 -0.004\n2001 0\n2002 0\n",
                        "Error in epc_init(): msc must be positive\n"
                        "Error in annual MSC file conductance_normal.txt: record 1 (line 1) holds the negative value "
                        "-0.004\n"},
        // A year's mortality replaces annual_mortality, a share of the plant a year.
        YearlyErrorCase{"mortality_above_one", "mortality_normal.txt", "2000 0.1\n2001 5\n2002 0.1\n",
                        "Error in epc_init(): wpm 5 of simulation year 1 (record 2, line 2) in mortality_normal.txt is "
                        "outside the domain of EPC value 20, which it replaces: between 0 and 1\n"},
        YearlyErrorCase{"negative_onset", "onday_normal.txt", "2000 100\n2001 100\n2002 -1\n",
                        "Error in epc_init(): sgs must be positive\n"
                        "Error in annual SGS file onday_normal.txt: record 3 (line 3) holds the negative value -1\n"},
        YearlyErrorCase{"offset_after_the_year", "offday_normal.txt", "2000 300\n2001 365\n2002 300\n",
                        "Error in epc_init(): offset day 365 of simulation year 1 (record 2, line 2) in offday_normal.txt "
                        "is outside the year (0 to 364)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpcInit, YearlyDaysOfAnEvergreenPlantAreNotChecked)
{
    // An evergreen plant grows all year: the yearly days are read but
    // never used.
    write_text("offday_normal.txt", "2000 300\n2001 365\n2002 300\n");
    // The same three records are refused in the offset_after_the_year case, where the plant is
    // deciduous. Here the base plant is evergreen, so 365 passes and is stored as read.
    ASSERT_EQ(run(base_values()), 0) << printed_;
    EXPECT_EQ(epc_.egs_array, (std::vector<double>{300, 365, 300}));
}

TEST_F(EpcInit, LastDayOfTheYearInAYearlyFileIsAccepted)
{
    write_text("offday_normal.txt", "2000 364.9\n2001 364\n2002 0\n");
    ASSERT_EQ(run(base_values()), 0) << printed_;
    // The array holds doubles, so 364.9 comes back with its fraction and is not cut down to a
    // whole day.
    EXPECT_EQ(epc_.egs_array, (std::vector<double>{364.9, 364, 0}));
}

// Values by name and overrides ----------------------------------------------

TEST(EpcNames, EveryValueHasOneNameAndPosition)
{
    // The loop and the fixed positions below take the count for granted, so a table of another
    // size ends the test here.
    ASSERT_EQ(epc_value_count(), 107);
    for (int k = 1; k <= 107; ++k) {
        ASSERT_NE(epc_value_name(k), nullptr) << k;
        // Turning a position into a name and back must give the same position. Two values sharing
        // one name would fail, because a name leads to a single position.
        EXPECT_EQ(epc_value_position(epc_value_name(k)), k) << epc_value_name(k);
    }
    // The round trip above would also hold for a table whose names were shifted or swapped. These
    // fixed pairs tie the names to their real places in the file, including both ends.
    const std::pair<const char*, int> known[] = {{"woody", 1},          {"onday", 11},           {"leaf_turnover", 18},
                                                 {"annual_mortality", 20}, {"leaf_cn", 29},      {"leaflitr_fcel", 37},
                                                 {"deadwood_fcel", 44}, {"avg_proj_sla", 48},    {"gl_smax", 52},
                                                 {"gl_bl", 54},         {"n_stressdays_crit", 73}, {"C_pTS", 107}};
    for (const auto& [name, k] : known) EXPECT_EQ(epc_value_position(name), k) << name;
    // Positions start at 1, which leaves 0 free to mean that the name is unknown. The reverse
    // lookup answers with null just outside the range on either side.
    EXPECT_EQ(epc_value_position("no_such_value"), 0);
    EXPECT_EQ(epc_value_name(0), nullptr);
    EXPECT_EQ(epc_value_name(108), nullptr);
    EXPECT_TRUE(epc_value_is_int(73));
    EXPECT_FALSE(epc_value_is_int(52));
}

TEST_F(EpcInit, OverridesReplaceValuesBeforeTheirChecksAndDerivedFields)
{
    epc_hook hook;
    // The pairs of position and number are not in file order, so the order given here plays no
    // part. Three of them feed derived fields, which would still show the file's numbers if the
    // replacement came after the derivation.
    hook.values = {{18, 0.5},    // leaf_turnover: copied to the other soft tissues
                   {20, 0.73},   // annual_mortality: the daily rate follows
                   {37, 0.6},    // leaflitr_fcel: lignin and the cellulose split follow
                   {11, 5},      // onday
                   {52, 0.009}};  // gl_smax
    ASSERT_EQ(run_text(epc_text(base_values()), "EPC_FILE\ntest.epc\n", &hook), 0) << printed_;
    EXPECT_DOUBLE_EQ(epc_.leaf_turnover, 0.5);
    EXPECT_DOUBLE_EQ(epc_.froot_turnover, 0.5);
    EXPECT_DOUBLE_EQ(epc_.softstem_turnover, 0.5);
    // 0.73 a year over 365 days gives 0.002 a day, where the file's 0.365 would give 0.001.
    EXPECT_DOUBLE_EQ(epc_.daily_mortality_turnover, 0.002);
    // The override raises cellulose to 0.6 while labile stays at the file's 0.2, so lignin drops
    // to 0.2.
    EXPECT_NEAR(epc_.leaflitr_flig, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(epc_.leaflitr_fscel, 0.0);  // r = 0.33: no shielded cellulose
    EXPECT_EQ(epc_.onday, 5);
    EXPECT_DOUBLE_EQ(epc_.gl_smax, 0.009);
}

TEST_F(EpcInit, AnOverrideMeetsTheChecksOfItsValue)
{
    struct Case {
        epc_value_override value;
        const char* message;
    };
    // The cases cover different kinds of check: a value's own domain, its order against a value
    // from the file, a depth tested after reading, and a combination with the woody flag. An
    // override is a double even for an integer field, so 1.5 for position 73 has to be refused
    // explicitly and not cut to 1.
    const Case cases[] = {
        {{48, 0}, "avg_proj_sla must be above 0, not 0 (override of value 48"},
        {{29, 31}, "Error: leaf litter C:N must be >= leaf C:N"},  // leaf_cn above leaflitr_cn 30
        {{74, -1}, "negative or zero rootzone_depth"},
        {{73, 1.5}, "n_stressdays_crit must be a whole number"},
        {{19, 0}, "livewood turnover must be above 0"},
    };
    for (const Case& c : cases) {
        epc_hook hook;
        hook.values = {c.value};
        // Cleared so that a case starts from zeros and not from the numbers the previous case left
        // behind.
        epc_ = epconst_struct{};
        EXPECT_EQ(run_text(epc_text(base_values()), "EPC_FILE\ntest.epc\n", &hook), 1) << c.message;
        EXPECT_NE(printed_.find(c.message), std::string::npos) << printed_;
    }
}

TEST_F(EpcInit, TheTextOfTheHookServesTheFileItNames)
{
    std::vector<std::string> values = base_values();
    // Differs from the 0.05225 that the file on disk holds at this position, so gl_smax tells
    // which of the two sources was read.
    values[51] = "0.0042";  // gl_smax in memory
    const std::string memory = epc_text(values);
    epc_hook hook;
    // The hook holds a pointer to the string, so the string has to outlive both calls below.
    hook.text = &memory;
    hook.text_name = "test.epc";
    // The INI file names test.epc and so does the hook, so the text in memory wins although a file
    // of that name exists on disk.
    ASSERT_EQ(run_text(epc_text(base_values()), "EPC_FILE\ntest.epc\n", &hook), 0) << printed_;
    EXPECT_DOUBLE_EQ(epc_.gl_smax, 0.0042);
    // Another file named in the INI file is read from disk.
    hook.text_name = "other.epc";
    // The text is still attached to the hook, but its name no longer matches the INI file, so the
    // numbers on disk count again.
    ASSERT_EQ(run_text(epc_text(base_values()), "EPC_FILE\ntest.epc\n", &hook), 0) << printed_;
    EXPECT_DOUBLE_EQ(epc_.gl_smax, 0.05225);
}

// Domains ---------------------------------------------------------------

struct DomainCase {
    int value;         // position, from 1
    const char* text;  // written in the file
    bool accepted;
};

class EpcDomain : public EpcInit, public ::testing::WithParamInterface<DomainCase> {};

// Values that make the physics meaningless are refused where they are read;
// every value the model's own reading allows stays accepted.
TEST_P(EpcDomain, ValuesOutsideTheirDomainAreRefused)
{
    const DomainCase& c = GetParam();
    std::vector<std::string> v = base_values();
    // Written as text exactly as given, because the same characters are looked for in the message
    // later.
    v[c.value - 1] = c.text;
    const int rc = run(v);
    if (c.accepted) {
        EXPECT_EQ(rc, 0) << printed_;
        EXPECT_EQ(printed_, "");
        return;
    }
    EXPECT_EQ(rc, 1);
    const std::string name = epc_value_name(c.value);
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix. The limits that follow in the message are left out here; the epc_domain_text checks
    // cover their wording.
    EXPECT_EQ(printed_.rfind("Error in epc_init(): " + name + " must be ", 0), 0u) << printed_;
    EXPECT_NE(printed_.find(std::string(", not ") + c.text + " (value " + std::to_string(c.value) +
                            " of EPC file test.epc)\nError in test.epc, line " + std::to_string(c.value + 1) +
                            ": value " + std::to_string(c.value) + " of the file\n"),
              std::string::npos)
        << printed_;
}

// Where a limit matters, cases sit on it and beyond it: a fraction of 1 passes and 1.5 fails, a
// gl_smax of 0 passes and a gl_bl of 0 fails. Several fields also get a large or negative number
// that must pass, which guards against tightening a domain too far.
INSTANTIATE_TEST_SUITE_P(
    Table, EpcDomain,
    ::testing::Values(DomainCase{52, "-1", false},       // gl_smax: a negative conductance
                      DomainCase{52, "0", true},         // no stomatal opening at all is a plant type
                      DomainCase{53, "-0.0001", false},  // gl_c
                      DomainCase{54, "0", false},        // gl_bl: its inverse is a resistance
                      DomainCase{50, "1.5", false},      // flnr: a share of leaf N above 1
                      DomainCase{50, "1", true},
                      DomainCase{48, "-24", false},      // avg_proj_sla
                      DomainCase{18, "1.2", false},      // an evergreen's leaf turnover above 1 a year
                      DomainCase{20, "-0.02", false},    // annual_mortality
                      DomainCase{26, "1.1", false},      // live share of new wood
                      DomainCase{22, "-0.5", false},     // allocation ratio
                      DomainCase{22, "3", true},         // ratios of new carbon may exceed 1
                      DomainCase{29, "-25", false},      // leaf C:N
                      DomainCase{34, "0", true},         // C:N 0: a pool without nitrogen (read as 9999)
                      DomainCase{55, "-9999", true},     // relVWC_crit1 not given
                      DomainCase{55, "-0.5", false},
                      DomainCase{56, "1.2", false},      // relVWC_crit2: a share of saturation
                      DomainCase{57, "-2.5", true},      // PSI_crit1: a water potential takes either sign
                      DomainCase{58, "0.1", true},
                      DomainCase{59, "-100", false},     // vpd_open (Pa)
                      DomainCase{69, "1.01", false},     // mobilen_prop
                      DomainCase{72, "1.5", false},      // m_soilstress_crit: a multiplier of conductance
                      DomainCase{80, "-0.39", false},    // respired fraction
                      DomainCase{86, "-0.7", false},     // kl1_base
                      DomainCase{86, "2.5", true},       // a rate may exceed 1 per day
                      DomainCase{75, "-4", true},        // rootdistrib_param: a shape coefficient
                      DomainCase{101, "-110", true},     // C_pBD1: a coefficient of either sign
                      DomainCase{15, "-5", true}),       // base_temp
    [](const auto& info) {
        std::string t = info.param.text;
        // Test names may hold only letters, digits and underscores, so signs and points are
        // replaced: -0.02 at position 20 becomes value20__0_02. The cast is needed because isalnum
        // is undefined for negative char values.
        for (char& ch : t)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return "value" + std::to_string(info.param.value) + "_" + t;
    });

TEST_F(EpcInit, DomainMessagesNameTheValueFileAndLine)
{
    std::vector<std::string> v = base_values();
    v[51] = "-1";  // gl_smax
    EXPECT_EQ(run(v), 1);
    EXPECT_EQ(printed_, "Error in epc_init(): gl_smax must be at least 0, not -1 (value 52 of EPC file test.epc)\n"
                        "Error in test.epc, line 53: value 52 of the file\n");

    v = base_values();
    v[55] = "1.5";  // relVWC_crit2
    EXPECT_EQ(run(v), 1);
    // Only the first line is compared. It shows how a domain with a marker for a missing value is
    // worded: the range first, then the one number outside it that is accepted.
    EXPECT_EQ(printed_.substr(0, printed_.find('\n')),
              "Error in epc_init(): relVWC_crit2 must be between 0 and 1, or -9999 (not given), not 1.5 (value 56 "
              "of EPC file test.epc)");

    // A deciduous plant sheds every leaf whatever the file says: its leaf
    // turnover is not tested.
    v = base_values();
    v[1] = "0";
    v[17] = "1.5";
    EXPECT_EQ(run(v), 0) << printed_;
    EXPECT_DOUBLE_EQ(epc_.leaf_turnover, 1.0);

    // An override is named as such (its value is not on the file's line).
    epc_hook hook;
    // The file itself is correct here, so the message says that the number is an override and no
    // second line with a place in the file follows.
    hook.values = {{52, -1}};
    EXPECT_EQ(run_text(epc_text(base_values()), "EPC_FILE\ntest.epc\n", &hook), 1);
    EXPECT_EQ(printed_,
              "Error in epc_init(): gl_smax must be at least 0, not -1 (override of value 52 of EPC file test.epc)\n");
}

TEST(EpcDomainTable, IntervalsAndWords)
{
    // A domain is looked up by position, and the position by name, so the test doesn't depend on
    // the numbering. The four samples stand for a closed range, an open lower limit, a closed
    // lower limit and a range with a marker value.
    const epc_domain* fraction = epc_domain_of(epc_value_position("flnr"));
    const epc_domain* sla = epc_domain_of(epc_value_position("avg_proj_sla"));
    const epc_domain* cn = epc_domain_of(epc_value_position("leaf_cn"));
    const epc_domain* crit1 = epc_domain_of(epc_value_position("relVWC_crit1"));
    // The pointers are dereferenced below, so a missing domain has to end the test here.
    ASSERT_TRUE(fraction && sla && cn && crit1);
    // Null means that the value has no domain and that either sign is accepted.
    EXPECT_EQ(epc_domain_of(epc_value_position("PSI_crit1")), nullptr);
    EXPECT_EQ(epc_domain_of(epc_value_position("C_pTS")), nullptr);

    EXPECT_EQ(epc_domain_text(*fraction), "between 0 and 1");
    EXPECT_EQ(epc_domain_text(*sla), "above 0");
    EXPECT_EQ(epc_domain_text(*cn), "at least 0");
    EXPECT_EQ(epc_domain_text(*crit1), "at least 0, or -9999 (not given)");

    const double inf = std::numeric_limits<double>::infinity();
    struct Interval {
        const epc_domain* d;
        double lo, hi;
        bool inside;
    };
    // An interval is inside only if all its numbers are. From 0 to 40 fails for sla because 0
    // itself is excluded, and infinity is a valid upper end only where the domain has no upper
    // limit. The marker -9999 is accepted alone but not as the end of an interval, as the numbers
    // after it are not. Reversed ends and NaN count as outside.
    const Interval cases[] = {
        {fraction, 0.0, 1.0, true},  {fraction, 0.05, 0.2, true}, {fraction, -0.1, 0.5, false},
        {fraction, 0.5, 1.01, false}, {fraction, 0.0, inf, false}, {sla, 0.0, 40.0, false},
        {sla, 1e-9, inf, true},       {cn, 0.0, inf, true},        {cn, -inf, 30.0, false},
        {crit1, -9999, 1.0, false},   {fraction, 0.6, 0.4, false}, {fraction, std::nan(""), 0.5, false},
    };
    for (const Interval& c : cases)
        EXPECT_EQ(epc_domain_contains_interval(*c.d, c.lo, c.hi), c.inside) << c.lo << " " << c.hi;
    EXPECT_TRUE(epc_domain_contains(*crit1, -9999));
    // The marker is matched exactly, so its neighbour is just a negative number below the range.
    EXPECT_FALSE(epc_domain_contains(*crit1, -9998));
    EXPECT_FALSE(epc_domain_contains(*fraction, std::nan("")));
}

// Example files ----------------------------------------------------------

TEST_F(EpcInit, EveryExampleFileIsRead)
{
    int n = 0;
    for (const auto& d : std::filesystem::directory_iterator(PV_EXAMPLES)) {
        if (!d.is_directory()) continue;
        for (const auto& f : std::filesystem::directory_iterator(d.path())) {
            if (f.path().extension() != ".epc") continue;
            ++n;
            epc_ = epconst_struct{};
            // The text of the example is copied to test.epc in the temporary folder, so yearly
            // files lying next to the original are not picked up. The path is printed on failure
            // because the messages themselves name test.epc.
            ASSERT_EQ(run_text(pvtest::read_text(f.path().string())), 0) << f.path() << "\n" << printed_;
            EXPECT_EQ(printed_, "") << f.path();
            // At most one form of each critical soil-water limit, and roots within the 3 m profile.
            EXPECT_FALSE(epc_.relVWC_crit1 != -9999 && epc_.PSI_crit1 != -9999) << f.path();
            EXPECT_FALSE(epc_.relVWC_crit2 != -9999 && epc_.PSI_crit2 != -9999) << f.path();
            EXPECT_LE(epc_.max_rootzone_depth, 3.0) << f.path();
        }
    }
    // Without this count the test would pass on a folder with no EPC files, as the loops would
    // have nothing to check.
    EXPECT_GE(n, 4);
}

}  // namespace
