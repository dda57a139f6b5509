// Decomposition potentials, rate scalars, debris fragmentation and the
// soil trace-gas estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "soil/soil.h"
#include "test_util.h"

namespace {

// Seven layers; the two top layers form the maximal root zone; 25 degC and
// water between the two critical contents give a rate scalar of 1.
struct DecompFixture {
    metvar_struct metv{};
    epconst_struct epc{};
    epvar_struct epv{};
    siteconst_struct sitec{};
    cstate_struct cs{};
    cflux_struct cf{};
    nstate_struct ns{};
    nflux_struct nf{};
    ntemp_struct nt{};

    DecompFixture()
    {
        const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
        const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soillayer_depth[l] = depth[l];
            sitec.soillayer_thickness[l] = thick[l];
            sitec.vwc_hw[l] = 0.05;
            sitec.vwc_sat[l] = 0.45;
            sitec.BD[l] = 1.325;  // porosity 0.5
            epv.vwc_crit1[l] = 0.15;
            epv.vwc_crit2[l] = 0.35;
            epv.vwc[l] = 0.2;
            metv.tsoil[l] = 25.0;
        }
        epv.n_maxrootlayers = 2;
        epc.rfl1s1 = 0.39;
        epc.rfl2s2 = 0.55;
        epc.rfl4s3 = 0.29;
        epc.rfs1s2 = 0.28;
        epc.rfs2s3 = 0.1;  // low enough for the soil 2 -> soil 3 transfer to immobilise
        epc.rfs3s4 = 0.55;
        epc.kl1_base = 0.1;
        epc.kl2_base = 0.05;
        epc.kl4_base = 0.002;
        epc.ks1_base = 0.01;
        epc.ks2_base = 0.02;
        epc.ks3_base = 0.001;
        epc.ks4_base = 0.001;
        epc.kfrag_base = 0.01;
        epc.deadwood_fucel = 0.5;
        epc.deadwood_fscel = 0.3;
        epc.deadwood_flig = 0.2;
        epc.deadwood_cn = 50.0;
    }

    int run() { return decomp(&metv, &epc, &epv, &sitec, &cs, &cf, &ns, &nf, &nt); }
};

struct ScalarCase {
    const char* name;
    double tsoil, vwc;
    double t_scalar, w_scalar;
};

// Names the case in test listings.
void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.name; }

class DecompScalars : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(DecompScalars, TemperatureAndWaterScalarsOfALayer)
{
    const ScalarCase& c = GetParam();
    DecompFixture f;
    f.epv.n_maxrootlayers = 1;
    f.metv.tsoil[0] = c.tsoil;
    f.epv.vwc[0] = c.vwc;
    ASSERT_EQ(f.run(), 0) << c.name;
    EXPECT_NEAR(f.epv.t_scalar[0], c.t_scalar, 1e-12) << c.name;
    EXPECT_NEAR(f.epv.w_scalar[0], c.w_scalar, 1e-12) << c.name;
    EXPECT_NEAR(f.epv.rate_scalar[0], c.t_scalar * c.w_scalar, 1e-12) << c.name;
    // one layer: the average is the layer's own scalar
    EXPECT_NEAR(f.epv.rate_scalar_avg, c.t_scalar * c.w_scalar, 1e-12) << c.name;
}

// Lloyd-Taylor: exp(308.56 (1/71.02 - 1/(T + 46.02))); water scalar on the
// trapezoid hw 0.05, crit1 0.15, crit2 0.35, sat 0.45.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecompScalars,
    ::testing::Values(ScalarCase{"-10 degC exactly: exp(308.56 (0.0140805 - 1/36.02))", -10.0, 0.2,
                                 0.01467425926541754, 1.0},
                      ScalarCase{"below -10 degC", -10.01, 0.2, 0.0, 1.0},
                      ScalarCase{"10 degC: exp(308.56 (0.0140805 - 1/56.02))", 10.0, 0.2, 0.31244050583655625, 1.0},
                      ScalarCase{"30 degC is capped at 1 (Lloyd-Taylor gives 1.33)", 30.0, 0.2, 1.0, 1.0},
                      ScalarCase{"hygroscopic", 25.0, 0.05, 1.0, 0.0},
                      ScalarCase{"dry side: (0.10 - 0.05) / (0.15 - 0.05)", 25.0, 0.10, 1.0, 0.5},
                      ScalarCase{"at the second critical content", 25.0, 0.35, 1.0, 1.0},
                      ScalarCase{"wet side: (0.45 - 0.40) / (0.45 - 0.35)", 25.0, 0.40, 1.0, 0.5},
                      ScalarCase{"saturated", 25.0, 0.45, 1.0, 0.0}));

TEST(Decomp, RateScalarIsDepthWeightedOverTheMaximalRootZone)
{
    DecompFixture f;
    f.epv.vwc[1] = 0.10;        // w = 0.5
    f.metv.tsoil[2] = -20.0;    // below the root zone: no influence
    f.epv.vwc[2] = 0.0;
    f.epv.rate_scalar[2] = -1;  // not set below the root zone
    f.cs.litr1c = 1.0;
    f.ns.litr1n = 0.02;
    ASSERT_EQ(f.run(), 0);
    // 0.1/0.3 * 1 + 0.2/0.3 * 0.5 = 2/3
    EXPECT_NEAR(f.epv.rate_scalar_avg, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(f.epv.rate_scalar[2], -1);
    EXPECT_NEAR(f.nt.plitr1c_loss, 2.0 / 3.0 * 0.1 * 1.0, 1e-12);
}

TEST(Decomp, PotentialLossesAndMineralNFluxes)
{
    DecompFixture f;
    f.cs.litr1c = 1.0;  // C:N 50: needs N
    f.ns.litr1n = 0.02;
    f.cs.litr2c = 0.0;  // empty pool: nothing, whatever its N
    f.ns.litr2n = 0.01;
    f.cs.litr4c = 0.5;
    f.ns.litr4n = 0.0;  // carbon without nitrogen: ratio term 0
    f.cs.soil1c = 2.0;  // releases N (receiver and donor both C:N 12)
    f.cs.soil2c = 3.0;  // needs N (C:N 12 -> 10 with little respiration)
    f.cs.soil4c = 10.0;
    f.ns.soil1n = 2.0 / 12;
    f.ns.soil2n = 3.0 / 12;
    f.ns.soil4n = 1.0;
    ASSERT_EQ(f.run(), 0);

    // litter 1: loss 0.1 * 1 = 0.1; (1 - 0.39 - 12/50) * 0.1 / 12
    EXPECT_NEAR(f.nt.plitr1c_loss, 0.1, 1e-15);
    EXPECT_NEAR(f.nt.pmnf_l1s1, 0.0030833333333333333, 1e-15);
    EXPECT_EQ(f.nt.plitr2c_loss, 0.0);
    EXPECT_EQ(f.nt.pmnf_l2s2, 0.0);
    // litter 4: loss 0.002 * 0.5 = 0.001; (1 - 0.29 - 0) * 0.001 / 10
    EXPECT_NEAR(f.nt.plitr4c_loss, 0.001, 1e-15);
    EXPECT_NEAR(f.nt.pmnf_l4s3, 0.000071, 1e-15);
    // soil 1: loss 0.02; (1 - 0.28 - 1) * 0.02 / 12
    EXPECT_NEAR(f.nt.psoil1c_loss, 0.02, 1e-15);
    EXPECT_NEAR(f.nt.pmnf_s1s2, -0.0004666666666666667, 1e-15);
    // soil 2: loss 0.06; (1 - 0.1 - 10/12) * 0.06 / 10
    EXPECT_NEAR(f.nt.psoil2c_loss, 0.06, 1e-15);
    EXPECT_NEAR(f.nt.pmnf_s2s3, 0.0004, 1e-15);
    EXPECT_EQ(f.nt.psoil3c_loss, 0.0);
    // soil 4: loss 0.01, all of its N (0.001) mineralised
    EXPECT_NEAR(f.nt.psoil4c_loss, 0.01, 1e-15);

    EXPECT_NEAR(f.nt.potential_immob, 0.0030833333333333333 + 0.000071 + 0.0004, 1e-15);
    EXPECT_NEAR(f.nt.mineralized, 0.0004666666666666667 + 0.001, 1e-15);
    EXPECT_EQ(f.epv.daily_gross_nmin, f.nt.mineralized);
    EXPECT_NEAR(f.nt.kl4, 0.002, 1e-15);
}

TEST(Decomp, LitterCNDecidesBetweenImmobilisationAndMineralisation)
{
    struct Case {
        double litr1n, pmnf, immob, mineralized;
    };
    // loss 0.1; pmnf = (0.61 - 12 N / C) * 0.1 / 12
    const Case cases[] = {{0.02, 0.0030833333333333333, 0.0030833333333333333, 0.0},     // C:N 50
                          {0.1, -0.004916666666666666, 0.0, 0.004916666666666666},      // C:N 10
                          {0.0, 0.005083333333333333, 0.005083333333333333, 0.0}};      // no N
    for (const Case& c : cases) {
        DecompFixture f;
        f.cs.litr1c = 1.0;
        f.ns.litr1n = c.litr1n;
        ASSERT_EQ(f.run(), 0);
        EXPECT_NEAR(f.nt.pmnf_l1s1, c.pmnf, 1e-15) << "litr1n " << c.litr1n;
        EXPECT_NEAR(f.nt.potential_immob, c.immob, 1e-15) << "litr1n " << c.litr1n;
        EXPECT_NEAR(f.nt.mineralized, c.mineralized, 1e-15) << "litr1n " << c.litr1n;
    }
}

TEST(Decomp, CoarseWoodyDebrisFragmentsForWoodyPlantsOnly)
{
    for (int woody : {1, 0}) {
        DecompFixture f;
        f.epc.woody = woody;
        f.cs.cwdc = 2.0;
        f.ns.cwdn = 0.04;
        ASSERT_EQ(f.run(), 0);
        // loss 0.01 * 2 = 0.02, split 0.5 / 0.3 / 0.2, N at C:N 50
        const double k = woody ? 1.0 : 0.0;
        EXPECT_NEAR(f.cf.cwdc_to_litr2c, k * 0.01, 1e-15) << woody;
        EXPECT_NEAR(f.cf.cwdc_to_litr3c, k * 0.006, 1e-15) << woody;
        EXPECT_NEAR(f.cf.cwdc_to_litr4c, k * 0.004, 1e-15) << woody;
        EXPECT_NEAR(f.nf.cwdn_to_litr2n, k * 0.0002, 1e-15) << woody;
        EXPECT_NEAR(f.nf.cwdn_to_litr3n, k * 0.00012, 1e-15) << woody;
        EXPECT_NEAR(f.nf.cwdn_to_litr4n, k * 0.00008, 1e-15) << woody;
    }
}

// Trace-gas parameters with an easy hand calculation at BD 1.325
// (porosity 0.5) and VWC 0.3 (WFPS 0.6).
epconst_struct ghg_params()
{
    epconst_struct epc{};
    epc.N_pCNR1 = 1.0;
    epc.N_pCNR2 = 0.1;
    epc.N_pVWC1 = 0.1;
    epc.N_pVWC2 = 1.1;
    epc.N_pVWC3 = -0.9;
    epc.N_pVWC4 = 2.0;
    epc.N_pTS = 0.05;
    epc.C_pBD1 = 2.0;
    epc.C_pBD2 = 1.0;
    epc.C_pVWC1 = 0.0;
    epc.C_pVWC2 = 1.0;
    epc.C_pVWC3 = -1.0;
    epc.C_pVWC4 = 1.0;
    epc.C_pTS = 0.0;
    return epc;
}

// N2O: f = 0.5^2 * 0.75^-4 = 0.790123; exp(-0.1 * 10) * exp(0.05 * 20) = 1;
// 0.790123 * 24 * 0.001.
constexpr double N2O_REF = 0.018962962962962963;
// CH4: 2 exp(-1.325) * 0.6 * 0.8^-2 * 24 * 0.001.
constexpr double CH4_REF = 0.011961133159001698;

TEST(TraceGas, FluxesFromWaterFilledPoreSpace)
{
    struct Case {
        const char* name;
        double n_p1, n_p3;  // N2O parameters varied
        double bd;
        double n2o, ch4;
    };
    const Case cases[] = {
        {"both shape bases positive", 0.1, -0.9, 1.325, N2O_REF, CH4_REF},
        // the shape function is undefined where a base is not positive: no flux that day
        {"WFPS below p1: first base negative", 0.7, -0.9, 1.325, 0.0, CH4_REF},
        {"WFPS equal to p1: first base zero", 0.6, -0.9, 1.325, 0.0, CH4_REF},
        {"WFPS below p3: second base negative", 0.1, 0.65, 1.325, 0.0, CH4_REF},
        {"no pore space", 0.1, -0.9, 2.65, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        epconst_struct epc = ghg_params();
        epc.N_pVWC1 = c.n_p1;
        epc.N_pVWC3 = c.n_p3;
        double n2o = -1, ch4 = -1;
        ASSERT_EQ(otherGHGflux_estimation(&epc, 10.0, c.bd, 0.3, 20.0, &n2o, &ch4), 0) << c.name;
        EXPECT_NEAR(n2o, c.n2o, 1e-15) << c.name;
        if (c.bd == 1.325) {
            EXPECT_NEAR(ch4, c.ch4, 1e-15) << c.name;
        } else {
            EXPECT_EQ(ch4, c.ch4) << c.name;
        }
    }
}

TEST(TraceGas, DecompUsesTheTopLayerAndSoilOrganicMatterCN)
{
    DecompFixture f;
    f.epc = [&] {
        epconst_struct e = ghg_params();
        e.kl1_base = f.epc.kl1_base;
        return e;
    }();
    f.epv.vwc[0] = 0.3;
    f.metv.tsoil[0] = 20.0;
    f.cs.soil1c = 6.0;
    f.cs.soil4c = 4.0;
    f.ns.soil1n = 0.5;
    f.ns.soil4n = 0.5;  // C:N 10
    ASSERT_EQ(f.run(), 0);
    EXPECT_NEAR(f.nf.N2O_flux_soil, N2O_REF, 1e-15);
    EXPECT_NEAR(f.cf.CH4_flux_soil, CH4_REF, 1e-15);

    // soil organic matter without nitrogen: infinite C:N, no N2O (and no not-a-number)
    f.ns.soil1n = f.ns.soil4n = 0.0;
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.nf.N2O_flux_soil, 0.0);
    EXPECT_NEAR(f.cf.CH4_flux_soil, CH4_REF, 1e-15);
}

TEST(TraceGas, NotEstimatedWhenNoOutputNamesThem)
{
    // Without the trace gases the fluxes stay 0, a flux that would not be
    // finite stops nothing, and everything else is the same.
    DecompFixture with;
    with.epc = ghg_params();
    with.epc.kl1_base = 0.1;
    with.cs.litr1c = 1.0;
    with.ns.litr1n = 0.02;
    with.cs.soil1c = 6.0;
    with.ns.soil1n = 0.5;
    DecompFixture without = with;
    ASSERT_EQ(with.run(), 0);
    without.epc.N_pTS = 1000.0;  // exp(1000 * 25) would overflow
    ASSERT_EQ(decomp(&without.metv, &without.epc, &without.epv, &without.sitec, &without.cs, &without.cf,
                     &without.ns, &without.nf, &without.nt, false),
              0);
    EXPECT_GT(with.nf.N2O_flux_soil, 0.0);
    EXPECT_EQ(without.nf.N2O_flux_soil, 0.0);
    EXPECT_EQ(without.cf.CH4_flux_soil, 0.0);
    EXPECT_EQ(without.nt.plitr1c_loss, with.nt.plitr1c_loss);
    EXPECT_EQ(without.nt.pmnf_s1s2, with.nt.pmnf_s1s2);
    EXPECT_EQ(without.nt.mineralized, with.nt.mineralized);
    EXPECT_EQ(without.epv.rate_scalar_avg, with.epv.rate_scalar_avg);
}

TEST(TraceGas, NonFiniteFluxFailsDecomp)
{
    DecompFixture f;
    f.epc.N_pCNR1 = 1.0;
    f.epc.N_pVWC1 = 0.0;
    f.epc.N_pVWC2 = 1.0;
    f.epc.N_pVWC3 = -1.0;
    f.epc.N_pVWC4 = 1.0;
    f.epc.N_pTS = 1000.0;  // exp(1000 * 25) overflows
    f.cs.litr1c = 1.0;
    f.ns.litr1n = 0.02;
    f.cs.soil1c = 1.0;
    f.ns.soil1n = 0.1;
    pvtest::Stdout out;
    const int rc = f.run();
    const std::string printed = out.stop();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(printed,
              "ERROR: N2O or CH4 flux is not a finite number (otherGHGflux_estimation.c)\n"
              "Error: otherGHGflux_estimation() in decomp.c\n");
    EXPECT_EQ(f.nf.N2O_flux_soil, 0.0);
    EXPECT_EQ(f.cf.CH4_flux_soil, 0.0);
    // the potentials are still computed
    EXPECT_NEAR(f.nt.plitr1c_loss, 0.1, 1e-15);
}

}  // namespace
