// Whole-plant mortality and fire on hand-built stands.
#include <gtest/gtest.h>

#include <memory>

#include "growth/growth.h"
#include "run/check_balance.h"
#include "test_util.h"

namespace {

constexpr double EPS = 1e-14;

struct Stand {
    control_struct ctrl{};
    epconst_struct epc{};
    cstate_struct cs{};
    cflux_struct cf{};
    nstate_struct ns{};
    nflux_struct nf{};

    explicit Stand(bool woody)
    {
        epc.woody = woody ? 1 : 0;
        epc.leaflitr_flab = 0.2, epc.leaflitr_fucel = 0.3, epc.leaflitr_fscel = 0.3, epc.leaflitr_flig = 0.2;
        epc.frootlitr_flab = 0.3, epc.frootlitr_fucel = 0.3, epc.frootlitr_fscel = 0.2, epc.frootlitr_flig = 0.2;
        epc.fruitlitr_flab = 0.5, epc.fruitlitr_fucel = 0.2, epc.fruitlitr_fscel = 0.2, epc.fruitlitr_flig = 0.1;
        epc.softstemlitr_flab = 0.1, epc.softstemlitr_fucel = 0.4, epc.softstemlitr_fscel = 0.3,
        epc.softstemlitr_flig = 0.2;
        epc.leaf_cn = 25, epc.froot_cn = 40, epc.fruit_cn = 30, epc.softstem_cn = 60, epc.livewood_cn = 50;
        epc.deadwood_cn = 500;

        // Every pool stocked; leaf N deliberately richer (C:N 20) than the EPC leaf C:N.
        double* c[] = {&cs.leafc, &cs.leafc_storage, &cs.leafc_transfer, &cs.frootc, &cs.frootc_storage,
                       &cs.frootc_transfer, &cs.fruitc, &cs.fruitc_storage, &cs.fruitc_transfer,
                       &cs.gresp_storage, &cs.gresp_transfer};
        double* n[] = {&ns.leafn, &ns.leafn_storage, &ns.leafn_transfer, &ns.frootn, &ns.frootn_storage,
                       &ns.frootn_transfer, &ns.fruitn, &ns.fruitn_storage, &ns.fruitn_transfer};
        for (double* p : c) *p = 0.5;
        for (double* p : n) *p = 0.025;
        cs.leafc = 1.0;
        ns.leafn = 0.05;
        ns.retransn = 0.004;
        if (woody) {
            cs.livestemc = 2.0, ns.livestemn = 0.04;
            cs.deadstemc = 10.0, ns.deadstemn = 0.02;
            cs.livecrootc = 0.6, ns.livecrootn = 0.012;
            cs.deadcrootc = 3.0, ns.deadcrootn = 0.006;
            for (double* p : {&cs.livestemc_storage, &cs.livestemc_transfer, &cs.deadstemc_storage,
                              &cs.deadstemc_transfer, &cs.livecrootc_storage, &cs.livecrootc_transfer,
                              &cs.deadcrootc_storage, &cs.deadcrootc_transfer})
                *p = 0.1;
            for (double* p : {&ns.livestemn_storage, &ns.livestemn_transfer, &ns.deadstemn_storage,
                              &ns.deadstemn_transfer, &ns.livecrootn_storage, &ns.livecrootn_transfer,
                              &ns.deadcrootn_storage, &ns.deadcrootn_transfer})
                *p = 0.002;
        } else {
            cs.softstemc = 0.4, ns.softstemn = 0.008;
            cs.softstemc_storage = cs.softstemc_transfer = 0.05;
            ns.softstemn_storage = ns.softstemn_transfer = 0.001;
        }
        cs.cwdc = 4.0, ns.cwdn = 0.008;
        cs.litr1c = 0.2, cs.litr2c = 0.3, cs.litr3c = 0.1, cs.litr4c = 0.4;
        ns.litr1n = 0.01, ns.litr2n = 0.006, ns.litr3n = 0.002, ns.litr4n = 0.004;
        cs.soil1c = 1, ns.soil1n = 0.1;
    }

    // Today's balance of each element (stores plus sinks against sources).
    void balances(double* c, double* n)
    {
        check_carbon_balance(&cs, 1, c);
        check_nitrogen_balance(&ns, 1, n);
    }
    int run(int simyr = 0) { return mortality(&ctrl, &epc, &cs, &cf, &ns, &nf, simyr); }
};

TEST(Mortality, WoodyStandLosesToLitterDebrisAndFireWithoutLosingMass)
{
    auto s = std::make_unique<Stand>(true);
    s->epc.daily_mortality_turnover = 0.01;
    s->epc.daily_fire_turnover = 0.02;
    double c0, n0, c1, n1;
    s->balances(&c0, &n0);
    ASSERT_EQ(s->run(), 0);
    s->balances(&c1, &n1);
    EXPECT_NEAR(c1, c0, EPS);
    EXPECT_NEAR(n1, n0, EPS);

    const cflux_struct& cf = s->cf;
    const nflux_struct& nf = s->nf;
    // Leaves: 1% into litter by the leaf litter fractions, then 2% of the rest burns.
    EXPECT_NEAR(cf.m_leafc_to_litr1c, 0.01 * 0.2, EPS);
    EXPECT_NEAR(cf.m_leafc_to_litr2c, 0.01 * 0.3, EPS);
    EXPECT_NEAR(cf.m_leafc_to_fire, 0.99 * 0.02, EPS);
    // Leaf N follows the EPC leaf C:N (25), not the leaf's own C:N (20).
    EXPECT_NEAR(nf.m_leafn_to_litr1n, 0.002 / 25, EPS);
    EXPECT_NEAR(nf.m_leafn_to_fire, 0.0198 / 25, EPS);
    EXPECT_NEAR(s->ns.leafn, 0.05 - 0.01 / 25 - 0.0198 / 25, EPS);
    // Dead stem: mortality plus the unburnt 80% of the fire share to debris;
    // 20% of the fire share of the rest burns.
    EXPECT_NEAR(cf.m_deadstemc_to_cwdc, 10 * (0.01 + 0.8 * 0.02), EPS);
    EXPECT_NEAR(cf.m_deadstemc_to_fire, (10 - 0.26) * 0.02 * 0.2, EPS);
    EXPECT_NEAR(s->cs.deadstemc, 9.74 - 0.03896, EPS);
    // Live stem wood enters the debris at the dead-wood C:N, its surplus N the labile litter.
    EXPECT_NEAR(nf.m_livestemn_to_cwdn, 0.02 / 500, EPS);
    EXPECT_NEAR(nf.m_livestemn_to_litr1n, 0.01 * 0.04 - 0.02 / 500, EPS);
    EXPECT_NEAR(nf.m_retransn_to_litr1n, 0.01 * 0.004, EPS);
    // Reserves go to the labile litter at the mortality rate.
    EXPECT_NEAR(cf.m_deadcrootc_transfer_to_litr1c, 0.001, EPS);
    EXPECT_NEAR(cf.m_gresp_storage_to_litr1c, 0.005, EPS);
    // Debris gains the four wood fluxes, then burns at 0.3 of the fire rate.
    const double cwd = 4.0 + 0.02 + 0.26 + 0.006 + 3.0 * 0.026;
    EXPECT_NEAR(cf.m_cwdc_to_fire, cwd * 0.02 * 0.3, EPS);
    EXPECT_NEAR(s->cs.cwdc, cwd * (1 - 0.006), EPS);
    // No soft stem in a woody stand.
    EXPECT_EQ(cf.m_softstemc_to_litr1c, 0);
    EXPECT_EQ(cf.m_softstemc_to_fire, 0);
    // Soil organic matter is untouched.
    EXPECT_EQ(s->cs.soil1c, 1);
}

TEST(Mortality, GrassStandKillsSoftStemAndConserves)
{
    auto s = std::make_unique<Stand>(false);
    s->epc.daily_mortality_turnover = 0.01;
    s->epc.daily_fire_turnover = 0.02;
    double c0, n0, c1, n1;
    s->balances(&c0, &n0);
    const double litter_c0 = s->cs.litr1c + s->cs.litr2c + s->cs.litr3c + s->cs.litr4c;
    ASSERT_EQ(s->run(), 0);
    s->balances(&c1, &n1);
    EXPECT_NEAR(c1, c0, EPS);
    EXPECT_NEAR(n1, n0, EPS);

    EXPECT_NEAR(s->cf.m_softstemc_to_litr2c, 0.01 * 0.4 * 0.4, EPS);
    EXPECT_NEAR(s->nf.m_softstemn_to_litr2n, 0.0016 / 60, EPS);
    EXPECT_NEAR(s->cf.m_softstemc_storage_to_litr1c, 0.0005, EPS);
    EXPECT_NEAR(s->cf.m_softstemc_to_fire, 0.4 * 0.99 * 0.02, EPS);
    EXPECT_NEAR(s->cf.m_fruitc_to_litr1c, 0.01 * 0.5 * 0.5, EPS);
    EXPECT_EQ(s->cf.m_deadstemc_to_cwdc, 0);
    EXPECT_NEAR(s->cs.cwdc, 4.0 * (1 - 0.02 * 0.3), EPS);  // no wood to debris; debris still burns

    // Litter gains exactly the whole-plant mortality and loses its fire share.
    const cflux_struct& f = s->cf;
    const double killed = 0.01 * (1.0 + 0.5 + 0.5 + 0.4) + 0.01 * (8 * 0.5 + 2 * 0.05);
    const double burnt = f.m_litr1c_to_fire + f.m_litr2c_to_fire + f.m_litr3c_to_fire + f.m_litr4c_to_fire;
    EXPECT_NEAR(s->cs.litr1c + s->cs.litr2c + s->cs.litr3c + s->cs.litr4c, litter_c0 + killed - burnt, EPS);
    EXPECT_NEAR(burnt, (litter_c0 + killed) * 0.02, EPS);
}

TEST(Mortality, LitterFireNitrogenIsLimitedByTheCarbonFluxTimesCN)
{
    auto s = std::make_unique<Stand>(false);
    s->epc.daily_mortality_turnover = 0;
    s->epc.daily_fire_turnover = 0.02;
    s->cs.litr2c = 0;      // N but no carbon
    s->ns.litr2n = 0.01;
    s->cs.litr4c = 0.3;    // C:N 0.5, below 1
    s->ns.litr4n = 0.6;
    ASSERT_EQ(s->run(), 0);
    EXPECT_EQ(s->nf.m_litr2n_to_fire, 0);
    EXPECT_NEAR(s->nf.m_litr4n_to_fire, 0.3 * 0.02 * (0.3 / 0.6), EPS);  // not 0.6 x 0.02
    EXPECT_NEAR(s->nf.m_litr1n_to_fire, 0.01 * 0.02, EPS);               // C:N 20: the share binds
    EXPECT_EQ(s->cf.m_leafc_to_litr1c, 0);                               // no mortality
}

TEST(Mortality, WithoutFireNothingBurnsAndWithoutEitherRateNothingChanges)
{
    struct Case {
        double mort, fire;
    } cases[] = {{0.01, 0}, {0, 0}};
    for (const Case& c : cases) {
        auto s = std::make_unique<Stand>(true);
        s->epc.daily_mortality_turnover = c.mort;
        s->epc.daily_fire_turnover = c.fire;
        const cstate_struct cs0 = s->cs;
        const nstate_struct ns0 = s->ns;
        ASSERT_EQ(s->run(), 0);
        EXPECT_EQ(s->cs.fire_snk, cs0.fire_snk) << c.mort;
        EXPECT_EQ(s->ns.fire_snk, ns0.fire_snk) << c.mort;
        EXPECT_EQ(s->cf.m_leafc_to_fire, 0) << c.mort;
        EXPECT_EQ(s->nf.m_cwdn_to_fire, 0) << c.mort;
        // Dead stem and debris change by the whole-plant mortality alone.
        EXPECT_NEAR(s->cs.deadstemc, cs0.deadstemc * (1 - c.mort), EPS) << c.mort;
        EXPECT_NEAR(s->cs.cwdc, cs0.cwdc + c.mort * (2.0 + 10.0 + 0.6 + 3.0), EPS) << c.mort;
        EXPECT_NEAR(s->ns.leafn, ns0.leafn - c.mort * 1.0 / 25, EPS) << c.mort;
    }
}

TEST(Mortality, YearlyRatesOutsideSpinupEpcRateInSpinup)
{
    struct Case {
        int flag, spinup, simyr;
        double mort;
    } cases[] = {
        {1, 0, 1, 0.73 / 365.0},  // normal run, year 1
        {1, 2, 0, 0.365 / 365.0}, // transient run, year 0
        {1, 1, 1, 0.0005},        // spinup: EPC rate
        {0, 0, 1, 0.0005},        // no yearly data
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<Stand>(false);
        s->epc.daily_mortality_turnover = 0.0005;
        s->epc.wpm_array = {0.365, 0.73};
        s->epc.leaflitr_flab = 1, s->epc.leaflitr_fucel = s->epc.leaflitr_fscel = s->epc.leaflitr_flig = 0;
        s->ctrl.varWPM_flag = c.flag;
        s->ctrl.spinup = c.spinup;
        ASSERT_EQ(s->run(c.simyr), 0);
        EXPECT_NEAR(s->cf.m_leafc_to_litr1c, c.mort * 1.0, 1e-17) << c.flag << c.spinup;
    }

    auto s = std::make_unique<Stand>(false);
    s->epc.wpm_array = {0.365, 0.73};
    s->ctrl.varWPM_flag = 1;
    pvtest::Stdout out;
    EXPECT_EQ(s->run(2), 1);
    EXPECT_EQ(out.stop(),
              "Error in mortality(): no yearly whole-plant mortality for simulation year 2 (2 years given)\n");
}

}  // namespace
