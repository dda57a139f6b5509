// Ploughing: the herbaceous plant and the residue turned in, the top soil
// layers mixed, the ploughed plant released to the litter day by day.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

ploughing_struct plough(double depth, double dc)
{
    ploughing_struct PLG{};
    PLG.PLG_flag = 1;
    PLG.mgmd = 0;
    PLG.PLGdepths_array = slot0(depth);
    PLG.dissolv_coeff_array = slot0(dc);
    return PLG;
}

// The soil column of the mixing tests: layers of 0.1, 0.2, 0.3 m ... with
// 30, 10 and 60 kg m-2 of water, 20, 14 and 10 degC, 40/40, 30/40 and 20/50 %
// sand/silt.
struct field {
    siteconst_struct sitec{};
    metvar_struct metv{};
    epvar_struct epv{};
    cstate_struct cs{};
    nstate_struct ns{};
    wstate_struct ws{};
    cflux_struct cf{};
    nflux_struct nf{};
    wflux_struct wf{};
    field()
    {
        const double dz[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
        const double w[N_SOILLAYERS] = {30, 10, 60, 100, 250, 260, 1800};
        double bottom = 0;
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            sitec.soillayer_thickness[l] = dz[l];
            sitec.soillayer_depth[l] = (bottom += dz[l]);
            ws.soilw[l] = w[l];
            ws.soilw_SUM += w[l];
            epv.vwc[l] = w[l] / (dz[l] * 1000);
            ns.sminn[l] = 0.001;
            metv.tsoil[l] = 8;
            sitec.sand[l] = 20, sitec.silt[l] = 50, sitec.clay[l] = 30;
        }
        sitec.soillayer_depth[0] = 0.1, sitec.soillayer_depth[1] = 0.3, sitec.soillayer_depth[2] = 0.6;
        ns.sminn[0] = 0.003, ns.sminn[2] = 0.0006;
        metv.tsoil[0] = 20, metv.tsoil[1] = 14, metv.tsoil[2] = 10;
        sitec.sand[0] = 40, sitec.silt[0] = 40, sitec.sand[1] = 30, sitec.silt[1] = 40;
        ws.canopyw = 0.5;
    }
};

TEST(Ploughing, MixesTheTopLayersByDepthClass)
{
    struct Case {
        double depth;
        const char* line;
        double soilw[3], sminn[3], tsoil, sand, silt;  // expected in the mixed layers
    };
    const Case cases[] = {
        // one layer: nothing to mix with
        {1, "Shallow ploughing at 0-10 cm (ploughing.c)\n", {30, 10, 60}, {0.003, 0.001, 0.0006}, 20, 40, 40},
        // 40 kg m-2 over 0.3 m; (0.1 x 20 + 0.2 x 14) / 0.3 = 16 degC
        {2, "Medium ploughing at 10-30 cm (ploughing.c)\n", {40.0 / 3, 80.0 / 3, 60}, {0.004 / 3, 0.008 / 3, 0.0006},
         16, 35, 40},
        // 100 kg m-2 over 0.6 m; (2 + 2.8 + 3) / 0.6 = 13 degC
        {3, "Deep ploughing at 30-60 cm (ploughing.c)\n", {100.0 / 6, 200.0 / 6, 50},
         {0.0046 / 6, 0.0092 / 6, 0.0138 / 6}, 13, 30, 130.0 / 3},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        ploughing_struct PLG = plough(k.depth, 0.1);
        field f;
        pvtest::Stdout out;
        ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws),
                  0);
        EXPECT_EQ(out.stop(), k.line);
        int n = static_cast<int>(k.depth);
        for (int l = 0; l < 3; ++l) {
            // the canopy water (0.5) falls on the top layer after the mixing
            double w = k.soilw[l] + (l == 0 ? 0.5 : 0);
            EXPECT_NEAR(f.ws.soilw[l], w, 1e-12) << k.depth << " " << l;
            EXPECT_NEAR(f.epv.vwc[l], w / (f.sitec.soillayer_thickness[l] * 1000), 1e-12) << k.depth << " " << l;
            EXPECT_NEAR(f.ns.sminn[l], k.sminn[l], 1e-15) << k.depth << " " << l;
            if (l >= n) continue;
            EXPECT_NEAR(f.metv.tsoil[l], k.tsoil, 1e-12) << k.depth << " " << l;
            EXPECT_NEAR(f.sitec.sand[l], k.sand, 1e-12) << k.depth << " " << l;
            EXPECT_NEAR(f.sitec.silt[l], k.silt, 1e-12) << k.depth << " " << l;
            EXPECT_NEAR(f.sitec.clay[l], 100 - k.sand - k.silt, 1e-12) << k.depth << " " << l;
        }
        EXPECT_EQ(f.metv.tsoil[3], 8);
        EXPECT_EQ(f.metv.tsoil_surface, f.metv.tsoil[0]);
        EXPECT_EQ(f.metv.tsoil_surface_pre, f.metv.tsoil[0]);
        // the canopy water stays in the ecosystem and the total follows the layers
        double sum = 0;
        for (double w : f.ws.soilw) sum += w;
        EXPECT_NEAR(f.ws.soilw_SUM, sum, 1e-9);
        EXPECT_NEAR(f.ws.soilw_SUM, 30 + 10 + 60 + 100 + 250 + 260 + 1800 + 0.5, 1e-9);
        EXPECT_EQ(f.ws.canopyw, 0);
        EXPECT_EQ(f.wf.canopyw_to_PLG, 0.5);
        EXPECT_EQ(f.ws.canopyw_PLGsnk, 0);
    }
}

TEST(Ploughing, RefusedDepthFailsWithoutMixingButThePlantIsPloughed)
{
    struct Case {
        double depth;
        const char* line;
    };
    const Case cases[] = {
        {1.5, "Error: incorrect ploughing depth data(1, 2 or 3) (ploughing.c)\n"},
        {0, "Error: missing ploughing depth data (ploughing.c)\n"},
        {4, "Error: missing ploughing depth data (ploughing.c)\n"},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        epconst_struct epc = mgmtest::plant_type();
        ploughing_struct PLG = plough(k.depth, 0.1);
        field f;
        f.cs.leafc = 0.1;
        pvtest::Stdout out;
        EXPECT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws),
                  1);
        EXPECT_EQ(out.stop(), k.line);
        EXPECT_EQ(f.ws.soilw[1], 10);
        EXPECT_EQ(f.metv.tsoil[0], 20);
        EXPECT_EQ(f.cs.leafc, 0);
    }

    // a release fraction outside 0 to 1 refuses the whole event
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    ploughing_struct PLG = plough(2, 1.5);
    field f;
    f.cs.leafc = 0.1;
    pvtest::Stdout out;
    EXPECT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws), 1);
    EXPECT_NE(out.stop().find("dissolv_coeff_array"), std::string::npos);
    EXPECT_EQ(f.cs.leafc, 0.1);
    EXPECT_EQ(f.ws.soilw[1], 10);
}

TEST(Ploughing, PlantAndStandingDeadEnterThePloughingPoolResidueTheLitter)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();  // storage_MGMmort 0.5
    ploughing_struct PLG = plough(1, 0.25);
    field f;
    cstate_struct& cs = f.cs;
    cs.leafc = 0.1, cs.leafc_storage = 0.04, cs.frootc = 0.2, cs.fruitc = 0.05;
    cs.softstemc = 0.08, cs.softstemc_transfer = 0.02, cs.gresp_storage = 0.01;
    cs.livestemc = 0.5, cs.livecrootc = 0.3;
    cs.litr1c_STDB = 0.01, cs.litr3c_STDB = 0.004, cs.STDBc = 0.014;
    cs.litr1c_strg_THN = 0.02, cs.litr2c_strg_MOW = 0.03, cs.litr4c_strg_HRV = 0.01, cs.cwdc_strg_THN = 0.3;
    f.ns.leafn = 0.004, f.ns.frootn = 0.004, f.ns.retransn = 0.001, f.ns.litr2n_strg_MOW = 0.001;
    f.ns.litr1n_STDB = 0.0002, f.ns.STDBn = 0.0002;
    f.cf.MOW_to_litr2c = 0.003;  // the day's release of the mowing residue, before ploughing
    pvtest::Stdout out;
    ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws), 0);
    out.stop();

    EXPECT_EQ(cs.leafc, 0);
    EXPECT_EQ(cs.frootc, 0);
    EXPECT_EQ(cs.fruitc, 0);
    EXPECT_EQ(cs.softstemc, 0);
    EXPECT_NEAR(cs.leafc_storage, 0.02, 1e-15);  // half of the reserves die with the plant
    EXPECT_EQ(cs.livestemc, 0.5);                 // woody pools are not ploughed
    EXPECT_EQ(cs.livecrootc, 0.3);
    EXPECT_EQ(cs.STDBc, 0);
    EXPECT_NEAR(cs.SNSCsrc, 0.014, 1e-15);
    EXPECT_EQ(f.ns.retransn, 0);
    // 0.1 + 0.02 + 0.2 + 0.05 + 0.08 + 0.01 + 0.005 + 0.014 (standing dead)
    EXPECT_NEAR(cs.PLGsnk, 0.479, 1e-15);

    // the residue of the cutting events goes to the litter of its type at
    // once, booked to its event's source; the woody residue stays
    EXPECT_NEAR(f.cf.CTDBc_to_PLG, 0.06, 1e-15);
    EXPECT_NEAR(f.nf.CTDBn_to_PLG, 0.001, 1e-15);
    EXPECT_EQ(cs.litr1c_strg_THN, 0);
    EXPECT_EQ(cs.litr2c_strg_MOW, 0);
    EXPECT_EQ(cs.litr4c_strg_HRV, 0);
    EXPECT_EQ(f.ns.litr2n_strg_MOW, 0);
    EXPECT_EQ(cs.cwdc_strg_THN, 0.3);
    EXPECT_NEAR(cs.THNsrc, 0.02, 1e-15);
    EXPECT_NEAR(cs.MOWsrc, 0.03, 1e-15);
    EXPECT_NEAR(cs.HRVsrc, 0.01, 1e-15);
    EXPECT_NEAR(f.ns.MOWsrc, 0.001, 1e-15);
    EXPECT_NEAR(f.cf.THN_to_litr1c, 0.02, 1e-15);
    EXPECT_NEAR(f.cf.MOW_to_litr2c, 0.033, 1e-15);
    EXPECT_NEAR(f.cf.HRV_to_litr4c, 0.01, 1e-15);
    EXPECT_NEAR(f.nf.MOW_to_litr2n, 0.001, 1e-15);

    // pool 1 = reserves 0.035 + 0.4 x 0.1 + 0.3 x 0.2 + 0.6 x 0.05 + 0.5 x 0.08 + standing dead 0.01 = 0.215
    // pool 2 = 0.3 x 0.1 + 0.3 x 0.2 + 0.2 x 0.05 + 0.2 x 0.08 = 0.116
    // pool 3 = 0.1 x 0.1 + 0.2 x 0.2 + 0.1 x 0.05 + 0.2 x 0.08 + standing dead 0.004 = 0.075
    // pool 4 = 0.2 x 0.1 + 0.2 x 0.2 + 0.1 x 0.05 + 0.1 x 0.08 = 0.073
    // a quarter of each reaches the litter on the day itself
    const double pool[4] = {0.215, 0.116, 0.075, 0.073};
    const double residue[4] = {0.02, 0.03, 0, 0.01};
    const double left[4] = {PLG.PLG_pool_litr1c, PLG.PLG_pool_litr2c, PLG.PLG_pool_litr3c, PLG.PLG_pool_litr4c};
    const double rel[4] = {f.cf.PLG_to_litr1c, f.cf.PLG_to_litr2c, f.cf.PLG_to_litr3c, f.cf.PLG_to_litr4c};
    const double litr[4] = {cs.litr1c, cs.litr2c, cs.litr3c, cs.litr4c};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(left[k], 0.75 * pool[k], 1e-15) << k;
        EXPECT_NEAR(rel[k], 0.25 * pool[k], 1e-15) << k;
        EXPECT_NEAR(litr[k], 0.25 * pool[k] + residue[k], 1e-15) << k;
    }
    EXPECT_NEAR(cs.PLG_cpool, 0.75 * 0.479, 1e-15);
    EXPECT_NEAR(cs.PLGsrc, 0.25 * 0.479, 1e-15);
    // nitrogen pool 1 = retranslocated 0.001 + 0.4 x 0.004 + 0.3 x 0.004 + standing dead 0.0002 = 0.004
    EXPECT_NEAR(PLG.PLG_pool_litr1n + f.nf.PLG_to_litr1n, 0.004, 1e-15);
    EXPECT_EQ(PLG.DC_act, 0.25);
}

TEST(Ploughing, PoolDecaysByTheReleaseFractionThenGoesWhole)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    ploughing_struct PLG{};
    PLG.PLG_flag = 1;
    PLG.mgmd = -1;
    PLG.DC_act = 0.5;
    const double P[4] = {1e-9, 5e-9, 2e-9, 1e-9};
    double* poolc[4] = {&PLG.PLG_pool_litr1c, &PLG.PLG_pool_litr2c, &PLG.PLG_pool_litr3c, &PLG.PLG_pool_litr4c};
    double* pooln[4] = {&PLG.PLG_pool_litr1n, &PLG.PLG_pool_litr2n, &PLG.PLG_pool_litr3n, &PLG.PLG_pool_litr4n};
    for (int k = 0; k < 4; ++k) *poolc[k] = P[k], *pooln[k] = P[k] / 10;
    field f;
    double* litrc[4] = {&f.cs.litr1c, &f.cs.litr2c, &f.cs.litr3c, &f.cs.litr4c};

    // labile 1e-9 x 0.5^d: above 1e-10 before the releases of days 1 to 4
    for (int d = 1; d <= 4; ++d) {
        ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws),
                  0);
        double frac = std::pow(0.5, d);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(*poolc[k], P[k] * frac, 1e-21) << d << " " << k;
            EXPECT_NEAR(*litrc[k], P[k] * (1 - frac), 1e-21) << d << " " << k;
        }
        EXPECT_NEAR(f.cs.PLG_cpool, 9e-9 * frac, 1e-21) << d;
    }
    // day 5 starts with 6.25e-11 of labile carbon: everything is released
    ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &f.cf, &f.nf, &f.wf, &f.cs, &f.ns, &f.ws), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(*poolc[k], 0) << k;
        EXPECT_EQ(*pooln[k], 0) << k;
        EXPECT_NEAR(*litrc[k], P[k], 1e-21) << k;
    }
    EXPECT_EQ(f.cs.PLG_cpool, 0);
    EXPECT_EQ(f.ns.PLG_npool, 0);
    EXPECT_NEAR(f.cs.PLGsrc, 9e-9, 1e-21);
    EXPECT_NEAR(f.ns.PLGsrc, 9e-10, 1e-21);
}

TEST(Ploughing, BooksStayClosedAndNothingLeavesTheSite)
{
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();
    field f;
    mgmtest::stand s;
    s.ws.soilw_SUM = 0;
    for (int l = 0; l < N_SOILLAYERS; ++l) s.ws.soilw_SUM += (s.ws.soilw[l] = f.ws.soilw[l]);
    ploughing_struct PLG = plough(3, 0.2);
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns), w0 = mgmtest::water_books(s.ws);
    const double sc0 = mgmtest::site_carbon_books(s.cs), sn0 = mgmtest::site_nitrogen_books(s.ns);
    pvtest::Stdout out;
    ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    out.stop();
    EXPECT_GT(s.wf.canopyw_to_PLG, 0);
    EXPECT_GT(s.cf.CTDBc_to_PLG, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::water_books(s.ws), w0, 1e-9);
    // nothing left the site: the residue and the standing dead biomass were
    // turned in, not deleted or sent to the ploughing sink
    EXPECT_NEAR(mgmtest::site_carbon_books(s.cs), sc0, 1e-12);
    EXPECT_NEAR(mgmtest::site_nitrogen_books(s.ns), sn0, 1e-12);

    PLG.mgmd = -1;
    c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns);
    ASSERT_EQ(ploughing(&ctrl, &epc, &f.sitec, &f.metv, &f.epv, &PLG, &s.cf, &s.nf, &s.wf, &s.cs, &s.ns, &s.ws), 0);
    EXPECT_GT(s.cf.PLG_to_litr1c, 0);
    EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12);
    EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12);
    EXPECT_NEAR(mgmtest::site_carbon_books(s.cs), sc0, 1e-12);
    EXPECT_NEAR(mgmtest::site_nitrogen_books(s.ns), sn0, 1e-12);
}

}  // namespace
