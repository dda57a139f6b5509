// Which remainders precision control clears, and where it books them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "run/precision_control.h"

namespace {

// Checks how precision_control clears tiny remainders from the water, carbon and nitrogen pools
// and moves them to litter or to sinks. A State starts out with nothing to clear. Each Case
// disturbs it with set and inspects the outcome with check, while the parameterised test around
// them compares the mass totals before and after and then calls the function again to show that
// nothing more changes. The last test instead sweeps through the pools one at a time, to show that
// a remainder in a single pool is enough to trigger the clearing.
struct State {
    wstate_struct ws{};
    cstate_struct cs{};
    nstate_struct ns{};

    // Healthy litter, soil and water that no rule touches.
    State()
    {
        // Members not set here stay at 0 through their initialisers, so the plant pools and the
        // sinks start empty. Carbon then adds up to 4 × 1.0 + 4 × 2.0 = 12 before a case changes
        // it.
        for (double* c : {&cs.litr1c, &cs.litr2c, &cs.litr3c, &cs.litr4c}) *c = 1.0;
        for (double* n : {&ns.litr1n, &ns.litr2n, &ns.litr3n, &ns.litr4n}) *n = 0.02;
        for (double* c : {&cs.soil1c, &cs.soil2c, &cs.soil3c, &cs.soil4c}) *c = 2.0;
        for (double* n : {&ns.soil1n, &ns.soil2n, &ns.soil3n, &ns.soil4n}) *n = 0.2;
        // These values must stay well above the clearing limits, or the untouched layers would be
        // cleared too and upset the exact sink values that the cases expect.
        for (int l = 0; l < N_SOILLAYERS; ++l) {
            ws.soilw[l] = 10;
            ns.sminn[l] = 0.001;
        }
        // The sum of seven layers at 10 each, kept as a separate member that one of the cases
        // watches.
        ws.soilw_SUM = 70;
    }
};

// Everything precision control may move between, per element.
double carbon_total(const cstate_struct& c)
{
    // The respiration sinks are part of the sum, so carbon moved from a pool to a sink leaves the
    // total unchanged. A pool or sink that precision control starts to use must be added here, or
    // the mass check will report a loss. The third litter pool has no sink in the list, because
    // its carbon is booked to litr4_hr_snk.
    return c.leafc + c.leafc_storage + c.leafc_transfer + c.frootc + c.frootc_storage + c.frootc_transfer + c.fruitc +
           c.fruitc_storage + c.fruitc_transfer + c.softstemc + c.softstemc_storage + c.softstemc_transfer +
           c.livestemc + c.livestemc_storage + c.livestemc_transfer + c.deadstemc + c.deadstemc_storage +
           c.deadstemc_transfer + c.livecrootc + c.livecrootc_storage + c.livecrootc_transfer + c.deadcrootc +
           c.deadcrootc_storage + c.deadcrootc_transfer + c.gresp_transfer + c.litr1c + c.litr2c + c.litr3c +
           c.litr4c + c.soil1c + c.soil2c + c.soil3c + c.soil4c + c.litr1_hr_snk + c.litr2_hr_snk + c.litr4_hr_snk +
           c.soil1_hr_snk + c.soil2_hr_snk + c.soil3_hr_snk + c.soil4_hr_snk;
}

// Nitrogen counterpart of the carbon sum. A single sink, nvol_snk, takes what leaves the litter,
// soil, retranslocated and mineral pools, and the mineral layers are added in the loop.
double nitrogen_total(const nstate_struct& n)
{
    double t = n.leafn + n.leafn_storage + n.leafn_transfer + n.frootn + n.frootn_storage + n.frootn_transfer +
               n.fruitn + n.fruitn_storage + n.fruitn_transfer + n.softstemn + n.softstemn_storage +
               n.softstemn_transfer + n.livestemn + n.livestemn_storage + n.livestemn_transfer + n.deadstemn +
               n.deadstemn_storage + n.deadstemn_transfer + n.livecrootn + n.livecrootn_storage +
               n.livecrootn_transfer + n.deadcrootn + n.deadcrootn_storage + n.deadcrootn_transfer + n.litr1n +
               n.litr2n + n.litr3n + n.litr4n + n.soil1n + n.soil2n + n.soil3n + n.soil4n + n.retransn + n.nvol_snk;
    for (double s : n.sminn) t += s;
    return t;
}

// Adds the stores, the layers and the four evaporation and sublimation sinks. soilw_SUM is left
// out, since it repeats the layers and would count their water twice.
double water_total(const wstate_struct& w)
{
    double t = w.snoww + w.canopyw + w.pond_water + w.soilevap_snk + w.snowsubl_snk + w.canopyevap_snk +
               w.pondwevap_snk;
    for (double s : w.soilw) t += s;
    return t;
}

// One rule as a test: set changes a fresh State before the call, and check looks at it afterwards.
// The name serves both as the printed description and, once rewritten, as part of the test's name.
struct Case {
    const char* name;
    std::function<void(State&)> set;
    std::function<void(const State&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Without it a parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no members of its own; it ties the Case parameter to TEST_P and to the instantiation
// below.
class PrecisionControl : public ::testing::TestWithParam<Case> {};

TEST_P(PrecisionControl, ClearsOnlyWhatTheRuleSaysAndKeepsTheMass)
{
    const Case& c = GetParam();
    auto s = std::make_unique<State>();
    c.set(*s);
    // The totals are taken after set, so they already include the remainder that the call is about
    // to move.
    const double ctot = carbon_total(s->cs), ntot = nitrogen_total(s->ns), wtot = water_total(s->ws);
    ASSERT_EQ(precision_control(&s->ws, &s->cs, &s->ns), 0);
    c.check(*s);
    // The tolerances are far below the remainders in the cases, the smallest of which is 1e-11, so
    // one that vanished instead of being moved would show up. Water gets a wider one because its
    // total is near 70, where neighbouring doubles are already about 1.4e-14 apart.
    EXPECT_NEAR(carbon_total(s->cs), ctot, 1e-14);
    EXPECT_NEAR(nitrogen_total(s->ns), ntot, 1e-14);
    EXPECT_NEAR(water_total(s->ws), wtot, 1e-13);

    // A second call finds nothing left to clear (the day step relies on it
    // to skip the morning call after the evening's).
    static_assert(std::is_trivially_copyable_v<wstate_struct> && std::is_trivially_copyable_v<cstate_struct> &&
                  std::is_trivially_copyable_v<nstate_struct>);
    auto again = std::make_unique<State>(*s);
    ASSERT_EQ(precision_control(&again->ws, &again->cs, &again->ns), 0);
    // Comparing bytes is stricter than comparing values: it would also notice a +0 that turned
    // into -0. It is meaningful only because the structs are trivially copyable, as asserted
    // above.
    EXPECT_EQ(std::memcmp(&again->ws, &s->ws, sizeof s->ws), 0);
    EXPECT_EQ(std::memcmp(&again->cs, &s->cs, sizeof s->cs), 0);
    EXPECT_EQ(std::memcmp(&again->ns, &s->ns, sizeof s->ns), 0);
}

// Amounts booked to a sink are compared exactly, because the sink starts at 0 and 0 + x is x
// without rounding. Amounts added to a pool that already holds something use EXPECT_DOUBLE_EQ,
// which allows for rounding.
const Case CASES[] = {
    {"tiny displayed carbon moves with its nitrogen to the labile litter",
     [](State& s) { s.cs.leafc = 5e-8; s.ns.leafn = 0.001; },
     [](const State& s) {
         EXPECT_EQ(s.cs.leafc, 0);
         EXPECT_EQ(s.ns.leafn, 0);
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.0 + 5e-8);
         // The 0.02 already in the litter plus the leaf's 0.001. The nitrogen moves although it is
         // not tiny itself, because the carbon beside it is.
         EXPECT_DOUBLE_EQ(s.ns.litr1n, 0.021);
     }},
    {"tiny negative displayed carbon likewise",
     [](State& s) { s.cs.leafc = -5e-8; s.ns.leafn = 0.001; },
     [](const State& s) {
         EXPECT_EQ(s.cs.leafc, 0);
         // The remainder is negative, so the litter shrinks by the same amount and the total still
         // holds.
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.0 - 5e-8);
         EXPECT_DOUBLE_EQ(s.ns.litr1n, 0.021);
     }},
    {"tiny displayed nitrogen takes the whole pool pair along",
     [](State& s) { s.cs.deadcrootc = 0.5; s.ns.deadcrootn = 5e-9; },
     [](const State& s) {
         EXPECT_EQ(s.cs.deadcrootc, 0);
         EXPECT_EQ(s.ns.deadcrootn, 0);
         // 1.0 + 0.5: the tiny nitrogen of 5e-9 takes the whole carbon of its pool along.
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.5);
     }},
    {"displayed pool with nitrogen exactly 0 stays",
     [](State& s) { s.cs.softstemc = 0.5; },
     [](const State& s) { EXPECT_EQ(s.cs.softstemc, 0.5); }},
    {"tiny positive storage pool stays",
     [](State& s) { s.cs.frootc_storage = 5e-8; s.ns.frootn_storage = 5e-9; },
     [](const State& s) {
         EXPECT_EQ(s.cs.frootc_storage, 5e-8);
         EXPECT_EQ(s.ns.frootn_storage, 5e-9);
     }},
    {"tiny negative storage pool goes to the labile litter",
     [](State& s) { s.cs.frootc_storage = -5e-8; },
     [](const State& s) {
         EXPECT_EQ(s.cs.frootc_storage, 0);
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.0 - 5e-8);
     }},
    {"tiny negative transfer nitrogen takes its carbon along",
     [](State& s) { s.cs.livestemc_transfer = 0.2; s.ns.livestemn_transfer = -5e-9; },
     [](const State& s) {
         EXPECT_EQ(s.cs.livestemc_transfer, 0);
         EXPECT_EQ(s.ns.livestemn_transfer, 0);
         // 1.0 + 0.2: as with displayed pools, the carbon follows the nitrogen that triggered the
         // rule, even though 0.2 is not small.
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.2);
     }},
    {"tiny growth respiration transfer goes to the labile litter",
     [](State& s) { s.cs.gresp_transfer = 5e-11; },
     [](const State& s) {
         EXPECT_EQ(s.cs.gresp_transfer, 0);
         EXPECT_DOUBLE_EQ(s.cs.litr1c, 1.0 + 5e-11);
     }},
    {"litter without nitrogen is respired whatever its size",
     [](State& s) { s.cs.litr2c = 0.3; s.ns.litr2n = 0; },
     [](const State& s) {
         EXPECT_EQ(s.cs.litr2c, 0);
         // The carbon is far from tiny; the missing nitrogen alone sends all 0.3 to the sink.
         EXPECT_EQ(s.cs.litr2_hr_snk, 0.3);
     }},
    {"shielded cellulose litter is booked to the lignin litter sink",
     [](State& s) { s.cs.litr3c = 5e-11; s.ns.litr3n = 0.01; },
     [](const State& s) {
         EXPECT_EQ(s.cs.litr3c, 0);
         EXPECT_EQ(s.ns.litr3n, 0);
         EXPECT_EQ(s.cs.litr4_hr_snk, 5e-11);
         EXPECT_EQ(s.ns.nvol_snk, 0.01);
         // Only the sink of the fourth litter pool receives the carbon; the pool itself keeps its
         // 1.0.
         EXPECT_EQ(s.cs.litr4c, 1.0);
     }},
    {"soil pool with tiny nitrogen goes to its own respiration sink",
     [](State& s) { s.ns.soil3n = 5e-11; },
     [](const State& s) {
         EXPECT_EQ(s.cs.soil3c, 0);
         // The whole 2.0 is booked, not just a small part, since the tiny nitrogen empties the
         // pair.
         EXPECT_EQ(s.cs.soil3_hr_snk, 2.0);
         EXPECT_EQ(s.ns.nvol_snk, 5e-11);
         EXPECT_EQ(s.cs.soil2c, 2.0);
     }},
    {"plant remainder moved into an empty litter pool is cleared in the same call",
     [](State& s) { s.cs.litr1c = 0; s.ns.litr1n = 0; s.cs.leafc = 5e-8; },
     [](const State& s) {
         EXPECT_EQ(s.cs.leafc, 0);
         EXPECT_EQ(s.cs.litr1c, 0);
         EXPECT_EQ(s.cs.litr1_hr_snk, 5e-8);
     }},
    {"tiny retranslocated and mineral nitrogen volatilise",
     [](State& s) { s.ns.retransn = -5e-11; s.ns.sminn[6] = 8e-11; s.ns.sminn[0] = 2e-10; },
     [](const State& s) {
         EXPECT_EQ(s.ns.retransn, 0);
         EXPECT_EQ(s.ns.sminn[6], 0);
         // 2e-10 is kept while 8e-11 in another layer is cleared, so the limit for mineral
         // nitrogen lies between the two.
         EXPECT_EQ(s.ns.sminn[0], 2e-10);
         // -5e-11 + 8e-11 = 3e-11. Both amounts go to the same sink with their signs, and the
         // narrow tolerance covers the rounding of that sum.
         EXPECT_NEAR(s.ns.nvol_snk, 3e-11, 1e-24);
     }},
    {"tiny negative layer water evaporates, the column total is left alone",
     [](State& s) { s.ws.soilw[2] = -1e-11; },
     [](const State& s) {
         EXPECT_EQ(s.ws.soilw[2], 0);
         EXPECT_EQ(s.ws.soilevap_snk, -1e-11);
         // With layer 2 disturbed the layers add up to about 60, yet the total still reads 70,
         // which shows that it is not recomputed here.
         EXPECT_EQ(s.ws.soilw_SUM, 70);
     }},
    {"snow, canopy and pond remainders go to their own sinks",
     [](State& s) { s.ws.snoww = 5e-11; s.ws.canopyw = -2e-11; s.ws.pond_water = 3e-11; },
     [](const State& s) {
         EXPECT_EQ(s.ws.snoww, 0);
         EXPECT_EQ(s.ws.canopyw, 0);
         EXPECT_EQ(s.ws.pond_water, 0);
         EXPECT_EQ(s.ws.snowsubl_snk, 5e-11);
         EXPECT_EQ(s.ws.canopyevap_snk, -2e-11);
         EXPECT_EQ(s.ws.pondwevap_snk, 3e-11);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, PrecisionControl, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in test names, so "tiny positive
    // storage pool stays" becomes "tiny_positive_storage_pool_stays". Names must also stay unique
    // after this change, so two cases may not differ in punctuation alone.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Every pool of every rule is found by the quick test that lets precision
// control return at once on a day with nothing to clear: a remainder in any
// one of them alone is cleared. A -0 water store becomes +0; a litter or
// soil pair at +0 stays as it is, and one with carbon at +0 gives its
// nitrogen away.
TEST(PrecisionControlPools, ARemainderInAnyOnePoolIsCleared)
{
    // The healthy starting point; each check works on its own copy, so one remainder is tested at
    // a time.
    State base;
    struct Pool {
        double* (*of)(State&);
        double value;
    };
    std::vector<Pool> pools;
    // The plant pool triples: displayed (any tiny value), storage and
    // transfer (tiny negative values), carbon and nitrogen.
    using cfield = double cstate_struct::*;
    using nfield = double nstate_struct::*;
    // Ordered in threes (displayed, storage, transfer), which the sweep below relies on when it
    // takes k % 3. The nitrogen table must list its pools in the same order.
    static const cfield cplant[] = {
        &cstate_struct::leafc, &cstate_struct::leafc_storage, &cstate_struct::leafc_transfer,
        &cstate_struct::frootc, &cstate_struct::frootc_storage, &cstate_struct::frootc_transfer,
        &cstate_struct::fruitc, &cstate_struct::fruitc_storage, &cstate_struct::fruitc_transfer,
        &cstate_struct::softstemc, &cstate_struct::softstemc_storage, &cstate_struct::softstemc_transfer,
        &cstate_struct::livestemc, &cstate_struct::livestemc_storage, &cstate_struct::livestemc_transfer,
        &cstate_struct::deadstemc, &cstate_struct::deadstemc_storage, &cstate_struct::deadstemc_transfer,
        &cstate_struct::livecrootc, &cstate_struct::livecrootc_storage, &cstate_struct::livecrootc_transfer,
        &cstate_struct::deadcrootc, &cstate_struct::deadcrootc_storage, &cstate_struct::deadcrootc_transfer};
    static const nfield nplant[] = {
        &nstate_struct::leafn, &nstate_struct::leafn_storage, &nstate_struct::leafn_transfer,
        &nstate_struct::frootn, &nstate_struct::frootn_storage, &nstate_struct::frootn_transfer,
        &nstate_struct::fruitn, &nstate_struct::fruitn_storage, &nstate_struct::fruitn_transfer,
        &nstate_struct::softstemn, &nstate_struct::softstemn_storage, &nstate_struct::softstemn_transfer,
        &nstate_struct::livestemn, &nstate_struct::livestemn_storage, &nstate_struct::livestemn_transfer,
        &nstate_struct::deadstemn, &nstate_struct::deadstemn_storage, &nstate_struct::deadstemn_transfer,
        &nstate_struct::livecrootn, &nstate_struct::livecrootn_storage, &nstate_struct::livecrootn_transfer,
        &nstate_struct::deadcrootn, &nstate_struct::deadcrootn_storage, &nstate_struct::deadcrootn_transfer};
    int checked = 0;
    // Puts a single value into one pool of a fresh copy, makes the call and expects +0 there. The
    // sign is tested separately because -0.0 == 0.0 is true, so the equality alone would accept a
    // store left at -0. A failed ASSERT_EQ leaves only this lambda, before the counter is raised,
    // so the count at the end falls short as well.
    auto expect_cleared = [&](const char* what, int k, double* (*pool)(State&), double value) {
        auto s = std::make_unique<State>(base);
        *pool(*s) = value;
        ASSERT_EQ(precision_control(&s->ws, &s->cs, &s->ns), 0);
        EXPECT_EQ(*pool(*s), 0.0) << what << " " << k << " at " << value;
        EXPECT_FALSE(std::signbit(*pool(*s))) << what << " " << k;
        ++checked;
    };
    for (int k = 0; k < 24; ++k) {
        // Displayed pools, at k = 0, 3, 6 and so on, get a positive remainder; storage and
        // transfer pools get a negative one, because tiny positive amounts are allowed to stay
        // there.
        const double v = k % 3 == 0 ? 5e-8 : -5e-8;
        // The lambdas must convert to plain function pointers and so cannot capture k. A static
        // variable can be used without capture and passes the index instead.
        static int idx;
        idx = k;
        expect_cleared("plant carbon", k, [](State& s) { return &(s.cs.*cplant[idx]); }, v);
        // Nitrogen is tried at a tenth of the carbon value, 5e-9 or -5e-9.
        expect_cleared("plant nitrogen", k, [](State& s) { return &(s.ns.*nplant[idx]); }, v / 10);
    }
    expect_cleared("growth respiration transfer", 0, [](State& s) { return &s.cs.gresp_transfer; }, 5e-11);
    expect_cleared("retranslocated nitrogen", 0, [](State& s) { return &s.ns.retransn; }, -5e-11);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        static int layer;
        layer = l;
        expect_cleared("mineral nitrogen", l, [](State& s) { return &s.ns.sminn[layer]; }, 5e-11);
        // Odd layers get a tiny positive amount and even ones -0.0, so both kinds of water
        // remainder are tried across the column.
        expect_cleared("soil water", l, [](State& s) { return &s.ws.soilw[layer]; }, l % 2 ? 5e-11 : -0.0);
    }
    expect_cleared("snow", 0, [](State& s) { return &s.ws.snoww; }, -0.0);
    expect_cleared("canopy water", 0, [](State& s) { return &s.ws.canopyw; }, 5e-11);
    expect_cleared("pond", 0, [](State& s) { return &s.ws.pond_water; }, -5e-11);
    // Entries 0 to 3 are litter and 4 to 7 soil. The nitrogen list follows the same order, so one
    // index k picks both halves of a pair.
    static double* (*const litter_c[])(State&) = {
        [](State& s) { return &s.cs.litr1c; }, [](State& s) { return &s.cs.litr2c; },
        [](State& s) { return &s.cs.litr3c; }, [](State& s) { return &s.cs.litr4c; },
        [](State& s) { return &s.cs.soil1c; }, [](State& s) { return &s.cs.soil2c; },
        [](State& s) { return &s.cs.soil3c; }, [](State& s) { return &s.cs.soil4c; }};
    static double* (*const litter_n[])(State&) = {
        [](State& s) { return &s.ns.litr1n; }, [](State& s) { return &s.ns.litr2n; },
        [](State& s) { return &s.ns.litr3n; }, [](State& s) { return &s.ns.litr4n; },
        [](State& s) { return &s.ns.soil1n; }, [](State& s) { return &s.ns.soil2n; },
        [](State& s) { return &s.ns.soil3n; }, [](State& s) { return &s.ns.soil4n; }};
    for (int k = 0; k < 8; ++k) {
        // Tiny carbon, carbon at +0 or tiny nitrogen: the pair is cleared.
        const struct {
            double c, n;
        } pairs[] = {{5e-11, 0.02}, {0.0, 0.02}, {1.0, -5e-11}};
        // Both halves must end at 0 whichever of them triggered the rule: in the third pair a
        // nitrogen of -5e-11 also empties a carbon pool of 1.0.
        for (const auto& p : pairs) {
            auto s = std::make_unique<State>(base);
            *litter_c[k](*s) = p.c;
            *litter_n[k](*s) = p.n;
            ASSERT_EQ(precision_control(&s->ws, &s->cs, &s->ns), 0);
            EXPECT_EQ(*litter_c[k](*s), 0.0) << "organic pair " << k << " at " << p.c << ", " << p.n;
            EXPECT_EQ(*litter_n[k](*s), 0.0) << "organic pair " << k << " at " << p.c << ", " << p.n;
            ++checked;
        }
        auto s = std::make_unique<State>(base);
        *litter_c[k](*s) = 0.0;
        *litter_n[k](*s) = 0.0;
        // A pair with both halves at +0 has nothing to give. Comparing the whole structs also
        // shows that no sink or neighbouring pool was changed.
        const State before = *s;
        ASSERT_EQ(precision_control(&s->ws, &s->cs, &s->ns), 0);
        EXPECT_EQ(std::memcmp(&before.cs, &s->cs, sizeof s->cs), 0) << "empty organic pair " << k;
        EXPECT_EQ(std::memcmp(&before.ns, &s->ns, sizeof s->ns), 0) << "empty organic pair " << k;
    }
    // 24 plant pools × 2 elements = 48, 2 single pools, 7 layers × 2 = 14, 3 water stores and 8
    // organic pairs × 3 = 24, together 91. A check that ended early or a pool dropped from a loop
    // makes the count differ.
    EXPECT_EQ(checked, 48 + 2 + 14 + 3 + 24);  // every pool above
}

}  // namespace
