// The opt-in canopy extensions: each against a hand-worked or published
// number, and the described canopy where its switch is off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/message.h"
#include "canopy/canopy.h"
#include "test_util.h"

namespace {

// FAO-56 (Allen et al. 1998), example 11: Rio de Janeiro (22 deg 54' S) on
// 15 May, Tmax 25.1 degC, Tmin 19.1 degC, actual vapour pressure 2.1 kPa,
// shortwave 14.5 MJ m-2 d-1 against a clear-sky 18.8 (examples 8 and 10):
// Rnl = 3.5 MJ m-2 d-1.
TEST(CanopyExtensions, NetLongwaveIsThatOfTheFao56Example)
{
    metvar_struct m{};
    m.tmax = 25.1;
    m.tmin = 19.1;
    m.tday = 22.0;
    m.vpd = 610.7 * std::exp(17.38 * 22.0 / (239.0 + 22.0)) - 2100.0;
    m.dayl = 40000.0;
    m.swavgfd = 14.5e6 / m.dayl;
    const double rnl = net_longwave(&m, -22.9, 0.0, 134);
    EXPECT_NEAR(rnl * 86400.0 / 1e6, 3.5, 0.05);
    // a clear sky loses more, an overcast one less (Rs/Rso limited to 0.25-1)
    m.swavgfd = 30e6 / m.dayl;
    EXPECT_NEAR(net_longwave(&m, -22.9, 0.0, 134) * 86400.0 / 1e6, 3.5 * (1.35 - 0.35) / (1.35 * 14.5 / 18.8 - 0.35),
                0.1);
    // no shortwave: Rs/Rso at its floor 0.25, where 1.35 x 0.25 - 0.35 < 0 leaves no loss
    m.swavgfd = 0.0;
    EXPECT_EQ(net_longwave(&m, -22.9, 0.0, 134), 0.0);
}

TEST(CanopyExtensions, LongwaveIsSharedAsTheShortwaveIsAbsorbed)
{
    canopy_ext_struct on{1, 0, 0, 0, 0, 0}, off{};
    metvar_struct m{};
    m.tmax = 25.1, m.tmin = 19.1, m.tday = 22.0, m.vpd = 500.0, m.dayl = 40000.0, m.swavgfd = 300.0;
    m.swabs = 150.0, m.swtrans = 50.0;
    siteconst_struct site{};
    site.lat = 40.0;
    canopy_energy_struct e{};
    ASSERT_EQ(canopy_ext_energy(&on, &m, &site, 180, &e), 0);
    const double rnl = net_longwave(&m, 40.0, 0.0, 180);
    EXPECT_GT(rnl, 0.0);
    EXPECT_DOUBLE_EQ(e.lw_canopy, 0.75 * rnl);
    EXPECT_DOUBLE_EQ(e.lw_ground, 0.25 * rnl);
    ASSERT_EQ(canopy_ext_energy(&off, &m, &site, 180, &e), 0);
    EXPECT_EQ(e.lw_canopy + e.lw_ground, 0.0);
}

// FAO-56 eq. 4 with 2 m s-1 at 2 m above the canopy: for a forest of 20 m
// (d = 13.333, zom = 2.46, zoh = 0.246) ra = ln(8.667 / 2.46) ln(8.667 /
// 0.246) / (0.41^2 x 2) = 13.342 s m-1; for a grass of 0.5 m, 62.132 s m-1.
TEST(CanopyExtensions, AerodynamicConductanceOfForestAndGrass)
{
    EXPECT_NEAR(1.0 / aerodynamic_conductance(1), 13.342035, 1e-5);
    EXPECT_NEAR(1.0 / aerodynamic_conductance(0), 62.132019, 1e-5);
}

TEST(CanopyExtensions, InterceptionIsCappedAtTheStorageOfTheLeafArea)
{
    struct c {
        const char* what;
        int cap;
        double prcp, tavg, all_lai, proj_lai;
        double canopy, soil, snow;
    };
    // int_coef 0.02: the described share is 0.02 x prcp x all-sided LAI
    const c cases[] = {
        {"described share below the cap", 1, 2.0, 10.0, 8.0, 4.0, 0.32, 1.68, 0.0},
        {"storm above the cap: 0.2 mm x LAI 4", 1, 10.0, 10.0, 8.0, 4.0, 0.8, 9.2, 0.0},
        {"same storm without the cap", 0, 10.0, 10.0, 8.0, 4.0, 1.6, 8.4, 0.0},
        {"whole rain when the share exceeds it", 0, 1.0, 10.0, 60.0, 30.0, 1.0, 0.0, 0.0},
        {"freezing day: snow", 1, 10.0, -1.0, 8.0, 4.0, 0.0, 0.0, 10.0},
    };
    for (const c& k : cases) {
        canopy_ext_struct x{0, 0, 0, k.cap, 0, 0};
        metvar_struct m{};
        m.prcp = k.prcp;
        m.tavg = k.tavg;
        wflux_struct wf{};
        ASSERT_EQ(prcp_route_ext(&x, &m, 0.02, k.all_lai, k.proj_lai, &wf), 0);
        EXPECT_NEAR(wf.prcp_to_canopyw, k.canopy, 1e-12) << k.what;
        EXPECT_NEAR(wf.prcp_to_soilw, k.soil, 1e-12) << k.what;
        EXPECT_NEAR(wf.prcp_to_snoww, k.snow, 1e-12) << k.what;
        if (!k.cap) {
            wflux_struct described{};
            prcp_route(&m, 0.02, k.all_lai, &described);
            EXPECT_EQ(described.prcp_to_canopyw, wf.prcp_to_canopyw) << k.what;
            EXPECT_EQ(described.prcp_to_soilw, wf.prcp_to_soilw) << k.what;
        }
    }
}

// Penman-Monteith by hand (20 degC, 100000 Pa, vpd 1000 Pa; the constants
// of the described routine), a day of 36000 s:
// - bare soil with the top layer half saturated: surface resistance
//   exp(8.206 - 4.255 x 0.5) = 436.374 s m-1 beside the boundary layer
//   107 x 100000 / 101300 = 105.627 s m-1, shortwave 100 less 30 W m-2 of
//   longwave: potential 0.6155786 kg m-2, a wet day evaporating 0.6 of it;
// - the canopy as one big leaf: conductance 0.8 x 0.004 + 1.2 x 0.002 =
//   0.0056 m s-1, heat conductance 0.03 m s-1, each in series with the
//   forest's 13.342 s m-1, 300 W m-2: 2.3169012 kg m-2, and 2.0940607 with
//   50 W m-2 of longwave;
// - the described leaf-scale sum with 50 W m-2 of longwave spread over a
//   projected LAI of 2: 1.9088122 kg m-2;
// - a dense canopy (6 shaded leaves: 0.0032 + 0.012 = 0.0152 m s-1) held
//   at three sunlit leaves, 3 x 0.004 = 0.012 m s-1: 3.5400052 kg m-2, not
//   the 3.9213383 of the full sum.
struct Day {
    epconst_struct epc{};
    metvar_struct metv{};
    epvar_struct epv{};
    wflux_struct wf{};
    siteconst_struct site{};
    Day()
    {
        epc.woody = 1;
        metv.tday = 20.0;
        metv.pa = 100000.0;
        metv.vpd = 1000.0;
        metv.dayl = 36000.0;
        metv.swabs = 300.0;
        metv.swtrans = 100.0;
        metv.swabs_per_plaisun = 200.0;
        metv.swabs_per_plaishade = 50.0;
        epv.gc_e_wv = 0.03;
        epv.gc_sh = 0.03;
        epv.gl_t_wv_sun = 0.004;
        epv.gl_t_wv_shade = 0.002;
        epv.gl_sh = 0.01;
        epv.plaisun = 0.8;
        epv.plaishade = 1.2;
        epv.proj_lai = 2.0;
        epv.m_soilstress = 1.0;
        epv.vwc[0] = 0.25;
        site.vwc_sat[0] = 0.5;
    }
};

TEST(CanopyExtensions, SoilSurfaceResistanceLowersThePotentialOfTheDryingRule)
{
    Day d;
    canopy_ext_struct x{0, 0, 1, 0, 0, 0};
    canopy_energy_struct e{0.0, 30.0};
    d.wf.prcp_to_soilw = 5.0;  // a wet day
    double dsr = 3.0;
    ASSERT_EQ(baresoil_evap_ext(&x, &e, &d.metv, &d.site, &d.epv, &d.wf, &dsr), 0);
    EXPECT_NEAR(d.wf.pot_evap, 0.6155786, 1e-6);
    EXPECT_NEAR(d.wf.soilw_evap, 0.6 * 0.6155786, 1e-6);
    EXPECT_EQ(dsr, 0.0);
    // switched off and without longwave: the described evaporation
    canopy_ext_struct none{};
    canopy_energy_struct zero{};
    for (double rain : {5.0, 0.01, 0.0}) {
        Day a, b;
        a.wf.prcp_to_soilw = b.wf.prcp_to_soilw = rain;
        double dsr_a = 2.0, dsr_b = 2.0;
        baresoil_evap_ext(&none, &zero, &a.metv, &a.site, &a.epv, &a.wf, &dsr_a);
        baresoil_evap(&b.metv, &b.wf, &dsr_b);
        EXPECT_EQ(a.wf.soilw_evap, b.wf.soilw_evap) << rain;
        EXPECT_EQ(dsr_a, dsr_b) << rain;
    }
}

TEST(CanopyExtensions, CanopyScalePenmanMonteithTranspiresAsOneBigLeaf)
{
    struct c {
        const char* what;
        canopy_ext_struct x;
        double lw;
        double trans;
    };
    const c cases[] = {
        {"big leaf", {0, 1, 0, 0, 0, 0}, 0.0, 2.3169012},
        {"big leaf, longwave", {1, 1, 0, 0, 0, 0}, 50.0, 2.0940607},
        {"leaf-scale sum, longwave", {1, 0, 0, 0, 0, 0}, 50.0, 1.9088122},
    };
    for (const c& k : cases) {
        Day d;
        canopy_energy_struct e{k.lw, 0.0};
        ASSERT_EQ(canopy_et_ext(&k.x, &e, &d.epc, &d.metv, &d.epv, &d.wf), 0) << k.what;
        EXPECT_NEAR(d.wf.soilw_trans_SUM, k.trans, 1e-6) << k.what;
    }
    {
        Day d;
        d.epv.plaishade = 6.0;
        d.epv.proj_lai = 6.8;
        canopy_ext_struct x{0, 1, 0, 0, 0, 0};
        canopy_energy_struct e{};
        ASSERT_EQ(canopy_et_ext(&x, &e, &d.epc, &d.metv, &d.epv, &d.wf), 0);
        EXPECT_NEAR(d.wf.soilw_trans_SUM, 3.5400052, 1e-6);
    }
    // every switch off: the described canopy, wet and dry
    for (double intercepted : {0.0, 0.5, 50.0}) {
        Day a, b;
        canopy_ext_struct none{};
        canopy_energy_struct zero{};
        a.wf.prcp_to_canopyw = b.wf.prcp_to_canopyw = intercepted;
        ASSERT_EQ(canopy_et_ext(&none, &zero, &a.epc, &a.metv, &a.epv, &a.wf), 0);
        ASSERT_EQ(canopy_et(&b.epc, &b.metv, &b.epv, &b.wf), 0);
        EXPECT_EQ(a.wf.soilw_trans_SUM, b.wf.soilw_trans_SUM) << intercepted;
        EXPECT_EQ(a.wf.canopyw_evap, b.wf.canopyw_evap) << intercepted;
        EXPECT_EQ(a.wf.canopyw_to_soilw, b.wf.canopyw_to_soilw) << intercepted;
    }
}

// Sublimation on a freezing day is the snow's radiation budget: 100 W m-2
// transmitted over 36000 s, 0.6 absorbed (2160 kJ m-2), less 20 W m-2 of
// the ground's longwave over 86400 s (1728 kJ m-2): 432 / 2845 = 0.15185
// kg m-2 instead of 2160 / 2845 = 0.75923.
TEST(CanopyExtensions, SnowSublimatesTheRadiationLeftAfterTheLongwaveLoss)
{
    metvar_struct m{};
    m.tavg = -5.0;
    m.swtrans = 100.0;
    m.dayl = 36000.0;
    wflux_struct wf{};
    canopy_energy_struct e{0.0, 20.0};
    ASSERT_EQ(snowmelt_ext(&e, &m, &wf, 10.0), 0);
    EXPECT_NEAR(wf.snoww_subl, 432.0 / 2845.0, 1e-12);
    wflux_struct described{};
    snowmelt(&m, &described, 10.0);
    EXPECT_NEAR(described.snoww_subl, 2160.0 / 2845.0, 1e-12);
    canopy_energy_struct zero{};
    wflux_struct none{};
    snowmelt_ext(&zero, &m, &none, 10.0);
    EXPECT_EQ(none.snoww_subl, described.snoww_subl);
    // melt on a warm day stays the described index
    m.tavg = 2.0, m.tmax = 5.0, m.tmin = -1.0;
    wflux_struct melt{}, melt_described{};
    snowmelt_ext(&e, &m, &melt, 10.0);
    snowmelt(&m, &melt_described, 10.0);
    EXPECT_EQ(melt.snoww_to_soilw, melt_described.snoww_to_soilw);
}

// Shade-leaf conductance and the logarithmic deficit response, on the
// conductances conduct_calc made. Sunlit leaves of 20 m2 kgC-1 and shaded
// ones of 40 hold half the nitrogen per area: the shaded stomata open half
// as wide, 0.002 -> 0.001 m s-1, and with the cuticle (0.00006) in series
// with the boundary layer (0.01), 0.01 x 0.00106 / 0.01106 = 0.000958409.
// Between the deficits of opening (1000 Pa) and closure (4000 Pa) the
// logarithmic response at 2000 Pa is 1 - ln 2 / ln 4 = 0.5 where the linear
// one gave 2/3: every stomatal conductance times 0.75.
TEST(CanopyExtensions, ShadeConductanceAndLogarithmicDeficitResponse)
{
    auto day = [](epconst_struct* epc, metvar_struct* m, epvar_struct* v) {
        *epc = epconst_struct{};
        epc->vpd_open = 1000.0, epc->vpd_close = 4000.0;
        *m = metvar_struct{};
        m->vpd = 2000.0;
        *v = epvar_struct{};
        v->sun_proj_sla = 20.0, v->shade_proj_sla = 40.0;
        v->gl_bl = 0.01, v->gl_c = 0.00006, v->m_vpd = 2.0 / 3.0;
        v->m_final_sun = 0.6, v->m_final_shade = 0.4;
        v->gl_s_sun = 0.003, v->gl_s_shade = 0.002;
        v->gl_t_wv_sun = 0.01 * 0.00306 / 0.01306, v->gl_t_wv_shade = 0.01 * 0.00206 / 0.01206;
    };
    struct c {
        const char* what;
        canopy_ext_struct x;
        double s_sun, s_shade, t_sun, t_shade, m_vpd;
    };
    const double t_sun0 = 0.01 * 0.00306 / 0.01306, t_shade0 = 0.01 * 0.00206 / 0.01206;
    const c cases[] = {
        {"off", {}, 0.003, 0.002, t_sun0, t_shade0, 2.0 / 3.0},
        {"shade", {0, 0, 0, 0, 1, 0}, 0.003, 0.001, t_sun0, 0.000958409, 2.0 / 3.0},
        {"deficit", {0, 0, 0, 0, 0, 1}, 0.00225, 0.0015, 0.01 * 0.00231 / 0.01231, 0.01 * 0.00156 / 0.01156, 0.5},
        {"both", {0, 0, 0, 0, 1, 1}, 0.00225, 0.00075, 0.01 * 0.00231 / 0.01231, 0.01 * 0.00081 / 0.01081, 0.5},
    };
    for (const c& k : cases) {
        epconst_struct epc;
        metvar_struct m;
        epvar_struct v;
        day(&epc, &m, &v);
        ASSERT_EQ(conduct_ext(&k.x, &epc, &m, &v), 0) << k.what;
        EXPECT_NEAR(v.gl_s_sun, k.s_sun, 1e-12) << k.what;
        EXPECT_NEAR(v.gl_s_shade, k.s_shade, 1e-12) << k.what;
        EXPECT_NEAR(v.gl_t_wv_sun, k.t_sun, 1e-9) << k.what;
        EXPECT_NEAR(v.gl_t_wv_shade, k.t_shade, 1e-9) << k.what;
        EXPECT_NEAR(v.m_vpd, k.m_vpd, 1e-12) << k.what;
    }
    // Below the opening deficit both responses are 1; at and above closure
    // both are 0; a step (equal deficits) keeps the described step.
    for (double vpd : {500.0, 4000.0, 5000.0}) {
        epconst_struct epc;
        metvar_struct m;
        epvar_struct v;
        day(&epc, &m, &v);
        m.vpd = vpd;
        v.m_vpd = vpd < 1000.0 ? 1.0 : 0.0;
        const double before = v.gl_s_sun;
        canopy_ext_struct x{0, 0, 0, 0, 0, 1};
        ASSERT_EQ(conduct_ext(&x, &epc, &m, &v), 0);
        EXPECT_EQ(v.gl_s_sun, before) << vpd;
    }
    {
        epconst_struct epc;
        metvar_struct m;
        epvar_struct v;
        day(&epc, &m, &v);
        epc.vpd_close = epc.vpd_open;
        v.m_vpd = 1.0;
        canopy_ext_struct x{0, 0, 0, 0, 0, 1};
        ASSERT_EQ(conduct_ext(&x, &epc, &m, &v), 0);
        EXPECT_EQ(v.gl_s_sun, 0.003);
    }
    // a canopy without leaves has no shaded leaves to scale
    epconst_struct epc;
    metvar_struct m;
    epvar_struct v;
    day(&epc, &m, &v);
    v.shade_proj_sla = 0.0;
    canopy_ext_struct x{0, 0, 0, 0, 1, 0};
    ASSERT_EQ(conduct_ext(&x, &epc, &m, &v), 0);
    EXPECT_EQ(v.gl_s_shade, 0.002);
}

// The section before END_INIT: read when present, the stream left alone
// when not, the later switches optional, and a value other than 0 or 1
// refused with its line.
TEST(CanopyExtensions, SectionIsReadWhereEndInitIsExpected)
{
    pvtest::TempDir dir;
    struct c {
        const char* what;
        const char* text;
        int status;
        canopy_ext_struct want;
        const char* message;
    };
    const c cases[] = {
        {"absent", "END_INIT\n", 0, {0, 0, 0, 0, 0, 0}, ""},
        {"the first four", "CANOPY_EXTENSIONS   comment\n1  a\n1  b\n1  c\n1  d\n\nEND_INIT\n", 0,
         {1, 1, 1, 1, 0, 0}, ""},
        {"some on", "CANOPY_EXTENSIONS\n0\n1\n0\n1\nEND_INIT\n", 0, {0, 1, 0, 1, 0, 0}, ""},
        {"five", "CANOPY_EXTENSIONS\n0\n0\n0\n0\n1  e\nEND_INIT\n", 0, {0, 0, 0, 0, 1, 0}, ""},
        {"all six", "CANOPY_EXTENSIONS\n1\n1\n1\n1\n1\n1\nEND_INIT\n", 0, {1, 1, 1, 1, 1, 1}, ""},
        {"a later 2", "CANOPY_EXTENSIONS\n0\n0\n0\n0\n0\n2\nEND_INIT\n", 1, {},
         "line 7: the logarithmic deficit response switch of CANOPY_EXTENSIONS is 2; it must be 0 (off) or 1 (on)"},
        {"a seventh", "CANOPY_EXTENSIONS\n0\n0\n0\n0\n0\n0\n1\nEND_INIT\n", 1, {},
         "Expecting keyword --> END_INIT"},
        {"a 2", "CANOPY_EXTENSIONS\n1\n2  x\n0\n0\nEND_INIT\n", 1, {},
         "line 3: the canopy-scale Penman-Monteith switch of CANOPY_EXTENSIONS is 2; it must be 0 (off) or 1 (on)"},
        {"a word", "CANOPY_EXTENSIONS\n1\n1\nyes\n0\nEND_INIT\n", 1, {},
         "Error reading the soil surface resistance switch: canopy_ext_init()"},
        {"too short", "CANOPY_EXTENSIONS\n1\n1\nEND_INIT\n", 1, {},
         "Error reading the soil surface resistance switch: canopy_ext_init()"},
    };
    for (const c& k : cases) {
        const std::string path = dir.file("x.ini");
        pvtest::write_text(path, k.text);
        file f{};
        std::snprintf(f.name, sizeof f.name, "%s", path.c_str());
        ASSERT_EQ(file_open(&f, 'i'), 0);
        canopy_ext_struct x{9, 9, 9, 9, 9, 9};
        std::string messages;
        int status;
        {
            // the section and the closing keyword after it
            message_capture capture(&messages);
            status = canopy_ext_init(f, &x);
            if (status == 0) status = end_init(f);
        }
        EXPECT_EQ(status, k.status) << k.what;
        EXPECT_NE(messages.find(k.message), std::string::npos) << k.what << ":\n" << messages;
        if (status == 0) {
            EXPECT_EQ(x.longwave, k.want.longwave) << k.what;
            EXPECT_EQ(x.canopy_pm, k.want.canopy_pm) << k.what;
            EXPECT_EQ(x.soil_resistance, k.want.soil_resistance) << k.what;
            EXPECT_EQ(x.interception_cap, k.want.interception_cap) << k.what;
            EXPECT_EQ(x.shade_conductance, k.want.shade_conductance) << k.what;
            EXPECT_EQ(x.vpd_log, k.want.vpd_log) << k.what;
        }
        file_close(&f);
    }
}

}  // namespace
