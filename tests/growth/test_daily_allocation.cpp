// Daily allocation: available carbon, nitrogen competition, new growth and
// actual decomposition fluxes; the spinup variant with nitrogen addition.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "growth/growth.h"
#include "test_util.h"

namespace {

// A non-woody plant, not flowering. Available carbon 0.008 - 0.003 = 0.005;
// C per unit new leaf C 1.25 * (1 + 1 + 0.5) = 3.125; N 1/25 + 1/50 + 0.5/50 = 0.07;
// plant demand 0.005 * 0.07 / 3.125 = 0.000112; microbial demand 0.000088.
struct AllocFixture {
    epconst_struct epc{};
    siteconst_struct sitec{};
    cflux_struct cf{};
    cstate_struct cs{};
    nflux_struct nf{};
    nstate_struct ns{};
    epvar_struct epv{};
    ntemp_struct nt{};

    AllocFixture()
    {
        epc.woody = 0;
        epc.alloc_frootc_leafc = 1.0;
        epc.alloc_fruitc_leafc = 0.5;
        epc.alloc_softstemc_leafc = 0.5;
        epc.GR_ratio = 0.25;
        epc.leaf_cn = 25;
        epc.froot_cn = 50;
        epc.softstem_cn = 50;
        epc.fruit_cn = 25;
        epc.livewood_cn = 50;
        epc.deadwood_cn = 500;
        epc.alloc_prop_curgrowth = 0.5;
        epc.bulkN_denitrif_prop_WET = 0.5;
        epc.bulkN_denitrif_prop_DRY = 0.01;
        sitec.vwc_sat[0] = 0.45;
        epv.vwc[0] = 0.3;

        cf.psnsun_to_cpool = 0.006;
        cf.psnshade_to_cpool = 0.002;
        cf.leaf_day_mr = 0.001;
        cf.leaf_night_mr = 0.0005;
        cf.froot_mr = 0.0005;
        cf.softstem_mr = 0.001;
        cf.livestem_mr = 0.5;  // woody respiration: not counted for a non-woody plant
        cf.livecroot_mr = 0.5;

        // decomposition potentials: litter 1 and litter 4 immobilise, soil 1 mineralises
        cs.litr1c = 1.0;
        ns.litr1n = 0.02;  // C:N 50
        cs.litr2c = 0.0;   // empty: its stale potential must not be used
        ns.litr2n = 0.01;
        cs.litr3c = 0.5;
        ns.litr3n = 0.01;
        cs.litr4c = 2.0;
        ns.litr4n = 0.02;  // C:N 100
        cs.soil1c = 3.0;
        cs.soil4c = 10.0;
        nt.plitr1c_loss = 0.01;
        nt.pmnf_l1s1 = 0.00006;
        nt.plitr2c_loss = 0.003;
        nt.pmnf_l2s2 = 0.00001;
        nt.plitr4c_loss = 0.004;
        nt.pmnf_l4s3 = 0.000028;
        nt.psoil1c_loss = 0.002;
        nt.pmnf_s1s2 = -0.00005;
        nt.psoil4c_loss = 0.001;
        nt.kl4 = 0.002;
        nt.potential_immob = 0.000088;

        epv.n_limitation = 9;  // sentinel
    }

    int run() { return daily_allocation(&epc, &sitec, &cf, &cs, &nf, &ns, &epv, &nt); }
    int run_spinup(double naddfrac)
    {
        return spinup_daily_allocation(&epc, &sitec, &cf, &cs, &nf, &ns, &epv, &nt, naddfrac);
    }
};

double allocated_c(const cflux_struct& cf)
{
    return cf.cpool_to_leafc + cf.cpool_to_leafc_storage + cf.cpool_to_frootc + cf.cpool_to_frootc_storage +
           cf.cpool_to_fruitc + cf.cpool_to_fruitc_storage + cf.cpool_to_softstemc + cf.cpool_to_softstemc_storage +
           cf.cpool_to_livestemc + cf.cpool_to_livestemc_storage + cf.cpool_to_deadstemc +
           cf.cpool_to_deadstemc_storage + cf.cpool_to_livecrootc + cf.cpool_to_livecrootc_storage +
           cf.cpool_to_deadcrootc + cf.cpool_to_deadcrootc_storage;
}

double allocated_n(const nflux_struct& nf)
{
    return nf.npool_to_leafn + nf.npool_to_leafn_storage + nf.npool_to_frootn + nf.npool_to_frootn_storage +
           nf.npool_to_fruitn + nf.npool_to_fruitn_storage + nf.npool_to_softstemn + nf.npool_to_softstemn_storage +
           nf.npool_to_livestemn + nf.npool_to_livestemn_storage + nf.npool_to_deadstemn +
           nf.npool_to_deadstemn_storage + nf.npool_to_livecrootn + nf.npool_to_livecrootn_storage +
           nf.npool_to_deadcrootn + nf.npool_to_deadcrootn_storage;
}

TEST(Allocation, AmpleNitrogen)
{
    struct Case {
        const char* name;
        double vwc0, denitrif;
    };
    // surplus 0.0075 - 0.0002 = 0.0073; wet above 0.95 * 0.45 = 0.4275
    const Case cases[] = {{"dry top layer", 0.3, 0.0073 * 0.01}, {"wet top layer", 0.44, 0.0073 * 0.5}};
    for (const Case& c : cases) {
        AllocFixture f;
        f.epv.vwc[0] = c.vwc0;
        f.ns.sminn_RZ = 0.0075;
        f.ns.retransn = 0.0025;
        ASSERT_EQ(f.run(), 0);
        EXPECT_EQ(f.epv.n_limitation, 0) << c.name;
        EXPECT_NEAR(f.ns.sum_ndemand, 0.0002, 1e-15) << c.name;
        // uptake shared by pool size: retranslocated 0.0025 of 0.01
        EXPECT_NEAR(f.nf.retransn_to_npool, 0.000112 * 0.25, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_to_npool, 0.000112 * 0.75, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_to_denitrif, c.denitrif, 1e-15) << c.name;
        EXPECT_EQ(f.cf.psnsun_to_cpool, 0.006) << c.name;
        EXPECT_EQ(f.cf.psnshade_to_cpool, 0.002) << c.name;
    }

    AllocFixture f;
    f.ns.sminn_RZ = 0.0075;
    f.ns.retransn = 0.0025;
    ASSERT_EQ(f.run(), 0);
    // new leaf C 0.005 / 3.125 = 0.0016, half displayed, half stored
    EXPECT_NEAR(f.cf.cpool_to_leafc, 0.0008, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_leafc_storage, 0.0008, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_frootc, 0.0008, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_softstemc, 0.0004, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_softstemc_storage, 0.0004, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_leafn, 0.0016 / 25 / 2, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_frootn_storage, 0.0016 / 50 / 2, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_softstemn, 0.0008 / 50 / 2, 1e-15);
    EXPECT_EQ(f.cf.cpool_to_fruitc, 0.0);  // not flowering
    EXPECT_EQ(f.nf.npool_to_fruitn, 0.0);
    EXPECT_EQ(f.cf.cpool_to_livestemc, 0.0);
    EXPECT_EQ(f.cf.cpool_to_gresp_storage, 0.0);
    // with growth respiration the allocation uses all available carbon; N matches the demand
    EXPECT_NEAR(allocated_c(f.cf) * 1.25, 0.005, 1e-15);
    EXPECT_NEAR(allocated_n(f.nf), 0.000112, 1e-15);

    // decomposition at its potential, with the fixed respired fractions
    EXPECT_NEAR(f.cf.litr1_hr, 0.39 * 0.01, 1e-15);
    EXPECT_NEAR(f.cf.litr1c_to_soil1c, 0.61 * 0.01, 1e-15);
    EXPECT_NEAR(f.nf.litr1n_to_soil1n, 0.01 / 50, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil1n_l1, 0.00006, 1e-15);
    EXPECT_EQ(f.cf.litr2_hr, 0.0);  // empty pool
    EXPECT_EQ(f.cf.litr2c_to_soil2c, 0.0);
    EXPECT_EQ(f.nf.sminn_to_soil2n_l2, 0.0);
    EXPECT_NEAR(f.cf.litr3c_to_litr2c, 0.002 * 0.5, 1e-15);
    EXPECT_NEAR(f.nf.litr3n_to_litr2n, 0.002 * 0.01, 1e-15);
    EXPECT_NEAR(f.cf.litr4_hr, 0.29 * 0.004, 1e-15);
    EXPECT_NEAR(f.cf.litr4c_to_soil3c, 0.71 * 0.004, 1e-15);
    EXPECT_NEAR(f.nf.litr4n_to_soil3n, 0.004 / 100, 1e-15);
    EXPECT_NEAR(f.cf.soil1_hr, 0.28 * 0.002, 1e-15);
    EXPECT_NEAR(f.cf.soil1c_to_soil2c, 0.72 * 0.002, 1e-15);
    EXPECT_NEAR(f.nf.soil1n_to_soil2n, 0.002 / 12, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil2n_s1, -0.00005, 1e-15);
    EXPECT_NEAR(f.cf.soil4_hr, 0.001, 1e-15);
    EXPECT_NEAR(f.nf.soil4n_to_sminn, 0.0001, 1e-15);
    // -0.00006 - 0.000028 + 0.00005 + 0.0001
    EXPECT_NEAR(f.epv.daily_net_nmin, 0.000062, 1e-15);
    EXPECT_NEAR(f.epv.daily_gross_nimmob, 0.000088, 1e-15);
}

TEST(Allocation, MineralNExactlyEqualToDemandIsEnough)
{
    AllocFixture f;
    f.ns.sminn_RZ = 1.0;
    ASSERT_EQ(f.run(), 0);
    const double demand = f.ns.sum_ndemand;
    AllocFixture g;
    g.ns.sminn_RZ = demand;
    ASSERT_EQ(g.run(), 0);
    EXPECT_EQ(g.epv.n_limitation, 0);
    EXPECT_EQ(g.nf.sminn_to_denitrif, 0.0);
    EXPECT_NEAR(g.nf.sminn_to_npool, 0.000112, 1e-15);  // no retranslocated N: all from the soil
    EXPECT_NEAR(g.nf.sminn_to_soil1n_l1, 0.00006, 1e-15);
}

TEST(Allocation, NShortRetranslocationCoversThePlant)
{
    AllocFixture f;
    f.ns.sminn_RZ = 0.0001;  // half of the demand 0.0002
    f.ns.retransn = 0.01;
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.epv.n_limitation, 1);
    // plants and microbes get the same fraction (0.5) of their demands
    EXPECT_NEAR(f.epv.daily_gross_nimmob, 0.000044, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_npool, 0.000056, 1e-15);
    EXPECT_NEAR(f.nf.retransn_to_npool, 0.000056, 1e-15);  // the rest of the plant demand
    EXPECT_EQ(f.nf.sminn_to_denitrif, 0.0);
    EXPECT_EQ(f.cf.psnsun_to_cpool, 0.006);
    EXPECT_EQ(f.cf.psnshade_to_cpool, 0.002);
    EXPECT_NEAR(f.cf.cpool_to_leafc, 0.0008, 1e-15);
    // immobilising transfers at 0.5 of their potential (scaled in place)...
    EXPECT_NEAR(f.nt.plitr1c_loss, 0.005, 1e-15);
    EXPECT_NEAR(f.nt.pmnf_l1s1, 0.00003, 1e-15);
    EXPECT_NEAR(f.cf.litr1_hr, 0.39 * 0.005, 1e-15);
    EXPECT_NEAR(f.nf.litr1n_to_soil1n, 0.005 / 50, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil1n_l1, 0.00003, 1e-15);
    EXPECT_NEAR(f.cf.litr4c_to_soil3c, 0.71 * 0.002, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil3n_l4, 0.000014, 1e-15);
    // ...shielded cellulose following the lignin pool...
    EXPECT_NEAR(f.cf.litr3c_to_litr2c, 0.002 * 0.5 * 0.5, 1e-15);
    EXPECT_NEAR(f.nf.litr3n_to_litr2n, 0.002 * 0.01 * 0.5, 1e-15);
    // ...mineralising transfers unchanged
    EXPECT_EQ(f.nt.psoil1c_loss, 0.002);
    EXPECT_NEAR(f.cf.soil1_hr, 0.28 * 0.002, 1e-15);
    EXPECT_NEAR(f.nf.sminn_to_soil2n_s1, -0.00005, 1e-15);
    EXPECT_NEAR(f.nf.soil4n_to_sminn, 0.0001, 1e-15);
    // -0.00003 - 0.000014 + 0.00005 + 0.0001
    EXPECT_NEAR(f.epv.daily_net_nmin, 0.000106, 1e-15);
}

TEST(Allocation, NShortPhotosynthesisCutToWhatTheNSupports)
{
    AllocFixture f;
    f.ns.sminn_RZ = 0.0001;
    f.ns.retransn = 0.00001;  // less than the remaining 0.000056
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.epv.n_limitation, 2);
    EXPECT_NEAR(f.nf.sminn_to_npool, 0.000056, 1e-15);
    EXPECT_NEAR(f.nf.retransn_to_npool, 0.00001, 1e-15);  // all retranslocated N used first
    // N 0.000066 carries 0.000066 * 3.125 / 0.07 = 0.00294643 of carbon; the excess
    // 0.00205357 is taken from both photosynthesis fluxes by their shares 0.75 / 0.25
    EXPECT_NEAR(f.cf.psnsun_to_cpool, 0.004459821428571429, 1e-15);
    EXPECT_NEAR(f.cf.psnshade_to_cpool, 0.0014866071428571428, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_leafc, 0.000942857142857143 / 2, 1e-15);
    EXPECT_NEAR(allocated_c(f.cf) * 1.25, 0.0029464285714285716, 1e-15);
    EXPECT_NEAR(allocated_n(f.nf), 0.000066, 1e-15);
    EXPECT_NEAR(f.cf.psnsun_to_cpool + f.cf.psnshade_to_cpool - 0.003, 0.0029464285714285716, 1e-15);
}

TEST(Allocation, AvailableCarbonAndMicrobialDemandAlone)
{
    struct Case {
        const char* name;
        double cpool, gpp, leaf_mr;
        double leafc_alloc;  // cpool_to_leafc
        double sminn_to_npool;
        double n_limitation;
    };
    const Case cases[] = {
        // deficit 0.01 repaid first: 0.004 leaves nothing, 0.015 leaves 0.005 (new leaf C 0.0016)
        {"deficit larger than the day's carbon", -0.01, 0.004, 0, 0, 0, 0},
        {"deficit repaid, rest allocated", -0.01, 0.015, 0, 0.0008, 0.000112, 0},
        // no photosynthesis, no respiration: immobilisation alone competes
        {"nothing to allocate", 0, 0, 0, 0, 0, 0},
        {"respiration above photosynthesis", 0, 0.002, 0.003, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AllocFixture f;
        f.cs.cpool = c.cpool;
        f.cf.psnsun_to_cpool = c.gpp;
        f.cf.psnshade_to_cpool = 0;
        f.cf.leaf_day_mr = c.leaf_mr;
        f.cf.leaf_night_mr = f.cf.froot_mr = f.cf.softstem_mr = 0;
        f.ns.sminn_RZ = 0.001;
        ASSERT_EQ(f.run(), 0) << c.name;
        EXPECT_NEAR(f.cf.cpool_to_leafc, c.leafc_alloc, 1e-15) << c.name;
        EXPECT_NEAR(f.nf.sminn_to_npool, c.sminn_to_npool, 1e-15) << c.name;
        EXPECT_EQ(f.epv.n_limitation, c.n_limitation) << c.name;
        EXPECT_NEAR(f.epv.daily_gross_nimmob, 0.000088, 1e-15) << c.name;
    }
}

// A day without available carbon (an empty, ploughed or dormant stand) but
// with microbial demand above the mineral N: in exact arithmetic immobilisation
// takes all mineral N and the plant neither asks nor gets any. With these
// values sminn_RZ * potential_immob / sum_ndemand rounds one ulp above
// sminn_RZ; the plant uptake must not turn negative and the remaining demand
// of rounding size must not look like an N shortage that cuts photosynthesis
// on a day without any.
TEST(Allocation, ZeroPlantDemandOnAnNShortDayIsNoShortageOfThePlant)
{
    const double pairs[][2] = {{0.000118394, 0.000414729}, {0.000764657, 0.000778729}, {0.00031726, 0.00150945}};
    for (const auto& pr : pairs) {
        AllocFixture f;
        f.cf.psnsun_to_cpool = f.cf.psnshade_to_cpool = 0;
        f.cf.leaf_day_mr = f.cf.leaf_night_mr = f.cf.froot_mr = f.cf.softstem_mr = 0;
        f.ns.retransn = 0;
        f.ns.sminn_RZ = pr[0];
        f.nt.potential_immob = pr[1];
        ASSERT_EQ(f.run(), 0) << pr[0] << " " << pr[1];
        EXPECT_EQ(f.nf.sminn_to_npool, 0.0);
        EXPECT_EQ(f.nf.retransn_to_npool, 0.0);
        EXPECT_EQ(f.epv.n_limitation, 1);
        EXPECT_LE(f.epv.daily_gross_nimmob, pr[0]);  // never more than there is
        EXPECT_EQ(allocated_c(f.cf), 0.0);
    }
}

TEST(Allocation, NoMicrobialDemandOnAnNShortDay)
{
    AllocFixture f;
    f.nt.potential_immob = 0;
    f.nt.pmnf_l1s1 = f.nt.pmnf_l4s3 = 0;
    f.ns.sminn_RZ = 0.0001;  // below the plant demand 0.000112
    f.ns.retransn = 0.01;
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.epv.n_limitation, 1);
    EXPECT_EQ(f.epv.daily_gross_nimmob, 0.0);
    EXPECT_NEAR(f.nf.sminn_to_npool, 0.0001, 1e-15);  // all mineral N to the plant
    EXPECT_NEAR(f.nf.retransn_to_npool, 0.000012, 1e-15);
    EXPECT_NEAR(f.cf.litr1_hr, 0.39 * 0.01, 1e-15);  // not immobilising: not limited
}

TEST(Allocation, FloweringAddsFruit)
{
    AllocFixture f;
    f.epv.flowering = 1;
    f.ns.sminn_RZ = 1.0;
    ASSERT_EQ(f.run(), 0);
    // C per unit leaf C 3.125 + 0.5 * 1.25 = 3.75; N 0.07 + 0.5 / 25 = 0.09
    const double nlc = 0.005 / 3.75;
    EXPECT_NEAR(f.cf.cpool_to_fruitc, nlc * 0.5 * 0.5, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_fruitc_storage, nlc * 0.5 * 0.5, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_fruitn, nlc * 0.5 / 25 * 0.5, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_leafc, nlc * 0.5, 1e-15);
    EXPECT_NEAR(f.ns.sum_ndemand, 0.000088 + 0.005 * 0.09 / 3.75, 1e-15);
    EXPECT_NEAR(allocated_n(f.nf), 0.005 * 0.09 / 3.75, 1e-15);
}

TEST(Allocation, WoodyCompartments)
{
    AllocFixture f;
    f.epc.woody = 1;
    f.epc.alloc_frootc_leafc = 1.0;
    f.epc.alloc_newstemc_newleafc = 1.0;
    f.epc.alloc_crootc_stemc = 0.5;
    f.epc.alloc_newlivewoodc_newwoodc = 0.2;
    f.epc.GR_ratio = 0.3;
    f.epc.alloc_prop_curgrowth = 0.8;
    f.cf.psnsun_to_cpool = 0.01;
    f.cf.psnshade_to_cpool = 0;
    f.cf.leaf_day_mr = 0.0005;
    f.cf.leaf_night_mr = f.cf.froot_mr = 0;
    f.cf.livestem_mr = 0.0003;
    f.cf.livecroot_mr = 0.0002;
    f.cf.softstem_mr = 0.5;  // not counted for a woody plant
    f.ns.sminn_RZ = 1.0;
    ASSERT_EQ(f.run(), 0);
    // available 0.01 - 0.001 = 0.009; C per leaf C 1.3 (1 + 1 + 1.5) = 4.55;
    // N 1/25 + 1/50 + 0.2 * 1.5 / 50 + 0.8 * 1.5 / 500 = 0.0684
    const double nlc = 0.009 / 4.55;
    EXPECT_NEAR(f.cf.cpool_to_livestemc, nlc * 0.2 * 0.8, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_deadstemc_storage, nlc * 0.8 * 0.2, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_livecrootc, nlc * 0.5 * 0.2 * 0.8, 1e-15);
    EXPECT_NEAR(f.cf.cpool_to_deadcrootc_storage, nlc * 0.5 * 0.8 * 0.2, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_livestemn_storage, nlc * 0.2 / 50 * 0.2, 1e-15);
    EXPECT_NEAR(f.nf.npool_to_deadcrootn, nlc * 0.5 * 0.8 / 500 * 0.8, 1e-15);
    EXPECT_EQ(f.cf.cpool_to_softstemc, 0.0);
    EXPECT_EQ(f.nf.npool_to_softstemn, 0.0);
    EXPECT_NEAR(allocated_c(f.cf) * 1.3, 0.009, 1e-15);
    EXPECT_NEAR(allocated_n(f.nf), 0.009 * 0.0684 / 4.55, 1e-15);
}

TEST(Allocation, NoPhotosynthesisToCutIsAFatalError)
{
    AllocFixture f;
    f.cf.psnsun_to_cpool = f.cf.psnshade_to_cpool = 0;
    f.cf.leaf_day_mr = f.cf.leaf_night_mr = f.cf.froot_mr = f.cf.softstem_mr = 0;
    f.ns.sminn_RZ = 0.00001;
    f.ns.retransn = -1e-6;  // a deficit the plant cannot cover
    pvtest::Stdout out;
    const int rc = f.run();
    EXPECT_EQ(out.stop(), "FATAL ERROR: Negative GPP value (daily_allocation.c)\n");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(f.epv.n_limitation, 2);
    // the rest of the day's outputs are still computed
    EXPECT_GT(f.cf.litr1_hr, 0.0);
    EXPECT_NEAR(f.nf.soil4n_to_sminn, 0.0001, 1e-15);
}

// Spinup: no plant demand; microbial demand 2^-10 kgN m-2.
struct SpinupCase {
    const char* name;
    double naddfrac, sminn0, sminn_RZ;
    double nplus, sminn0_after, rz_after, denitrif;
    double fpi;  // share of the immobilising flux realised
};

// Names the case in test listings.
void PrintTo(const SpinupCase& c, std::ostream* os) { *os << c.name; }

class SpinupAllocation : public ::testing::TestWithParam<SpinupCase> {};

TEST_P(SpinupAllocation, AddsAShareOfTheDeficitAsDeposition)
{
    const SpinupCase& c = GetParam();
    AllocFixture f;
    f.cf.psnsun_to_cpool = f.cf.psnshade_to_cpool = 0;
    f.cf.leaf_day_mr = f.cf.leaf_night_mr = f.cf.froot_mr = f.cf.softstem_mr = 0;
    f.cs.litr4c = 0;
    f.nt.pmnf_l1s1 = 0.0009765625;
    f.nt.potential_immob = 0.0009765625;
    f.ns.sminn[0] = c.sminn0;
    f.ns.sminn_RZ = c.sminn_RZ;
    f.ns.ndep_src = 1.0;
    f.ns.sum_ndemand = -1;  // sentinel: not stored by the spinup variant
    ASSERT_EQ(f.run_spinup(c.naddfrac), 0) << c.name;
    const double added = c.sminn0_after - c.sminn0;
    EXPECT_EQ(f.nf.nplus, c.nplus) << c.name;
    EXPECT_EQ(f.ns.sminn[0], c.sminn0_after) << c.name;
    EXPECT_EQ(f.ns.sminn_RZ, c.rz_after) << c.name;
    EXPECT_EQ(f.ns.ndep_src, 1.0 + added) << c.name;
    EXPECT_NEAR(f.nf.sminn_to_denitrif, c.denitrif, 1e-18) << c.name;
    EXPECT_NEAR(f.nf.sminn_to_soil1n_l1, 0.0009765625 * c.fpi, 1e-18) << c.name;
    EXPECT_EQ(f.ns.sum_ndemand, -1) << c.name;
    EXPECT_EQ(f.epv.n_limitation, 9) << c.name;
}

// demand 2^-10 = 4/4096; values in 1/4096 for exact arithmetic
constexpr double Q = 1.0 / 4096;
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinupAllocation,
    ::testing::Values(
        // all root-zone N in the top layer: the addition lifts it exactly to the demand
        SpinupCase{"top layer only, naddfrac 1", 1.0, 2 * Q, 2 * Q, 2 * Q, 4 * Q, 4 * Q, 0.0, 1.0},
        // deficit reckoned against the top layer (1 of 2 in the root zone): 3 added, 1 surplus
        // denitrified at the dry proportion
        SpinupCase{"N also deeper, naddfrac 1", 1.0, 1 * Q, 2 * Q, 3 * Q, 4 * Q, 5 * Q, Q * 0.01, 1.0},
        SpinupCase{"naddfrac 0 reports the deficit only", 0.0, 2 * Q, 2 * Q, 2 * Q, 2 * Q, 2 * Q, 0.0, 0.5},
        SpinupCase{"naddfrac 0.5", 0.5, 2 * Q, 2 * Q, 2 * Q, 3 * Q, 3 * Q, 0.0, 0.75},
        SpinupCase{"no deficit", 1.0, 8 * Q, 8 * Q, 0.0, 8 * Q, 8 * Q, 4 * Q * 0.01, 1.0}));

TEST(SpinupAllocation, WithoutDeficitTheDayIsTheDailyAllocation)
{
    for (double sminn_RZ : {0.0075, 0.0001}) {  // with enough N the same day, and N short
        AllocFixture a;
        a.ns.sminn_RZ = sminn_RZ;
        a.ns.sminn[0] = sminn_RZ;
        a.ns.retransn = 0.0025;
        AllocFixture b = a;
        ASSERT_EQ(a.run(), 0);
        ASSERT_EQ(b.run_spinup(0.0), 0);
        // the spinup variant leaves sum_ndemand and n_limitation alone
        b.ns.sum_ndemand = a.ns.sum_ndemand;
        b.epv.n_limitation = a.epv.n_limitation;
        b.nf.nplus = a.nf.nplus;
        EXPECT_EQ(std::memcmp(&a.cf, &b.cf, sizeof a.cf), 0) << sminn_RZ;
        EXPECT_EQ(std::memcmp(&a.nf, &b.nf, sizeof a.nf), 0) << sminn_RZ;
        EXPECT_EQ(std::memcmp(&a.ns, &b.ns, sizeof a.ns), 0) << sminn_RZ;
        EXPECT_EQ(std::memcmp(&a.nt, &b.nt, sizeof a.nt), 0) << sminn_RZ;
        EXPECT_EQ(std::memcmp(&a.epv, &b.epv, sizeof a.epv), 0) << sminn_RZ;
    }
}

}  // namespace
