// First-day plant pools, soil at field capacity, and the zeroing of the
// state, flux and run-total records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/firstday.h"
#include "run/make_zero_flux_struct.h"
#include "run/presim_state_init.h"
#include "run/zero_srcsnk.h"
#include "test_util.h"

namespace {

constexpr double EPS = 1e-12;

struct FirstDay {
    siteconst_struct sitec{};
    epconst_struct epc{};
    cinit_struct cinit{};
    epvar_struct epv{};
    phenarray_struct phen{};
    cstate_struct cs{};
    nstate_struct ns{};
    metvar_struct metv{};

    FirstDay(int predays_transfer, int remdays_transfer, int predays_litfall, int remdays_litfall)
    {
        phen.predays_transfer = {predays_transfer, 0};
        phen.remdays_transfer = {remdays_transfer, 0};
        phen.predays_litfall = {predays_litfall, 0};
        phen.remdays_litfall = {remdays_litfall, 0};
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.vwc_fc[l] = 0.30 + 0.01 * l;
            sitec.psi_fc[l] = -0.033;
            sitec.hydr_conduct_fc[l] = 1e-7 * (l + 1);
            sitec.hydr_diffus_fc[l] = 1e-6 * (l + 1);
        }
        sitec.tair_annavg = 9.5;
        epc.GR_ratio = 0.3;
        epc.leaf_cn = 25;
        epc.froot_cn = 40;
        epc.fruit_cn = 50;
        epc.softstem_cn = 60;
        epc.livewood_cn = 50;
        epc.deadwood_cn = 500;
    }
    int run() { return firstday(&sitec, &epc, &cinit, &epv, &phen, &cs, &ns, &metv); }
};

TEST(Firstday, EvergreenGrassWithTransferAndLitterfallBeforeTheStart)
{
    auto s = std::make_unique<FirstDay>(10, 20, 5, 15);
    s->epc.woody = 0;
    s->epc.evergreen = 1;
    s->epc.leaf_turnover = s->epc.froot_turnover = s->epc.fruit_turnover = s->epc.softstem_turnover = 0.5;
    s->epc.alloc_frootc_leafc = 1.0;
    s->epc.alloc_fruitc_leafc = 0.5;
    s->epc.alloc_softstemc_leafc = 0.25;
    s->cinit.max_leafc = 0.2;
    s->cs.leafc_storage = 9;  // reserves start empty
    s->cs.cpool = 9;
    s->ns.retransn = 9;
    s->cs.deadstemc = 0.42;  // wood of a non-woody plant is left as read
    ASSERT_EQ(s->run(), 0);
    const cstate_struct& cs = s->cs;
    const nstate_struct& ns = s->ns;

    // Before the start: transfer pools are the turnover share of the maximum
    // (leaf 0.1, froot 0.1, fruit 0.05, soft stem 0.025), displayed pools the
    // rest; 10 of 30 transfer days have passed, so a third of each transfer
    // pool has grown; then 5 of 20 litterfall days, each displayed pool
    // losing turnover 0.5 x 0.25 = 0.125 of itself.
    EXPECT_NEAR(cs.leafc_transfer, 0.1 * 2 / 3, EPS);
    EXPECT_NEAR(cs.leafc, (0.1 + 0.1 / 3) * 0.875, EPS);
    EXPECT_NEAR(cs.frootc_transfer, 0.1 * 2 / 3, EPS);
    EXPECT_NEAR(cs.frootc, (0.1 + 0.1 / 3) * 0.875, EPS);
    EXPECT_NEAR(cs.fruitc_transfer, 0.05 * 2 / 3, EPS);
    EXPECT_NEAR(cs.fruitc, (0.05 + 0.05 / 3) * 0.875, EPS);
    EXPECT_NEAR(cs.softstemc_transfer, 0.025 * 2 / 3, EPS);
    EXPECT_NEAR(cs.softstemc, (0.025 + 0.025 / 3) * 0.875, EPS);
    // Nitrogen from the pools before litterfall, which removes carbon only.
    EXPECT_NEAR(ns.leafn, 0.1 / 25 * 4 / 3, EPS);
    EXPECT_NEAR(ns.leafn_transfer, 0.1 / 25 * 2 / 3, EPS);
    EXPECT_NEAR(ns.frootn, 0.1 / 40 * 4 / 3, EPS);
    EXPECT_NEAR(ns.fruitn_transfer, 0.05 / 50 * 2 / 3, EPS);
    EXPECT_NEAR(ns.softstemn, 0.025 / 60 * 4 / 3, EPS);
    // Growth respiration for the transfer pools left: 0.3 x (0.1 + 0.1 + 0.05 + 0.025) x 2/3.
    EXPECT_NEAR(cs.gresp_transfer, 0.3 * 0.275 * 2 / 3, EPS);
    EXPECT_EQ(cs.leafc_storage, 0);
    EXPECT_EQ(cs.cpool, 0);
    EXPECT_EQ(ns.retransn, 0);
    EXPECT_EQ(cs.deadstemc, 0.42);
    EXPECT_EQ(cs.livestemc_transfer, 0);
    // Evergreen: the turnover share of each maximum is shed evenly over the year.
    EXPECT_NEAR(s->epv.day_leafc_litfall_increment, 0.5 * 0.2 / 365, EPS);
    EXPECT_NEAR(s->epv.day_frootc_litfall_increment, 0.5 * 0.2 / 365, EPS);
    EXPECT_NEAR(s->epv.day_fruitc_litfall_increment, 0.5 * 0.1 / 365, EPS);
    EXPECT_NEAR(s->epv.day_softstemc_litfall_increment, 0.5 * 0.05 / 365, EPS);

    // Soil at field capacity and no stress.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        EXPECT_EQ(s->epv.vwc[l], s->sitec.vwc_fc[l]);
        EXPECT_EQ(s->epv.hydr_conduct_E[l], s->sitec.hydr_conduct_fc[l]);
        EXPECT_EQ(s->epv.hydr_diffus_S[l], s->sitec.hydr_diffus_fc[l]);
        EXPECT_NEAR(s->epv.pF[l], std::log10(330.0), EPS);  // -0.033 MPa = 330 cm of water
        EXPECT_EQ(s->epv.m_soilstress_layer[l], 1);
    }
    EXPECT_EQ(s->epv.vwc_avg, 0.30);
    EXPECT_EQ(s->metv.tsoil_surface_pre, 9.5);
    EXPECT_EQ(s->metv.tsoil_avg, 9.5);
    EXPECT_EQ(s->epv.m_soilstress, 1);
}

TEST(Firstday, DeciduousTreeBuildsWoodFromTheNewLeaves)
{
    auto s = std::make_unique<FirstDay>(0, 30, 10, 10);  // no transfer days passed: nothing moves
    s->epc.woody = 1;
    s->epc.evergreen = 0;
    s->epc.leaf_turnover = s->epc.froot_turnover = s->epc.fruit_turnover = s->epc.softstem_turnover = 1.0;
    s->epc.alloc_frootc_leafc = 1.0;
    s->epc.alloc_fruitc_leafc = 0;
    s->epc.alloc_newstemc_newleafc = 2.0;
    s->epc.alloc_newlivewoodc_newwoodc = 0.1;
    s->epc.alloc_crootc_stemc = 0.3;
    s->epc.livewood_turnover = 0.7;
    s->cinit.max_leafc = 0.3;
    s->cinit.max_stemc = 5.0;
    s->cs.softstemc = 0.11;  // soft stem of a woody plant is left as read
    ASSERT_EQ(s->run(), 0);
    const cstate_struct& cs = s->cs;
    const nstate_struct& ns = s->ns;

    // All leaves and fine roots wait in transfer (turnover 1).
    EXPECT_EQ(cs.leafc, 0);
    EXPECT_NEAR(cs.leafc_transfer, 0.3, EPS);
    EXPECT_NEAR(cs.frootc_transfer, 0.3, EPS);
    // New stem 0.3 x 2 = 0.6, of which 0.06 live; live stem 0.06 / 0.7.
    const double livestem = 0.06 / 0.7;
    const double deadstem = 5.0 - 0.06 - livestem - 0.54;
    EXPECT_NEAR(cs.livestemc_transfer, 0.06, EPS);
    EXPECT_NEAR(cs.livestemc, livestem, EPS);
    EXPECT_NEAR(cs.deadstemc_transfer, 0.54, EPS);
    EXPECT_NEAR(cs.deadstemc, deadstem, EPS);
    EXPECT_NEAR(cs.livecrootc_transfer, 0.3 * 0.06, EPS);
    EXPECT_NEAR(cs.livecrootc, 0.3 * livestem, EPS);
    EXPECT_NEAR(cs.deadcrootc_transfer, 0.3 * 0.54, EPS);
    EXPECT_NEAR(cs.deadcrootc, 0.3 * deadstem, EPS);
    EXPECT_EQ(cs.softstemc, 0.11);
    EXPECT_EQ(cs.softstemc_transfer, 0);
    // Live wood at the live-wood C:N, dead wood at the dead-wood C:N.
    EXPECT_NEAR(ns.leafn_transfer, 0.3 / 25, EPS);
    EXPECT_NEAR(ns.livestemn, livestem / 50, EPS);
    EXPECT_NEAR(ns.livecrootn_transfer, 0.018 / 50, EPS);
    EXPECT_NEAR(ns.deadstemn, deadstem / 500, EPS);
    EXPECT_NEAR(ns.deadcrootn_transfer, 0.162 / 500, EPS);
    // 0.3 x (leaf 0.3 + froot 0.3) + 0.3 x (0.06 + 0.54 + 0.018 + 0.162).
    EXPECT_NEAR(cs.gresp_transfer, 0.18 + 0.3 * 0.78, EPS);
    // Deciduous: no litterfall increments; wood turnover from the live pools.
    EXPECT_EQ(s->epv.day_leafc_litfall_increment, 0);
    EXPECT_EQ(s->epv.day_frootc_litfall_increment, 0);
    EXPECT_NEAR(s->epv.day_livestemc_turnover_increment, 0.06 / 365, EPS);
    EXPECT_NEAR(s->epv.day_livecrootc_turnover_increment, 0.018 / 365, EPS);
}

TEST(Firstday, StemMaximumBelowTheNewWoodLeavesNoNegativeDeadWood)
{
    auto s = std::make_unique<FirstDay>(0, 30, 0, 30);
    s->epc.woody = 1;
    s->epc.leaf_turnover = s->epc.froot_turnover = 1.0;
    s->epc.alloc_newstemc_newleafc = 2.0;
    s->epc.alloc_newlivewoodc_newwoodc = 0.1;
    s->epc.alloc_crootc_stemc = 0.3;
    s->epc.livewood_turnover = 0.7;
    s->cinit.max_leafc = 0.3;
    s->cinit.max_stemc = 0.1;  // < 0.06 + 0.086 + 0.54
    ASSERT_EQ(s->run(), 0);
    EXPECT_EQ(s->cs.deadstemc, 0);
    EXPECT_EQ(s->cs.deadcrootc, 0);
    EXPECT_EQ(s->ns.deadstemn, 0);
}

TEST(Firstday, RefusesWhatWouldPutANotANumberIntoThePools)
{
    {
        auto s = std::make_unique<FirstDay>(0, 30, 0, 30);
        s->epc.woody = 1;
        s->epc.livewood_turnover = 0;  // live stem = new live wood / turnover
        s->cinit.max_leafc = 0.3;
        s->epc.leaf_turnover = 1;
        s->epc.alloc_newstemc_newleafc = 2.0;
        s->epc.alloc_newlivewoodc_newwoodc = 0.1;
        pvtest::Stdout out;
        EXPECT_EQ(s->run(), 1);
        EXPECT_EQ(out.stop(), "Error in firstday(): livewood turnover must be above 0 for a woody plant (0)\n");
        EXPECT_EQ(s->cs.livestemc, 0);
        EXPECT_TRUE(std::isfinite(s->cs.deadstemc));
        // The rest of the first day is still set up.
        EXPECT_EQ(s->epv.vwc[3], s->sitec.vwc_fc[3]);
        EXPECT_EQ(s->metv.tsoil_avg, 9.5);
    }
    auto s = std::make_unique<FirstDay>(0, 30, 0, 30);
    s->phen.predays_transfer.clear();
    pvtest::Stdout out;
    EXPECT_EQ(s->run(), 1);
    EXPECT_NE(out.stop().find("Error in firstday()"), std::string::npos);
    EXPECT_EQ(s->epv.psi[0], -0.033);
}

TEST(Zeroing, PresimAndZeroFluxClearEveryFieldAndZeroSrcsnkLeavesThinningAndMowingSources)
{
    auto ws = std::make_unique<wstate_struct>();
    auto cs = std::make_unique<cstate_struct>();
    auto ns = std::make_unique<nstate_struct>();
    auto cinit = std::make_unique<cinit_struct>();
    auto sum = std::make_unique<summary_struct>();
    // Fill every byte with a non-zero pattern; zeroing must clear them all.
    auto fill = [](auto* rec) {
        double* d = reinterpret_cast<double*>(rec);
        for (std::size_t i = 0; i < sizeof *rec / sizeof(double); ++i) d[i] = 1.5;
    };
    auto all_zero = [](const auto* rec) {
        const double* d = reinterpret_cast<const double*>(rec);
        for (std::size_t i = 0; i < sizeof *rec / sizeof(double); ++i)
            if (d[i] != 0) return false;
        return true;
    };
    fill(ws.get());
    fill(cs.get());
    fill(ns.get());
    fill(cinit.get());
    presim_state_init(ws.get(), cs.get(), ns.get(), cinit.get());
    EXPECT_TRUE(all_zero(ws.get()));
    EXPECT_TRUE(all_zero(cs.get()));
    EXPECT_TRUE(all_zero(ns.get()));
    EXPECT_TRUE(all_zero(cinit.get()));

    auto wf = std::make_unique<wflux_struct>();
    auto cf = std::make_unique<cflux_struct>();
    auto nf = std::make_unique<nflux_struct>();
    fill(wf.get());
    fill(cf.get());
    fill(nf.get());
    make_zero_flux_struct(wf.get(), cf.get(), nf.get());
    EXPECT_TRUE(all_zero(wf.get()));
    EXPECT_TRUE(all_zero(cf.get()));
    EXPECT_TRUE(all_zero(nf.get()));

    fill(ws.get());
    fill(cs.get());
    fill(ns.get());
    fill(sum.get());
    zero_srcsnk(cs.get(), ns.get(), ws.get(), sum.get());
    EXPECT_EQ(ws->prcp_src, 0);
    EXPECT_EQ(ws->balance, 0);
    EXPECT_EQ(ws->soilw_SUM, 1.5);  // stores untouched
    EXPECT_EQ(cs->SNSCsrc, 0);
    EXPECT_EQ(cs->PLG_cpool, 0);
    EXPECT_EQ(cs->balance, 0);
    EXPECT_EQ(cs->leafc, 1.5);
    EXPECT_EQ(cs->THNsrc, 1.5);
    EXPECT_EQ(cs->MOWsrc, 1.5);
    EXPECT_EQ(cs->THN_transportC, 1.5);
    EXPECT_EQ(ns->BNDRYsrc, 0);
    EXPECT_EQ(ns->sum_ndemand, 0);
    EXPECT_EQ(ns->THNsrc, 1.5);
    EXPECT_EQ(ns->MOWsrc, 1.5);
    EXPECT_EQ(ns->THN_transportN, 1.5);
    EXPECT_EQ(sum->cum_nee, 0);
    EXPECT_EQ(sum->vwc_annavg, 0);
    EXPECT_EQ(sum->sminn, 0);
    EXPECT_EQ(sum->daily_npp, 1.5);  // daily fluxes are set by the summary itself
}

}  // namespace
