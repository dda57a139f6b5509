// Fertilizing: the fertilizer pool on the surface dissolving day by day into
// the top layer's mineral N and the litter.
#include <gtest/gtest.h>

#include <string>

#include "management/management.h"
#include "mgm_fixture.h"
#include "test_util.h"

namespace {

using mgmtest::slot0;

// 10000 kg ha-1 (1 kg m-2) with 30 % nitrate, 10 % ammonium and 20 % carbon,
// organic part 50/20/20/10 % to the litter pools, a tenth dissolving a day,
// all used; N2O factor 3.65 a year (0.01 a day).
fertilizing_struct application()
{
    fertilizing_struct FRZ{};
    FRZ.FRZ_flag = 1;
    FRZ.mgmd = 0;
    FRZ.fertilizer_array = slot0(10000);
    FRZ.Ncontent_array = slot0(30);
    FRZ.NH3content_array = slot0(10);
    FRZ.Ccontent_array = slot0(20);
    FRZ.litr_flab_array = slot0(50);
    FRZ.litr_fucel_array = slot0(20);
    FRZ.litr_fscel_array = slot0(20);
    FRZ.litr_flig_array = slot0(10);
    FRZ.dissolv_coeff_array = slot0(0.1);
    FRZ.utiliz_coeff_array = slot0(100);
    FRZ.EFfert_N2O = slot0(3.65);
    return FRZ;
}

struct soil {
    cstate_struct cs{};
    nstate_struct ns{};
    cflux_struct cf{};
    nflux_struct nf{};
};

TEST(Fertilizing, PoolDissolvesByItsFractionDayByDay)
{
    control_struct ctrl{};
    fertilizing_struct FRZ = application();
    soil s;
    ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);
    // pool 1, of which 0.1 dissolves: nitrate 0.03, ammonium 0.01, carbon 0.02
    EXPECT_NEAR(s.nf.FRZ_to_sminn, 0.03, 1e-15);
    EXPECT_NEAR(s.ns.sminn[0], 0.03, 1e-15);
    EXPECT_EQ(s.ns.sminn[1], 0);
    EXPECT_NEAR(s.nf.FRZ_to_litr1n, 0.005, 1e-15);
    EXPECT_NEAR(s.nf.FRZ_to_litr4n, 0.001, 1e-15);
    EXPECT_NEAR(s.cf.FRZ_to_litr1c, 0.01, 1e-15);
    EXPECT_NEAR(s.cs.litr2c, 0.004, 1e-15);
    EXPECT_NEAR(FRZ.FRZ_pool_act, 0.9, 1e-15);
    EXPECT_NEAR(s.ns.FRZsrc, 0.04, 1e-15);
    EXPECT_NEAR(s.cs.FRZsrc, 0.02, 1e-15);
    // N2O of what is left: 0.01 x 0.9 x 1e6
    EXPECT_NEAR(s.nf.N2O_flux_FRZ, 9000, 1e-9);

    // next day, no application: 0.9 times as much
    FRZ.mgmd = -1;
    ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);
    EXPECT_NEAR(s.nf.FRZ_to_sminn, 0.027, 1e-15);
    EXPECT_NEAR(s.ns.sminn[0], 0.057, 1e-15);
    EXPECT_NEAR(s.cf.FRZ_to_litr1c, 0.009, 1e-15);
    EXPECT_NEAR(FRZ.FRZ_pool_act, 0.81, 1e-15);
    EXPECT_NEAR(s.nf.N2O_flux_FRZ, 8100, 1e-9);
}

TEST(Fertilizing, SecondApplicationTopsUpAndReplacesTheProperties)
{
    control_struct ctrl{};
    fertilizing_struct FRZ = application();
    soil s;
    ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);  // 0.9 left

    // 5000 kg ha-1 with 10 % nitrate, no ammonium or carbon, half dissolving, half used
    FRZ.fertilizer_array = slot0(5000);
    FRZ.Ncontent_array = slot0(10);
    FRZ.NH3content_array = slot0(0);
    FRZ.Ccontent_array = slot0(0);
    FRZ.dissolv_coeff_array = slot0(0.5);
    FRZ.utiliz_coeff_array = slot0(50);
    double sminn = s.ns.sminn[0];
    ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);
    // pool 1.4, 0.7 dissolves, all of it with the new properties:
    // nitrate 0.07, half of it used
    EXPECT_NEAR(s.nf.FRZ_to_sminn, 0.035, 1e-15);
    EXPECT_NEAR(s.ns.sminn[0] - sminn, 0.035, 1e-15);
    EXPECT_EQ(s.nf.FRZ_to_litr1n, 0);
    EXPECT_EQ(s.cf.FRZ_to_litr1c, 0);
    EXPECT_NEAR(FRZ.FRZ_pool_act, 0.7, 1e-15);
    EXPECT_EQ(FRZ.UC_act, 0.5);
}

TEST(Fertilizing, WithoutNitrateTheAmmoniumAndCarbonStillArrive)
{
    control_struct ctrl{};
    fertilizing_struct FRZ = application();  // organic part 50/20/20/10 %
    FRZ.Ncontent_array = slot0(0);
    FRZ.NH3content_array = slot0(20);
    FRZ.Ccontent_array = slot0(30);
    soil s;
    ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);
    // 0.1 of the pool dissolves: ammonium 0.02, carbon 0.03
    EXPECT_EQ(s.nf.FRZ_to_sminn, 0);
    EXPECT_NEAR(s.nf.FRZ_to_litr1n, 0.01, 1e-15);
    EXPECT_NEAR(s.nf.FRZ_to_litr4n, 0.002, 1e-15);
    EXPECT_NEAR(s.cf.FRZ_to_litr1c, 0.015, 1e-15);
    EXPECT_NEAR(s.cs.litr3c, 0.006, 1e-15);
    EXPECT_NEAR(s.ns.FRZsrc, 0.02, 1e-15);
    EXPECT_NEAR(s.cs.FRZsrc, 0.03, 1e-15);
    EXPECT_NEAR(FRZ.FRZ_pool_act, 0.9, 1e-15);

    // a dissolved part of no size delivers nothing
    fertilizing_struct tiny = application();
    tiny.fertilizer_array = slot0(1e-7);  // 1e-11 kg m-2, a tenth of it dissolving
    soil t;
    ASSERT_EQ(fertilizing(&ctrl, &tiny, &t.cs, &t.ns, &t.cf, &t.nf), 0);
    EXPECT_EQ(t.ns.FRZsrc, 0);
    EXPECT_EQ(t.cs.FRZsrc, 0);
}

TEST(Fertilizing, RefusedValuesApplyNothing)
{
    struct Case {
        mgm_array fertilizing_struct::*array;
        double value;
        const char* name;
    };
    const Case cases[] = {
        {&fertilizing_struct::dissolv_coeff_array, 1.5, "dissolv_coeff_array"},
        {&fertilizing_struct::utiliz_coeff_array, 120, "utiliz_coeff_array"},
        {&fertilizing_struct::fertilizer_array, -100, "fertilizer_array"},
    };
    for (const Case& k : cases) {
        control_struct ctrl{};
        fertilizing_struct FRZ = application();
        FRZ.*k.array = slot0(k.value);
        soil s;
        pvtest::Stdout out;
        EXPECT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 1) << k.name;
        std::string text = out.stop();
        EXPECT_NE(text.find(k.name), std::string::npos) << text;
        EXPECT_EQ(FRZ.FRZ_pool_act, 0) << k.name;
        EXPECT_EQ(s.ns.sminn[0], 0) << k.name;
    }
}

TEST(Fertilizing, BooksStayClosed)
{
    control_struct ctrl{};
    fertilizing_struct FRZ = application();
    mgmtest::stand s;
    double c0 = mgmtest::carbon_books(s.cs), n0 = mgmtest::nitrogen_books(s.ns);
    for (int day = 0; day < 2; ++day) {
        ASSERT_EQ(fertilizing(&ctrl, &FRZ, &s.cs, &s.ns, &s.cf, &s.nf), 0);
        EXPECT_GT(s.nf.FRZ_to_sminn, 0);
        EXPECT_NEAR(mgmtest::carbon_books(s.cs), c0, 1e-12) << day;
        EXPECT_NEAR(mgmtest::nitrogen_books(s.ns), n0, 1e-12) << day;
        FRZ.mgmd = -1;
    }
}

}  // namespace
