// Transient run: the spun-up state carried through the simulation years
// under yearly CO2 and N deposition, with management. It writes the annual
// text file and hands its end state back through veskin.
#include "run/transient_vesk.h"

#include "base/message.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"

bool transient_continues(const driver_struct* d)
{
    return d->ok && d->simyr < d->ctrl.simyears;
}

void transient_year_start(driver_struct* d)
{
    if (d->ctrl.onscreen) msg_printf("Year: %6d\n", d->ctrl.simstartyear + d->simyr);
    start_year(d);
}

void transient_year_end(driver_struct* d, veskout_struct* veskout)
{
    annual_text_line(d, veskout);
    ++d->metyr;
    if (d->metyr == d->ctrl.metyears) d->metyr = 0;
    ++d->simyr;
}

int transient_end(driver_struct* d, veskin_struct* veskin, veskout_struct* veskout)
{
    const control_struct& c = d->ctrl;
    veskin->ws = d->ws;
    veskin->cs = d->cs;
    veskin->ns = d->ns;
    results_block(d, veskout, c.simyears, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
    // The restart record the spinup driver writes holds this end state.
    if (d->ok && c.write_restart) restart_carry_warning(&d->cs, &d->ns, &d->PLG, &d->FRZ);
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}
