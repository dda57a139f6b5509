// The weather of one day, the growing degree-day sum with its resets, and
// the air pressure of the site.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "inputs/inputs.h"
#include "test_util.h"

namespace {

// Every record daymet reads or writes, for a two-year series.
struct Fixture {
    control_struct ctrl{};
    metarr_struct metarr;
    siteconst_struct sitec{};
    epconst_struct epc{};
    planting_struct PLT{};
    harvesting_struct HRV{};
    wstate_struct ws{};
    epvar_struct epv{};
    metvar_struct metv{};
    double tair_annavg = 8.0;  // mean of the whole series [degC]

    Fixture()
    {
        const std::size_t n = 730;
        for (auto* v : {&metarr.tmax, &metarr.tmin, &metarr.prcp, &metarr.vpd, &metarr.swavgfd, &metarr.par,
                        &metarr.dayl, &metarr.tday, &metarr.tavg, &metarr.tavg11_ra, &metarr.tavg10_ra,
                        &metarr.tavg30_ra, &metarr.F_temprad, &metarr.F_temprad_ra})
            v->assign(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            metarr.tmax[i] = 12.0 + i % 7;
            metarr.tmin[i] = 2.0 - i % 5;
            metarr.tday[i] = 9.0 + i % 3;
            metarr.tavg[i] = (metarr.tmax[i] + metarr.tmin[i]) / 2;
            metarr.prcp[i] = 0.1 * (i % 4);
            metarr.vpd[i] = 600.0 + i;
            metarr.swavgfd[i] = 250.0 + i % 11;
            metarr.par[i] = 0.45 * metarr.swavgfd[i];
            metarr.dayl[i] = 45000.0 + i;
            metarr.tavg11_ra[i] = 6.0 + 0.01 * i;
            metarr.tavg10_ra[i] = 6.5 + 0.01 * i;
            metarr.tavg30_ra[i] = 5.5 + 0.01 * i;
            metarr.F_temprad[i] = 10.0 + 0.02 * i;
            metarr.F_temprad_ra[i] = 9.0 + 0.02 * i;
        }
        sitec.tair_annavg = 9.5;  // the site's own value, not the series mean
        epc.base_temp = 5;
        epc.GDD_fruitalloc = 10;
        epc.GDD_maturity = 20;
    }

    int run(int metday)
    {
        ctrl.yday = metday % 365;
        return daymet(&ctrl, &metarr, &sitec, &epc, &PLT, &HRV, &ws, &epv, &metv, &tair_annavg, metday);
    }
};

TEST(Daymet, CopiesTheDayAndSeedsTheSoilSurfaceOnlyOnTheFirstMetDay)
{
    auto f = std::make_unique<Fixture>();
    ASSERT_EQ(f->run(0), 0);
    const metvar_struct& m = f->metv;
    EXPECT_DOUBLE_EQ(m.tmax, 12.0);
    EXPECT_DOUBLE_EQ(m.tmin, 2.0);
    EXPECT_DOUBLE_EQ(m.tday, 9.0);
    EXPECT_DOUBLE_EQ(m.tavg, 7.0);
    EXPECT_DOUBLE_EQ(m.tnight, (9.0 + 2.0) / 2);
    EXPECT_DOUBLE_EQ(m.tsoil[6], 9.5);
    // No snow: 10 % of the way from the 11-day mean 6.0 to the series mean 8.0.
    EXPECT_DOUBLE_EQ(m.tsoil_surface, 6.2);
    EXPECT_DOUBLE_EQ(m.tsoil_surface_pre, 6.2);
    EXPECT_DOUBLE_EQ(m.tday_pre, 7.0);

    f->ws.snoww = 3.0;  // snow on the ground: 20 %
    ASSERT_EQ(f->run(0), 0);
    EXPECT_DOUBLE_EQ(m.tsoil_surface, 6.4);
    EXPECT_DOUBLE_EQ(m.tsoil_surface_pre, 6.4);

    // Later days leave the seeded values to the soil temperature process.
    f->metv.tsoil_surface = -1.0;
    f->metv.tsoil_surface_pre = -2.0;
    f->metv.tday_pre = -3.0;
    ASSERT_EQ(f->run(366), 0);
    EXPECT_DOUBLE_EQ(m.tsoil_surface, -1.0);
    EXPECT_DOUBLE_EQ(m.tsoil_surface_pre, -2.0);
    EXPECT_DOUBLE_EQ(m.tday_pre, -3.0);
    // Day 366 of the series: i % 7 = 2, i % 5 = 1, i % 3 = 0, i % 4 = 2, i % 11 = 3.
    EXPECT_DOUBLE_EQ(m.tmax, 14.0);
    EXPECT_DOUBLE_EQ(m.tmin, 1.0);
    EXPECT_DOUBLE_EQ(m.prcp, 2.0);  // 0.2 cm = 2 kg m-2
    EXPECT_DOUBLE_EQ(m.vpd, 966.0);
    EXPECT_DOUBLE_EQ(m.swavgfd, 253.0);
    EXPECT_DOUBLE_EQ(m.par, 0.45 * 253.0);
    EXPECT_DOUBLE_EQ(m.dayl, 45366.0);
    EXPECT_DOUBLE_EQ(m.tavg11_ra, 9.66);
    EXPECT_DOUBLE_EQ(m.tavg10_ra, 10.16);
    EXPECT_DOUBLE_EQ(m.tavg30_ra, 9.16);
    EXPECT_DOUBLE_EQ(m.F_temprad, 17.32);
    EXPECT_DOUBLE_EQ(m.F_temprad_ra, 16.32);
    EXPECT_DOUBLE_EQ(m.tsoil[6], 9.5);
}

// One day of a degree-day sequence: the day's mean temperature and what
// the sum and the switches must be after it.
struct GddDay {
    int metday;
    double tavg;
    double gdd;
    int flowering, maturity;
};

void run_sequence(Fixture* f, const GddDay* days, int n, const char* label)
{
    for (int k = 0; k < n; ++k) {
        const GddDay& d = days[k];
        f->metarr.tavg[d.metday] = d.tavg;
        ASSERT_EQ(f->run(d.metday), 0);
        EXPECT_DOUBLE_EQ(f->metv.GDD, d.gdd) << label << ", metday " << d.metday;
        EXPECT_EQ(f->epv.flowering, d.flowering) << label << ", metday " << d.metday;
        EXPECT_EQ(f->epv.maturity, d.maturity) << label << ", metday " << d.metday;
    }
}

TEST(Daymet, DegreeDaysWithoutPlantingRestartEachFirstOfJanuary)
{
    auto f = std::make_unique<Fixture>();
    f->metv.GDD = 250.0;  // carried over from last year
    // base 5 degC; fruit allocation above 10, maturity above 20 degree-days
    const GddDay days[] = {
        {0, 15.0, 0.0, 0, 0},   // 1 January: reset, and the day itself is not counted
        {1, 12.0, 7.0, 0, 0},   // 2 January: that day's excess only
        {2, 5.0, 7.0, 0, 0},    // at the base temperature: nothing
        {3, -4.0, 7.0, 0, 0},   // below it: nothing taken off
        {4, 8.0, 10.0, 0, 0},   // equal to the fruit threshold: not yet
        {5, 6.0, 11.0, 1, 0},   // one more degree-day: flowering
        {6, 14.0, 20.0, 1, 0},  // equal to maturity: not yet
        {7, 5.5, 20.5, 1, 1},
        {364, 10.0, 25.5, 1, 1},
        {365, 30.0, 0.0, 0, 0},  // next year's 1 January
    };
    run_sequence(f.get(), days, sizeof days / sizeof days[0], "no planting");
}

TEST(Daymet, DegreeDaysOfAPlantedCrop)
{
    {
        auto f = std::make_unique<Fixture>();
        f->ctrl.PLT_flag = 1;
        f->HRV.HRV_flag = 1;
        f->metv.GDD = 40.0;
        // Before planting (or after harvest) the sum stays at 0 however warm.
        f->PLT.afterPLT = 0;
        const GddDay before[] = {{100, 20.0, 0.0, 0, 0}, {101, 25.0, 0.0, 0, 0}};
        run_sequence(f.get(), before, 2, "before planting");
        // Planted and harvest managed: the sum runs on through 1 January,
        // which counts like any other day.
        f->PLT.afterPLT = 1;
        const GddDay after[] = {{363, 9.0, 4.0, 0, 0}, {364, 11.0, 10.0, 0, 0}, {365, 12.0, 17.0, 1, 0}};
        run_sequence(f.get(), after, 3, "planted, harvest managed");
    }
    {
        auto f = std::make_unique<Fixture>();
        f->ctrl.PLT_flag = 2;
        f->HRV.HRV_flag = 0;
        f->PLT.afterPLT = 1;
        f->metv.GDD = 0.0;
        // No harvest managed: 1 January restarts the sum, then adds that day.
        const GddDay days[] = {{363, 9.0, 4.0, 0, 0}, {364, 20.0, 19.0, 1, 0}, {365, 12.0, 7.0, 0, 0}};
        run_sequence(f.get(), days, 3, "planted, no harvest managed");
    }
}

TEST(AtmPres, StandardAtmosphere)
{
    double pa = 0;
    ASSERT_EQ(atm_pres(0.0, &pa), 0);
    EXPECT_DOUBLE_EQ(pa, 101325.0);
    // 1000 m: 101325 * (1 - 6.5 / 288.15)^5.2559 = 101325 * 0.97744^5.2559
    ASSERT_EQ(atm_pres(1000.0, &pa), 0);
    EXPECT_NEAR(pa, 89874.6, 0.5);
    // Beyond about 44.3 km the profile has no pressure left to give.
    pvtest::Stdout out;
    EXPECT_EQ(atm_pres(50000.0, &pa), 1);
    EXPECT_NE(out.stop().find("50000"), std::string::npos);
}

}  // namespace
