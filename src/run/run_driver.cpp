// The run driver: the phases' years and ends (vesk.cpp, spinup_vesk.cpp,
// transient_vesk.cpp) in the order of the run, one day at a time.
#include "run/run_driver.h"

#include "base/message.h"
#include "run/simulate_day.h"
#include "run/transient_vesk.h"
#include "run/vesk.h"

namespace {

// The one place that sets done, on which the stepping loops of this file stop. The status given
// here is what run_driver_day returns from then on.
void finish(run_driver* r, int status)
{
    r->done = true;
    r->status = status;
}

// Whether the phase running has another year (the spinup ending one block
// and starting the next as its search goes on).
bool phase_continues(run_driver* r)
{
    switch (r->d->phase) {
    case PHASE_NORMAL: return normal_continues(r->d);
    case PHASE_SPINUP: return spinup_year_follows(r->d, &r->spinup);
    case PHASE_TRANSIENT: return transient_continues(r->d);
    }
    return false;
}

// The phase running has no more years: its end, and the phase that follows.
void phase_end(run_driver* r)
{
    driver_struct* d = r->d;
    veskin_struct* in = r->veskin;
    veskout_struct* out = r->veskout;
    switch (d->phase) {
    case PHASE_NORMAL:
        finish(r, normal_end(d, out));
        return;
    case PHASE_SPINUP:
        // A true result means that a transient phase follows; otherwise spinup_final gives the
        // result of the run.
        if (spinup_end(d, out, r->spinup)) {
            // The spun-up state carried through the simulation years.
            in->ws = d->ws;
            in->cs = d->cs;
            in->ns = d->ns;
            if (d->ctrl.onscreen) msg_printf("-----------------------------------------\nStart of transient run.\n");
            // The spinup's driver stays alive in first, because spinup_final still runs on it
            // after the transient phase.
            r->transient = std::make_unique<driver_struct>();
            r->transient->phase = PHASE_TRANSIENT;
            driver_setup(r->transient.get(), in, out);
            r->d = r->transient.get();
            return;
        }
        finish(r, spinup_final(d, out));
        return;
    case PHASE_TRANSIENT:
        // A failure here ends the run with status 1, without the closing step of the spinup.
        if (transient_end(d, in, out)) {
            msg_printf("Error in call to vesk()\n");
            finish(r, 1);
            return;
        }
        // Back to the spinup's own driver for the closing step, with its water, carbon and
        // nitrogen states replaced by those of the entry record.
        r->d = r->first.get();
        r->d->ws = in->ws;
        r->d->cs = in->cs;
        r->d->ns = in->ns;
        finish(r, spinup_final(r->d, out));
        return;
    }
}

// Between two years: ends every phase whose years are over.
void settle(run_driver* r)
{
    while (!r->done && !phase_continues(r)) phase_end(r);
}

void year_start(run_driver* r)
{
    driver_struct* d = r->d;
    switch (d->phase) {
    case PHASE_NORMAL: normal_year_start(d); break;
    case PHASE_SPINUP: spinup_year_start(d, &r->spinup); break;
    case PHASE_TRANSIENT: transient_year_start(d); break;
    }
    d->yday = 0;
    r->in_year = true;
}

void year_end(run_driver* r)
{
    driver_struct* d = r->d;
    switch (d->phase) {
    case PHASE_NORMAL: normal_year_end(d, r->veskout); break;
    case PHASE_SPINUP: spinup_year_end(d, r->veskout); break;
    case PHASE_TRANSIENT: transient_year_end(d, r->veskout); break;
    }
    // Makes the next run_driver_day settle the phases and start a year, and stops the loop of
    // run_driver_year.
    r->in_year = false;
}

}  // namespace

int run_driver_setup(run_driver* r, veskin_struct* veskin, veskout_struct* veskout)
{
    r->veskin = veskin;
    r->veskout = veskout;
    // Drops the transient phase of an earlier run, so the same run_driver can be set up again.
    r->transient.reset();
    r->first = std::make_unique<driver_struct>();
    r->d = r->first.get();
    r->last_day = nullptr;
    r->in_year = false;
    r->done = false;
    r->status = 0;
    r->d->phase = veskin->ctrl.spinup ? PHASE_SPINUP : PHASE_NORMAL;
    driver_setup(r->d, veskin, veskout);
    if (r->d->phase == PHASE_SPINUP) spinup_begin(r->d, &r->spinup);
    if (!r->d->ok) finish(r, 1);
    return r->status;
}

int run_driver_day(run_driver* r)
{
    if (!r->done && !r->in_year) {
        // On the first call after the set-up this ends a phase that has no years at all, before
        // any day is simulated.
        settle(r);
        if (!r->done) year_start(r);
    }
    if (r->done) return r->status;

    driver_struct* d = r->d;
    const day_observer* obs = r->veskout->observer;
    if (obs && obs->before_day) obs->before_day(obs->context, d);
    simulate_day(d, r->veskout);
    // Stays on the phase of this day even when settle below moves r->d to the next phase.
    r->last_day = d;
    if (obs && obs->day) obs->day(obs->context, d);
    // Tallied before yday moves on, so the tally sees the index of the day just simulated.
    if (d->phase == PHASE_SPINUP) spinup_day_tally(d, &r->spinup);
    ++d->yday;
    // A failed day falls through as well: its year ends early, and settle then sees a driver whose
    // ok is 0.
    if (d->ok && d->yday < NDAYS_OF_YEAR) return 0;

    year_end(r);
    if (obs && obs->year) obs->year(obs->context, d);
    settle(r);
    return r->done ? r->status : 0;
}

int run_driver_year(run_driver* r)
{
    // The body runs first because in_year is still false between two years; tested at the top, the
    // loop would never start the next one.
    do {
        run_driver_day(r);
    } while (!r->done && r->in_year);
    return r->status;
}

int run_driver_finish(run_driver* r)
{
    while (!r->done) run_driver_day(r);
    return r->status;
}
