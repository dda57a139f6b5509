// The restart record: its file layout, and moving it into and out of a
// run's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <filesystem>

#include "run/restart_io.h"
#include "test_util.h"

namespace {

// A record whose every byte of every field differs from the others.
restart_data_struct patterned_record()
{
    restart_data_struct r{};
    unsigned char* p = reinterpret_cast<unsigned char*>(&r);
    // Multiplying by the odd number 7 keeps the byte pattern from repeating for 256 bytes, so
    // adjacent doubles differ and a swapped or shifted field shows up. Byte 0 is 3, byte 1 is 10,
    // byte 36 is 255, and byte 37 wraps from 262 to 6.
    for (std::size_t i = 0; i < sizeof r; ++i) p[i] = static_cast<unsigned char>(i * 7 + 3);
    // Doubles whose pattern is not a finite number get a smaller exponent:
    // a record holding one is refused.
    for (std::size_t at = 0; at + 8 <= offsetof(restart_data_struct, source_name); at += 8) {
        // The value is copied out with memcpy because the record is being filled as raw bytes.
        double x;
        std::memcpy(&x, p + at, 8);
        // On a little-endian host, the high half of byte 6 holds the low four exponent bits. An
        // infinity or not-a-number has all eleven exponent bits set, so clearing these four turns
        // 0x7FF into 0x7F0, which is finite.
        if (!std::isfinite(x)) p[at + 6] = static_cast<unsigned char>(p[at + 6] & 0x0F);
    }
    // The loops above also ran over the met year. It gets a small value here that a weather file
    // of five years can accept.
    r.metyr = 3;
    // The pattern gives no promise of a terminating zero where a text is expected, so the name is
    // emptied. same_fields() does not compare it.
    r.source_name[0] = '\0';
    return r;
}

// A record whose every double differs from all others and is a plausible
// store: slot k (from 0, in file order) holds 0.001 (k + 1).
restart_data_struct distinct_record()
{
    restart_data_struct r{};
    unsigned char* p = reinterpret_cast<unsigned char*>(&r);
    int k = 0;
    for (std::size_t at = 0; at + 8 <= offsetof(restart_data_struct, source_name); at += 8) {
        if (at == offsetof(restart_data_struct, metyr)) continue;
        const double x = 0.001 * ++k;
        std::memcpy(p + at, &x, 8);
    }
    r.metyr = 3;
    return r;
}

bool same_fields(const restart_data_struct& a, const restart_data_struct& b)
{
    // Every field, compared bit for bit (the int and the doubles).
    return std::memcmp(&a.soilw, &b.soilw, offsetof(restart_data_struct, metyr)) == 0 && a.metyr == b.metyr &&
           std::memcmp(&a.sminn, &b.sminn,
                       offsetof(restart_data_struct, source_name) - offsetof(restart_data_struct, sminn)) == 0;
}

file open_file(const std::string& path, char mode)
{
    file f{};
    std::snprintf(f.name, sizeof f.name, "%s", path.c_str());
    // EXPECT is used because ASSERT returns without a value, which a function returning a file
    // cannot do. After a failed open the test is marked as failed but carries on with the returned
    // file.
    EXPECT_EQ(file_open(&f, mode), 0);
    return f;
}

TEST(RestartFile, WrittenAndReadBackBitForBit)
{
    pvtest::TempDir dir;
    restart_data_struct out = patterned_record();
    file f = open_file(dir.file("a.restart"), 'w');
    ASSERT_EQ(restart_write_record(&f, &out), 0);
    file_close(&f);
    EXPECT_EQ(std::filesystem::file_size(dir.file("a.restart")), static_cast<std::uintmax_t>(RESTART_RECORD_SIZE));

    f = open_file(dir.file("a.restart"), 'r');
    restart_data_struct in{};
    ASSERT_EQ(restart_read_record(&f, &in), 0);
    file_close(&f);
    EXPECT_TRUE(same_fields(in, out));

    // Every field at its own place: the file's layout is the record's field
    // order, each double in eight little-endian bytes, the met year in four
    // and four of padding.
    const restart_data_struct d = distinct_record();
    f = open_file(dir.file("d.restart"), 'w');
    ASSERT_EQ(restart_write_record(&f, &d), 0);
    file_close(&f);
    const std::string bytes = pvtest::read_text(dir.file("d.restart"));
    const auto* mem = reinterpret_cast<const unsigned char*>(&d);
    for (std::size_t at = 0; at + 8 <= RESTART_RECORD_SIZE; at += 8) {
        if (at == offsetof(restart_data_struct, metyr)) continue;
        std::uint64_t u = 0;
        for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
        double in_file, in_record;
        std::memcpy(&in_file, &u, 8);
        std::memcpy(&in_record, mem + at, 8);
        EXPECT_EQ(in_file, in_record) << "byte " << at;
    }
}

TEST(RestartFile, LayoutIsLittleEndianAtTheFixedOffsets)
{
    pvtest::TempDir dir;
    restart_data_struct r{};
    r.soilw[0] = 1.0;      // bytes 0-7
    r.leafc = 2.0;         // bytes 72-79
    r.dsr = 5.0;           // bytes 888-895
    // Four different bytes make the byte order visible: 0x04 must come first in the file and 0x01
    // last.
    r.metyr = 0x01020304;  // bytes 896-899
    r.sminn[0] = -0.5;     // bytes 904-911
    r.annmax_softstemc = 0.25;  // bytes 1080-1087
    file f = open_file(dir.file("b.restart"), 'w');
    ASSERT_EQ(restart_write_record(&f, &r), 0);
    file_close(&f);
    std::string bytes = pvtest::read_text(dir.file("b.restart"));
    // This stops the test on a wrong size, since the reads below index up to byte 1087.
    ASSERT_EQ(bytes.size(), 1088u);
    // Builds the double from its bytes by shifting, with the lowest byte first, so the expected
    // layout does not depend on the byte order of the host.
    auto dbl = [&](std::size_t at) {
        std::uint64_t u = 0;
        // The inner cast prevents sign extension where char is signed. The top byte of -0.5 is
        // 0xBF, which would otherwise set the higher bits as well.
        for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
        double x;
        std::memcpy(&x, &u, 8);
        return x;
    };
    EXPECT_EQ(dbl(0), 1.0);
    EXPECT_EQ(dbl(72), 2.0);
    EXPECT_EQ(dbl(888), 5.0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[896]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(bytes[899]), 0x01);
    EXPECT_EQ(dbl(904), -0.5);
    EXPECT_EQ(dbl(1080), 0.25);
}

TEST(RestartFile, ShortAndLongFilesAreRefusedNamingTheSize)
{
    pvtest::TempDir dir;
    // An empty file, one that ends inside the record, and one a single byte longer than the 1088
    // expected.
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{1089}}) {
        std::string name = std::to_string(size);
        name += ".restart";
        std::string path = dir.file(name);
        // Eight bytes of value 1 form a finite double, so the contents give no reason of their own
        // for a refusal and the size has to be the cause.
        pvtest::write_text(path, std::string(size, '\1'));
        file f = open_file(path, 'r');
        restart_data_struct r{};
        pvtest::Stdout out;
        EXPECT_EQ(restart_read_record(&f, &r), 1);
        std::string msg = out.stop();
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        std::string held = std::to_string(size);
        held += " bytes";
        EXPECT_NE(msg.find(held), std::string::npos) << msg;
        file_close(&f);
    }
}

// Every field into the state and back: the plant nitrogen pools follow the
// restored carbon and this run's C:N ratios (the record's own are not
// used); every other field comes back as it was, each from its own field.
TEST(RestartInput, EveryFieldRoundTripsThroughTheStateThePlantNitrogenFromTheCarbon)
{
    const restart_data_struct r = distinct_record();
    ASSERT_NE(r.leafc, r.frootc);
    epconst_struct epc{};
    epc.leaf_cn = 50;
    epc.froot_cn = 40;
    epc.fruit_cn = 30;
    epc.softstem_cn = 60;
    epc.livewood_cn = 70;
    epc.deadwood_cn = 400;
    control_struct ctrl{};
    ctrl.metyears = 5;
    ctrl.keep_metyr = 1;
    wstate_struct ws{};
    cstate_struct cs{};
    nstate_struct ns{};
    epvar_struct epv{};
    int metyr = -1;
    ASSERT_EQ(restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r), 0);
    EXPECT_EQ(metyr, 3);
    restart_data_struct back{};
    ASSERT_EQ(restart_output(&ws, &cs, &ns, &epv, metyr, &back), 0);

    // The plant nitrogen fields and the carbon they follow, with the ratio.
    using F = double restart_data_struct::*;
    using R = restart_data_struct;
    const struct {
        const char* n;
        F nitrogen, carbon;
        double cn;
    } plant[] = {
        {"leafn", &R::leafn, &R::leafc, 50},
        {"leafn_storage", &R::leafn_storage, &R::leafc_storage, 50},
        {"leafn_transfer", &R::leafn_transfer, &R::leafc_transfer, 50},
        {"frootn", &R::frootn, &R::frootc, 40},
        {"frootn_storage", &R::frootn_storage, &R::frootc_storage, 40},
        {"frootn_transfer", &R::frootn_transfer, &R::frootc_transfer, 40},
        {"fruitn", &R::fruitn, &R::fruitc, 30},
        {"fruitn_storage", &R::fruitn_storage, &R::fruitc_storage, 30},
        {"fruitn_transfer", &R::fruitn_transfer, &R::fruitc_transfer, 30},
        {"softstemn", &R::softstemn, &R::softstemc, 60},
        {"softstemn_storage", &R::softstemn_storage, &R::softstemc_storage, 60},
        {"softstemn_transfer", &R::softstemn_transfer, &R::softstemc_transfer, 60},
        {"livestemn", &R::livestemn, &R::livestemc, 70},
        {"livestemn_storage", &R::livestemn_storage, &R::livestemc_storage, 70},
        {"livestemn_transfer", &R::livestemn_transfer, &R::livestemc_transfer, 70},
        {"livecrootn", &R::livecrootn, &R::livecrootc, 70},
        {"livecrootn_storage", &R::livecrootn_storage, &R::livecrootc_storage, 70},
        {"livecrootn_transfer", &R::livecrootn_transfer, &R::livecrootc_transfer, 70},
        {"deadstemn", &R::deadstemn, &R::deadstemc, 400},
        {"deadstemn_storage", &R::deadstemn_storage, &R::deadstemc_storage, 400},
        {"deadstemn_transfer", &R::deadstemn_transfer, &R::deadstemc_transfer, 400},
        {"deadcrootn", &R::deadcrootn, &R::deadcrootc, 400},
        {"deadcrootn_storage", &R::deadcrootn_storage, &R::deadcrootc_storage, 400},
        {"deadcrootn_transfer", &R::deadcrootn_transfer, &R::deadcrootc_transfer, 400},
        {"cwdn", &R::cwdn, &R::cwdc, 400},
    };
    std::vector<std::size_t> recomputed;
    for (const auto& p : plant) {
        EXPECT_DOUBLE_EQ(back.*p.nitrogen, r.*p.carbon / p.cn) << p.n;
        recomputed.push_back(static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(r.*p.nitrogen)) -
                                                      reinterpret_cast<const unsigned char*>(&r)));
    }
    // Every other double, slot by slot.
    const auto* a = reinterpret_cast<const unsigned char*>(&r);
    const auto* b = reinterpret_cast<const unsigned char*>(&back);
    for (std::size_t at = 0; at + 8 <= offsetof(restart_data_struct, source_name); at += 8) {
        if (at == offsetof(restart_data_struct, metyr)) continue;
        if (std::find(recomputed.begin(), recomputed.end(), at) != recomputed.end()) continue;
        double x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        EXPECT_EQ(y, x) << "the field at byte " << at << " (slot value " << x << ") came back as " << y;
    }
    EXPECT_EQ(back.metyr, 3);

    // Without keep_metyr the stored met year is not used.
    ctrl.keep_metyr = 0;
    ASSERT_EQ(restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r), 0);
    EXPECT_EQ(metyr, 0);
}

// Stores the model takes from the record and its balance checks test: below
// zero by more than the round-off precision control clears, or beyond a
// ceiling no ecosystem reaches, they are refused by name.
TEST(RestartInput, StoresBelowZeroOrBeyondTheirCeilingAreRefusedByName)
{
    using R = restart_data_struct;
    const struct {
        const char* what;
        void (*spoil)(R&);
        const char* message;  // empty: accepted
    } cases[] = {
        {"leaf carbon within the plant round-off", [](R& r) { r.leafc = -5e-8; }, ""},
        {"leaf carbon below it", [](R& r) { r.leafc = -2e-7; }, "leafc = -2e-07 kgC m-2, below 0 by more than"},
        {"litter below the round-off of other pools", [](R& r) { r.litr2c = -1e-9; }, "litr2c = -1e-09 kgC m-2"},
        {"a labile deficit is legal", [](R& r) { r.cpool = -0.5; }, ""},
        {"but not beyond the ceiling", [](R& r) { r.cpool = -2e4; }, "cpool = -20000 kgC m-2, beyond 10000 kgC m-2"},
        {"soil carbon of 1e30", [](R& r) { r.soil1c = 1e30; }, "soil1c = 1e+30 kgC m-2, beyond 10000 kgC m-2"},
        {"negative layer water", [](R& r) { r.soilw[2] = -1; }, "soilw[2] = -1 kg m-2, below 0"},
        {"snow of 20 m", [](R& r) { r.snoww = 2e4; }, "snoww = 20000 kg m-2, beyond 10000 kg m-2"},
        {"half a metre of water on the leaves", [](R& r) { r.canopyw = 500; }, "canopyw = 500 kg m-2, beyond 100"},
        {"mineral nitrogen", [](R& r) { r.sminn[6] = -1e-9; }, "sminn[6] = -1e-09 kgN m-2"},
        {"the nitrogen pool", [](R& r) { r.npool = 2e3; }, "npool = 2000 kgN m-2, beyond 1000 kgN m-2"},
        // Failed on day 1 as "negative carbon stock", naming no restart file.
        {"standing dead biomass", [](R& r) { r.litr1c_STDB = -1; }, "litr1c_STDB = -1 kgC m-2, below 0"},
        {"cut material awaiting the litter", [](R& r) { r.litr3n_strg_THN = 1e30; },
         "litr3n_strg_THN = 1e+30 kgN m-2, beyond 1000 kgN m-2"},
        {"a day's leaf litterfall of 1e30", [](R& r) { r.day_leafc_litfall_increment = 1e30; },
         "day_leafc_litfall_increment = 1e+30 kgC m-2 d-1, beyond 10000"},
        // Fields the model does not take from the record are not checked.
        {"plant nitrogen, rebuilt from the carbon", [](R& r) { r.leafn = -5; }, ""},
    };
    for (const auto& c : cases) {
        R r = distinct_record();
        std::snprintf(r.source_name, sizeof r.source_name, "stand.restart");
        c.spoil(r);
        epconst_struct epc{};
        epc.leaf_cn = 50;
        control_struct ctrl{};
        wstate_struct ws{};
        cstate_struct cs{};
        nstate_struct ns{};
        epvar_struct epv{};
        int metyr = 0;
        pvtest::Stdout out;
        const int rc = restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r);
        const std::string printed = out.stop();
        if (std::string(c.message).empty()) {
            EXPECT_EQ(rc, 0) << c.what << ": " << printed;
        } else {
            EXPECT_EQ(rc, 1) << c.what;
            EXPECT_NE(printed.find(std::string("Error: restart file stand.restart holds ") + c.message),
                      std::string::npos)
                << c.what << ": " << printed;
        }
    }
}

TEST(RestartFile, ANonFiniteValueIsRefusedNamingItsPlace)
{
    pvtest::TempDir dir;
    // The number in the message counts doubles from 1: byte 72 gives 72 / 8 + 1 = 10. Past the met
    // year, its eight-byte slot at 896 is not counted, so byte 1080 is number 135 and not 136.
    struct Case {
        const char* name;
        void (*edit)(restart_data_struct&);
        const char* where;
    } cases[] = {
        {"nan pool", [](restart_data_struct& r) { r.leafc = std::nan(""); }, "at byte 72 (number 10 "},
        {"infinite water", [](restart_data_struct& r) { r.soilw[3] = HUGE_VAL; }, "value inf at byte 24 (number 4 "},
        {"last value", [](restart_data_struct& r) { r.annmax_softstemc = -HUGE_VAL; }, "at byte 1080 (number 135 "},
    };
    for (const Case& c : cases) {
        // All other fields are zero, so the edited one is the only value that can be refused.
        restart_data_struct out{};
        c.edit(out);
        file f = open_file(dir.file("c.restart"), 'w');
        // The writer accepts a non-finite value and returns 0; the refusal comes from the reader.
        ASSERT_EQ(restart_write_record(&f, &out), 0);
        file_close(&f);
        f = open_file(dir.file("c.restart"), 'r');
        restart_data_struct in{};
        pvtest::Stdout stdout_;
        EXPECT_EQ(restart_read_record(&f, &in), 1) << c.name;
        const std::string msg = stdout_.stop();
        file_close(&f);
        EXPECT_NE(msg.find("restart file " + dir.file("c.restart") + " holds the non-finite value"), std::string::npos)
            << msg;
        EXPECT_NE(msg.find(c.where), std::string::npos) << c.name << ": " << msg;
    }
}

TEST(RestartInput, AContinuedMetYearMustBeAYearOfTheWeatherFile)
{
    // 3 weather years: met years 0-2, and 3 (the end of the last year,
    // which starts the cycle again) may be continued; anything else would
    // index past the weather arrays. Without keep_metyr the stored year is
    // not used, so it is not checked.
    const struct {
        // The stored met year, the keep_metyr flag, and the return code expected from them.
        int stored, keep, rc;
    } cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 1}, {11, 1, 1}, {-1, 1, 1}, {1000000, 1, 1}, {11, 0, 0},
                 {-5, 0, 0}};
    for (const auto& c : cases) {
        restart_data_struct r{};
        r.metyr = c.stored;
        // The error message takes the file name from the record itself, as restart_input() is
        // given no file.
        std::snprintf(r.source_name, sizeof r.source_name, "%s", "forest.restart");
        epconst_struct epc{};
        control_struct ctrl{};
        ctrl.metyears = 3;
        ctrl.keep_metyr = c.keep;
        wstate_struct ws{};
        cstate_struct cs{};
        nstate_struct ns{};
        epvar_struct epv{};
        // A start value outside the results expected below, so a call that succeeds without
        // setting the year is noticed.
        int metyr = -7;
        pvtest::Stdout out;
        EXPECT_EQ(restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r), c.rc) << c.stored;
        const std::string msg = out.stop();
        if (c.rc) {
            EXPECT_EQ(msg, "Error in restart_input(): restart file forest.restart holds met year " +
                               std::to_string(c.stored) +
                               ", but the weather file has 3 years: with keep_metyr set the met year must lie "
                               "between 0 and 3\n");
        } else {
            EXPECT_EQ(msg, "");
            // Without the flag the run starts at year 0 whatever was stored, as with the stored 11
            // and -5.
            EXPECT_EQ(metyr, c.keep ? c.stored : 0);
        }
    }
}

}  // namespace
