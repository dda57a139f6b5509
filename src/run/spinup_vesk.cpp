// Spinup run: the met years are cycled in blocks, under constant CO2 and N
// deposition and without management, until the mean soil carbon of two
// measured blocks no longer changes (or the year limit is reached). With
// yearly CO2 or N-deposition data the spun-up state goes on into a
// transient phase (transient_vesk.cpp).
#include "run/spinup_vesk.h"

#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "phenology/phenology.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"

namespace {

constexpr double STEADY_TOLERANCE = 0.005;  // trend of the mean soil carbon [kgC m-2 yr-1]

}  // namespace

int spinup_block_years(int metyears)
{
    return metyears < 50 ? metyears * (100 / metyears) : metyears;
}

void spinup_after_block(spinup_state* s, double mean1, double mean2, int nblock, double* t1)
{
    if (s->metcycle != 2) {
        ++s->metcycle;
        return;
    }
    *t1 = (mean2 - mean1) / nblock;
    if (s->steady1 == 0) {
        s->rising = mean2 > mean1 ? 1 : 0;
        s->steady1 = std::fabs(*t1) < STEADY_TOLERANCE ? 1 : 0;
    } else {
        s->steady2 = std::fabs(*t1) < STEADY_TOLERANCE ? 1 : 0;
        // A rising soil carbon starts the search (and the nitrogen addition) again.
        if (*t1 > STEADY_TOLERANCE) {
            s->steady1 = 0;
            s->rising = 1;
        }
    }
    s->metcycle = 0;
}

bool spinup_continues(const spinup_state* s, int ok, int spinyears, int maxspinyears)
{
    return ok && !(s->steady1 && s->steady2) && (spinyears < maxspinyears || s->metcycle != 0);
}

void spinup_begin(driver_struct* d, spinup_search* s)
{
    *s = spinup_search{};
    s->nblock = spinup_block_years(d->ctrl.metyears);
    d->spinyears = 0;
    s->accelerated = d->ctrl.spinup_mode == SPINUP_ACCELERATED;
    if (s->accelerated) accelerated_begin(d, &s->fast);
}

bool spinup_year_follows(driver_struct* d, spinup_search* s)
{
    if (s->accelerated) return accelerated_year_follows(d, &s->fast);
    if (d->ok && d->simyr < s->nblock) return true;
    // The block is over: daily means of the soil carbon of the two measured blocks.
    const double ndays = static_cast<double>(s->nblock) * NDAYS_OF_YEAR;
    double t1 = 0;
    if (s->st.metcycle == 2) spinup_after_block(&s->st, s->tally1 / ndays, s->tally2 / ndays, s->nblock, &t1);
    else spinup_after_block(&s->st, 0, 0, s->nblock, &t1);
    if (!spinup_continues(&s->st, d->ok, d->spinyears, d->ctrl.maxspinyears)) return false;
    d->simyr = 0;
    return d->simyr < s->nblock;
}

void spinup_year_begin(driver_struct* d)
{
    const control_struct& c = d->ctrl;
    if (d->metyr == c.metyears) d->metyr = 0;
    if (d->spinyears == 0 && c.onscreen)
        msg_printf("-----------------------------------------\nStart of spinup simulation. Please, wait!\n");
    if (c.onscreen) {
        msg_printf("o");
        msg_flush();
    }
    start_year(d);
}

void spinup_year_start(driver_struct* d, spinup_search* s)
{
    if (s->accelerated) {
        accelerated_year_start(d, &s->fast);
        return;
    }
    d->naddfrac = 1.0 - static_cast<double>(d->simyr) / s->nblock;
    if (s->st.metcycle == 0) s->tally1 = s->tally1b = s->tally2 = s->tally2b = 0;
    spinup_year_begin(d);
    // Nitrogen is added only in the first block of a cycle, while the soil
    // carbon has not been found steady and is rising.
    d->spinup_nadd = s->st.steady1 == 0 && s->st.rising == 1 && s->st.metcycle == 0;
}

void spinup_day_tally(const driver_struct* d, spinup_search* s)
{
    if (s->accelerated) {
        accelerated_day(d, &s->fast);
        return;
    }
    if (s->st.metcycle == 1) {
        s->tally1 += d->summary.soilc;
        s->tally1b += d->summary.totalc;
    } else if (s->st.metcycle == 2) {
        s->tally2 += d->summary.soilc;
        s->tally2b += d->summary.totalc;
    }
}

void spinup_year_end(driver_struct* d, veskout_struct* veskout)
{
    annual_output(d, veskout);
    ++d->metyr;
    ++d->spinyears;
    ++d->simyr;
}

bool spinup_end(driver_struct* d, veskout_struct* veskout, const spinup_search& s)
{
    const control_struct& c = d->ctrl;
    const int years = d->spinyears;
    if (std::FILE* log = veskout->log_file.ptr) {
        const double y = years > 0 ? years : 1;
        results_block(d, veskout, years, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
        std::fprintf(log, "Mean annual N-plus (spinup_daily_allocation) (gN/year): %12.2f\n",
                     d->summary.cum_nplus / y * 1000);
        std::fprintf(log, "\nspinyears = %d \n\n", years);
        if (s.accelerated)
            std::fprintf(log, "accelerated spinup: %d steady-state solutions of the slow pools (last change %.3g), "
                              "soil carbon trend %.6g kgC m-2 yr-1 (%s)\n\n",
                         s.fast.report.jumps, s.fast.report.last_jump, s.fast.report.trend,
                         s.fast.report.steady ? "steady" : "not steady within the year limit");
    }
    const double ndays = static_cast<double>(s.nblock) * NDAYS_OF_YEAR;
    veskout->spinup_resid_trend =
        s.accelerated ? s.fast.report.trend : (s.tally2b / ndays - s.tally1b / ndays) / s.nblock;
    veskout->spinup_years = years;
    if (c.onscreen) {
        msg_printf("\n");
        msg_printf("SPINUP: residual trend   = %.6lf\n", veskout->spinup_resid_trend);
        msg_printf("SPINUP: number of years  = %d\n", veskout->spinup_years);
    }
    if (d->ok && free_phenmem(&d->phenarr)) {
        msg_printf("Error in free_phenmem() from vesk()\n");
        d->ok = 0;
    }
    return d->ok && (d->co2.varco2 || d->ndep.varndep);
}

int spinup_final(driver_struct* d, veskout_struct* veskout)
{
    if (d->ok && d->ctrl.write_restart &&
        restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &veskout->restart_output)) {
        msg_printf("Error in call to restart_output() from vesk()\n");
        d->ok = 0;
    }
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}
