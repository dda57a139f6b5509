// Critical soil water limits of conductance and their log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "canopy/canopy.h"
#include "test_util.h"

namespace {

// Seven equal layers: b = 5, psi_sat = -0.002 MPa, psi_fc = -0.033 MPa,
// vwc_sat 0.45, vwc_fc 0.30, vwc_wp 0.12 (so sat - wp = 0.33).
struct Limits {
    control_struct ctrl{};
    siteconst_struct sitec{};
    epconst_struct epc{};
    epvar_struct epv{};
    // dir must stay declared above log_path: members are initialised in declaration order, and
    // log_path is built from dir.
    pvtest::TempDir dir;
    std::string log_path = dir.file("run.log");
    std::string printed;

    Limits()
    {
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soil_b[l] = 5.0;
            sitec.psi_sat[l] = -0.002;
            sitec.psi_fc[l] = -0.033;
            sitec.vwc_sat[l] = 0.45;
            sitec.vwc_fc[l] = 0.30;
            sitec.vwc_wp[l] = 0.12;
        }
        // NODATA marks a limit as not given, which selects the defaults. Zero would not do,
        // because a relative limit of 0 is refused as not positive.
        epc.relVWC_crit1 = NODATA;
        epc.relVWC_crit2 = NODATA;
        epc.PSI_crit1 = NODATA;
        epc.PSI_crit2 = NODATA;
    }
    // Runs conduct_limit_factors once with a fresh log and keeps what it printed in printed. The
    // return code is handed back, so the same helper serves accepted and refused input.
    int run()
    {
        file log{};
        std::snprintf(log.name, sizeof log.name, "%s", log_path.c_str());
        // Mode "w" empties the log on each run, so a second run on the same object leaves only its
        // own lines.
        log.ptr = std::fopen(log.name, "w");
        pvtest::Stdout out;
        int rc = conduct_limit_factors(log, &ctrl, &sitec, &epc, &epv);
        printed = out.stop();
        // Closing flushes the buffered lines. log() and read_lines open the file by its path and
        // could miss them otherwise.
        std::fclose(log.ptr);
        return rc;
    }
    std::string log() const
    {
        return pvtest::read_text(log_path);
    }
};

// Builds the expected output for an error that is reported once per soil layer.
std::string repeat(const std::string& line, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

TEST(ConductLimitFactors, DefaultsAreFieldCapacityAndSaturation)
{
    Limits k;
    EXPECT_EQ(k.run(), 0);
    EXPECT_EQ(k.printed, "");
    // Without given limits, limit 1 takes field capacity and psi_fc, and limit 2 takes saturation
    // and psi_sat, in each layer.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_DOUBLE_EQ(k.epv.vwc_crit1[l], 0.30);
        EXPECT_DOUBLE_EQ(k.epv.vwc_crit2[l], 0.45);
        EXPECT_DOUBLE_EQ(k.epv.psi_crit1[l], -0.033);
        EXPECT_DOUBLE_EQ(k.epv.psi_crit2[l], -0.002);
        EXPECT_NEAR(k.epv.vwc_ratio_crit1[l], 0.18 / 0.33, 1e-12);
        EXPECT_DOUBLE_EQ(k.epv.vwc_ratio_crit2[l], 1.0);  // no waterlogging stress
    }
    // The log covers the top layer alone and ends with a line holding a single space, four lines
    // in all.
    EXPECT_EQ(k.log(),
              "Limitation values of SWC (m3/m3) and PSI (MPa) in top soil layer\n"
              "SWC (limit1 and limit2):         0.300        0.450\n"
              "PSI (limit1 and limit2):       -0.0330      -0.0020\n"
              " \n");
}

TEST(ConductLimitFactors, RelativeLimits)
{
    Limits k;
    // The two relative limits have different bases: limit 1 is a share of field capacity, limit 2
    // a share of saturation.
    k.epc.relVWC_crit1 = 0.5;
    k.epc.relVWC_crit2 = 0.9;
    EXPECT_EQ(k.run(), 0);
    // limit 1: 0.5 * 0.30 = 0.15, psi = -0.033 * 0.5^-5 = -1.056
    EXPECT_NEAR(k.epv.vwc_crit1[6], 0.15, 1e-12);
    // 0.5^-5 = 32, and -0.033 * 32 = -1.056 MPa.
    EXPECT_NEAR(k.epv.psi_crit1[6], -1.056, 1e-12);
    EXPECT_NEAR(k.epv.vwc_ratio_crit1[6], 0.03 / 0.33, 1e-12);
    // limit 2: 0.9 * 0.45 = 0.405, psi = -0.002 * 0.9^-5 = -0.0033870
    EXPECT_NEAR(k.epv.vwc_crit2[0], 0.405, 1e-12);
    EXPECT_NEAR(k.epv.psi_crit2[0], -0.002 / 0.59049, 1e-12);
    EXPECT_NEAR(k.epv.vwc_ratio_crit2[0], 0.285 / 0.33, 1e-12);
}

TEST(ConductLimitFactors, PotentialLimitsThroughTheRetentionRelation)
{
    Limits k;
    k.epc.PSI_crit1 = -0.5;    // vwc = 0.45 ln 5 / ln 250 = 0.45 * 1.6094379 / 5.5214609 = 0.1311695
    k.epc.PSI_crit2 = -0.004;  // 0.45 ln 5 / ln 2 = 1.045 is above saturation: capped at 0.45
    EXPECT_EQ(k.run(), 0);
    EXPECT_EQ(k.printed, "");
    EXPECT_NEAR(k.epv.vwc_crit1[2], 0.45 * std::log(5.0) / std::log(250.0), 1e-12);
    EXPECT_NEAR(k.epv.vwc_crit1[2], 0.1311695, 1e-7);
    EXPECT_DOUBLE_EQ(k.epv.psi_crit1[2], -0.5);
    EXPECT_DOUBLE_EQ(k.epv.vwc_crit2[2], 0.45);
    // Only the water content is capped. The potential stays as given, although -0.004 MPa belongs
    // to a water content above saturation here.
    EXPECT_DOUBLE_EQ(k.epv.psi_crit2[2], -0.004);
}

// One refused parameter set with the exact text it must print. NODATA in rel1, rel2, psi1 or psi2
// leaves that limit out.
struct BadCase {
    const char* name;
    double rel1, rel2, psi1, psi2;
    int b_layer;  // layer given soil_b = 0, or -1
    std::string printed;
};

class ConductLimitsRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(ConductLimitsRefused, FailsWithItsMessagesAndStillLogs)
{
    const BadCase& c = GetParam();
    Limits k;
    k.epc.relVWC_crit1 = c.rel1;
    k.epc.relVWC_crit2 = c.rel2;
    k.epc.PSI_crit1 = c.psi1;
    k.epc.PSI_crit2 = c.psi2;
    // The conversion takes the logarithm of soil_b, so 0 has no usable result in that layer.
    if (c.b_layer >= 0) k.sitec.soil_b[c.b_layer] = 0.0;
    EXPECT_EQ(k.run(), 1) << c.name;
    EXPECT_EQ(k.printed, c.printed) << c.name;
    // The log lines are written in spite of the failure, and their number is the same as on
    // success.
    EXPECT_EQ(pvtest::read_lines(k.log_path).size(), 4u) << c.name;
    // A failed conversion must not leave an infinity or NaN in the limits of any layer.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_TRUE(std::isfinite(k.epv.vwc_crit1[l]) && std::isfinite(k.epv.psi_crit1[l])) << c.name;
        EXPECT_TRUE(std::isfinite(k.epv.vwc_crit2[l]) && std::isfinite(k.epv.psi_crit2[l])) << c.name;
    }
}

const std::string SAT1 = "ERROR: VWC_crit1 data (calculated from relVWC_crit1 in EPC file) is greater than saturation value\n";
const std::string SAT2 = "ERROR: VWC_crit2 data (calculated from relVWC_crit2 in EPC file) is greater than saturation value\n";

// -0.001 MPa is wetter than saturation (-0.002 MPa): no water content gives
// it, in any layer.
std::string wetter_than_saturation()
{
    // Each layer adds two messages, the comparison with saturation and then the failed conversion,
    // before the next layer starts. Layers are numbered from 0. The potentials and the exponent in
    // the text repeat the values of Limits and must change with them.
    std::string s;
    for (int l = 0; l < N_SOILLAYERS; ++l)
        s += "ERROR: PSI_crit1 data (EPC file) is greater than saturation value\n"
             "ERROR: PSI_crit1 data (EPC file) cannot be converted to soil water content in soil layer " +
             std::to_string(l) + ": PSI_crit1 = -0.001 MPa, psi_sat = -0.002 MPa, soil_b = 5\n";
    return s;
}

// Each BadCase lists its name, rel1, rel2, psi1, psi2, the layer without exponent and the expected
// output. The count 7 in the repeated messages is the number of soil layers.
INSTANTIATE_TEST_SUITE_P(
    Epc, ConductLimitsRefused,
    ::testing::Values(
        BadCase{"both forms of limit 1", 0.5, NODATA, -0.5, NODATA, -1,
                "ERROR: critical relSWC and PSI data are set simultaneously in EPC file, please check it!\n"},
        // 2 * 0.30 = 0.6 > 0.45 in every layer
        BadCase{"limit 1 above saturation", 2.0, NODATA, NODATA, NODATA, -1, repeat(SAT1, 7)},
        BadCase{"limit 2 above saturation", NODATA, 1.1, NODATA, NODATA, -1, repeat(SAT2, 7)},
        // 0.30 > 0.5 * 0.45: reported once, the later layers are not compared after a failure
        BadCase{"limits in the wrong order", 1.0, 0.5, NODATA, NODATA, -1,
                "ERROR: VWC_crit1 data is greater then VWC_crit2 data (calculated from relVWC_crit2 in EPC file)\n"},
        // -0.001 is wetter than -0.002: no water content gives it
        BadCase{"potential wetter than saturation", NODATA, NODATA, -0.001, NODATA, -1, wetter_than_saturation()},
        BadCase{"no retention exponent in one layer", NODATA, NODATA, NODATA, -0.004, 3,
                "ERROR: PSI_crit2 data (EPC file) cannot be converted to soil water content in soil layer 3: "
                "PSI_crit2 = -0.004 MPa, psi_sat = -0.002 MPa, soil_b = 0\n"},
        BadCase{"relative limit of zero", 0.0, NODATA, NODATA, NODATA, -1,
                "ERROR: relVWC_crit1 data (EPC file) must be positive: relVWC_crit1 = 0\n"},
        BadCase{"negative relative limit", NODATA, -0.5, NODATA, NODATA, -1,
                "ERROR: relVWC_crit2 data (EPC file) must be positive: relVWC_crit2 = -0.5\n"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "limit 1
        // above saturation" becomes limit_1_above_saturation. Names must stay distinct after this
        // replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ConductLimitFactors, TransientPhaseWritesNoLogLines)
{
    Limits k;
    // Phase 2 suppresses the log and still succeeds. Phase 1 writes it, as does phase 0 in the
    // tests above.
    k.ctrl.spinup = 2;
    EXPECT_EQ(k.run(), 0);
    EXPECT_EQ(k.log(), "");
    k.ctrl.spinup = 1;
    EXPECT_EQ(k.run(), 0);
    EXPECT_EQ(pvtest::read_lines(k.log_path).size(), 4u);
}

}  // namespace
