// Normal run: simyears years of 365 days on the initial state of the INI
// file or of a restart record, with yearly CO2, N deposition and management.
#include "run/vesk.h"

#include <cstdio>
#include <memory>

#include "base/message.h"
#include "phenology/phenology.h"
#include "run/driver_setup.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"

int vesk(veskin_struct* veskin, veskout_struct* veskout)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_NORMAL;
    driver_setup(d, veskin, veskout);
    const control_struct& c = d->ctrl;

    for (d->simyr = 0; d->ok && d->simyr < c.simyears; ++d->simyr) {
        // The met series is reused cyclically when the run is longer.
        if (d->metyr == c.metyears) {
            if (c.onscreen) msg_printf("Resetting met data for cyclic input\n");
            d->metyr = 0;
        }
        start_year(d);
        if (c.onscreen) msg_printf("-------------------\nYear: %d\t\n", c.simstartyear + d->simyr);
        for (d->yday = 0; d->ok && d->yday < NDAYS_OF_YEAR; ++d->yday) simulate_day(d, veskout);
        annual_output(d, veskout);
        annual_text_line(d, veskout);
        ++d->metyr;
    }

    results_block(d, veskout, c.simyears, "Mean annual SWC in rootzone (m3/m3):                    %12.3f\n");
    if (d->ok && c.write_restart) restart_carry_warning(&d->cs, &d->ns, &d->PLG, &d->FRZ);
    if (d->ok && c.write_restart &&
        restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &veskout->restart_output)) {
        msg_printf("Error in call to restart_output() from vesk()\n");
        d->ok = 0;
    }
    if (d->ok && free_phenmem(&d->phenarr)) {
        msg_printf("Error in free_phenmem() from vesk()\n");
        d->ok = 0;
    }
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}
