// The eight management sections of the INI file: flag line, INI arrays,
// event files and every reading message.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "management/management.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// The flags in this file are 0 but its arrays hold usable values, so a test can spoil one line or
// switch one section on and keep the rest as it is.
const std::string ALL_OFF = std::string(PV_TEST_DATA) + "/mgm_all_off.txt";

// One record of each kind plus the control data the readers share. ctrl.simyears matters with
// event files, where it is the number of yearly rows to read for each array.
struct mgm_records {
    control_struct ctrl{};
    planting_struct PLT{};
    thinning_struct THN{};
    mowing_struct MOW{};
    grazing_struct GRZ{};
    harvesting_struct HRV{};
    ploughing_struct PLG{};
    fertilizing_struct FRZ{};
    irrigation_struct IRG{};
};

// Runs the readers in INI order. Returns the index of the reader that
// failed, or -1 when all eight succeeded.
int read_all(file f, mgm_records& r)
{
    // The readers share one file position, and each takes exactly the lines of its section, so the
    // order cannot be changed. The index returned is also the index in KINDS, which lets a test
    // check which section refused.
    if (planting_init(f, &r.ctrl, &r.PLT)) return 0;
    if (thinning_init(f, &r.ctrl, &r.THN)) return 1;
    if (mowing_init(f, &r.ctrl, &r.MOW)) return 2;
    if (grazing_init(f, &r.ctrl, &r.GRZ)) return 3;
    if (harvesting_init(f, &r.ctrl, &r.HRV)) return 4;
    if (ploughing_init(f, &r.ctrl, &r.PLG)) return 5;
    if (fertilizing_init(f, &r.ctrl, &r.FRZ)) return 6;
    if (irrigation_init(f, &r.ctrl, &r.IRG)) return 7;
    return -1;
}

std::vector<std::string> split_lines(const std::string& text)
{
    // Line n of the file becomes lines[n - 1], without its line break; join_lines puts the breaks
    // back. The line numbers in expected messages rest on this offset.
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

bool at_end(file f)
{
    // An int is needed to tell EOF from a character. The check reads on through the file, so
    // nothing can be scanned from it afterwards.
    int c;
    while ((c = std::getc(f.ptr)) != EOF)
        if (!std::isspace(c)) return false;
    return true;
}

void expect_one_year(const mgm_array& a, const char* what)
{
    // INI arrays have seven slots and a single year column. ASSERT_EQ leaves only this helper when
    // it fails; the calling test goes on.
    ASSERT_EQ(a.size(), 7u) << what;
    for (const auto& slot : a) EXPECT_EQ(slot.size(), 1u) << what;
}

// Reads the part from start to end with all sections off. Arrays are read and stored even under
// flag 0, otherwise the next keyword would not be found and the values checked below would be
// missing.
TEST(MgmSections, AllOffFixtureReadsWholeAndSilently)
{
    for (int onscreen : {0, 1}) {
        file f = pvtest::open_text(ALL_OFF);
        ASSERT_NE(f.ptr, nullptr);
        mgm_records r;
        r.ctrl.onscreen = onscreen;
        r.ctrl.simyears = 3;
        // A stale slot from before must be reset to -1 by the readers.
        r.PLT.mgmd = r.GRZ.mgmd = r.IRG.mgmd = 5;
        Stdout out;
        EXPECT_EQ(read_all(f, r), -1);
        // Nothing is printed for a section that is off, even with onscreen 1.
        EXPECT_EQ(out.stop(), "");
        EXPECT_TRUE(at_end(f)) << "the management part holds more lines than the readers take";
        std::fclose(f.ptr);

        const int flags[] = {r.PLT.PLT_flag, r.THN.THN_flag, r.MOW.MOW_flag, r.GRZ.GRZ_flag,
                             r.HRV.HRV_flag, r.PLG.PLG_flag, r.FRZ.FRZ_flag, r.IRG.IRG_flag};
        for (int flag : flags) EXPECT_EQ(flag, 0);
        const int days[] = {r.PLT.mgmd, r.THN.mgmd, r.MOW.mgmd, r.GRZ.mgmd,
                            r.HRV.mgmd, r.PLG.mgmd, r.FRZ.mgmd, r.IRG.mgmd};
        for (int mgmd : days) EXPECT_EQ(mgmd, -1);

        // A value from the start, the middle and the end of the part.
        expect_one_year(r.PLT.PLTdays_array, "PLTdays_array");
        EXPECT_EQ(r.PLT.PLTdays_array[0][0], 110);
        EXPECT_EQ(r.PLT.PLTdays_array[6][0], -1);
        EXPECT_EQ(r.MOW.fixday_or_fixLAI_flag, 0);
        EXPECT_EQ(r.MOW.fixLAI_befMOW, 4.0);
        EXPECT_EQ(r.MOW.fixLAI_aftMOW, 1.5);
        expect_one_year(r.GRZ.EFfer_CH4, "EFfer_CH4");
        EXPECT_EQ(r.GRZ.GRZ_end_array[0][0], 150);
        EXPECT_EQ(r.GRZ.EFfer_CH4[0][0], 60);
        expect_one_year(r.FRZ.EFfert_N2O, "EFfert_N2O");
        EXPECT_EQ(r.FRZ.EFfert_N2O[0][0], 0.01);
        expect_one_year(r.IRG.IRGquantity_array, "IRGquantity_array");
        EXPECT_EQ(r.IRG.IRGquantity_array[1][0], 30);
    }
}

// Every array of every kind, in reading order, with its message (empty:
// none of its own).
struct KindArrays {
    // Must match the keyword line exactly, as the tests find the section by comparing whole lines.
    const char* keyword;
    // Is 3 for mowing, whose mode flag and two leaf-area values stand before its arrays.
    int value_lines;  // lines between the flag line and the arrays
    // The position in this list is the array's line offset within the section, so an array without
    // a message of its own still needs an empty entry.
    std::vector<const char*> messages;
};

// In the order of read_all, whose return value is compared with the index here.
const KindArrays KINDS[] = {
    {"PLANTING", 0,
     {"Error reading PLTdays_array", "Error reading seed_quantity_array", "Error reading seed_carbon_array",
      "Error reading utiliz_coeff_array"}},
    {"THINNING", 0,
     {"Error reading first day of thinning", "Error reading thinninng rate", "Error reading transpcoeff_woody",
      "Error reading transpcoeff_nwoody"}},
    {"MOWING", 3, {"Error reading MOWdays_array", "Error reading LAI_limit_array", "Error reading transport_coeff_array"}},
    {"GRAZING", 0,
     {"Error reading first day of grazing", "Error reading last day of grazing", "Error reading livestock unit",
      "Error reading animal stocking rate", "", "Error reading trampling_effect",
      "Error reading prop. of the dry matter intake formed excrement",
      "Error reading prop. of excrement return to litter", "Error reading carbon content of dry matter",
      "Error reading EXCR_Ncontent_array", "Error reading EXCR_Ccontent_array",
      "Error reading manure emission factor of N2O", "", "Error reading manure emission factor of CH4",
      "Error reading fermentation emission factor of CH4"}},
    {"HARVESTING", 0,
     {"Error reading first day of harvesting", "Error reading LAI_snag", "Error reading transport_coef"}},
    {"PLOUGHING", 0,
     {"Error reading first day of ploughing", "Error reading depth of ploughing",
      "Error reading dissolv_coeff_array"}},
    {"FERTILIZING", 0,
     {"Error reading FRZdays", "Error reading fertilizer", "Error reading prop. of the nitrate_content",
      "Error reading ammonium_content", "Error reading carbon_content", "Error reading litr_flab",
      "Error reading litr_fucel", "Error reading litr_fscel", "Error reading litr_flig",
      "Error reading dissolv_coeff", "Error reading utilization_coeff",
      "Error reading fertilization emission factor of N2O"}},
    {"IRRIGATION", 0, {"Error reading IRGdays_array", "Error reading H2Oquantity_array"}},
};

// Spoils one array line at a time and expects the general reader's lines followed by the array's
// own message. Comparing the whole output also proves that reading stops at that point.
TEST(MgmSections, EachUnreadableArrayLineGivesItsOwnMessage)
{
    const std::vector<std::string> base = split_lines(pvtest::read_text(ALL_OFF));
    for (int kind = 0; kind < 8; ++kind) {
        const KindArrays& k = KINDS[kind];
        std::size_t key = 0;
        while (key < base.size() && base[key] != k.keyword) ++key;
        ASSERT_LT(key, base.size()) << k.keyword;
        for (std::size_t a = 0; a < k.messages.size(); ++a) {
            std::vector<std::string> lines = base;
            // Past the keyword come the flag line, any single values, then the arrays. For the
            // third thinning array the keyword is at index 9, so the line is 9 + 2 + 0 + 2 = 13.
            // The first two slots are sound, so the x is what stops the reader.
            lines[key + 2 + k.value_lines + a] = "1 2 x 4 5 6 7  a letter among the slots";
            TempDir dir;
            file f = text_fixture(dir.file("ini.txt"), join_lines(lines));
            mgm_records r;
            Stdout out;
            EXPECT_EQ(read_all(f, r), kind) << k.keyword << " array " << a;
            std::string expect = std::string("Error reading double value from ") + f.name +
                                 "\nError reading management data (read_mgmarray.c)\nError in " + f.name + ", line " +
                                 std::to_string(key + 3 + k.value_lines + a) + ": \"x\" is not a number\n";
            // Two grazing arrays have an empty entry, and for these the output must end after the
            // general lines.
            if (*k.messages[a]) expect += std::string(k.messages[a]) + "\n";
            EXPECT_EQ(out.stop(), expect) << k.keyword << " array " << a;
            std::fclose(f.ptr);
        }
    }
}

// A wrong keyword and a missing one fail in different ways: the first names the word found and its
// line, the second reports the end of the file.
TEST(MgmSections, KeywordLinesAreChecked)
{
    struct Case {
        const char* from;
        // An empty string means that the file is cut off before the keyword instead of the word
        // being replaced.
        const char* to;
        const char* expect;  // % is the INI file name
    };
    const Case cases[] = {
        {"MANAGEMENT_SECTION", "MANAGEMENT",
         "Expecting keyword --> MANAGEMENT_SECTION in file %\n"
         "Error in %, line 2: \"MANAGEMENT\" where the keyword MANAGEMENT_SECTION is expected\n"},
        {"THINNING", "THINNIG",
         "Expecting keyword --> THINNING in file %\n"
         "Error in %, line 10: \"THINNIG\" where the keyword THINNING is expected\n"},
        {"IRRIGATION", "",
         "Error reading string value from %\nError reading keyword for control data\n"
         "Error in %: end of file after line 64, where a value is expected\n"},
    };
    const std::string base = pvtest::read_text(ALL_OFF);
    for (const Case& c : cases) {
        std::string text = base;
        // The line break in the search keeps a longer word that merely begins with the keyword
        // from matching.
        std::size_t at = text.find(std::string(c.from) + "\n");
        if (*c.to)
            text.replace(at, std::strlen(c.from), c.to);
        else
            text.resize(at);  // the file ends before the keyword
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), text);
        mgm_records r;
        Stdout out;
        // The failing reader differs between the cases, so it is enough here that one of them
        // refused.
        EXPECT_NE(read_all(f, r), -1) << c.from;
        std::string expect = c.expect;
        // Each search starts again from the front, which relies on the file name holding no %
        // itself.
        for (auto pos = expect.find('%'); pos != std::string::npos; pos = expect.find('%')) expect.replace(pos, 1, f.name);
        EXPECT_EQ(out.stop(), expect) << c.from;
        std::fclose(f.ptr);
    }
}

// Works in another folder for the lifetime of the object.
class CurrentDir {
public:
    // The old folder is stored in the initializer, before the change, so the destructor can go
    // back to it.
    explicit CurrentDir(const std::filesystem::path& dir) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Runs on a failed ASSERT too, which matters because the working folder belongs to the whole
    // process. Declared after a TempDir, the object is destroyed first, so the folder is left
    // before the TempDir ends.
    ~CurrentDir() { std::filesystem::current_path(saved_); }
    // A copy would set the folder back a second time, at the end of its own lifetime.
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    std::filesystem::path saved_;
};

// A planting section whose flag line names an event file for three years.
std::string planting_section(const std::string& flag_token)
{
    return "-------------------\nMANAGEMENT_SECTION\n-------------------\nPLANTING\n" + flag_token +
           "   (flag) event file\n"
           "110 -1 -1 -1 -1 -1 -1  (yday) skipped\n"
           "20 0 0 0 0 0 0  (g/m2)\n"
           "45 0 0 0 0 0 0  (%)\n"
           "90 0 0 0 0 0 0  (%)\n"
           "THINNING\n";
}

// Each array has a title line and then one row per simulation year with seven slots. The records
// hold it the other way round, as [slot][year]: the 250 in the third row becomes
// PLTdays_array[1][2]. Text after the seventh value is ignored.
const char* PLANTING_EVENTS =
    "PLTdays_array\n"
    "100 -1 -1 -1 -1 -1 -1\n"
    "105 -1 -1 -1 -1 -1 -1\n"
    "120 250 -1 -1 -1 -1 -1  winter crop sown in autumn\n"
    "seed_quantity_array\n"
    "20 0 0 0 0 0 0\n"
    "22 0 0 0 0 0 0\n"
    "18 16 0 0 0 0 0\n"
    "seed_carbon_array\n"
    "45 0 0 0 0 0 0\n"
    "45 0 0 0 0 0 0\n"
    "40 50 0 0 0 0 0\n"
    "utiliz_coeff_array\n"
    "100 0 0 0 0 0 0\n"
    "100 0 0 0 0 0 0\n"
    "100 80 0 0 0 0 0\n";

TEST(MgmSections, FlagLineNamingAFileReadsTheArraysYearByYear)
{
    // A name beginning with digits is a name too, not the flag 2001; the
    // int reader's line comes first, as the reading of a file name always
    // begins with an attempt to read an int.
    for (const char* name : {"plt_events.txt", "2001_plt.txt"}) {
        TempDir dir;
        CurrentDir here(dir.path());  // event file names are relative to the working folder
        // Written under its bare name, so this has to come after the change of folder.
        pvtest::write_text(name, PLANTING_EVENTS);
        file f = text_fixture(dir.file("ini.txt"), planting_section(name));
        mgm_records r;
        // Matches the three rows under each title in the event file.
        r.ctrl.simyears = 3;
        r.ctrl.onscreen = 1;
        Stdout out;
        ASSERT_EQ(planting_init(f, &r.ctrl, &r.PLT), 0) << name;
        const std::string info = std::string("Error reading int value from ") + f.name +
                                 " \nBut it is not a problem (it is only due to the reading of planting file)\n"
                                 "INFORMATION: planting information from file\n";
        EXPECT_EQ(out.stop(), info);
        // The reader sets 2 itself when the flag line holds a name; typing a 2 in the INI file is
        // refused.
        EXPECT_EQ(r.PLT.PLT_flag, 2);
        EXPECT_EQ(r.PLT.event_file, name);
        // Reading one more word shows where the reader stopped. If the INI arrays were left
        // unread, this would be the 110 of the first array line.
        char next[FILE_NAME_SIZE];
        ASSERT_EQ(scan_value(f, next, 's'), 0);
        EXPECT_STREQ(next, "THINNING") << "the INI array lines must be skipped";
        std::fclose(f.ptr);

        ASSERT_EQ(r.PLT.PLTdays_array[0].size(), 3u);
        // Second year of slot 0; the INI array lines have 110 there and a single column, so 105
        // can only come from the event file.
        EXPECT_EQ(r.PLT.PLTdays_array[0][1], 105);
        EXPECT_EQ(r.PLT.PLTdays_array[1][2], 250);
        EXPECT_EQ(r.PLT.utiliz_coeff_array[1][2], 80);
    }
}

// Takes the whole path of an event: the reader fills the arrays, management() picks the slot of
// the day, and planting() turns that slot's values into carbon and nitrogen.
TEST(MgmSections, EventFileDaysOfTheThirdYearFireInTheThirdYear)
{
    TempDir dir;
    pvtest::write_text(dir.file("plt.txt"), PLANTING_EVENTS);
    file f = text_fixture(dir.file("ini.txt"), planting_section(dir.file("plt.txt")));
    mgm_records r;
    r.ctrl.simyears = 3;
    {
        Stdout quiet;
        ASSERT_EQ(planting_init(f, &r.ctrl, &r.PLT), 0);
    }
    std::fclose(f.ptr);

    epconst_struct epc{};
    // Seed nitrogen follows from the carbon through this ratio: 0.0064 / 25 = 0.000256.
    epc.leaf_cn = 25;
    // Day 250 plants only in the third year, with that year's second slot:
    // 16 g m-2 seed, 50 % carbon, 80 % used: 0.016 * 0.5 * 0.8 = 0.0064 kgC m-2.
    for (int simyr = 0; simyr < 3; ++simyr) {
        r.ctrl.simyr = simyr;
        r.ctrl.yday = 250;
        ASSERT_EQ(management(&r.ctrl, &r.FRZ, &r.GRZ, &r.HRV, &r.MOW, &r.PLT, &r.PLG, &r.THN, &r.IRG), 0);
        // In years 0 and 1 slot 1 holds -1, so day 250 finds an event only in year 2.
        EXPECT_EQ(r.PLT.mgmd, simyr == 2 ? 1 : -1) << "year " << simyr;
    }
    cflux_struct cf{};
    nflux_struct nf{};
    cstate_struct cs{};
    nstate_struct ns{};
    // Uses the year and slot the last pass of the loop left behind, simyr 2 and mgmd 1. With the
    // loop in another order there would be no planting here.
    planting(&r.ctrl, &epc, &r.PLT, &cf, &nf, &cs, &ns);
    EXPECT_DOUBLE_EQ(cs.leafc_transfer, 0.0064);
    EXPECT_DOUBLE_EQ(ns.leafn_transfer, 0.0064 / 25);
}

TEST(MgmSections, FlagValuesOtherThanZeroOrOneAreRefused)
{
    // The 2 is refused as well, although it is the value stored for an event file: without a file
    // name there would be nothing to read.
    for (const char* flag : {"3", "-1", "2"}) {
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), planting_section(flag));
        mgm_records r;
        Stdout out;
        EXPECT_EQ(planting_init(f, &r.ctrl, &r.PLT), 1) << flag;
        EXPECT_EQ(out.stop(), std::string("Error reading planting flag: ") + flag +
                                  " is not 0, 1 or the name of an event file (" + f.name + ", line 5)\n");
        std::fclose(f.ptr);
    }
}

// The failed attempt to read an int leaves its line first, but the reassuring second line does not
// follow, since the file cannot be opened. The path is in a fresh temporary folder, so the file
// cannot exist.
TEST(MgmSections, MissingEventFileFailsWithItsOpenLine)
{
    TempDir dir;
    const std::string missing = dir.file("no_such_events.txt");
    file f = text_fixture(dir.file("ini.txt"), planting_section(missing));
    mgm_records r;
    r.ctrl.simyears = 3;
    Stdout out;
    EXPECT_EQ(planting_init(f, &r.ctrl, &r.PLT), 1);
    EXPECT_EQ(out.stop(), std::string("Error reading int value from ") + f.name + " \nCan't open " + missing +
                              " for ascii read\nError opening PLT_file, planting_int.c\n");
    std::fclose(f.ptr);
}

// An event file replaces only the arrays. The mode flag and the two leaf-area values have no place
// in it and still come from the INI lines below the flag.
TEST(MgmSections, MowingLinesAfterTheFlagComeFromTheIniFileAlsoWithAnEventFile)
{
    TempDir dir;
    pvtest::write_text(dir.file("mow.txt"),
                       "MOWdays\n150 200 -1 -1 -1 -1 -1\n"
                       "LAI_limit\n1.2 1.4 0 0 0 0 0\n"
                       "transport\n70 75 0 0 0 0 0\n");
    // The text starts at MOWING because the MANAGEMENT_SECTION line is taken by the planting
    // reader, which is not run here. The INI arrays hold other values than the event file, 160
    // against 150 and 80 against 70, so the source of a value can be told.
    file f = text_fixture(dir.file("ini.txt"), "MOWING\n" + dir.file("mow.txt") +
                                                   "\n1  (flag) LAI mode\n3.5\n1.0\n"
                                                   "160 -1 -1 -1 -1 -1 -1\n1.5 0 0 0 0 0 0\n80 0 0 0 0 0 0\n");
    mgm_records r;
    // One year, so one row under each title.
    r.ctrl.simyears = 1;
    {
        Stdout quiet;
        ASSERT_EQ(mowing_init(f, &r.ctrl, &r.MOW), 0);
    }
    std::fclose(f.ptr);
    EXPECT_EQ(r.MOW.MOW_flag, 2);
    EXPECT_EQ(r.MOW.fixday_or_fixLAI_flag, 1);
    EXPECT_EQ(r.MOW.fixLAI_befMOW, 3.5);
    EXPECT_EQ(r.MOW.fixLAI_aftMOW, 1.0);
    // Slot 1 is -1 in the INI line, so the 200 proves that the event file was used.
    EXPECT_EQ(r.MOW.MOWdays_array[1][0], 200);
    EXPECT_EQ(r.MOW.transport_coeff_array[1][0], 75);
}

// The all-off fixture with one section switched on (flag 1) and single slot
// values changed: the section's index in KINDS, and (array, slot, token).
struct SlotEdit {
    // Counts arrays in the order of KindArrays::messages, not lines of the section;
    // with_section_on adds the offset.
    int array;
    int slot;
    // Kept as text so that it appears in the file just as written, such as 100.5 or -0.1.
    const char* token;
};

// Finds the section by its keyword, sets its flag to 1 and rewrites the edited array lines.
// Planting with the edit {2, 1, "500"} changes index 3 + 2 + 0 + 2 = 7, the seed carbon line, in
// its second slot.
std::string with_section_on(const std::vector<std::string>& base, int kind, const std::vector<SlotEdit>& edits)
{
    std::vector<std::string> lines = base;
    const KindArrays& k = KINDS[kind];
    std::size_t key = 0;
    while (key < lines.size() && lines[key] != k.keyword) ++key;
    EXPECT_LT(key, lines.size()) << k.keyword;
    // Only one section is switched on at a time, so this wording is unique in the text and a test
    // can search for it to switch the section off again.
    lines[key + 1] = "1   (flag) on";
    for (const SlotEdit& e : edits) {
        std::string& line = lines[key + 2 + k.value_lines + e.array];
        std::istringstream in(line);
        // Only the seven slot values are kept; a comment behind them is dropped. Each edit starts
        // from the line as the edits before it left it, so several edits of one line add up.
        std::vector<std::string> tokens(7);
        for (std::string& t : tokens) in >> t;
        tokens[e.slot] = e.token;
        line.clear();
        for (const std::string& t : tokens) line += t + " ";
        line += " (edited)";
    }
    return join_lines(lines);
}

// The counterpart of the refusals below: with no edits each section passes its checks silently, so
// a refusal there is caused by the edited value.
TEST(MgmSections, EveryKindSwitchedOnWithSoundValuesIsAccepted)
{
    const std::vector<std::string> base = split_lines(pvtest::read_text(ALL_OFF));
    for (int kind = 0; kind < 8; ++kind) {
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), with_section_on(base, kind, {}));
        mgm_records r;
        Stdout out;
        EXPECT_EQ(read_all(f, r), -1) << KINDS[kind].keyword;
        EXPECT_EQ(out.stop(), "") << KINDS[kind].keyword;
        std::fclose(f.ptr);
    }
}

// Days count from 0, so 364 is the last one and 365 is already refused.
const std::string NOT_A_DAY = "is not a whole day of the year from 0 to 364, nor negative for an unused slot";

TEST(MgmSections, BadValuesOfUsedSlotsAreRefusedWhenRead)
{
    // Same order as KINDS and read_all, because the value selects the section to edit, the return
    // value to expect and the name in the message.
    enum { PLT, THN, MOW, GRZ, HRV, PLG, FRZ, IRG };
    struct Case {
        int kind;
        std::vector<SlotEdit> edits;
        std::string expect;  // the refusal without its "(SECTION section, INI file F)" end
    };
    // The edited slots have a day in the fixture; values of slots without one would not be
    // checked. Some refusals depend on fixture values too: fertilizer carbon 80 gives 107 because
    // nitrate and ammonium already add up to 27, and a grazing start of 160 is refused because the
    // end is 150.
    const Case cases[] = {
        {PLT, {{0, 0, "400"}}, "PLTdays_array value 400 of event slot 0 (every year) " + NOT_A_DAY},
        {PLT, {{0, 0, "365"}}, "PLTdays_array value 365 of event slot 0 (every year) " + NOT_A_DAY},
        {PLT, {{0, 0, "100.5"}}, "PLTdays_array value 100.5 of event slot 0 (every year) " + NOT_A_DAY},
        {PLT, {{1, 0, "-5"}}, "seed_quantity_array value -5 of event slot 0 (every year) is below 0"},
        {PLT, {{2, 0, "120"}}, "seed_carbon_array value 120 of event slot 0 (every year) is outside 0 to 100 %"},
        {PLT, {{3, 0, "150"}}, "utiliz_coeff_array value 150 of event slot 0 (every year) is outside 0 to 100 %"},
        {THN, {{1, 0, "30"}}, "thinning_rate_array value 30 of event slot 0 (every year) is outside 0 to 1"},
        {THN, {{2, 0, "-10"}}, "transpcoeff_woody_array value -10 of event slot 0 (every year) is outside 0 to 100 %"},
        {MOW, {{2, 1, "150"}}, "transport_coeff_array value 150 of event slot 1 (every year) is outside 0 to 100 %"},
        {MOW, {{1, 0, "-1"}}, "LAI_limit_array value -1 of event slot 0 (every year) is below 0"},
        {GRZ, {{3, 0, "-1"}}, "stocking_rate_array value -1 of event slot 0 (every year) is below 0"},
        {GRZ, {{1, 0, "400"}}, "GRZ_end_array value 400 of event slot 0 (every year) " + NOT_A_DAY},
        {GRZ, {{0, 0, "160"}},
         "grazing period from GRZ_start_array day 160 to GRZ_end_array day 150 of event slot 0 (every year) ends "
         "before it starts"},
        // 100 % of the intake excreted at 50 % carbon: more carbon than the 40 % of the dry matter eaten
        {GRZ, {{6, 0, "100"}, {10, 0, "50"}},
         "excrement carbon (prop_DMintake2excr_array x EXCR_Ccontent_array / 100) 50 % of the dry matter eaten of "
         "event slot 0 (every year) is above its carbon content (DM_Ccontent_array) 40 %"},
        {HRV, {{1, 0, "-0.1"}}, "snag_array value -0.1 of event slot 0 (every year) is below 0"},
        {PLG, {{1, 0, "1.5"}}, "PLGdepths_array value 1.5 of event slot 0 (every year) is not a depth class 1, 2 or 3"},
        {PLG, {{2, 0, "1.2"}}, "dissolv_coeff_array value 1.2 of event slot 0 (every year) is outside 0 to 1"},
        {FRZ, {{1, 0, "-100"}}, "fertilizer_array value -100 of event slot 0 (every year) is below 0"},
        {FRZ, {{4, 0, "80"}},
         "nitrate + ammonium + carbon content (Ncontent_array + NH3content_array + Ccontent_array) 107 of event slot "
         "0 (every year) is above 100 %"},
        // four shares of 100 %: four times the organic part into the litter
        {FRZ, {{5, 0, "100"}, {6, 0, "100"}, {7, 0, "100"}, {8, 0, "100"}},
         "sum of the litter shares (litr_flab_array + litr_fucel_array + litr_fscel_array + litr_flig_array) 400 of "
         "event slot 0 (every year) is not 100 % for a fertilizer with ammonium or carbon"},
        {FRZ, {{9, 0, "5"}}, "dissolv_coeff_array value 5 of event slot 0 (every year) is outside 0 to 1"},
        {IRG, {{1, 1, "-3000"}}, "IRGquantity_array value -3000 of event slot 1 (every year) is below 0"},
    };
    const char* readers[] = {"PLANTING", "THINNING", "MOWING", "GRAZING", "HARVESTING", "PLOUGHING", "FERTILIZING",
                             "IRRIGATION"};
    const std::vector<std::string> base = split_lines(pvtest::read_text(ALL_OFF));
    for (const Case& c : cases) {
        TempDir dir;
        file f = text_fixture(dir.file("ini.txt"), with_section_on(base, c.kind, c.edits));
        mgm_records r;
        Stdout out;
        // The sections before the edited one are off and read without complaint, so the index must
        // be that of the edited section.
        EXPECT_EQ(read_all(f, r), c.kind) << c.expect;
        // The whole output is compared: one bad value gives one message and nothing else.
        EXPECT_EQ(out.stop(), std::string("Error: ") + c.expect + " (" + readers[c.kind] + " section, INI file " +
                                  f.name + ")\n");
        std::fclose(f.ptr);
    }
}

TEST(MgmSections, UnusedSlotsAndSwitchedOffSectionsAreNotChecked)
{
    const std::vector<std::string> base = split_lines(pvtest::read_text(ALL_OFF));
    // slot 1 of planting has day -1: its values do not matter
    TempDir dir;
    // Both values would be refused in a used slot, as -5 is below 0 and 500 is above 100 %.
    file f = text_fixture(dir.file("ini.txt"), with_section_on(base, 0, {{1, 1, "-5"}, {2, 1, "500"}}));
    mgm_records r;
    Stdout out;
    EXPECT_EQ(read_all(f, r), -1);
    EXPECT_EQ(out.stop(), "");
    std::fclose(f.ptr);

    // flag 0: no event ever happens, whatever the lines hold
    std::string text = with_section_on(base, 7, {{1, 0, "-3000"}});
    // Puts back only the flag digit. The -3000 stays in the file, in a slot that would be checked
    // if the section were on.
    text.replace(text.find("1   (flag) on"), 1, "0");
    file g = text_fixture(dir.file("off.txt"), text);
    mgm_records q;
    Stdout quiet;
    EXPECT_EQ(read_all(g, q), -1);
    EXPECT_EQ(quiet.stop(), "");
    std::fclose(g.ptr);
}

// The leaf-area mode has its own flag, so its values count even when the mowing flag is 0 and no
// slot has a day. It takes its transport share from slot 0, which is why the 120 there is refused
// although that slot's day is -1.
TEST(MgmSections, LeafAreaMowingValuesAreCheckedAlsoWithTheMowingFlagOff)
{
    TempDir dir;
    file f = text_fixture(dir.file("ini.txt"), "MOWING\n0\n1  (flag) LAI mode\n3.5\n-1.0\n"
                                               "-1 -1 -1 -1 -1 -1 -1\n0 0 0 0 0 0 0\n120 0 0 0 0 0 0\n");
    mgm_records r;
    Stdout out;
    EXPECT_EQ(mowing_init(f, &r.ctrl, &r.MOW), 1);
    // Both refusals appear in one run: the reader goes on checking after the first bad value, so
    // the user sees them together.
    EXPECT_EQ(out.stop(),
              std::string("Error: fixLAI_aftMOW value -1 of the leaf-area mowing mode is below 0 (MOWING section, INI "
                          "file ") +
                  f.name + ")\nError: transport_coeff_array value 120 of event slot 0, used by the leaf-area mowing "
                           "mode, is outside 0 to 100 % (MOWING section, INI file " +
                  f.name + ")\n");
    std::fclose(f.ptr);
}

TEST(MgmSections, EventFileRefusalNamesTheFileAndTheYear)
{
    TempDir dir;
    // Works on a copy, so the other tests still get the sound events.
    std::string events = PLANTING_EVENTS;
    events.replace(events.find("18 16 0"), 7, "18 -16 0");  // year 2, slot 1: a negative seed quantity
    pvtest::write_text(dir.file("plt.txt"), events);
    file f = text_fixture(dir.file("ini.txt"), planting_section(dir.file("plt.txt")));
    mgm_records r;
    r.ctrl.simyears = 3;
    // Lets the message give the calendar year beside the index: 2000 + 2 = 2002.
    r.ctrl.simstartyear = 2000;
    Stdout out;
    EXPECT_EQ(planting_init(f, &r.ctrl, &r.PLT), 1);
    std::string text = out.stop();
    // Searched for and not compared whole, because the lines about the attempt to read an int may
    // come before it. The row of the file gives the year, the position in the row gives the slot,
    // and here the second value of the third row is slot 1 of year 2.
    EXPECT_NE(text.find("Error: seed_quantity_array value -16 of event slot 1 in simulation year 2 (2002) is below 0 "
                        "(PLANTING section, event file " +
                        dir.file("plt.txt") + ")\n"),
              std::string::npos)
        << text;
    std::fclose(f.ptr);
}

}  // namespace
