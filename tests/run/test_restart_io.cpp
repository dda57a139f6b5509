// The restart record: its file layout, and moving it into and out of a
// run's state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "run/restart_io.h"
#include "test_util.h"

namespace {

// A record whose every byte of every field differs from the others.
restart_data_struct patterned_record()
{
    restart_data_struct r{};
    unsigned char* p = reinterpret_cast<unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof r; ++i) p[i] = static_cast<unsigned char>(i * 7 + 3);
    // Doubles whose pattern is not a finite number get a smaller exponent:
    // a record holding one is refused.
    for (std::size_t at = 0; at + 8 <= offsetof(restart_data_struct, source_name); at += 8) {
        double x;
        std::memcpy(&x, p + at, 8);
        if (!std::isfinite(x)) p[at + 6] = static_cast<unsigned char>(p[at + 6] & 0x0F);
    }
    r.metyr = 3;
    r.source_name[0] = '\0';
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
}

TEST(RestartFile, LayoutIsLittleEndianAtTheFixedOffsets)
{
    pvtest::TempDir dir;
    restart_data_struct r{};
    r.soilw[0] = 1.0;      // bytes 0-7
    r.leafc = 2.0;         // bytes 72-79
    r.dsr = 5.0;           // bytes 888-895
    r.metyr = 0x01020304;  // bytes 896-899
    r.sminn[0] = -0.5;     // bytes 904-911
    r.annmax_softstemc = 0.25;  // bytes 1080-1087
    file f = open_file(dir.file("b.restart"), 'w');
    ASSERT_EQ(restart_write_record(&f, &r), 0);
    file_close(&f);
    std::string bytes = pvtest::read_text(dir.file("b.restart"));
    ASSERT_EQ(bytes.size(), 1088u);
    auto dbl = [&](std::size_t at) {
        std::uint64_t u = 0;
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
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{1089}}) {
        std::string name = std::to_string(size);
        name += ".restart";
        std::string path = dir.file(name);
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

TEST(RestartInput, PlantNitrogenFollowsTheReadersRatiosAndMetYearIsKeptOnRequest)
{
    restart_data_struct r = patterned_record();
    r.leafc = 1.0;
    r.leafn = 123.0;  // ignored: recomputed from the current leaf C:N
    r.frootc = 0.5;
    r.deadstemc = 4.0;
    r.cwdc = 2.0;
    r.softstemc = 0.3;
    r.sminn[3] = 0.004;
    r.dsr = 6;
    r.metyr = 3;
    epconst_struct epc{};
    epc.leaf_cn = 50;
    epc.froot_cn = 40;
    epc.fruit_cn = 0;  // no fruit nitrogen
    epc.softstem_cn = 60;
    epc.livewood_cn = 50;
    epc.deadwood_cn = 400;
    control_struct ctrl{};
    wstate_struct ws{};
    cstate_struct cs{};
    nstate_struct ns{};
    epvar_struct epv{};
    int metyr = -1;
    ctrl.metyears = 5;
    ctrl.keep_metyr = 0;
    ASSERT_EQ(restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r), 0);
    EXPECT_EQ(metyr, 0);
    ctrl.keep_metyr = 1;
    ASSERT_EQ(restart_input(&ctrl, &epc, &ws, &cs, &ns, &epv, &metyr, &r), 0);
    EXPECT_EQ(metyr, 3);
    EXPECT_DOUBLE_EQ(ns.leafn, 1.0 / 50);
    EXPECT_DOUBLE_EQ(ns.frootn, 0.5 / 40);
    EXPECT_DOUBLE_EQ(ns.deadstemn, 4.0 / 400);
    EXPECT_DOUBLE_EQ(ns.cwdn, 2.0 / 400);
    EXPECT_DOUBLE_EQ(ns.softstemn, 0.3 / 60);
    EXPECT_EQ(ns.fruitn, 0.0);
    EXPECT_EQ(ns.sminn[3], 0.004);
    EXPECT_EQ(cs.leafc, 1.0);
    EXPECT_EQ(epv.dsr, 6.0);

    // Written back and read again, the carried fields are unchanged.
    restart_data_struct back{};
    ASSERT_EQ(restart_output(&ws, &cs, &ns, &epv, metyr, &back), 0);
    EXPECT_EQ(back.leafc, r.leafc);
    EXPECT_EQ(back.litr3n, r.litr3n);
    EXPECT_EQ(back.litr2c_strg_MOW, r.litr2c_strg_MOW);
    EXPECT_EQ(back.annmax_fruitc, r.annmax_fruitc);
    EXPECT_EQ(back.soilw[6], r.soilw[6]);
    EXPECT_EQ(back.metyr, 3);
    EXPECT_EQ(back.leafn, 1.0 / 50);
}

TEST(RestartFile, ANonFiniteValueIsRefusedNamingItsPlace)
{
    pvtest::TempDir dir;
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
        restart_data_struct out{};
        c.edit(out);
        file f = open_file(dir.file("c.restart"), 'w');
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
        int stored, keep, rc;
    } cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 1}, {11, 1, 1}, {-1, 1, 1}, {1000000, 1, 1}, {11, 0, 0},
                 {-5, 0, 0}};
    for (const auto& c : cases) {
        restart_data_struct r{};
        r.metyr = c.stored;
        std::snprintf(r.source_name, sizeof r.source_name, "%s", "forest.restart");
        epconst_struct epc{};
        control_struct ctrl{};
        ctrl.metyears = 3;
        ctrl.keep_metyr = c.keep;
        wstate_struct ws{};
        cstate_struct cs{};
        nstate_struct ns{};
        epvar_struct epv{};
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
            EXPECT_EQ(metyr, c.keep ? c.stored : 0);
        }
    }
}

}  // namespace
