// The year loops below follow src/run/vesk.cpp, spinup_vesk.cpp and
// transient_vesk.cpp step for step; the only addition is the observer
// after each day. The regression case of the spinup and transient run
// checks that they write the same files as the program.
#include "in_process.h"
#include "run/entry.h"

#include <memory>

#include "base/message.h"
#include "phenology/phenology.h"
#include "run/driver_setup.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/simulate_day.h"
#include "run/spinup_vesk.h"
#include "run/vesk.h"

namespace fs = std::filesystem;

namespace pvreg {

namespace {

// The working directory of a run (yearly data files are looked up there).
struct InFolder {
    fs::path old;
    explicit InFolder(const fs::path& p) : old(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(old); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
};

void days_of_year(driver_struct* d, veskout_struct* out, const DayObserver& on_day)
{
    for (d->yday = 0; d->ok && d->yday < NDAYS_OF_YEAR; ++d->yday) {
        simulate_day(d, out);
        on_day(*d);
    }
}

int transient(veskin_struct* in, veskout_struct* out, const DayObserver& on_day)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_TRANSIENT;
    driver_setup(d, in, out);
    const control_struct& c = d->ctrl;
    for (d->simyr = 0; d->ok && d->simyr < c.simyears; ++d->simyr) {
        if (c.onscreen) msg_printf("Year: %6d\n", c.simstartyear + d->simyr);
        start_year(d);
        days_of_year(d, out, on_day);
        annual_text_line(d, out);
        ++d->metyr;
        if (d->metyr == c.metyears) d->metyr = 0;
    }
    in->ws = d->ws;
    in->cs = d->cs;
    in->ns = d->ns;
    results_block(d, out, c.simyears, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}

int spinup(veskin_struct* in, veskout_struct* out, const DayObserver& on_day)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_SPINUP;
    driver_setup(d, in, out);
    const control_struct& c = d->ctrl;

    const int nblock = spinup_block_years(c.metyears);
    d->spinyears = 0;
    spinup_state st{0, 0, 0, 1};
    double tally1 = 0, tally2 = 0, tally1b = 0, tally2b = 0;
    do {
        for (d->simyr = 0; d->ok && d->simyr < nblock; ++d->simyr) {
            d->naddfrac = 1.0 - static_cast<double>(d->simyr) / nblock;
            if (st.metcycle == 0) tally1 = tally1b = tally2 = tally2b = 0;
            if (d->metyr == c.metyears) d->metyr = 0;
            if (d->spinyears == 0 && c.onscreen)
                msg_printf("-----------------------------------------\nStart of spinup simulation. Please, wait!\n");
            if (c.onscreen) {
                msg_printf("o");
                msg_flush();
            }
            start_year(d);
            d->spinup_nadd = st.steady1 == 0 && st.rising == 1 && st.metcycle == 0;
            for (d->yday = 0; d->ok && d->yday < NDAYS_OF_YEAR; ++d->yday) {
                simulate_day(d, out);
                on_day(*d);
                if (st.metcycle == 1) {
                    tally1 += d->summary.soilc;
                    tally1b += d->summary.totalc;
                } else if (st.metcycle == 2) {
                    tally2 += d->summary.soilc;
                    tally2b += d->summary.totalc;
                }
            }
            annual_output(d, out);
            ++d->metyr;
            ++d->spinyears;
        }
        const double ndays = static_cast<double>(nblock) * NDAYS_OF_YEAR;
        double t1 = 0;
        if (st.metcycle == 2) spinup_after_block(&st, tally1 / ndays, tally2 / ndays, nblock, &t1);
        else spinup_after_block(&st, 0, 0, nblock, &t1);
    } while (spinup_continues(&st, d->ok, d->spinyears, c.maxspinyears));

    const int years = d->spinyears;
    if (std::FILE* log = out->log_file.ptr) {
        const double y = years > 0 ? years : 1;
        results_block(d, out, years, "Mean annual SWC in rootzone (m3/m3):                    %12.2f\n");
        std::fprintf(log, "Mean annual N-plus (spinup_daily_allocation) (gN/year): %12.2f\n",
                     d->summary.cum_nplus / y * 1000);
        std::fprintf(log, "\nspinyears = %d \n\n", years);
    }
    const double ndays = static_cast<double>(nblock) * NDAYS_OF_YEAR;
    out->spinup_resid_trend = (tally2b / ndays - tally1b / ndays) / nblock;
    out->spinup_years = years;
    if (c.onscreen) {
        msg_printf("\n");
        msg_printf("SPINUP: residual trend   = %.6lf\n", out->spinup_resid_trend);
        msg_printf("SPINUP: number of years  = %d\n", out->spinup_years);
    }
    if (d->ok && free_phenmem(&d->phenarr)) d->ok = 0;

    if (d->ok && (d->co2.varco2 || d->ndep.varndep)) {
        in->ws = d->ws;
        in->cs = d->cs;
        in->ns = d->ns;
        if (c.onscreen) msg_printf("-----------------------------------------\nStart of transient run.\n");
        if (transient(in, out, on_day)) {
            msg_printf("Error in call to vesk()\n");
            return 1;
        }
        d->ws = in->ws;
        d->cs = in->cs;
        d->ns = in->ns;
    }
    if (d->ok && c.write_restart &&
        restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &out->restart_output))
        d->ok = 0;
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}

int normal(veskin_struct* in, veskout_struct* out, const DayObserver& on_day)
{
    auto owned = std::make_unique<driver_struct>();
    driver_struct* d = owned.get();
    d->phase = PHASE_NORMAL;
    driver_setup(d, in, out);
    const control_struct& c = d->ctrl;
    for (d->simyr = 0; d->ok && d->simyr < c.simyears; ++d->simyr) {
        if (d->metyr == c.metyears) {
            if (c.onscreen) msg_printf("Resetting met data for cyclic input\n");
            d->metyr = 0;
        }
        start_year(d);
        if (c.onscreen) msg_printf("-------------------\nYear: %d\t\n", c.simstartyear + d->simyr);
        days_of_year(d, out, on_day);
        annual_output(d, out);
        annual_text_line(d, out);
        ++d->metyr;
    }
    results_block(d, out, c.simyears, "Mean annual SWC in rootzone (m3/m3):                    %12.3f\n");
    if (d->ok && c.write_restart && restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &out->restart_output))
        d->ok = 0;
    if (d->ok && free_phenmem(&d->phenarr)) d->ok = 0;
    if (!d->ok) report_failure_day(d);
    return d->ok ? 0 : 1;
}

}  // namespace

int run_in_process(const fs::path& folder, const std::string& ini, const DayObserver& on_day)
{
    InFolder here(folder);
    auto r = std::make_unique<entry_records>();
    std::string name = ini;
    char arg0[] = "pointvesk";
    char* argv[] = {arg0, name.data()};
    if (int status = entry_read(2, argv, r.get())) return status;
    veskin_struct& in = r->veskin;
    const int failed = in.ctrl.spinup ? spinup(&in, &r->veskout, on_day) : normal(&in, &r->veskout, on_day);
    return entry_finish(r.get(), failed);
}

}  // namespace pvreg
