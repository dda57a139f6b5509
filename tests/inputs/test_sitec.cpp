// Soil texture classes, the SITE section and the hydraulic constants
// derived from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "inputs/inputs.h"
#include "test_util.h"

using pvtest::Stdout;
using pvtest::TempDir;
using pvtest::text_fixture;

namespace {

// ---- soilb_estimation ----

struct TextureCase {
    double sand, silt;
    double b;  // the b of the expected class identifies it; 0: no class
};

TEST(SoilbEstimation, ClassesOnAndAroundTheirBoundaries)
{
    const TextureCase cases[] = {
        {86, 14, 3.45},   // sand: silt + 1.5 clay = 14 < 15
        {85, 15, 0},      // on silt + 1.5 clay = 15 with silt + 2 clay < 30: no class
        {84, 16, 4.11},   // loamy sand
        {73, 26, 4.11},   // loamy sand: silt + 2 clay = 28
        {72, 26, 5.26},   // sandy loam, clay < 7 branch: silt + 2 clay = 30 is not below 30
        {53, 37, 5.26},   // sandy loam, 7 <= clay < 20 branch: sand 53 > 52
        {52, 38, 6.12},   // loam: sand 52 is not above 52
        {40, 40, 6.12},   // loam
        {45, 29, 6.12},   // loam: clay 26
        {45, 28, 7.71},   // clay loam: clay 27
        {30, 50, 5.39},   // silt loam, 12 <= clay < 27 branch: silt 50
        {30, 49, 6.12},   // loam: silt 49
        {30, 60, 5.39},   // silt loam, clay < 12 branch
        {10, 80, 4.02},   // silt: silt 80
        {11, 79, 5.39},   // silt loam: silt 79
        {60, 15, 7.63},   // sandy clay loam: clay 25
        {30, 43, 7.71},   // clay loam: clay 27
        {10, 55, 8.56},   // silty clay loam: clay 35, sand <= 20
        {21, 45, 7.71},   // clay loam: sand 21 > 20
        {50, 10, 9.22},   // sandy clay: clay 40, sand > 45
        {10, 45, 10.45},  // silty clay: clay 45, silt >= 40
        {20, 39, 12.46},  // clay: clay 41, silt < 40
        {20, 20, 12.46},  // clay
    };
    for (const TextureCase& c : cases) {
        double b = -1, sat = -1, fc = -1, wp = -1, bd = -1, rcn = -1;
        Stdout out;
        int rc = soilb_estimation(c.sand, c.silt, &b, &sat, &fc, &wp, &bd, &rcn);
        std::string printed = out.stop();
        if (c.b == 0) {
            EXPECT_EQ(rc, 1) << c.sand << "/" << c.silt;
            EXPECT_EQ(printed, "Error in soiltype founding\n");
            EXPECT_EQ(b, -1);  // outputs untouched
            EXPECT_EQ(rcn, -1);
        } else {
            EXPECT_EQ(rc, 0) << c.sand << "/" << c.silt;
            EXPECT_EQ(b, c.b) << c.sand << "/" << c.silt;
        }
    }
}

TEST(SoilbEstimation, LoamClassValues)
{
    double b, sat, fc, wp, bd, rcn;
    ASSERT_EQ(soilb_estimation(40, 40, &b, &sat, &fc, &wp, &bd, &rcn), 0);
    EXPECT_EQ(b, 6.12);
    EXPECT_EQ(sat, 0.46);
    EXPECT_EQ(fc, 0.31);
    EXPECT_EQ(wp, 0.13);
    EXPECT_EQ(bd, 1.54);
    EXPECT_EQ(rcn, 56);
}

// ---- sitec_init ----

// The values of a SITE section.
struct Site {
    double sand[7] = {40, 90, 20, 30, 40, 40, 40};
    double silt[7] = {40, 5, 60, 35, 40, 40, 40};
    double elev = 350, lat = 47.5, alb = 0.2, tavg = 9.5, trange = 19.0, rcn = -9999;
    double bd[7] = {-9999, -9999, -9999, -9999, -9999, -9999, -9999};
    double sat[7] = {-9999, -9999, -9999, -9999, -9999, -9999, -9999};
    double fc[7] = {-9999, -9999, -9999, -9999, -9999, -9999, -9999};
    double wp[7] = {-9999, -9999, -9999, -9999, -9999, -9999, -9999};
    double hw[7] = {-9999, -9999, -9999, -9999, -9999, -9999, -9999};

    // Every layer measured: a loamy profile.
    void measure_all()
    {
        for (int l = 0; l < 7; ++l) {
            bd[l] = 1.3 + 0.02 * l;
            sat[l] = 0.50;
            fc[l] = 0.32;
            wp[l] = 0.14;
            hw[l] = 0.05;
        }
    }

    std::string text() const
    {
        auto layers = [](const double* v, const char* comment) {
            std::string s;
            char buf[32];
            for (int l = 0; l < 7; ++l) {
                std::snprintf(buf, sizeof buf, "%.10g ", v[l]);
                s += buf;
            }
            return s + comment + "\n";
        };
        auto single = [](double v, const char* comment) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g  %s\n", v, comment);
            return std::string(buf);
        };
        return "SITE\n" + layers(sand, "sand (%)") + layers(silt, "silt (%)") + single(elev, "elevation (m)") +
               single(lat, "latitude") + single(alb, "albedo") + single(tavg, "mean air temperature") +
               single(trange, "annual range") + single(rcn, "runoff curve number") + layers(bd, "BD") +
               layers(sat, "vwc_sat") + layers(fc, "vwc_fc") + layers(wp, "vwc_wp") + layers(hw, "vwc_hw");
    }
};

int read_site(const TempDir& dir, const std::string& text, siteconst_struct* s, std::string* printed)
{
    file init = text_fixture(dir.file("ini.txt"), text);
    Stdout out;
    int rc = sitec_init(init, s);
    *printed = out.stop();
    std::fclose(init.ptr);
    return rc;
}

TEST(SitecInit, EstimatedProfileFromTexture)
{
    TempDir dir;
    Site site;
    // Layer 0 not measured: the numbers of the deeper layers are dropped.
    for (int l = 2; l < 7; ++l) {
        site.bd[l] = 1.4;
        site.sat[l] = 0.45;
        site.fc[l] = 0.3;
        site.wp[l] = 0.1;
        site.hw[l] = 0.05;
    }
    siteconst_struct s{};
    std::string printed;
    ASSERT_EQ(read_site(dir, site.text(), &s, &printed), 0) << printed;
    EXPECT_EQ(printed, "");

    const double depth[7] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
    const double thick[7] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    const double mid[7] = {0.05, 0.2, 0.45, 0.8, 1.5, 2.5, 6.5};
    for (int l = 0; l < 7; ++l) {
        EXPECT_DOUBLE_EQ(s.soillayer_depth[l], depth[l]);
        EXPECT_DOUBLE_EQ(s.soillayer_thickness[l], thick[l]);
        EXPECT_DOUBLE_EQ(s.soillayer_midpoint[l], mid[l]);
        EXPECT_EQ(s.BD_mes[l], -9999) << l;
        EXPECT_EQ(s.vwc_sat_mes[l], -9999) << l;
        EXPECT_EQ(s.vwc_hw_mes[l], -9999) << l;
    }
    EXPECT_EQ(s.gwd_act, -9999);
    EXPECT_DOUBLE_EQ(s.psi_hw, -std::pow(10.0, 2.2));
    EXPECT_DOUBLE_EQ(s.elev, 350);
    EXPECT_DOUBLE_EQ(s.lat, 47.5);
    EXPECT_DOUBLE_EQ(s.sw_alb, 0.2);
    EXPECT_DOUBLE_EQ(s.tair_annavg, 9.5);
    EXPECT_DOUBLE_EQ(s.tair_annrange, 19.0);
    EXPECT_DOUBLE_EQ(s.RCN, 56);  // class value of the loam top layer
    EXPECT_DOUBLE_EQ(s.clay[2], 20);

    // Layer 0, loam (sand 40, silt 40, clay 20): b 6.12, sat 0.46, fc 0.31, wp 0.13.
    const double psi_sat = -9.8e-5 * std::pow(10.0, 1.54 - 0.38 + 0.252);  // 10^1.412
    const double ksat = 7.05556e-6 * std::pow(10.0, 0.504 - 0.6 - 0.128);  // 10^-0.224
    EXPECT_NEAR(s.psi_sat[0], psi_sat, 1e-15);
    EXPECT_NEAR(s.psi_sat[0], -0.0025306, 1e-7);
    EXPECT_DOUBLE_EQ(s.soil_b[0], 6.12);
    EXPECT_DOUBLE_EQ(s.BD[0], 1.54);
    EXPECT_DOUBLE_EQ(s.vwc_sat[0], 0.46);
    EXPECT_DOUBLE_EQ(s.vwc_fc[0], 0.31);
    EXPECT_DOUBLE_EQ(s.vwc_wp[0], 0.13);
    // hygroscopic content where psi_sat * b^(sat/theta) reaches -10^2.2 MPa
    EXPECT_NEAR(s.vwc_hw[0], 0.46 * std::log(6.12) / std::log(158.48931924611142 / -psi_sat), 1e-12);
    EXPECT_NEAR(s.vwc_hw[0], 0.07545, 1e-5);
    EXPECT_NEAR(s.psi_fc[0], psi_sat * std::pow(6.12, 0.46 / 0.31), 1e-12);
    EXPECT_NEAR(s.psi_wp[0], psi_sat * std::pow(6.12, 0.46 / 0.13), 1e-12);
    EXPECT_NEAR(s.hydr_conduct_sat[0], ksat, 1e-18);
    const double dsat = 6.12 * ksat * (-100 * psi_sat) / 0.46;
    EXPECT_NEAR(s.hydr_diffus_sat[0], dsat, 1e-15);
    EXPECT_NEAR(s.hydr_conduct_fc[0], ksat * std::pow(0.31 / 0.46, 2 * 6.12 + 3), 1e-18);
    EXPECT_NEAR(s.hydr_diffus_fc[0], dsat * std::pow(0.31 / 0.46, 6.12 + 2), 1e-15);

    // Layer 1, sand (90/5): the hygroscopic content from the curve (about
    // 0.039) lies above the wilting point 0.03 and is set 0.01 below it;
    // that exact 0.01 spacing passes the ordering test.
    EXPECT_DOUBLE_EQ(s.vwc_wp[1], 0.03);
    EXPECT_NEAR(s.vwc_hw[1], 0.02, 1e-15);
    const double psi_sat1 = -9.8e-5 * std::pow(10.0, 1.54 - 0.855 + 0.0315);
    EXPECT_NEAR(s.psi_wp[1], psi_sat1 * std::pow(3.45, 0.40 / 0.03), 1e-9);

    // The deeper layers are estimated from their own texture.
    EXPECT_DOUBLE_EQ(s.vwc_sat[2], 0.48);  // silt loam
    EXPECT_DOUBLE_EQ(s.BD[3], 1.46);       // clay loam
}

TEST(SitecInit, MeasuredProfileWithOneEstimatedLayer)
{
    TempDir dir;
    Site site;
    site.measure_all();
    site.sat[3] = -9999;  // layer 3 falls back to its texture class
    site.rcn = 75;
    // Spacings of exactly 0.01 as written are allowed, although
    // 0.47 - 0.46 and 0.24 - 0.23 come out a little below 0.01 in binary.
    site.sat[6] = 0.47;
    site.fc[6] = 0.46;
    site.wp[6] = 0.24;
    site.hw[6] = 0.23;
    siteconst_struct s{};
    std::string printed;
    ASSERT_EQ(read_site(dir, site.text(), &s, &printed), 0) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_DOUBLE_EQ(s.RCN, 75);

    // Layer 0 measured: sat 0.50, fc 0.32, wp 0.14, hw 0.05, BD 1.3; b stays
    // the loam class value 6.12.
    const double psi_sat = -9.8e-5 * std::pow(10.0, 1.412);
    const double ksat = 7.05556e-6 * std::pow(10.0, -0.224);
    EXPECT_DOUBLE_EQ(s.soil_b[0], 6.12);
    EXPECT_DOUBLE_EQ(s.BD[0], 1.3);
    EXPECT_DOUBLE_EQ(s.vwc_sat[0], 0.50);
    EXPECT_DOUBLE_EQ(s.vwc_fc[0], 0.32);
    EXPECT_DOUBLE_EQ(s.vwc_wp[0], 0.14);
    EXPECT_DOUBLE_EQ(s.vwc_hw[0], 0.05);
    EXPECT_NEAR(s.psi_fc[0], psi_sat * std::pow(6.12, 0.50 / 0.32), 1e-12);
    EXPECT_NEAR(s.psi_wp[0], psi_sat * std::pow(6.12, 0.50 / 0.14), 1e-12);
    const double dsat = 6.12 * ksat * (-100 * psi_sat) / 0.50;
    EXPECT_NEAR(s.hydr_diffus_sat[0], dsat, 1e-15);
    EXPECT_NEAR(s.hydr_conduct_fc[0], ksat * std::pow(0.32 / 0.50, 15.24), 1e-18);
    EXPECT_NEAR(s.hydr_diffus_fc[0], dsat * std::pow(0.32 / 0.50, 8.12), 1e-15);

    // Layer 3 (clay loam 30/35) takes the class contents and bulk density,
    // although its other measured numbers are there.
    EXPECT_DOUBLE_EQ(s.vwc_sat[3], 0.505);
    EXPECT_DOUBLE_EQ(s.vwc_fc[3], 0.405);
    EXPECT_DOUBLE_EQ(s.BD[3], 1.46);
    EXPECT_DOUBLE_EQ(s.BD[4], 1.38);  // measured again
}

TEST(SitecInit, Failures)
{
    TempDir dir;
    const std::string all_or_none =
        "Error in measured soil data in INI file\n"
        "All or none measured bulk density and critical VWC data should to be set by the user\n";
    const std::string ordering =
        "Error in measured VWC data in INI file\n"
        "rules: VWC_sat > VWC_fc; VWC_fc > VWC_wp; VWC_wp > VWC_hw; VWC_sat <1.0, VWC_hw>0.01\n";
    const std::string texture =
        "Error in site data in INI file: sand/silt/clay/vwc data, sitec_init()\nCheck values in initialization file.\n";
    // Each refusal names the line of the value (the keyword is line 1).
    struct Case {
        const char* name;
        void (*edit)(Site&);
        std::string expect;
        const char* place;  // after "Error in <ini>, line "
    } cases[] = {
        {"top layer partly measured", [](Site& s) { s.bd[0] = 1.3; }, all_or_none,
         "10: measured soil data of layer 0 (this line and the next four)"},
        {"top layer without field capacity",
         [](Site& s) {
             s.measure_all();
             s.fc[0] = -9999;
         },
         all_or_none, "10: measured soil data of layer 0 (this line and the next four)"},
        {"hygroscopic content below 0.01",
         [](Site& s) {
             s.measure_all();
             s.hw[2] = 0.005;
         },
         ordering, "11: measured water contents of layer 2 (this line and the next three)"},
        {"saturation above 1", [](Site& s) {
             s.measure_all();
             s.sat[5] = 1.01;
         },
         ordering, "11: measured water contents of layer 5 (this line and the next three)"},
        {"field capacity within 0.01 of saturation",
         [](Site& s) {
             s.measure_all();
             s.fc[1] = 0.495;
         },
         ordering, "11: measured water contents of layer 1 (this line and the next three)"},
        {"negative clay", [](Site& s) { s.sand[2] = 70; s.silt[2] = 40; }, texture,
         "2: sand and silt of layer 2 (this line and the next)"},
        {"negative sand", [](Site& s) { s.sand[6] = -1; s.silt[6] = 60; }, texture,
         "2: sand and silt of layer 6 (this line and the next)"},
        {"no texture class", [](Site& s) { s.sand[4] = 85; s.silt[4] = 15; },
         "Error in soiltype founding\nError: soilb_estimation() for sitec_init \n",
         "2: sand and silt of layer 4 (this line and the next)"},
        {"negative albedo", [](Site& s) { s.alb = -0.1; }, "Error in site data in INI file: swalb, sitec_init()\n",
         "6: shortwave albedo"},
        // A deeper measured layer needs its whole set too: -9999 must not
        // pass for a bulk density.
        {"measured layer without bulk density",
         [](Site& s) {
             s.measure_all();
             s.bd[2] = -9999;
         },
         all_or_none + "Layer 2: vwc_sat_mes is given but BD_mes, vwc_fc_mes, vwc_wp_mes or vwc_hw_mes is -9999\n",
         "10: measured soil data of layer 2"},
        {"measured bulk density of zero",
         [](Site& s) {
             s.measure_all();
             s.bd[5] = 0;
         },
         "Error in measured soil data in INI file: BD_mes of layer 5 is 0 g cm-3; it must lie above 0 and below "
         "2.47\n",
         "10: BD_mes of layer 5"},
        // Where 0.356 - 0.144 x BD is no longer positive the damped-wave
        // soil temperature has no moisture term.
        {"measured bulk density at the limit",
         [](Site& s) {
             s.measure_all();
             s.bd[3] = 2.47;
         },
         "Error in measured soil data in INI file: BD_mes of layer 3 is 2.47 g cm-3; it must lie above 0 and below "
         "2.47\n",
         "10: BD_mes of layer 3"},
        {"measured bulk density of rock",
         [](Site& s) {
             s.measure_all();
             s.bd[0] = 2.65;
         },
         "Error in measured soil data in INI file: BD_mes of layer 0 is 2.65 g cm-3; it must lie above 0 and below "
         "2.47\n",
         "10: BD_mes of layer 0"},
        // A latitude off the globe; the reading stops at it.
        {"latitude above 90", [](Site& s) { s.lat = 90.5; },
         "Error in site data in INI file: latitude 90.5 is outside -90 to 90 degrees, sitec_init()\n",
         "5: site latitude"},
        {"latitude below -90", [](Site& s) { s.lat = -91; },
         "Error in site data in INI file: latitude -91 is outside -90 to 90 degrees, sitec_init()\n",
         "5: site latitude"},
        // An elevation no land has: the standard atmosphere's pressure has
        // no value above 44 331 m.
        {"elevation below the lowest shore", [](Site& s) { s.elev = -9999999; },
         "Error in site data in INI file: elevation -9999999 m is outside -500 to 9000 m, sitec_init()\n",
         "4: elevation"},
        {"elevation above the highest summit", [](Site& s) { s.elev = 9000.5; },
         "Error in site data in INI file: elevation 9000.5 m is outside -500 to 9000 m, sitec_init()\n",
         "4: elevation"},
    };
    for (const Case& c : cases) {
        Site site;
        c.edit(site);
        siteconst_struct s{};
        std::string printed;
        EXPECT_EQ(read_site(dir, site.text(), &s, &printed), 1) << c.name;
        EXPECT_EQ(printed, c.expect + "Error in " + dir.file("ini.txt") + ", line " + c.place + "\n") << c.name;
    }
}

TEST(SitecInit, ZeroAlbedoIsAccepted)
{
    TempDir dir;
    Site site;
    site.alb = 0;
    siteconst_struct s{};
    std::string printed;
    EXPECT_EQ(read_site(dir, site.text(), &s, &printed), 0) << printed;
}

TEST(SitecInit, ReadingFailuresNameTheValueAndLayer)
{
    TempDir dir;
    const std::string full = Site().text();
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {"SITE_DATA\n", "Expecting keyword --> SITE in %I\n"
                        "Error in %I, line 1: \"SITE_DATA\" where the keyword SITE is expected\n"},
        // A word in the sand line at layer 3.
        {"SITE\n40 90 20 loam 40 40 40\n", "Error reading double value from %I\n"
                                           "Error reading percent sand in layer 3, sitec_init()\n"
                                           "Error in %I, line 2: \"loam\" is not a number\n"},
        // Cut after the runoff curve number: the bulk density line is missing.
        {full.substr(0, full.find("runoff curve number") + 20),
         "Error reading double value from %I\nError reading BD_mes in layer 0, sitec_init()\n"
         "Error in %I: end of file after line 9, where a value is expected\n"},
        // An elevation with a decimal comma is no number.
        {"SITE\n40 40 40 40 40 40 40\n40 40 40 40 40 40 40\n2,79\n",
         "Error reading double value from %I\nError reading elevation, sitec_init()\n"
         "Error in %I, line 4: \"2,79\" is not a number\n"},
    };
    for (const Case& c : cases) {
        file init = text_fixture(dir.file("ini.txt"), c.text);
        siteconst_struct s{};
        Stdout out;
        EXPECT_EQ(sitec_init(init, &s), 1);
        std::string expect = c.expect;
        for (auto pos = expect.find("%I"); pos != std::string::npos; pos = expect.find("%I"))
            expect.replace(pos, 2, init.name);
        EXPECT_EQ(out.stop(), expect);
        std::fclose(init.ptr);
    }
}

}  // namespace
