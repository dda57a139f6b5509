// The residue left by thinning, mowing and harvesting: released to the
// litter a fixed fraction a day, the rest at once when it becomes negligible.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "management/management.h"
#include "mgm_fixture.h"

namespace {

// Describes one kind of cut through pointers to members, so that a single test body can run the
// same checks on three modules with differently named pools.
struct KindCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<int(const control_struct*, const epconst_struct*, mgmtest::stand*)> day_without_event;
    // Index 0 to 3 stands for litter pools 1 to 4 in each of the arrays, and the test pairs them
    // with its own litter pointers by that index.
    double cstate_struct::*c[4];
    double nstate_struct::*n[4];
    double cstate_struct::*srcC;
    double nstate_struct::*srcN;
    double cflux_struct::*to_c[4];
};

class ResidueRelease : public ::testing::TestWithParam<KindCase> {};

// A day without an event, on the fluxes the day step zeroes every morning.
int next_day(const KindCase& k, const control_struct* ctrl, const epconst_struct* epc, mgmtest::stand* s)
{
    // Only the fluxes are cleared; residue, litter and counters carry over from day to day. A flux
    // read after the call can thus come only from that day, which the check for a zero release at
    // the end needs.
    s->cf = cflux_struct{};
    s->nf = nflux_struct{};
    s->wf = wflux_struct{};
    return k.day_without_event(ctrl, epc, s);
}

// Follows the residue through three phases: 21 days of release by a tenth, the flush on day 22,
// and a day with nothing left. The days build on each other, so a failed return code ends the
// test.
TEST_P(ResidueRelease, GeometricDecayThenFlushIntoTheLitter)
{
    const KindCase& k = GetParam();
    control_struct ctrl{};
    epconst_struct epc = mgmtest::plant_type();  // a tenth released a day
    mgmtest::stand s{};
    // Wipes the values the constructor filled in. The litter has to start at zero: the tolerances
    // below are about 1e-21, far finer than a double can resolve next to a litter pool of 0.3.
    s.cs = cstate_struct{};
    s.ns = nstate_struct{};
    // The labile pool is the smallest, so it alone falls under 1e-10 on day 22, at 0.98e-10; the
    // next smallest still holds 1.97e-10. All four are expected to empty that day, which shows
    // that the flush is not decided pool by pool.
    const double R[4] = {1e-9, 4e-9, 2e-9, 3e-9};  // residue carbon [kgC m-2]
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        // The member pointer is indexed first and then applied to the record, so no parentheses
        // are needed.
        s.cs.*k.c[i] = R[i];
        s.ns.*k.n[i] = R[i] / 20;
        total += R[i];
    }
    double* litrc[4] = {&s.cs.litr1c, &s.cs.litr2c, &s.cs.litr3c, &s.cs.litr4c};
    double* litrn[4] = {&s.ns.litr1n, &s.ns.litr2n, &s.ns.litr3n, &s.ns.litr4n};

    // the labile pool 1e-9 x 0.9^d stays at or above 1e-10 up to day 21
    for (int d = 1; d <= 21; ++d) {
        ASSERT_EQ(next_day(k, &ctrl, &epc, &s), 0);
        double left = std::pow(0.9, d);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(s.cs.*k.c[i], R[i] * left, R[i] * 1e-12) << d << " " << i;
            EXPECT_NEAR(s.ns.*k.n[i], R[i] / 20 * left, R[i] * 1e-12) << d << " " << i;
            // What left the residue has to be in the litter: after day 1 the labile pools hold
            // 0.9e-9 and 0.1e-9.
            EXPECT_NEAR(*litrc[i], R[i] * (1 - left), R[i] * 1e-12) << d << " " << i;
            // today's release is a tenth of yesterday's residue
            EXPECT_NEAR(s.cf.*k.to_c[i], 0.1 * R[i] * std::pow(0.9, d - 1), R[i] * 1e-12) << d << " " << i;
        }
        // The source counter runs on over the days and covers all four pools: 1e-9 of the total
        // 1e-8 after day 1, 1.9e-9 after day 2.
        EXPECT_NEAR(s.cs.*k.srcC, total * (1 - left), total * 1e-12) << d;
    }
    // day 22: 0.9^22 = 0.098 leaves less than 1e-10: everything goes
    ASSERT_EQ(next_day(k, &ctrl, &epc, &s), 0);
    for (int i = 0; i < 4; ++i) {
        // Compared exactly, since a flush has to leave a true zero and not a small rest.
        EXPECT_EQ(s.cs.*k.c[i], 0) << i;
        EXPECT_EQ(s.ns.*k.n[i], 0) << i;
        EXPECT_NEAR(*litrc[i], R[i], R[i] * 1e-12) << i;
        EXPECT_NEAR(*litrn[i], R[i] / 20, R[i] * 1e-12) << i;
        // The flux of the flush day is all that day 21 left, for the labile pool 1.09e-10, and not
        // a tenth of it.
        EXPECT_NEAR(s.cf.*k.to_c[i], R[i] * std::pow(0.9, 21), R[i] * 1e-12) << i;
    }
    EXPECT_NEAR(s.cs.*k.srcC, total, total * 1e-12);
    EXPECT_NEAR(s.ns.*k.srcN, total / 20, total * 1e-12);

    // nothing left: later days release nothing
    ASSERT_EQ(next_day(k, &ctrl, &epc, &s), 0);
    // The flux was reset before the call, so an exact zero means that nothing was released, and
    // the unchanged counter below confirms it.
    EXPECT_EQ(s.cf.*k.to_c[0], 0);
    EXPECT_NEAR(s.cs.*k.srcC, total, total * 1e-12);
}

// Each case wraps one module in the common signature. The event record is built anew on every
// call, so what lasts from one day to the next lasts in the stand.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResidueRelease,
    ::testing::Values(
        KindCase{"thinning",
                 [](const control_struct* c, const epconst_struct* e, mgmtest::stand* s) {
                     thinning_struct THN{};
                     THN.THN_flag = 1;
                     // With the flag at 1 and the day index at -1, management is switched on but
                     // no event falls on this day; the release has to run all the same.
                     THN.mgmd = -1;
                     return thinning(c, e, &THN, &s->cf, &s->nf, &s->wf, &s->cs, &s->ns, &s->ws);
                 },
                 {&cstate_struct::litr1c_strg_THN, &cstate_struct::litr2c_strg_THN, &cstate_struct::litr3c_strg_THN,
                  &cstate_struct::litr4c_strg_THN},
                 {&nstate_struct::litr1n_strg_THN, &nstate_struct::litr2n_strg_THN, &nstate_struct::litr3n_strg_THN,
                  &nstate_struct::litr4n_strg_THN},
                 &cstate_struct::THNsrc,
                 &nstate_struct::THNsrc,
                 {&cflux_struct::THN_to_litr1c, &cflux_struct::THN_to_litr2c, &cflux_struct::THN_to_litr3c,
                  &cflux_struct::THN_to_litr4c}},
        KindCase{"mowing",
                 [](const control_struct* c, const epconst_struct* e, mgmtest::stand* s) {
                     mowing_struct MOW{};
                     MOW.MOW_flag = 1;
                     MOW.mgmd = -1;
                     return mowing(c, e, &MOW, &s->cf, &s->nf, &s->wf, &s->cs, &s->ns, &s->ws);
                 },
                 {&cstate_struct::litr1c_strg_MOW, &cstate_struct::litr2c_strg_MOW, &cstate_struct::litr3c_strg_MOW,
                  &cstate_struct::litr4c_strg_MOW},
                 {&nstate_struct::litr1n_strg_MOW, &nstate_struct::litr2n_strg_MOW, &nstate_struct::litr3n_strg_MOW,
                  &nstate_struct::litr4n_strg_MOW},
                 &cstate_struct::MOWsrc,
                 &nstate_struct::MOWsrc,
                 {&cflux_struct::MOW_to_litr1c, &cflux_struct::MOW_to_litr2c, &cflux_struct::MOW_to_litr3c,
                  &cflux_struct::MOW_to_litr4c}},
        KindCase{"harvesting",
                 [](const control_struct* c, const epconst_struct* e, mgmtest::stand* s) {
                     harvesting_struct HRV{};
                     HRV.HRV_flag = 1;
                     HRV.mgmd = -1;
                     return harvesting(c, e, &HRV, &s->cf, &s->nf, &s->wf, &s->cs, &s->ns, &s->ws);
                 },
                 {&cstate_struct::litr1c_strg_HRV, &cstate_struct::litr2c_strg_HRV, &cstate_struct::litr3c_strg_HRV,
                  &cstate_struct::litr4c_strg_HRV},
                 {&nstate_struct::litr1n_strg_HRV, &nstate_struct::litr2n_strg_HRV, &nstate_struct::litr3n_strg_HRV,
                  &nstate_struct::litr4n_strg_HRV},
                 &cstate_struct::HRVsrc,
                 &nstate_struct::HRVsrc,
                 {&cflux_struct::HRV_to_litr1c, &cflux_struct::HRV_to_litr2c, &cflux_struct::HRV_to_litr3c,
                  &cflux_struct::HRV_to_litr4c}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
