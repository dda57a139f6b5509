// The output code table: which codes name a variable, and which variable.
#include <gtest/gtest.h>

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
            distinct.insert(r->map[c]);
        }
        EXPECT_EQ(output_code_assigned(c), r->map[c] != nullptr) << c;
    }
    EXPECT_EQ(assigned, 570);
    EXPECT_EQ(distinct.size(), 570u);  // no variable listed twice
    for (int c : {-1, -700, 700, 701, 100000}) EXPECT_FALSE(output_code_assigned(c)) << c;
}

TEST(OutputMap, GapsOfTheTableStayNull)
{
    auto r = std::make_unique<Records>();
    const int gaps[][2] = {{33, 33},   {254, 279}, {330, 339}, {432, 432}, {465, 479}, {485, 499},
                           {523, 525}, {554, 559}, {580, 589}, {610, 611}, {659, 699}};
    for (auto& g : gaps)
        for (int c = g[0]; c <= g[1]; ++c) EXPECT_EQ(r->map[c], nullptr) << c;
}

TEST(OutputMap, FirstAndLastCodeOfEveryRowPointAtTheirVariable)
{
    auto r = std::make_unique<Records>();
    Records& x = *r;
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
            std::size_t n = 0;
            for (const output_range& r : d->output_ranges) n += r.n;
            // Every variable of the weather, the water states and fluxes, the
            // carbon and nitrogen states, the plant variables and the summary,
            // once; no carbon or nitrogen flux when no output names one.
            EXPECT_EQ(n, 267u);
            auto checked = [&](const double* x) {
                for (const output_range& r : d->output_ranges)
                    if (x >= r.first && x < r.first + r.n) return true;
                return false;
            };
            EXPECT_TRUE(checked(&d->cs.soil4c));
            EXPECT_FALSE(checked(&d->cf.soil4_hr));
            d->ctrl.daycodes = {208};  // soil4_hr: a written flux is checked every day
            output_check_ranges(d.get());
            EXPECT_TRUE(checked(&d->cf.soil4_hr));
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
