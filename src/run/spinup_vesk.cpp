// Spinup run: the met years are cycled in blocks, under constant CO2 and N
// deposition and without management, until the mean soil carbon of two
// measured blocks no longer changes (or the year limit is reached). With
// yearly CO2 or N-deposition data the spun-up state goes on into a
// transient run.
#include "run/spinup_vesk.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "base/message.h"
#include "phenology/phenology.h"
#include "run/driver_setup.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"
#include "run/transient_vesk.h"
#include "run/vesk.h"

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

int spinup_vesk(veskin_struct* veskin, veskout_struct* veskout)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_SPINUP;
    driver_setup(d, veskin, veskout);
    const control_struct& c = d->ctrl;

    const int nblock = spinup_block_years(c.metyears);
    d->spinyears = 0;
    spinup_state st{0, 0, 0, 1};
    const int& metcycle = st.metcycle;
    double tally1 = 0, tally2 = 0, tally1b = 0, tally2b = 0;

    do {
        for (d->simyr = 0; d->ok && d->simyr < nblock; ++d->simyr) {
            d->naddfrac = 1.0 - static_cast<double>(d->simyr) / nblock;
            if (metcycle == 0) tally1 = tally1b = tally2 = tally2b = 0;
            if (d->metyr == c.metyears) d->metyr = 0;
            if (d->spinyears == 0 && c.onscreen)
                msg_printf("-----------------------------------------\nStart of spinup simulation. Please, wait!\n");
            if (c.onscreen) {
                msg_printf("o");
                msg_flush();
            }
            start_year(d);
            // Nitrogen is added only in the first block of a cycle, while
            // the soil carbon has not been found steady and is rising.
            d->spinup_nadd = st.steady1 == 0 && st.rising == 1 && metcycle == 0;
            for (d->yday = 0; d->ok && d->yday < NDAYS_OF_YEAR; ++d->yday) {
                simulate_day(d, veskout);
                if (metcycle == 1) {
                    tally1 += d->summary.soilc;
                    tally1b += d->summary.totalc;
                } else if (metcycle == 2) {
                    tally2 += d->summary.soilc;
                    tally2b += d->summary.totalc;
                }
            }
            annual_output(d, veskout);
            ++d->metyr;
            ++d->spinyears;
        }

        // Daily means of the soil carbon of the two measured blocks.
        const double ndays = static_cast<double>(nblock) * NDAYS_OF_YEAR;
        double t1 = 0;
        if (metcycle == 2) spinup_after_block(&st, tally1 / ndays, tally2 / ndays, nblock, &t1);
        else spinup_after_block(&st, 0, 0, nblock, &t1);
    } while (spinup_continues(&st, d->ok, d->spinyears, c.maxspinyears));

    const int years = d->spinyears;
    if (std::FILE* log = veskout->log_file.ptr) {
        const double y = years > 0 ? years : 1;
        results_block(d, veskout, years, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
        std::fprintf(log, "Mean annual N-plus (spinup_daily_allocation) (gN/year): %12.2f\n",
                     d->summary.cum_nplus / y * 1000);
        std::fprintf(log, "\nspinyears = %d \n\n", years);
    }
    const double ndays = static_cast<double>(nblock) * NDAYS_OF_YEAR;
    veskout->spinup_resid_trend = (tally2b / ndays - tally1b / ndays) / nblock;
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

    // The spun-up state carried through the simulation years.
    if (d->ok && (d->co2.varco2 || d->ndep.varndep)) {
        veskin->ws = d->ws;
        veskin->cs = d->cs;
        veskin->ns = d->ns;
        if (c.onscreen) msg_printf("-----------------------------------------\nStart of transient run.\n");
        if (transient_vesk(veskin, veskout)) {
            msg_printf("Error in call to vesk()\n");
            return 1;
        }
        d->ws = veskin->ws;
        d->cs = veskin->cs;
        d->ns = veskin->ns;
    }

    if (d->ok && c.write_restart &&
        restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &veskout->restart_output)) {
        msg_printf("Error in call to restart_output() from vesk()\n");
        d->ok = 0;
    }
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}
