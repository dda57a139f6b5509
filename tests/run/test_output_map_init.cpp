// The output code table: which codes name a variable, and which variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "run/driver_setup.h"
#include "run/output_check.h"
#include "run/output_map_init.h"
#include "test_util.h"

namespace {

// Points the code table at one instance of each record and checks which codes lead to which
// variable, then checks the daily test for finite values that is built on the same table. The
// constructor fills the table with junk before the set-up call, so a slot that the set-up fails to
// write shows up as a wrong pointer. The table holds addresses into the records themselves, so an
// instance must stay where it was built; the tests keep it on the heap and read through the
// pointers.
struct Records {
    metvar_struct metv{};
    wstate_struct ws{};
    wflux_struct wf{};
    cstate_struct cs{};
    cflux_struct cf{};
    nstate_struct ns{};
    nflux_struct nf{};
    phenology_struct phen{};
    epvar_struct epv{};
    psn_struct psn_sun{};
    psn_struct psn_shade{};
    summary_struct summary{};
    double* map[OUTPUT_MAP_SIZE];

    Records()
    {
        // The address is not null, so a gap that output_map_init does not clear fails the null
        // checks below instead of passing by luck.
        for (auto& p : map) p = reinterpret_cast<double*>(this);  // junk: the map must clear it
        output_map_init(map, &metv, &ws, &wf, &cs, &cf, &ns, &nf, &phen, &epv, &psn_sun, &psn_shade, &summary);
    }
};

TEST(OutputMap, AssignsExactly570DistinctVariablesAndAgreesWithTheCodeTest)
{
    auto r = std::make_unique<Records>();
    int assigned = 0;
    std::set<double*> distinct;
    for (int c = 0; c < OUTPUT_MAP_SIZE; ++c) {
        if (r->map[c]) {
            ++assigned;
            // The set keeps each address once. If two codes shared a variable, it would end up
            // smaller than the count of assigned codes.
            distinct.insert(r->map[c]);
        }
        // The code test and the table must agree for every code, because the reader of the output
        // sections refuses codes without a table at hand.
        EXPECT_EQ(output_code_assigned(c), r->map[c] != nullptr) << c;
    }
    // The gaps listed in the next test add up to 130 codes, and 700 - 130 = 570.
    EXPECT_EQ(assigned, 570);
    EXPECT_EQ(distinct.size(), 570u);  // no variable listed twice
    // Codes outside the table must be answered with false, on both sides and far beyond the end.
    for (int c : {-1, -700, 700, 701, 100000}) EXPECT_FALSE(output_code_assigned(c)) << c;
}

TEST(OutputMap, GapsOfTheTableStayNull)
{
    auto r = std::make_unique<Records>();
    // Each pair gives the first and last code of a gap, both included: {254, 279} covers 26 codes
    // and {33, 33} just one.
    const int gaps[][2] = {{33, 33},   {254, 279}, {330, 339}, {432, 432}, {465, 479}, {485, 499},
                           {523, 525}, {554, 559}, {580, 589}, {610, 611}, {659, 699}};
    for (auto& g : gaps)
        for (int c = g[0]; c <= g[1]; ++c) EXPECT_EQ(r->map[c], nullptr) << c;
}

TEST(OutputMap, FirstAndLastCodeOfEveryRowPointAtTheirVariable)
{
    auto r = std::make_unique<Records>();
    Records& x = *r;
    // Addresses are compared, not values, since all records start at zero and a wrong row would
    // look the same. Testing both ends of a row catches an entry added or dropped inside it, as
    // that shifts the codes behind it. Layered variables take one code per layer, so vwc[0] to
    // vwc[6] are 546 to 552.
    const struct {
        int code;
        double* var;
    } cases[] = {
        {0, &x.metv.prcp},
        {19, &x.metv.dayl},
        {20, &x.ws.soilw_SUM},
        {32, &x.ws.groundwater_src},
        {34, &x.wf.evapotransp},
        {49, &x.wf.canopyw_to_PLG},
        {50, &x.cs.leafc},
        {79, &x.cs.STDBc},
        {119, &x.cs.SNSCsrc},
        {120, &x.cf.m_leafc_to_litr1c},
        {185, &x.cf.leaf_day_mr},
        {253, &x.cf.m_STDBc_to_SNSC},
        {280, &x.ns.leafn},
        {307, &x.ns.sminn_RZ},
        {329, &x.ns.STDBn},
        {340, &x.nf.m_leafn_to_litr1n},
        {431, &x.nf.sminn_to_nvol_s4},
        {433, &x.nf.retransn_to_npool},
        {464, &x.nf.nplus},
        {480, &x.phen.remdays_curgrowth},
        {484, &x.phen.predays_litfall},
        {500, &x.epv.day_leafc_litfall_increment},
        {522, &x.epv.assim_shade},
        {526, &x.epv.daily_gross_nmin},
        {546, &x.epv.vwc[0]},
        {552, &x.epv.vwc[6]},
        {553, &x.epv.n_limitation},
        {560, &x.psn_sun.pa},
        {579, &x.psn_sun.A},
        {590, &x.psn_shade.pa},
        {609, &x.psn_shade.A},
        {612, &x.summary.agc},
        {613, &x.summary.cum_npp_ann},
        {614, &x.ns.sum_ndemand},
        {615, &x.cs.PLG_cpool},
        {616, &x.ns.PLG_npool},
        {617, &x.cs.litr_aboveground},
        {618, &x.cs.litr_belowground},
        {619, &x.summary.daily_nbp},
        {650, &x.summary.cum_ET},
        {651, &x.metv.tsoil[0]},
        {657, &x.metv.tsoil[6]},
        {658, &x.metv.tsoil_surface},
    };
    for (const auto& c : cases) EXPECT_EQ(x.map[c.code], c.var) << "code " << c.code;

    // A look-up yields the variable's current value.
    x.ws.soilw_SUM = 123.5;
    EXPECT_EQ(*x.map[20], 123.5);
}

// The daily check passes finite values and stops at the first variable that
// is not a finite single-precision value, naming it.
TEST(OutputCheck, ValuesThatAreNotFiniteFloatsAreNamedWithCodeYearAndDay)
{
    // By the map alone, and by the runs of neighbouring variables the day
    // step's set-up finds in it.
    for (bool ranges : {false, true}) {
        SCOPED_TRACE(ranges ? "with the runs of neighbouring variables" : "by the map alone");
        auto d = std::make_unique<driver_struct>();
        d->output_map.assign(OUTPUT_MAP_SIZE, nullptr);
        output_map_init(d->output_map.data(), &d->metv, &d->ws, &d->wf, &d->cs, &d->cf, &d->ns, &d->nf, &d->phen,
                        &d->epv, &d->psn_sun, &d->psn_shade, &d->summary);
        if (ranges) {
            output_check_ranges(d.get());
            // Every variable of the weather, the water states and fluxes, the
            // carbon and nitrogen states, the plant variables and the summary,
            // once; no carbon or nitrogen flux when no output names one.
            EXPECT_EQ(d->output_checked.size(), 267u);
            auto in_runs = [&](const double* x) {
                for (const output_range& r : d->output_ranges)
                    if (x >= r.first && x < r.first + r.n) return true;
                return false;
            };
            auto checked = [&](const double* x) {
                return std::find(d->output_checked.begin(), d->output_checked.end(), x) != d->output_checked.end();
            };
            for (const double* x : d->output_checked) EXPECT_TRUE(in_runs(x));
            EXPECT_TRUE(checked(&d->cs.soil4c));
            EXPECT_FALSE(checked(&d->cf.soil4_hr));
            EXPECT_FALSE(in_runs(&d->cf.soil4_hr));
            EXPECT_FALSE(in_runs(reinterpret_cast<const double*>(&d->epv.n_rootlayers)));
            EXPECT_FALSE(in_runs(reinterpret_cast<const double*>(&d->epv.flowering)));

            // A carbon state that no output names, read with its neighbours:
            // not finite, it fails no day.
            const double* first = reinterpret_cast<const double*>(&d->cs);
            const double* unnamed = nullptr;
            for (const double* x = first; x < first + sizeof d->cs / sizeof(double) && unnamed == nullptr; ++x)
                if (in_runs(x) && std::find(d->output_map.begin(), d->output_map.end(), x) == d->output_map.end())
                    unnamed = x;
            ASSERT_NE(unnamed, nullptr);
            *const_cast<double*>(unnamed) = std::nan("");
            {
                pvtest::Stdout out;
                EXPECT_EQ(check_output_values(d.get()), 0);
                EXPECT_EQ(out.stop(), "");
            }
            *const_cast<double*>(unnamed) = 0;

            // Every checked variable just below the largest float: their
            // sum overflows the quick test, and the check value by value
            // passes the day.
            for (const double* x : d->output_checked) *const_cast<double*>(x) = 3.4e38;
            {
                pvtest::Stdout out;
                EXPECT_EQ(check_output_values(d.get()), 0);
                EXPECT_EQ(out.stop(), "");
            }
            for (const double* x : d->output_checked) *const_cast<double*>(x) = 0;

            // Each checked variable, wherever it lies in its run, fails the
            // day alone.
            for (const double* x : d->output_checked) {
                double* var = const_cast<double*>(x);
                *var = std::numeric_limits<double>::infinity();
                pvtest::Stdout out;
                EXPECT_EQ(check_output_values(d.get()), 1) << "variable " << x - first;
                out.stop();
                *var = 0;
            }

            d->ctrl.daycodes = {208};  // soil4_hr: a written flux is checked every day
            output_check_ranges(d.get());
            EXPECT_TRUE(checked(&d->cf.soil4_hr));
            EXPECT_TRUE(in_runs(&d->cf.soil4_hr));
        }
        d->phase = PHASE_NORMAL;
        d->simyr = 3;
        d->yday = 41;
        d->summary.daily_gpp = 3.4e38;  // just below the largest float
        {
            pvtest::Stdout out;
            EXPECT_EQ(check_output_values(d.get()), 0);
            EXPECT_EQ(out.stop(), "");
        }
        const struct {
            double value;
            const char* shown;
        } cases[] = {{std::nan(""), "nan"}, {-std::numeric_limits<double>::infinity(), "-inf"}, {1e39, "1e+39"}};
        for (const auto& c : cases) {
            d->summary.daily_gpp = c.value;
            pvtest::Stdout out;
            EXPECT_EQ(check_output_values(d.get()), 1);
            EXPECT_EQ(out.stop(), std::string("Error: output variable summary.daily_gpp (code 623) is ") + c.shown +
                                      " in simulation year 3 on day 41, not a finite single-precision value\n");
        }
        d->summary.daily_gpp = 0;
        d->phase = PHASE_SPINUP;
        d->spinyears = 250;
        d->epv.vwc[3] = std::nan("");
        pvtest::Stdout out;
        EXPECT_EQ(check_output_values(d.get()), 1);
        EXPECT_NE(out.stop().find("epv.vwc[3] (code 549) is nan in spinup year 250 on day 41"), std::string::npos);
    }
}

}  // namespace
