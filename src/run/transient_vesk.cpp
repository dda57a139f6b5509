// Transient run: the spun-up state carried through the simulation years
// under yearly CO2 and N deposition, with management. It writes the annual
// text file and hands its end state back through veskin.
#include "run/transient_vesk.h"

#include <cstdio>
#include <memory>

#include "base/message.h"
#include "run/driver_setup.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"

int transient_vesk(veskin_struct* veskin, veskout_struct* veskout)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_TRANSIENT;
    driver_setup(d, veskin, veskout);
    const control_struct& c = d->ctrl;

    for (d->simyr = 0; d->ok && d->simyr < c.simyears; ++d->simyr) {
        if (c.onscreen) msg_printf("Year: %6d\n", c.simstartyear + d->simyr);
        start_year(d);
        for (d->yday = 0; d->ok && d->yday < NDAYS_OF_YEAR; ++d->yday) simulate_day(d, veskout);
        annual_text_line(d, veskout);
        ++d->metyr;
        if (d->metyr == c.metyears) d->metyr = 0;
    }

    veskin->ws = d->ws;
    veskin->cs = d->cs;
    veskin->ns = d->ns;
    results_block(d, veskout, c.simyears, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
    // The restart record the spinup driver writes holds this end state.
    if (d->ok && c.write_restart) restart_carry_warning(&d->cs, &d->ns, &d->PLG, &d->FRZ);
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}
