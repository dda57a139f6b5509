// Runs in memory: the case read once, each run read from its texts with the
// request's changes, the run driver stepped with every output file closed,
// the chosen codes collected by the run's observer.
#include "request/run_request.h"

#include <cctype>
#include <cmath>

#include "base/message.h"
#include "base/text_io.h"
#include "run/output_map_init.h"
#include "run/restart_io.h"

namespace {

// A phase outside the three gives 0, so the mask test in collect_day fails and the day is not
// collected.
unsigned phase_bit(int phase)
{
    switch (phase) {
    case PHASE_NORMAL: return COLLECT_NORMAL;
    case PHASE_SPINUP: return COLLECT_SPINUP;
    case PHASE_TRANSIENT: return COLLECT_TRANSIENT;
    }
    return 0;
}

// Reads the run's inputs: the case's texts with the request's changes, the
// case's weather when the met file is the same. Nothing is opened for
// writing, and the run writes no output.
int read_run(const run_request& q, entry_records* r)
{
    const run_case& c = *q.base;
    // A copy, since the case is shared read-only between runs. The changes are applied to it one
    // after the other, so a later one works on the text an earlier one left.
    std::string text = c.ini_text;
    for (const ini_override& v : q.ini)
        if (ini_override_apply(c.ini_name, v, &text)) return 1;
    epc_hook hook;
    // run_case_read leaves epc_name empty when the EPC file could not be read, and then no text is
    // handed over. The changed values are passed in either case.
    if (!c.epc_name.empty()) {
        hook.text = &c.epc_text;
        hook.text_name = c.epc_name;
    }
    hook.values = q.epc;

    r->read_only = true;
    r->ini_text = &text;
    r->epc = &hook;
    r->weather_from = c.records.get();
    r->restart_record = q.restart;
    r->weather = q.weather;
    r->yearly_folder = q.yearly_folder;
    r->spinup_mode = q.spinup_mode;
    const int rc = entry_read_inputs(c.ini_name.c_str(), r);
    // text and hook are locals, while r lives on in the session. The pointers are cleared before
    // rc is tested, so that a failed read leaves none of them dangling either.
    r->ini_text = nullptr;
    r->epc = nullptr;
    r->weather_from = nullptr;
    r->restart_record = nullptr;
    r->weather = nullptr;
    if (rc) return 1;

    // No file is written: no binary output, no screen output (nor its
    // control and growing-season-index files), no restart file.
    control_struct& ctrl = r->veskin.ctrl;
    // Set after the inputs are read, so that the INI text's own output settings do not stand.
    // write_restart is left as read, because take_end chooses by it where the end state comes
    // from.
    ctrl.onscreen = 0;
    ctrl.dodaily = ctrl.domonavg = ctrl.doannavg = ctrl.doannual = 0;
    return 0;
}

// The default serves WEATHER_DAYL but would also take a number out of range, so callers keep the
// column within 0 to WEATHER_COLUMNS - 1.
std::vector<double>* weather_array(metarr_struct* m, int column)
{
    switch (column) {
    case WEATHER_TMAX: return &m->tmax;
    case WEATHER_TMIN: return &m->tmin;
    case WEATHER_TDAY: return &m->tday;
    case WEATHER_PRCP: return &m->prcp;
    case WEATHER_VPD: return &m->vpd;
    case WEATHER_SWAVGFD: return &m->swavgfd;
    default: return &m->dayl;
    }
}

// Before a day: the weather values set for it go into the session's own met
// arrays at the day's record, the values they replace kept.
void apply_day_weather(void* context, driver_struct* d)
{
    auto* s = static_cast<run_session*>(context);
    // day_weather_applied stays false here, which tells restore_day_weather that there is nothing
    // to put back.
    if (s->day_weather_set == 0) return;
    metarr_struct& m = s->records->veskin.metarr;
    // Met records lie year after year in one array: with 365-day years, metyr 2 and yday 10 give
    // record 740.
    const auto k = static_cast<std::size_t>(d->metyr * NDAYS_OF_YEAR + d->yday);
    if (k >= m.tmax.size()) return;
    for (int c = 0; c < WEATHER_COLUMNS; ++c) {
        std::vector<double>& a = *weather_array(&m, c);
        // Every column is saved, set or not, so that restore_day_weather can write all of them
        // back without looking at the bits.
        s->day_weather_saved[c] = a[k];
        if (s->day_weather_set & (1u << c)) a[k] = s->day_weather[c];
    }
    s->day_weather_saved[WEATHER_COLUMNS] = m.tavg[k];
    s->day_weather_saved[WEATHER_COLUMNS + 1] = m.par[k];
    const unsigned temperatures = (1u << WEATHER_TMAX) | (1u << WEATHER_TMIN);
    // Worked out after the loop, from the arrays: with only the maximum set to 20 and a record
    // minimum of 10, the mean becomes 15. The daytime temperature is a column of its own and does
    // not follow.
    if (s->day_weather_set & temperatures) m.tavg[k] = (m.tmax[k] + m.tmin[k]) / 2.0;
    if (s->day_weather_set & (1u << WEATHER_SWAVGFD)) m.par[k] = m.swavgfd[k] * 0.45;  // PAR: 45 % of shortwave
    s->day_weather_index = k;
    s->day_weather_applied = true;
    // The set values are copied before the bits are cleared, because the arrays lose them after
    // the day and run_session_day_weather must still report them. Clearing the bits limits a value
    // to one day.
    s->last_day_weather_set = s->day_weather_set;
    for (int c = 0; c < WEATHER_COLUMNS; ++c) s->last_day_weather[c] = s->day_weather[c];
    s->day_weather_set = 0;
}

// After the day: the met arrays as they were.
void restore_day_weather(run_session* s)
{
    if (!s->day_weather_applied) {
        // The day ran on the met file's values, so those set for an earlier day must no longer be
        // reported as the last day's.
        s->last_day_weather_set = 0;
        return;
    }
    metarr_struct& m = s->records->veskin.metarr;
    const std::size_t k = s->day_weather_index;
    for (int c = 0; c < WEATHER_COLUMNS; ++c) (*weather_array(&m, c))[k] = s->day_weather_saved[c];
    m.tavg[k] = s->day_weather_saved[WEATHER_COLUMNS];
    m.par[k] = s->day_weather_saved[WEATHER_COLUMNS + 1];
    s->day_weather_applied = false;
}

// The collection: every day of a collected phase, the codes' values.
void collect_day(void* context, driver_struct* d)
{
    auto* s = static_cast<run_session*>(context);
    // Comes before the phase test, since a day that is not collected may have had its weather
    // changed too. The callbacks below therefore find the met arrays already restored.
    restore_day_weather(s);
    const run_request& q = *s->request;
    if (s->phases & phase_bit(d->phase)) {
        const std::vector<int>& codes = s->outcome.codes;
        // The codes index output_map unchecked here; run_session_start has refused those not
        // assigned.
        for (std::size_t i = 0; i < codes.size(); ++i)
            s->values[i] = static_cast<float>(*d->output_map[static_cast<std::size_t>(codes[i])]);
        // Spinup years count from 0; otherwise simstartyear 2000 and simyr 3 give 2003.
        const int year = d->phase == PHASE_SPINUP ? d->spinyears : d->ctrl.simstartyear + d->simyr;
        const day_stamp day{d->phase, year, d->yday};
        // Series and days grow together, so series[i][n] is the value of code i on days[n].
        if (q.keep_series) {
            for (std::size_t i = 0; i < codes.size(); ++i) s->outcome.series[i].push_back(s->values[i]);
            s->outcome.days.push_back(day);
        }
        // The pointer leads to the session's buffer, which the next collected day overwrites; a
        // callback must copy what it wants to keep.
        if (q.on_day) q.on_day(q.context, day, s->values.data());
    }
    if (q.observer && q.observer->day) q.observer->day(q.observer->context, d);
}

void observe_year(void* context, driver_struct* d)
{
    // The context received is the session; the request's observer is called with its own.
    auto* s = static_cast<run_session*>(context);
    const day_observer* o = s->request->observer;
    if (o && o->year) o->year(o->context, d);
}

// After the last day: the end state and the spinup's figures.
void take_end(run_session* s)
{
    entry_records& r = *s->records;
    const run_driver& drv = r.driver;
    // Takes over the driver's status, so that after a failure further steps do nothing. A finish
    // after the last step comes through here a second time; the figures are assigned, not added
    // up.
    s->status = drv.status;
    s->outcome.spinup_years = r.veskout.spinup_years;
    s->outcome.spinup_trend = r.veskout.spinup_resid_trend;
    s->outcome.has_restart = drv.status == 0;
    if (!s->outcome.has_restart) return;
    // The record the driver made for the restart file, or the same one made
    // from the state it would have been made from.
    if (r.veskin.ctrl.write_restart) {
        s->outcome.restart = r.veskout.restart_output;
    } else {
        // With write_restart off the driver has made no record, so it is built here from the
        // driver's current state.
        const driver_struct* d = drv.d;
        restart_output(&d->ws, &d->cs, &d->ns, &d->epv, d->metyr, &s->outcome.restart);
    }
}

bool all_digits(const std::string& s)
{
    // Six digits at most keep std::stoi within the range of int; a longer number counts as a name.
    // The cast below is needed because isdigit is undefined for negative char values.
    if (s.empty() || s.size() > 6) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

int run_case_read(const std::string& ini_name, const std::string* ini_text, run_case* c)
{
    *c = run_case{};
    c->ini_name = ini_name;
    if (ini_text != nullptr) {
        c->ini_text = *ini_text;
    } else if (text_file_read(ini_name, &c->ini_text)) {
        return 1;
    }
    c->epc_name = ini_first_value(c->ini_text, "EPC_FILE", 1);
    const bool have_epc = !c->epc_name.empty() && text_file_read(c->epc_name, &c->epc_text, true) == 0;
    if (!have_epc) c->epc_name.clear();

    epc_hook hook;
    if (have_epc) {
        hook.text = &c->epc_text;
        hook.text_name = c->epc_name;
    }
    // Receives the EPC values as they are read, for c->epc_values.
    hook.taken = &c->epc_values;
    const restart_data_struct none{};
    auto r = std::make_unique<entry_records>();
    r->read_only = true;
    r->ini_text = &c->ini_text;
    r->epc = &hook;
    r->restart_record = &none;  // the input restart file is read by each run
    const int rc = entry_read_inputs(ini_name.c_str(), r.get());
    // none and hook end with this function, but the records stay in the case, so the pointers must
    // go first.
    r->ini_text = nullptr;
    r->epc = nullptr;
    r->restart_record = nullptr;
    // The texts stay in the case while records remains null; read_run then has no weather to share
    // and passes a null weather_from.
    if (rc) return 2;
    c->records = std::move(r);
    return 0;
}

int run_session_start(const run_request& q, run_session* s)
{
    s->records = std::make_unique<entry_records>();
    s->outcome = run_outcome{};
    s->request = &q;
    s->started = true;
    // Counts as failed until the driver is set up, so that after any early return run_session_step
    // and run_session_finish refuse the session.
    s->status = 1;
    entry_records& r = *s->records;
    if (q.base == nullptr || read_run(q, &r)) return 1;

    const control_struct& ctrl = r.veskin.ctrl;
    s->outcome.simstartyear = ctrl.simstartyear;
    // A list that is given but empty collects nothing; only an absent one falls back to the INI
    // file's daily codes.
    s->outcome.codes = q.codes ? *q.codes : ctrl.daycodes;
    for (int code : s->outcome.codes) {
        if (!output_code_assigned(code)) {
            msg_printf("Error: %d is no output code\n", code);
            return 1;
        }
    }
    s->phases = q.phases != 0 ? q.phases : (ctrl.spinup ? COLLECT_SPINUP : COLLECT_NORMAL);
    s->values.assign(s->outcome.codes.size(), 0.0f);
    s->outcome.series.assign(s->outcome.codes.size(), {});
    // Only a normal run's length is known beforehand: 10 years of 365 days reserve 3650 values per
    // code. Other runs grow their series as they go.
    if (q.keep_series && !ctrl.spinup && (s->phases & COLLECT_NORMAL)) {
        const std::size_t ndays = static_cast<std::size_t>(ctrl.simyears > 0 ? ctrl.simyears : 0) * NDAYS_OF_YEAR;
        for (std::vector<float>& v : s->outcome.series) v.reserve(ndays);
        s->outcome.days.reserve(ndays);
    }

    s->observer = day_observer{};
    // Both sets of codes go to the driver to be computed, but collect_day reads only those in
    // outcome.codes.
    s->observer.codes = s->outcome.codes;
    if (q.observer) s->observer.codes.insert(s->observer.codes.end(), q.observer->codes.begin(), q.observer->codes.end());
    // The driver's callbacks hold this address, and veskout points to s->observer, so the session
    // must not be moved or copied while it runs.
    s->observer.context = s;
    s->observer.day = collect_day;
    s->observer.year = observe_year;
    s->observer.before_day = apply_day_weather;
    r.veskout.observer = &s->observer;

    if (run_driver_setup(&r.driver, &r.veskin, &r.veskout)) {
        msg_printf("Error in call to vesk()\n");
        return 1;
    }
    s->status = 0;
    return 0;
}

int run_session_step(run_session* s, long days, long* stepped)
{
    long n = 0;
    // A session that is not started or has failed steps no day; *stepped then gets 0.
    if (s->records && s->status == 0) {
        run_driver& drv = s->records->driver;
        while (n < days && !drv.done) {
            run_driver_day(&drv);
            ++n;
        }
        // The end state is taken only when the driver is done; between steps the outcome holds
        // just the collected days.
        if (drv.done) take_end(s);
    }
    if (stepped) *stepped = n;
    return s->status;
}

int run_session_finish(run_session* s)
{
    if (!s->records || s->status) return 1;
    run_driver_finish(&s->records->driver);
    take_end(s);
    return s->status;
}

int run_session_set_day_weather(run_session* s, int column, double value)
{
    if (column < 0 || column >= WEATHER_COLUMNS) {
        msg_printf("Error: no weather column %d\n", column);
        return 1;
    }
    if (!s->records || s->status != 0 || s->records->driver.done) {
        msg_printf("Error: no run in progress takes the weather of a next day\n");
        return 1;
    }
    // Relies on the order of the enum: the three temperatures come before WEATHER_PRCP and may be
    // negative, so a minimum of -5 is taken and a precipitation of -1 refused.
    if (!std::isfinite(value) || (column >= WEATHER_PRCP && value < 0)) {
        msg_printf("Error: %g is no weather value of this column (a finite number%s)\n", value,
                   column >= WEATHER_PRCP ? ", not negative" : "");
        return 1;
    }
    // A second call for the same column before the step replaces the first value.
    s->day_weather[column] = value;
    s->day_weather_set |= 1u << column;
    return 0;
}

int run_session_day_weather(const run_session* s, int column, double* value)
{
    if (column < 0 || column >= WEATHER_COLUMNS) {
        msg_printf("Error: no weather column %d\n", column);
        return 1;
    }
    if (!s->records || !s->records->driver.d) {
        msg_printf("Error: no run has been started\n");
        return 1;
    }
    if (s->day_weather_set & (1u << column)) {
        *value = s->day_weather[column];
        return 0;
    }
    // The arrays have been restored since that day, so its set values are found only in this copy.
    if (s->last_day_weather_set & (1u << column)) {
        *value = s->last_day_weather[column];
        return 0;
    }
    const run_driver& drv = s->records->driver;
    const driver_struct* d = drv.last_day ? drv.last_day : drv.d;
    // After a day the record is the one that day used (metday); before the first, it is computed
    // as in apply_day_weather.
    const auto k = static_cast<std::size_t>(drv.last_day ? d->metday : d->metyr * NDAYS_OF_YEAR + d->yday);
    // The cast is there because weather_array also serves the writers; the array is only read
    // here.
    const std::vector<double>& a = *weather_array(const_cast<metarr_struct*>(&s->records->veskin.metarr), column);
    if (k >= a.size()) {
        msg_printf("Error: the run has no weather record %zu\n", k);
        return 1;
    }
    *value = a[k];
    return 0;
}

bool run_session_done(const run_session* s)
{
    // Also true for a session that was never started.
    return !s->records || s->status != 0 || s->records->driver.done;
}

int run_request_run(const run_request& q, run_session* s)
{
    if (run_session_start(q, s)) return 1;
    return run_session_finish(s);
}

int output_code_named(const std::vector<code_info>& table, const std::string& name)
{
    // Digits are taken as a code and not looked up as a name; a single "0" passes the leading zero
    // test and is checked like other codes.
    if (all_digits(name)) {
        if (name.size() > 1 && name[0] == '0') return -1;  // 0623: octal to a reader of another language
        const int code = std::stoi(name);
        return output_code_assigned(code) ? code : -1;
    }
    const code_info* c = find_code_name(table, name);
    return c ? c->code : -1;
}

int output_codes_parse(const std::vector<code_info>& table, const std::string& list, std::vector<int>* codes)
{
    codes->clear();
    // A blank list is valid and gives no codes.
    if (trim(list).empty()) return 0;
    for (const std::string& entry : split_list(list, ',')) {
        const std::string name(trim(entry));
        const int code = output_code_named(table, name);
        // The entries before the bad one remain in *codes, so the caller must go by the return
        // value.
        if (code < 0) {
            msg_printf("Error: \"%s\" is no output code or name of the output code table%s\n", name.c_str(),
                       all_digits(name) && name.size() > 1 && name[0] == '0' ? " (write a code without a leading zero)"
                                                                              : "");
            return 1;
        }
        codes->push_back(code);
    }
    return 0;
}
