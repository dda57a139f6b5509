// Normal run: simyears years of 365 days on the initial state of the INI
// file or of a restart record, with yearly CO2, N deposition and management.
#include "run/vesk.h"

#include "base/message.h"
#include "phenology/phenology.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"

bool normal_continues(const driver_struct* d)
{
    return d->ok && d->simyr < d->ctrl.simyears;
}

void normal_year_start(driver_struct* d)
{
    const control_struct& c = d->ctrl;
    // The met series is reused cyclically when the run is longer.
    if (d->metyr == c.metyears) {
        if (c.onscreen) msg_printf("Resetting met data for cyclic input\n");
        d->metyr = 0;
    }
    start_year(d);
    if (c.onscreen) msg_printf("-------------------\nYear: %d\t\n", c.simstartyear + d->simyr);
}

void normal_year_end(driver_struct* d, veskout_struct* veskout)
{
    annual_output(d, veskout);
    annual_text_line(d, veskout);
    ++d->metyr;
    ++d->simyr;
}

int normal_end(driver_struct* d, veskout_struct* veskout)
{
    const control_struct& c = d->ctrl;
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
