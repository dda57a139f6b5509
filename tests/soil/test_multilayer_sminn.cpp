// Mineral N of the layers: withdrawal by root zone share, deposition and
// fixation, transport with the water, the boundary layer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "soil/soil.h"
#include "test_util.h"

namespace {

// Two rooted layers (rooting depth 0.2 m: half of layer 1 is rooted), no
// water movement unless a test sets it.
struct SminnFixture {
    epconst_struct epc{};
    siteconst_struct sitec{};
    epvar_struct epv{};
    nstate_struct ns{};
    nflux_struct nf{};
    wstate_struct ws{};
    wflux_struct wf{};

    SminnFixture()
    {
        const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
        const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
        const double sminn[N_SOILLAYERS] = {0.01, 0.04, 0.03, 0.02, 0.01, 0.005, 0.0003};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soillayer_depth[l] = depth[l];
            sitec.soillayer_thickness[l] = thick[l];
            ns.sminn[l] = sminn[l];
            ws.soilw[l] = 30.0;
        }
        epv.n_rootlayers = 2;
        epv.rooting_depth = 0.2;
        epv.rootlength_prop[0] = 0.6;
        epv.rootlength_prop[1] = 0.4;
        ns.sminn_RZ = 0.01 + 0.04 * 0.5;
        epc.mobilen_prop = 0.5;
    }

    int run() { return multilayer_sminn(&epc, &sitec, &epv, &ns, &nf, &ws, &wf); }
};

struct WithdrawalCase {
    const char* name;
    double sminn0, sminn1, sminn_RZ;
    double to_soil_sum, to_npool, to_denitrif, ndep, nfix;
    double to_soil0, to_soil1;  // expected withdrawal of the two rooted layers
    double sminn0_after, sminn1_after, rz_after;
};

// Names the case in test listings.
void PrintTo(const WithdrawalCase& c, std::ostream* os) { *os << c.name; }

class SminnWithdrawal : public ::testing::TestWithParam<WithdrawalCase> {};

TEST_P(SminnWithdrawal, SpreadsTheDaysNetWithdrawalOverTheRootedLayers)
{
    const WithdrawalCase& c = GetParam();
    SminnFixture f;
    f.ns.sminn[0] = c.sminn0;
    f.ns.sminn[1] = c.sminn1;
    f.ns.sminn_RZ = c.sminn_RZ;
    f.ns.npool = 0.1;
    f.nf.sminn_to_soil_SUM = c.to_soil_sum;
    f.nf.sminn_to_npool = c.to_npool;
    f.nf.sminn_to_denitrif = c.to_denitrif;
    f.nf.ndep_to_sminn = c.ndep;
    f.nf.nfix_to_sminn = c.nfix;
    pvtest::Stdout out;
    const int rc = f.run();
    EXPECT_EQ(out.stop(), "") << c.name;
    EXPECT_EQ(rc, 0) << c.name;
    EXPECT_NEAR(f.nf.sminn_to_soil[0], c.to_soil0, 1e-15) << c.name;
    EXPECT_NEAR(f.nf.sminn_to_soil[1], c.to_soil1, 1e-15) << c.name;
    EXPECT_EQ(f.nf.sminn_to_soil[2], 0.0) << c.name;
    EXPECT_NEAR(f.ns.sminn[0], c.sminn0_after, 1e-15) << c.name;
    EXPECT_NEAR(f.ns.sminn[1], c.sminn1_after, 1e-15) << c.name;
    EXPECT_EQ(f.ns.sminn[2], 0.03) << c.name;  // below the root zone, no water movement
    EXPECT_NEAR(f.ns.sminn_RZ, c.rz_after, 1e-15) << c.name;
    EXPECT_NEAR(f.ns.npool, 0.1 + c.to_npool, 1e-15) << c.name;
    EXPECT_EQ(f.ns.ndep_src, c.ndep) << c.name;
    EXPECT_EQ(f.ns.nfix_src, c.nfix) << c.name;
    // boundary layer held at 0.0001; its former 0.0003 leaves through BNDRYsrc
    EXPECT_EQ(f.ns.sminn[6], 0.0001) << c.name;
    EXPECT_NEAR(f.ns.BNDRYsrc, -0.0002, 1e-15) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SminnWithdrawal,
    ::testing::Values(
        // root-zone N 0.03 with layer 0 holding 1/3; withdrawal 0.003 + 0.002 + 0.001 = 0.006:
        // layer 0 gives 0.002, the last layer the rest 0.004; deposition 0.001 to layer 0,
        // fixation 0.0005 by root share 0.6 / 0.4; new RZ 0.0093 + 0.0362 / 2
        WithdrawalCase{"withdrawal", 0.01, 0.04, 0.03, 0.003, 0.002, 0.001, 0.001, 0.0005, 0.002, 0.004, 0.0093,
                       0.0362, 0.0274},
        // net mineralisation 0.009: layer 0 gains 1/3, the last layer the rest
        WithdrawalCase{"net mineralisation", 0.01, 0.04, 0.03, -0.009, 0, 0, 0, 0, -0.003, -0.006, 0.013, 0.046,
                       0.036},
        // an empty root zone supplies nothing, whatever the demand
        WithdrawalCase{"empty root zone, withdrawal", 0, 0, 0, 0.003, 0.002, 0, 0, 0, 0, 0, 0, 0, 0},
        // net release into an empty root zone is spread by root share 0.6 / 0.4, not lost
        WithdrawalCase{"empty root zone, net release", 0, 0, 0, -0.005, 0, 0, 0, 0, -0.003, -0.002, 0.003, 0.002,
                       0.004}));

TEST(Sminn, WithdrawalFailures)
{
    struct Case {
        const char* name;
        int n_rootlayers;
        double sminn0, sminn1, sminn_RZ, to_soil_sum;
        int rc;
        const char* message;
        double sminn0_after, to_soil0, to_soil_sum_after;
    };
    const Case cases[] = {
        // layer 0 would give 0.036 / 3 = 0.012 of its 0.01: limited to what it holds
        {"limited", 2, 0.01, 0.04, 0.03, 0.036, 0, "WARNING: limited sminn_to_soil (multilayer_sminn.c)\n", 0.0, 0.01,
         0.034},
        // a negative top layer: present root zone -0.002 + 0.04 / 2 = 0.018, so layer 0 is given
        // 0.009 x 0.002 / 0.018 = 0.001 and stays negative
        {"negative layer", 2, -0.002, 0.04, 0.018, 0.009, 1, "Fatal error: negative N content (multilayer_sminn.c)\n",
         0.0, -0.001, 0.009},
        // no rooted layer to take the withdrawal
        {"no rooted layer", 0, 0.01, 0.04, 0.03, 0.001, 1, "Error in sminn change calculation in multilayer_sminn.c\n",
         0.01, 0.0, 0.001},
    };
    for (const Case& c : cases) {
        SminnFixture f;
        f.epv.n_rootlayers = c.n_rootlayers;
        f.ns.sminn[0] = c.sminn0;
        f.ns.sminn[1] = c.sminn1;
        f.ns.sminn_RZ = c.sminn_RZ;
        f.nf.sminn_to_soil_SUM = c.to_soil_sum;
        pvtest::Stdout out;
        const int rc = f.run();
        EXPECT_EQ(out.stop(), c.message) << c.name;
        EXPECT_EQ(rc, c.rc) << c.name;
        EXPECT_NEAR(f.ns.sminn[0], c.sminn0_after, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_to_soil[0], c.to_soil0, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_to_soil_SUM, c.to_soil_sum_after, 1e-15) << c.name;
    }
}

// Fertilizer N enters the top layer after the root-zone content of the day
// was taken (by rooting and allocation). A day of net mineralisation must
// still spread its release over the layers by their present contents: read
// against the earlier root-zone content, the top layer's share grew past
// its part and the last rooted layer was charged the difference, which it
// could not give (the run stopped with a negative N content).
TEST(Sminn, NitrogenAddedAfterTheRootZoneWasTakenKeepsTheSharesWhole)
{
    SminnFixture f;
    f.ns.sminn[1] = 0.0;                  // the last rooted layer holds nothing
    f.ns.sminn_RZ = 0.01;                 // taken before the fertilizer arrived
    f.ns.sminn[0] = 0.01 + 0.02;          // fertilizer nitrate in the top layer
    f.nf.sminn_to_soil_SUM = -0.003;      // net mineralisation
    f.nf.sminn_to_npool = 0.001;          // plant uptake
    pvtest::Stdout out;
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(out.stop(), "");
    // the present root zone is the top layer alone: it takes the whole release
    EXPECT_NEAR(f.nf.sminn_to_soil[0], -0.002, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil[1], 0.0, 1e-15);
    EXPECT_NEAR(f.ns.sminn[0], 0.032, 1e-15);
    EXPECT_NEAR(f.ns.sminn[1], 0.0, 1e-15);

    // a withdrawal is shared by the present contents as well
    SminnFixture g;
    g.ns.sminn_RZ = 0.03;                 // 0.01 + half of 0.04, before 0.03 of fertilizer
    g.ns.sminn[0] = 0.04;
    g.nf.sminn_to_soil_SUM = 0.006;
    pvtest::Stdout quiet;
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(quiet.stop(), "");
    // present root zone 0.04 + 0.02: layer 0 gives 2/3, the last layer 1/3
    EXPECT_NEAR(g.nf.sminn_to_soil[0], 0.004, 1e-15);
    EXPECT_NEAR(g.nf.sminn_to_soil[1], 0.002, 1e-15);
}

TEST(Sminn, DissolvedNMovesWithTheWater)
{
    SminnFixture f;
    f.epv.n_rootlayers = 1;
    f.ns.sminn_RZ = 0.0;  // no withdrawal today
    const double sminn[N_SOILLAYERS] = {0.01, 0.02, 0.03, 0.02, 0.01, 0.005, 0.0001};
    const double soilw[N_SOILLAYERS] = {10, 25, 30, 0, 100, 100, 700};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        f.ns.sminn[l] = sminn[l];
        f.ws.soilw[l] = soilw[l];
    }
    f.wf.soilw_percolated[0] = 2;   // 0.5 * 0.01 / 10 * 2 = 0.001 down
    f.wf.soilw_percolated[1] = 5;   // 0.5 * 0.02 / 25 * 5 = 0.002 down (content before layer 0's arrives)
    f.wf.soilw_diffused[1] = -6;    // upward: 0.5 * 0.03 / 30 * -6 = -0.003
    f.wf.soilw_percolated[2] = 2;
    f.wf.soilw_diffused[2] = 4;     // downward diffusion adds to percolation: 0.5 * 0.03 / 30 * 6 = 0.003
    f.wf.soilw_percolated[3] = 1;   // layer left without water: its mobile N, 0.5 * 0.02, moves
    f.wf.soilw_percolated[5] = 10;  // 0.5 * 0.005 / 100 * 10 = 0.00025 out of the profile
    ASSERT_EQ(f.run(), 0);

    const double leached[N_SOILLAYERS] = {0.001, 0.002, 0.003, 0.01, 0, 0.00025, 0};
    const double diffused[N_SOILLAYERS] = {0, -0.003, 0, 0, 0, 0, 0};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_NEAR(f.nf.sminn_leached[l], leached[l], 1e-15) << "layer " << l;
        EXPECT_NEAR(f.nf.sminn_diffused[l], diffused[l], 1e-15) << "layer " << l;
    }
    // 0: 0.01 - 0.001; 1: 0.02 + 0.001 - (0.002 - 0.003); 2: 0.03 - 0.001 - 0.003;
    // 3: 0.02 + 0.003 - 0.01; 4: 0.01 + 0.01; 5: 0.005 - 0.00025; 6: held at 0.0001
    const double after[N_SOILLAYERS] = {0.009, 0.022, 0.026, 0.013, 0.02, 0.00475, 0.0001};
    for (int l = 0; l < N_SOILLAYERS; ++l) EXPECT_NEAR(f.ns.sminn[l], after[l], 1e-15) << "layer " << l;
    EXPECT_NEAR(f.ns.nleached_snk, 0.00025, 1e-15);
    EXPECT_EQ(f.ns.ndiffused_snk, 0.0);
    // what reached the boundary layer is removed again through its source
    EXPECT_NEAR(f.ns.BNDRYsrc, -0.00025, 1e-15);
    EXPECT_NEAR(f.ns.sminn_RZ, 0.009, 1e-15);
}

TEST(Sminn, TransportNeverEmptiesALayerBelowZero)
{
    struct Case {
        const char* name;
        double perc0, diff0, soilw0, soilw1;
        double leached0, diffused0, sminn0, sminn1;
    };
    const Case cases[] = {
        // 0.5 * 0.01 / 10 * 40 = 0.02 asked of 0.01: all of it leaves
        {"leaching more than the layer holds", 40, 0, 10, 30, 0.01, 0, 0.0, 0.05},
        // 0.5 * 0.04 / 10 * -40 = -0.08 asked of 0.04: all of it rises
        {"upward diffusion more than the layer below holds", 0, -40, 30, 10, 0, -0.04, 0.05, 0.0},
    };
    for (const Case& c : cases) {
        SminnFixture f;
        f.ns.sminn_RZ = 0.0;
        f.ws.soilw[0] = c.soilw0;
        f.ws.soilw[1] = c.soilw1;
        f.wf.soilw_percolated[0] = c.perc0;
        f.wf.soilw_diffused[0] = c.diff0;
        pvtest::Stdout out;
        EXPECT_EQ(f.run(), 0) << c.name;
        EXPECT_EQ(out.stop(), "") << c.name;
        EXPECT_NEAR(f.nf.sminn_leached[0], c.leached0, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_diffused[0], c.diffused0, 1e-15) << c.name;
        EXPECT_NEAR(f.ns.sminn[0], c.sminn0, 1e-15) << c.name;
        EXPECT_NEAR(f.ns.sminn[1], c.sminn1, 1e-15) << c.name;
        EXPECT_GE(f.ns.sminn[0], 0.0) << c.name;
        EXPECT_GE(f.ns.sminn[1], 0.0) << c.name;
    }
}

}  // namespace
