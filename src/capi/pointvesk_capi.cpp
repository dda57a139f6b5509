// The C interface (include/pointvesk.h) over the run request: a model holds
// its case, read once, the changes its runs make and the session of its
// last run. Every call collects the messages of its thread into the model,
// and no exception leaves a call.
#include "pointvesk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "metimport/met_file.h"
#include "base/message.h"
#include "base/text_io.h"
#include "export/run_description.h"
#include "export/run_locate.h"
#include "request/case_overrides.h"
#include "request/run_request.h"
#include "run/output_aliases.h"
#include "run/output_code_table.h"
#include "run/restart_io.h"
#include "run/spinup_accelerated.h"

#ifndef PV_VERSION
// Fallback for a build that does not define PV_VERSION itself; pv_version hands out whichever text
// is in force here.
#define PV_VERSION "0.0"
#endif

// A case as read once: shared, read-only, by a model and its clones (runs
// read it through read-only hooks, so runs in different threads need no lock).
struct opened_case {
    run_case c;
    // It starts at 1, so a case without a name, or one whose reading threw, counts as unreadable.
    // The code below tests for exactly 1: start_run refuses such a case, while another nonzero
    // status is reported at opening and still lets a run start.
    int status = 1;        // run_case_read's result
    std::string messages;  // what reading the case said
    std::string title;     // the INI file's first line, without its line end and surrounding blanks
    met_calendar calendar = met_calendar::daymet;  // the weather file's leap-year rule
};

// The changes and the last run of one case.
struct pv_model {
    // Set first by open_model and pv_clone. new_model deletes a model in which it stayed null, so
    // the calls below follow this pointer without testing it.
    std::shared_ptr<const opened_case> opened;

    // Changes for the next runs.
    std::vector<epc_value_override> epc;  // EPC values by position
    // Runs parallel to ini_values: entry i of one belongs to entry i of the other, so both must
    // grow, be replaced and be cleared together. set_ini keeps one entry for each INI value.
    std::deque<param_spec> ini_params;    // INI values by name, with their text
    std::vector<std::string> ini_values;
    std::optional<met_columns> weather;
    std::optional<restart_data_struct> restart;
    std::string folder;
    // Empty means that no selection was made, which differs from a list of codes; pv_selection
    // then reports the daily codes of the case itself.
    std::optional<std::vector<int>> codes;
    unsigned phases = 0;
    int spinup_mode = PV_SPINUP_STANDARD;

    // The last run: its request (which the session reads while it runs) and
    // the copies of the names the request points to.
    std::deque<param_spec> run_params;
    run_request request;
    std::unique_ptr<run_session> session;

    int verbose = 0;
    // These texts are mutable because the reading calls take a const model and still record what
    // they said. Even two reading calls on one model therefore write to the same strings without a
    // lock and must not overlap; threads need a clone each.
    mutable std::string scratch;   // a text returned by the last call
    mutable std::string error;     // "" after a call that succeeded
    mutable std::string messages;  // everything the last call said
};

namespace {

// The output code table, parsed once and read-only afterwards (shared by
// every model; its initialisation is thread-safe).
const std::vector<code_info>& code_table()
{
    // A table that cannot be parsed becomes an empty one and stays so for the life of the process,
    // with its messages swallowed. pv_output_count then gives 0. If the parsing throws instead,
    // the static stays uninitialised and the next call tries again.
    static const std::vector<code_info> table = [] {
        std::vector<code_info> t;
        std::string ignored;
        message_capture quiet(&ignored);
        if (output_code_table(&t)) t.clear();
        return t;
    }();
    return table;
}

// The record.field of each row of the code table (read-only after its
// thread-safe initialisation, as the table).
const std::vector<std::string>& output_fields()
{
    // Row i here belongs to row i of code_table, which lets pv_output_field check an index against
    // the table and use it on this list.
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f;
        for (const code_info& c : code_table()) f.push_back(c.record + "." + c.variable);
        return f;
    }();
    return fields;
}

// The leap-year rule of a met file from its header lines (read alone).
met_calendar met_file_calendar(const std::string& path, int header_lines)
{
    // A file that cannot be opened, or that ends early, is no error here: the rule is then decided
    // from the lines obtained, possibly none.
    std::vector<std::string> head;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        std::string line;
        for (int i = 0; i < header_lines && read_line(f, &line); ++i) head.push_back(line);
        std::fclose(f);
    }
    return met_calendar_of_header(head);
}

// The daily weather columns by name.
struct weather_column_info {
    const char* name;
    const char* unit;
    const char* description;
};
// The position of a row is the column number handed to run_session_set_day_weather and
// run_session_day_weather, and the order matches the arguments of pv_set_weather. Moving a row
// would make its name address another column.
constexpr weather_column_info WEATHER[WEATHER_COLUMNS] = {
    {"tmax", "degC", "daily maximum air temperature"},
    {"tmin", "degC", "daily minimum air temperature"},
    {"tday", "degC", "daylight mean air temperature"},
    {"prcp", "cm d-1", "precipitation"},
    {"vpd", "Pa", "daylight mean vapour pressure deficit"},
    {"swavgfd", "W m-2", "shortwave radiation flux density averaged over the daylight period"},
    {"dayl", "s", "day length"},
};

// The match is exact, including case: "vpd" gives 4, "VPD" gives -1, and so does a null name.
int weather_column(const char* name)
{
    for (int c = 0; c < WEATHER_COLUMNS; ++c)
        if (name && std::strcmp(name, WEATHER[c].name) == 0) return c;
    return -1;
}

// Runs one call on a model: its messages go to the model, the error is set
// when it fails, nothing escapes.
template <class F>
int guarded(const pv_model* m, F f)
{
    // Declared outside the try block so that the messages collected before an exception survive
    // it; the handlers append their line to them.
    std::string text;
    int rc = 1;
    try {
        message_capture capture(&text);
        rc = f();
    } catch (const std::bad_alloc&) {
        text += "Error: out of memory\n";
        rc = 1;
    } catch (const std::exception& e) {
        text += std::string("Error: ") + e.what() + "\n";
        rc = 1;
    } catch (...) {
        text += "Error: the call failed\n";
        rc = 1;
    }
    // Storing the texts allocates memory and may itself throw. The call then counts as failed even
    // if f succeeded, since its messages could not be kept.
    try {
        // Ensures that a failing call which printed nothing still leaves a text for pv_error,
        // because an empty error stands for success.
        if (rc != 0 && text.empty()) text = "Error: the call failed\n";
        m->messages = text;
        // On a failure the error is the whole text of the call, with any notes printed before the
        // error line. On success it is cleared, while the messages keep what was said.
        m->error = rc ? text : std::string();
        if (m->verbose && !text.empty()) std::fputs(text.c_str(), stderr);
    } catch (...) {
        rc = 1;
    }
    return rc;
}

// The same for a call returning a count (-1 on a failure).
template <class F>
long guarded_count(const pv_model* m, F f)
{
    // guarded knows a status, not a count, so the count travels through this variable and a
    // negative one is turned into status 1. The status is tested again at the end because storing
    // the messages can fail after f has delivered a good count.
    long count = -1;
    const int rc = guarded(m, [&] {
        count = f();
        return count < 0 ? 1 : 0;
    });
    return rc ? -1 : count;
}

// A failure of a call: its message line, and 1.
int fail(const std::string& message)
{
    // Returns 1 so that a caller can write "return fail(...)". Callers with another failure value,
    // such as last_day and weather_named, ignore the result and return their own. The line reaches
    // the model's error only when this runs inside guarded.
    msg_printf("%s\n", message.c_str());
    return 1;
}

// A new model, set up by init(m) as a call of its own; null when out of
// memory.
template <class F>
pv_model* new_model(F init)
{
    // Allocated outside guarded, which needs an existing model to write its texts to.
    pv_model* m = nullptr;
    try {
        m = new pv_model;
    } catch (...) {
        return nullptr;
    }
    // The result is ignored on purpose of the interface: a case that could not be read still
    // yields a model, so that the caller can ask pv_error for the reason. The caller must then
    // close that model too.
    guarded(m, [&] { return init(m); });
    if (!m->opened) {  // out of memory
        delete m;
        return nullptr;
    }
    return m;
}

// A null text means that the INI file is read from disk under this name; any other text, even an
// empty one, is taken as the contents of the INI file.
pv_model* open_model(const char* name, const char* text)
{
    return new_model([&](pv_model* m) {
        auto opened = std::make_shared<opened_case>();
        // Stored in the model before anything is read, so that new_model keeps the model when the
        // reading fails or throws. The local pointer is the writable one; through the model the
        // case is read-only from here on.
        m->opened = opened;
        if (name == nullptr || name[0] == '\0') {
            opened->messages = "Error: no INI file name\n";
            msg_printf("%s", opened->messages.c_str());
            return 1;
        }
        {
            // An inner capture that keeps the reading messages with the case, since start_run and
            // pv_clone repeat them later. They are printed again below, outside this block, to
            // reach the messages of the current call as well.
            message_capture capture(&opened->messages);
            std::string t = text ? text : "";
            opened->status = run_case_read(name, text ? &t : nullptr, &opened->c);
        }
        // The records can be missing after a failed reading; the title then stays empty and the
        // calendar keeps its default.
        if (opened->c.records) {
            const entry_records& r = *opened->c.records;
            opened->title = std::string(trim(r.point.header));
            opened->calendar = met_file_calendar(r.point.metf.name, r.point.metf_header_lines);
        }
        msg_printf("%s", opened->messages.c_str());
        return opened->status;
    });
}

// The session of a run in progress or ended, or null.
const run_session* session_of(const pv_model* m)
{
    return m->session.get();
}

// Refuses a value for an integer parameter unless it is whole and its magnitude fits a 32-bit int:
// 3.0 passes, 3.5 fails on the first test and 3e9 on the second. Other parameters pass unchecked.
// set_epc tests for NaN and infinity beforehand.
int epc_whole(const param_spec& p, double value)
{
    if (p.integer && !(value == std::trunc(value) && std::fabs(value) <= 2147483647.0)) {
        msg_printf("Error: %s is an integer value, not %g\n", p.label.c_str(), value);
        return 1;
    }
    return 0;
}

// Both checks come before the list is touched, so a refused value leaves an earlier change in
// force. A second change of the same position overwrites the first, which keeps one entry per
// position.
int set_epc(pv_model* m, const param_spec& p, double value)
{
    if (!std::isfinite(value)) return fail("Error: the value of " + p.label + " is not a finite number");
    if (epc_whole(p, value)) return 1;
    for (epc_value_override& o : m->epc) {
        if (o.position == p.epc_position) {
            o.value = value;
            return 0;
        }
    }
    m->epc.push_back({p.epc_position, value});
    return 0;
}

// Two names mean the same value when section, line and token agree. The label takes no part, so a
// value set again under another label replaces the first change.
bool same_ini_value(const param_spec& a, const param_spec& b)
{
    return a.section == b.section && a.line == b.line && a.token == b.token;
}

int set_ini(pv_model* m, const param_spec& p, const std::string& text)
{
    // Tried on the case's text now, so that a name the case has no value
    // for fails here and not in a later run.
    std::string trial = m->opened->c.ini_text;
    // The trial works on a copy of the case's original text, which is then dropped; the real
    // change is made when a run starts or pv_get asks. For a case with status 1 the trial is
    // skipped and the change is recorded untested.
    if (m->opened->status != 1 && ini_override_apply(m->opened->c.ini_name, {&p, text}, &trial)) return 1;
    for (std::size_t i = 0; i < m->ini_params.size(); ++i) {
        if (same_ini_value(m->ini_params[i], p)) {
            m->ini_values[i] = text;
            return 0;
        }
    }
    m->ini_params.push_back(p);
    m->ini_values.push_back(text);
    return 0;
}

// The INI text with every INI change made.
int changed_ini_text(const pv_model* m, std::string* text)
{
    *text = m->opened->c.ini_text;
    // Changes are applied in the order in which their values were first set, each to the text left
    // by the one before. A failure leaves the text partly changed, so the caller must not use it
    // then.
    for (std::size_t i = 0; i < m->ini_params.size(); ++i)
        if (ini_override_apply(m->opened->c.ini_name, {&m->ini_params[i], m->ini_values[i]}, text)) return 1;
    return 0;
}

int start_run(pv_model* m)
{
    // The old session reads the request and the names that are replaced below, so it has to go
    // first. Its results go with it: after a start that fails here, pv_days gives 0 instead of the
    // days of the former run.
    m->session.reset();
    if (m->opened->status == 1) {
        msg_printf("%s", m->opened->messages.c_str());
        return 1;
    }
    // The request points to these names for as long as the session lives. A copy is needed because
    // pv_set and pv_reset may change ini_params between pv_start and a later pv_step.
    m->run_params = m->ini_params;
    run_request q;
    q.base = &m->opened->c;
    q.epc = m->epc;
    for (std::size_t i = 0; i < m->run_params.size(); ++i) q.ini.push_back({&m->run_params[i], m->ini_values[i]});
    if (m->restart) {
        // A record handed over starts the run whatever the INI file says.
        param_spec flag;
        param_parse("RESTART:1", &flag);
        // The request already holds pointers to earlier elements of run_params. Appending to a
        // deque leaves them valid; in a vector this line could move the elements and leave the
        // pointers dangling.
        m->run_params.push_back(flag);
        q.ini.push_back({&m->run_params.back(), "1"});
        q.restart = &*m->restart;
    }
    q.weather = m->weather ? &*m->weather : nullptr;
    q.yearly_folder = m->folder;
    q.codes = m->codes;
    q.phases = m->phases;
    // Translates the public constant into the one of the run code; any mode other than the
    // accelerated one gives the standard method.
    q.spinup_mode = m->spinup_mode == PV_SPINUP_ACCELERATED ? SPINUP_ACCELERATED : SPINUP_STANDARD;
    // The request must be in its final place in the model before the session starts, because the
    // session goes on reading it after this function has returned; the local q would be gone by
    // then.
    m->request = std::move(q);
    // The session is stored before it is started, so it stays in the model even when the start
    // fails, and later calls then find a session.
    m->session = std::make_unique<run_session>();
    return run_session_start(m->request, m->session.get());
}

// The position of a collected output in the session's codes, or -1.
long collected_index(const pv_model* m, const char* output)
{
    // The position found is also the index into outcome.series, which is how pv_series uses it. An
    // output may be given as a name or in another form that output_code_named accepts; without a
    // run there is nothing to find.
    const run_session* s = session_of(m);
    if (s == nullptr || output == nullptr) return -1;
    const int code = output_code_named(code_table(), output);
    for (std::size_t i = 0; i < s->outcome.codes.size(); ++i)
        if (s->outcome.codes[i] == code) return static_cast<long>(i);
    return -1;
}

// The alias of that name and the first of its ways whose codes the run
// collects; the message says what is missing.
int collected_alias(const pv_model* m, const char* name, const output_alias** alias, const alias_recipe** way)
{
    *alias = output_alias_named(name ? name : "");
    if (*alias == nullptr) return fail("Error: " + std::string(name ? name : "(null)") + " is no alias");
    const run_session* s = session_of(m);
    if (s == nullptr) return fail("Error: no run has been made");
    const std::vector<int>& codes = s->outcome.codes;
    *way = alias_way(**alias, [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); });
    // Lists the alternatives for the message. A first code of 0 ends the list of ways, commas join
    // the codes of one way and "or" separates the ways: ways of codes 3 and 5, or of code 9 alone,
    // read "3,5 or 9".
    if (*way == nullptr) {
        std::string need;
        for (const alias_recipe& w : (*alias)->ways) {
            if (w.codes[0] == 0) break;
            if (!need.empty()) need += " or ";
            for (int k = 0; k < alias_terms(w); ++k) need += (k ? "," : "") + std::to_string(w.codes[k]);
        }
        return fail("Error: the alias " + std::string((*alias)->name) + " needs the outputs " + need +
                    " collected by the run");
    }
    return 0;
}

// No run counts as zero days and not as an error, so the calls that fill arrays by day succeed
// with a count of 0 before the first run.
long collected_days(const pv_model* m)
{
    const run_session* s = session_of(m);
    return s ? static_cast<long>(s->outcome.days.size()) : 0;
}

// Whether the caller's array (n long) has room for count values; else the
// message "Error: COUNT WHAT collected, room for N".
bool has_room(long count, long n, const void* array, const std::string& what)
{
    // Nothing to store needs no array, so a null one is accepted for a count of 0. Otherwise a
    // null array is reported as room for 0: with 365 values, a null array and n of 400 the message
    // says "room for 0".
    if (n >= count && (count == 0 || array != nullptr)) return true;
    msg_printf("Error: %ld %s collected, room for %ld\n", count, what.c_str(), array ? n : 0L);
    return false;
}

// A call filling the caller's arrays (n long, each may be null) with what
// it takes of the collected days: fill(k, day) for every day k once there
// is room for them all. Returns the count of days, or -1.
template <class F>
long fill_days(const pv_model* m, long n, F fill)
{
    // Tested here because guarded writes to the model and cannot take a null one. The null test at
    // the head of the other calls has the same reason.
    if (!m) return -1;
    return guarded_count(m, [&]() -> long {
        const long count = collected_days(m);
        // The room is checked even if all the arrays are null, so these calls cannot be used with
        // n of 0 to ask for the count; pv_days gives it.
        if (n < count) {
            msg_printf("Error: %ld days collected, room for %ld\n", count, n);
            return -1;
        }
        // The session is not tested again: a count above zero can only come from an existing one.
        for (long k = 0; k < count; ++k) fill(k, m->session->outcome.days[static_cast<std::size_t>(k)]);
        return count;
    });
}

// The driver of the last day simulated; null, after the message, before
// the first day.
const driver_struct* last_day(const pv_model* m)
{
    // Reads the live records of the session, so it works between the steps of a run as well as
    // after its end.
    const run_session* s = session_of(m);
    const driver_struct* d = s && s->records ? s->records->driver.last_day : nullptr;
    if (d == nullptr) fail("Error: no day has been simulated");
    return d;
}

// The weather column of that name; -1, after the message, for a name that
// is none.
int weather_named(const char* name)
{
    const int c = weather_column(name);
    if (c < 0)
        fail("Error: " + std::string(name ? name : "(null)") +
             " is no weather value (tmax, tmin, tday, prcp, vpd, swavgfd, dayl)");
    return c;
}

}  // namespace

extern "C" {

const char* pv_version(void)
{
    return PV_VERSION;
}

// Returns the length of the description, or minus the length of the error text minus one, so that
// a failure is negative even with an empty text. Either text goes to the buffer: a description of
// 120 characters returns 120, an error of 29 returns -30.
long pv_describe_run(const char* ini, char* text, long size)
{
    std::string out;
    int rc = 1;
    try {
        std::string messages;
        if (ini && *ini) {
            // The run's files by their names in its INI file's folder, as
            // pointvesk-export takes them.
            const std::filesystem::path path(ini);
            message_capture capture(&messages);
            run_layout run;
            std::vector<code_info> codes;
            rc = run_locate(path.filename().string(), &run, path.parent_path().string());
            // The code table is parsed only if the run was found, so the messages tell of the
            // first failure.
            rc = rc || output_code_table(&codes);
            if (rc == 0) {
                std::ostringstream json;
                write_run_description(json, run, codes);
                out = json.str();
            }
        } else {
            messages = "Error: no INI file named\n";
        }
        if (rc) out = messages;
    } catch (...) {
        rc = 1;
        out = "Error: out of memory\n";
    }
    if (text && size > 0) {
        // One byte is kept for the closing zero and the rest is cut off: with a size of 10, a text
        // of 120 characters stores 9. The result still gives the full length, so a first call with
        // a null text or size 0 tells how large the buffer must be, one more than the length.
        const std::size_t n = std::min(out.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(text, out.data(), n);
        text[n] = '\0';
    }
    return rc ? -static_cast<long>(out.size()) - 1 : static_cast<long>(out.size());
}

int pv_output_count(void)
{
    try {
        return static_cast<int>(code_table().size());
    } catch (...) {
        return 0;
    }
}

// The texts handed out belong to the static code table and stay valid as long as the process; the
// caller must not free them. Null targets are skipped, so a caller can ask for a single item.
int pv_output_info(int index, int* code, const char** name, const char** unit, const char** description)
{
    try {
        const std::vector<code_info>& t = code_table();
        if (index < 0 || static_cast<std::size_t>(index) >= t.size()) return 1;
        const code_info& c = t[static_cast<std::size_t>(index)];
        if (code) *code = c.code;
        if (name) *name = c.name.c_str();
        if (unit) *unit = c.unit.c_str();
        if (description) *description = c.description.c_str();
        return 0;
    } catch (...) {
        return 1;
    }
}

int pv_output_code(const char* output)
{
    try {
        return output ? output_code_named(code_table(), output) : -1;
    } catch (...) {
        return -1;
    }
}

const char* pv_output_field(int index)
{
    try {
        const std::vector<code_info>& t = code_table();
        if (index < 0 || static_cast<std::size_t>(index) >= t.size()) return nullptr;
        return output_fields()[static_cast<std::size_t>(index)].c_str();
    } catch (...) {
        return nullptr;
    }
}

int pv_alias_count(void)
{
    int count = 0;
    output_aliases(&count);
    return count;
}

int pv_alias_info(int index, const char** name, const char** unit, const char** standard_name, const char** positive,
                  const char** long_name, int* flux)
{
    int count = 0;
    const output_alias* a = output_aliases(&count);
    if (index < 0 || index >= count) return 1;
    a += index;
    if (name) *name = a->name;
    if (unit) *unit = a->unit;
    if (standard_name) *standard_name = a->standard_name;
    if (positive) *positive = a->positive;
    if (long_name) *long_name = a->long_name;
    if (flux) *flux = a->flux ? 1 : 0;
    return 0;
}

int pv_param_count(void)
{
    return epc_value_count();
}

// The index counts from 0 but EPC positions count from 1, hence the added one: index 0 describes
// position 1, and the last valid index is the count less one.
int pv_param_info(int index, const char** name, const char** unit, int* integer)
{
    if (index < 0 || index >= epc_value_count()) return 1;
    if (name) *name = epc_value_name(index + 1);
    if (unit) *unit = epc_value_unit(index + 1);
    if (integer) *integer = epc_value_is_int(index + 1) ? 1 : 0;
    return 0;
}

int pv_weather_count(void)
{
    return WEATHER_COLUMNS;
}

int pv_weather_info(int index, const char** name, const char** unit, const char** description)
{
    if (index < 0 || index >= WEATHER_COLUMNS) return 1;
    if (name) *name = WEATHER[index].name;
    if (unit) *unit = WEATHER[index].unit;
    if (description) *description = WEATHER[index].description;
    return 0;
}

pv_model* pv_open(const char* ini_path)
{
    return open_model(ini_path, nullptr);
}

pv_model* pv_open_text(const char* ini_name, const char* ini_text)
{
    // A null text becomes an empty one, because open_model would take null as the order to read
    // the file from disk.
    return open_model(ini_name, ini_text ? ini_text : "");
}

// The clone shares the case and copies the changes, so no file is read again and later changes on
// either side do not affect the other. The session, its results and the texts of the last call are
// not taken over.
pv_model* pv_clone(const pv_model* m)
{
    if (!m) return nullptr;
    return new_model([&](pv_model* c) {
        c->opened = m->opened;
        c->epc = m->epc;
        c->ini_params = m->ini_params;
        c->ini_values = m->ini_values;
        c->weather = m->weather;
        c->restart = m->restart;
        c->folder = m->folder;
        c->codes = m->codes;
        c->phases = m->phases;
        c->spinup_mode = m->spinup_mode;
        c->verbose = m->verbose;
        if (c->opened->status == 1) msg_printf("%s", c->opened->messages.c_str());
        return c->opened->status;
    });
}

// Clones live on, since the case is freed with the last model that shares it. Texts obtained from
// this model by pv_error, pv_messages or pv_alias_series end here. Closing a null model does
// nothing.
void pv_close(pv_model* m)
{
    delete m;
}

// The pointer leads into the model and holds until the next call that records its messages there,
// which rewrites the string. A caller who needs the text longer must copy it.
const char* pv_error(const pv_model* m)
{
    return m ? m->error.c_str() : "Error: no model (pv_open returned NULL: out of memory)\n";
}

const char* pv_messages(const pv_model* m)
{
    return m ? m->messages.c_str() : "";
}

int pv_set_verbose(pv_model* m, int verbose)
{
    if (!m) return 1;
    return guarded(m, [&] {
        m->verbose = verbose ? 1 : 0;
        return 0;
    });
}

// Describes the case as it was read, without the changes made by pv_set. It does not go through
// guarded, so null is the sole sign of an unknown key or an unread case, and pv_error keeps its
// former text.
const char* pv_case_text(const pv_model* m, const char* key)
{
    try {
        if (!m || !key || !m->opened->c.records) return nullptr;
        const opened_case& o = *m->opened;
        const entry_records& r = *o.c.records;
        const std::string k = key;
        if (k == "title") return o.title.c_str();
        if (k == "ini_file") return o.c.ini_name.c_str();
        if (k == "met_file") return r.point.metf.name;
        if (k == "epc_file") return r.veskin.epc.file_name.c_str();
        if (k == "prefix") return r.output.outprefix;
        if (k == "run_type") return r.veskin.ctrl.spinup ? "spinup" : "normal";
        if (k == "met_calendar") return met_calendar_name(o.calendar);
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

int pv_case_number(const pv_model* m, const char* key, double* value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        const std::string k = key ? key : "";
        const entry_records* r = m->opened->c.records.get();
        if (r == nullptr) return fail("Error: the inputs of the case could not be read: it has no " + k);
        double v = 0;
        if (k == "latitude") v = r->veskin.sitec.lat;
        else if (k == "elevation") v = r->veskin.sitec.elev;
        else if (k == "first_year") v = r->veskin.ctrl.simstartyear;
        else if (k == "years") v = r->veskin.ctrl.simyears;
        else if (k == "met_years") v = r->veskin.ctrl.metyears;
        else if (k == "longitude") {
            // The longitude is not in the records, so the weather file is read in full at each
            // request for it. If that fails the call still succeeds, with NaN as the value and the
            // file's messages dropped; the caller has to test for NaN.
            std::string quiet_text;
            message_capture quiet(&quiet_text);
            met_series_struct met;
            int nhead = 0;
            v = met_file_read(r->point.metf.name, &met, &nhead) == 0 ? met.lon : NAN;
        } else
            return fail("Error: " + (k.empty() ? std::string("(none)") : k) +
                        " is no number of a case (latitude, longitude, elevation, first_year, years, met_years)");
        if (value) *value = v;
        return 0;
    });
}

// An EPC value is kept as a number by position, an INI value as text by name. That is why the
// number is formatted here for the INI file, after a check that set_epc makes for itself.
int pv_set(pv_model* m, const char* name, double value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        param_spec p;
        if (param_parse(name ? name : "", &p)) return 1;
        if (p.kind == param_kind::epc) return set_epc(m, p, value);
        if (!std::isfinite(value)) return fail("Error: the value of " + p.label + " is not a finite number");
        return set_ini(m, p, format_number(value));
    });
}

int pv_set_text(pv_model* m, const char* name, const char* text)
{
    if (!m) return 1;
    return guarded(m, [&] {
        param_spec p;
        if (param_parse(name ? name : "", &p)) return 1;
        // An INI value is taken over as it stands, so this is the way to set one that is not a
        // number. Text for an EPC value has to be a plain decimal and then passes the same checks
        // as in pv_set.
        const std::string value = text ? text : "";
        if (p.kind == param_kind::epc) {
            double x = 0;
            if (!decimal_parse(value, &x))
                return fail("Error: the EPC value " + p.label + " must be a plain decimal number, not \"" + value +
                            "\" (no leading zero, which could be meant as octal)");
            return set_epc(m, p, x);
        }
        return set_ini(m, p, value);
    });
}

int pv_get(const pv_model* m, const char* name, double* value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        param_spec p;
        if (param_parse(name ? name : "", &p)) return 1;
        if (p.kind == param_kind::epc) {
            // A change made on the model comes before the value of the case, so the result is what
            // the next run would use and not what the last one used.
            for (const epc_value_override& o : m->epc) {
                if (o.position == p.epc_position) {
                    if (value) *value = o.value;
                    return 0;
                }
            }
            // Positions count from 1 and the vector from 0. The conversion to an unsigned type
            // turns a position of 0 into a huge index, which the range test below refuses along
            // with an empty list from an unread case.
            const std::size_t k = static_cast<std::size_t>(p.epc_position - 1);
            if (k >= m->opened->c.epc_values.size())
                return fail("Error: the EPC values of the case could not be read (" + p.label + ")");
            if (value) *value = m->opened->c.epc_values[k];
            return 0;
        }
        std::string text;
        // Works on the text with the INI changes made, so a value set earlier is found in its
        // place in the line.
        if (m->opened->status == 1 || changed_ini_text(m, &text)) return fail("Error: the case holds no " + p.label);
        std::size_t b = 0, e = 0;
        if (ini_value_line(text, p.section, p.line, &b, &e))
            return fail("Error: the INI file of the case has no value " + p.label);
        std::vector<std::string> tokens;
        // Blanks and tabs both separate values, and a run of them leaves empty pieces, which are
        // dropped. A line holding 12, two blanks, a tab and 5 gives two tokens.
        for (const std::string& t : split_list(text.substr(b, e - b), ' '))
            for (const std::string& u : split_list(t, '\t'))
                if (!trim(u).empty()) tokens.emplace_back(trim(u));
        // Tokens count from 1, so token 2 is index 1. A name without a token number has 0 here and
        // gets the first value of the line.
        const std::size_t k = p.token > 0 ? static_cast<std::size_t>(p.token - 1) : 0;
        double x = 0;
        if (k >= tokens.size() || !number_parse(tokens[k], &x))
            return fail("Error: the INI value " + p.label + " is no number");
        if (value) *value = x;
        return 0;
    });
}

// Withdraws the changes for the next runs. The case, the verbose setting and the session with its
// results stay as they are.
int pv_reset(pv_model* m)
{
    if (!m) return 1;
    return guarded(m, [&] {
        m->epc.clear();
        m->ini_params.clear();
        m->ini_values.clear();
        m->weather.reset();
        m->restart.reset();
        m->folder.clear();
        m->codes.reset();
        m->phases = 0;
        m->spinup_mode = PV_SPINUP_STANDARD;
        return 0;
    });
}

int pv_set_weather(pv_model* m, long ndays, const double* tmax, const double* tmin, const double* tday,
                   const double* prcp, const double* vpd, const double* swavgfd, const double* dayl)
{
    if (!m) return 1;
    return guarded(m, [&] {
        // Zero days withdraw weather set earlier and return to the file of the case. This comes
        // before the test of the arrays, so they may all be null in that case.
        if (ndays == 0) {
            m->weather.reset();
            return 0;
        }
        if (ndays < 0) return fail("Error: a negative count of weather days");
        const double* const columns[] = {tmax, tmin, tday, prcp, vpd, swavgfd, dayl};
        for (const double* c : columns)
            if (c == nullptr) return fail("Error: pv_set_weather needs every one of its seven arrays");
        // The columns are copied into a local set that replaces the old one at the end. The caller
        // may free its arrays after the call, and a failed allocation leaves the former weather in
        // place. Each array must hold ndays values, which cannot be checked here.
        met_columns w;
        const auto n = static_cast<std::size_t>(ndays);
        w.tmax.assign(tmax, tmax + n);
        w.tmin.assign(tmin, tmin + n);
        w.tday.assign(tday, tday + n);
        w.prcp.assign(prcp, prcp + n);
        w.vpd.assign(vpd, vpd + n);
        w.swavgfd.assign(swavgfd, swavgfd + n);
        w.dayl.assign(dayl, dayl + n);
        m->weather = std::move(w);
        return 0;
    });
}

int pv_set_folder(pv_model* m, const char* folder)
{
    if (!m) return 1;
    return guarded(m, [&] {
        m->folder = folder ? folder : "";
        return 0;
    });
}

int pv_set_restart(pv_model* m, const unsigned char record[PV_RESTART_SIZE])
{
    if (!m) return 1;
    return guarded(m, [&] {
        if (record == nullptr) return fail("Error: no restart record");
        // Decoded into a local record first, so a refused one leaves the record set earlier in
        // force. Once a record is set, start_run switches RESTART on for the following runs until
        // pv_reset removes it.
        restart_data_struct r{};
        if (restart_decode(record, "(record handed over)", &r)) return 1;
        m->restart = r;
        return 0;
    });
}

int pv_select(pv_model* m, const char* outputs)
{
    if (!m) return 1;
    return guarded(m, [&] {
        // A null or blank list withdraws the selection. Otherwise the list is parsed into a local
        // vector, so that one with an error leaves the former selection unchanged.
        if (outputs == nullptr || trim(outputs).empty()) {
            m->codes.reset();
            return 0;
        }
        std::vector<int> codes;
        if (output_codes_parse(code_table(), outputs, &codes)) return 1;
        m->codes = std::move(codes);
        return 0;
    });
}

int pv_set_phases(pv_model* m, int phases)
{
    if (!m) return 1;
    return guarded(m, [&] {
        const int all = PV_PHASE_NORMAL | PV_PHASE_SPINUP | PV_PHASE_TRANSIENT;
        // Refuses any bit outside the three known ones: 5 passes as bits 1 and 4 together, 8
        // fails. The value 0 is accepted and is also the state after pv_reset.
        if (phases < 0 || (phases & ~all) != 0) {
            msg_printf("Error: %d is no combination of the phase bits 1, 2 and 4\n", phases);
            return 1;
        }
        m->phases = static_cast<unsigned>(phases);
        return 0;
    });
}

int pv_set_spinup_mode(pv_model* m, int mode)
{
    if (!m) return 1;
    return guarded(m, [&] {
        if (mode != PV_SPINUP_STANDARD && mode != PV_SPINUP_ACCELERATED) {
            msg_printf("Error: %d is no spinup method (0: standard, 1: accelerated)\n", mode);
            return 1;
        }
        m->spinup_mode = mode;
        return 0;
    });
}

int pv_get_spinup_mode(const pv_model* m)
{
    return m ? m->spinup_mode : -1;
}

int pv_run(pv_model* m)
{
    if (!m) return 1;
    return guarded(m, [&] {
        // A failed start ends the call, since the session may not exist then. After a finished run
        // it stays in the model, where the result calls read it until the next start or pv_close.
        if (start_run(m)) return 1;
        return run_session_finish(m->session.get());
    });
}

int pv_start(pv_model* m)
{
    if (!m) return 1;
    return guarded(m, [&] { return start_run(m); });
}

int pv_step(pv_model* m, long days)
{
    if (!m) return 1;
    return guarded(m, [&] {
        run_session* s = m->session.get();
        if (s == nullptr) return fail("Error: no run to step: pv_start begins one");
        if (days < 0) return fail("Error: a run cannot step back");
        // A run that has ended cannot go on, but a step of 0 days after a good end is accepted as
        // a harmless no-op. After a failed run even that is an error.
        if (run_session_done(s)) {
            if (days == 0 && s->status == 0) return 0;
            return fail(s->status ? "Error: the run has failed" : "Error: the run has ended");
        }
        return run_session_step(s, days);
    });
}

int pv_set_day_weather(pv_model* m, const char* name, double value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        const int c = weather_named(name);
        if (c < 0) return 1;
        if (!m->session) return fail("Error: no run to step: pv_start begins one");
        return run_session_set_day_weather(m->session.get(), c, value);
    });
}

int pv_day_weather(const pv_model* m, const char* name, double* value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        const int c = weather_named(name);
        if (c < 0) return 1;
        if (!m->session) return fail("Error: no run has been started");
        // Read into a local variable first, so the caller's value stays untouched when the call
        // fails.
        double v = 0;
        if (run_session_day_weather(m->session.get(), c, &v)) return 1;
        if (value) *value = v;
        return 0;
    });
}

// Gives 0 both for a run in progress and when there is no session, for example after a start
// refused because the case was unreadable. A loop that steps until this is 1 must therefore also
// watch the results of pv_start and pv_step.
int pv_done(const pv_model* m)
{
    return m && m->session && run_session_done(m->session.get()) ? 1 : 0;
}

long pv_days(const pv_model* m)
{
    return m ? collected_days(m) : 0;
}

long pv_selection(const pv_model* m, int* codes, long n)
{
    if (!m) return -1;
    return guarded_count(m, [&]() -> long {
        const run_session* s = session_of(m);
        std::vector<int> list;
        // The codes of the run come first, then the selection made for the next run, then the
        // daily codes of the case. A selection changed after a run is thus not seen here until
        // another run starts.
        if (s) list = s->outcome.codes;
        else if (m->codes) list = *m->codes;
        else if (m->opened->c.records) list = m->opened->c.records->veskin.ctrl.daycodes;
        // Too little room is no error here, unlike in the calls for values: 12 codes with n of 5
        // store 5 and return 12. A null array or n of 0 asks for the count alone.
        for (long i = 0; i < n && codes && static_cast<std::size_t>(i) < list.size(); ++i)
            codes[i] = list[static_cast<std::size_t>(i)];
        return static_cast<long>(list.size());
    });
}

long pv_series(const pv_model* m, const char* output, double* values, long n)
{
    if (!m) return -1;
    return guarded_count(m, [&]() -> long {
        const long i = collected_index(m, output);
        if (i < 0) {
            msg_printf("Error: %s is not collected by the run\n", output ? output : "(null)");
            return -1;
        }
        const std::vector<float>& v = m->session->outcome.series[static_cast<std::size_t>(i)];
        const long count = static_cast<long>(v.size());
        if (!has_room(count, n, values, "values of " + std::string(output))) return -1;
        for (long k = 0; k < count; ++k) values[k] = v[static_cast<std::size_t>(k)];
        return count;
    });
}

long pv_values(const pv_model* m, float* values, long n)
{
    if (!m) return -1;
    return guarded_count(m, [&]() -> long {
        const run_session* s = session_of(m);
        if (s == nullptr) return 0;
        const long days = collected_days(m);
        const long count = days * static_cast<long>(s->outcome.series.size());
        if (!has_room(count, n, values, "values")) return -1;
        // The series follow one another in the order of the run's codes, so day k of output i
        // stands at i * days + k: with 365 days and 3 outputs there are 1095 values and the second
        // output begins at 365. The count relies on each series holding one value per collected
        // day.
        for (const std::vector<float>& v : s->outcome.series) values = std::copy(v.begin(), v.end(), values);
        return count;
    });
}

long pv_dates(const pv_model* m, int* year, int* month, int* day, long n)
{
    return fill_days(m, n, [&](long k, const day_stamp& d) {
        int mon = 0, mday = 0;
        model_month_day(d.yday, &mon, &mday);
        if (year) year[k] = d.year;
        if (month) month[k] = mon;
        if (day) day[k] = mday;
    });
}

long pv_ydays(const pv_model* m, int* yday, long n)
{
    return fill_days(m, n, [&](long k, const day_stamp& d) {
        if (yday) yday[k] = d.yday;
    });
}

long pv_record_dates(const pv_model* m, int* year, int* month, int* day, long n)
{
    return fill_days(m, n, [&](long k, const day_stamp& d) {
        int mon = 0, mday = 0, y = d.year;
        // A spinup day gets its month and day from the model's calendar and a year one above its
        // stamp, so a stamp of 1999 is given as 2000. Days of other phases keep the year and
        // follow the leap-year rule of the case's weather file.
        if (d.phase == PHASE_SPINUP) {
            model_month_day(d.yday, &mon, &mday);
            ++y;
        } else {
            met_record_date(d.year, d.yday, m->opened->calendar, &mon, &mday);
        }
        if (year) year[k] = y;
        if (month) month[k] = mon;
        if (day) day[k] = mday;
    });
}

long pv_phases(const pv_model* m, int* phase, long n)
{
    return fill_days(m, n, [&](long k, const day_stamp& d) {
        if (!phase) return;
        switch (d.phase) {
        case PHASE_NORMAL: phase[k] = PV_PHASE_NORMAL; break;
        case PHASE_SPINUP: phase[k] = PV_PHASE_SPINUP; break;
        default: phase[k] = PV_PHASE_TRANSIENT; break;
        }
    });
}

int pv_value(const pv_model* m, const char* output, double* value)
{
    if (!m) return 1;
    return guarded(m, [&] {
        // Aliases are looked up first, so a name that is both an alias and an output means the
        // alias. An alias needs its outputs collected by the run; a plain output is read from the
        // driver's map below whether it is collected or not.
        if (output && output_alias_named(output)) {
            const output_alias* a = nullptr;
            const alias_recipe* w = nullptr;
            if (collected_alias(m, output, &a, &w)) return 1;
            const driver_struct* d = last_day(m);
            if (d == nullptr) return 1;
            // Has room for four terms, as in pv_alias_series; a recipe with more would write past
            // the end, so both arrays must grow with the recipes.
            double x[4];
            for (int k = 0; k < alias_terms(*w); ++k) x[k] = *d->output_map[static_cast<std::size_t>(w->codes[k])];
            if (value) *value = alias_value(*a, *w, x);
            return 0;
        }
        const int code = output ? output_code_named(code_table(), output) : -1;
        if (code < 0) return fail("Error: " + std::string(output ? output : "(null)") + " is no output code or name");
        const driver_struct* d = last_day(m);
        if (d == nullptr) return 1;
        if (value) *value = *d->output_map[static_cast<std::size_t>(code)];
        return 0;
    });
}

long pv_alias_series(const pv_model* m, const char* alias, double* values, long n, const char** source)
{
    if (!m) return -1;
    return guarded_count(m, [&]() -> long {
        const output_alias* a = nullptr;
        const alias_recipe* w = nullptr;
        if (collected_alias(m, alias, &a, &w)) return -1;
        const run_outcome& out = m->session->outcome;
        const int terms = alias_terms(*w);
        std::vector<const std::vector<float>*> src;
        std::vector<std::string> names;
        for (int k = 0; k < terms; ++k) {
            // collected_alias has chosen a way whose codes the run collects, so the search finds
            // each of them. The position of a code is also that of its series.
            const auto at = std::find(out.codes.begin(), out.codes.end(), w->codes[k]) - out.codes.begin();
            src.push_back(&out.series[static_cast<std::size_t>(at)]);
            const code_info* c = find_code(code_table(), w->codes[k]);
            names.push_back(c ? c->name : std::to_string(w->codes[k]));
        }
        const long count = collected_days(m);
        if (!has_room(count, n, values, "values of " + std::string(alias))) return -1;
        double x[4];
        for (long i = 0; i < count; ++i) {
            for (int k = 0; k < terms; ++k) x[k] = (*src[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)];
            // Rounded to float, the precision of the collected series. pv_value returns the alias
            // without this rounding, so the two can differ in the last digits for the same day.
            values[i] = static_cast<float>(alias_value(*a, *w, x));
        }
        if (source) {
            // The text is kept in the model because the caller gets a bare pointer. It holds until
            // the next call of this function that asks for a source, or until the model is closed.
            m->scratch = alias_source(*a, *w, names.data());
            *source = m->scratch.c_str();
        }
        return count;
    });
}

int pv_get_restart(const pv_model* m, unsigned char record[PV_RESTART_SIZE])
{
    if (!m) return 1;
    return guarded(m, [&] {
        const run_session* s = session_of(m);
        // The end state exists after a run that has finished and left a restart record; a run
        // still being stepped has none to give. The bytes written can be handed to pv_set_restart,
        // on this model or another, to start a run from that state.
        if (s == nullptr || !run_session_done(s) || !s->outcome.has_restart)
            return fail("Error: no run has ended without failure: there is no end state");
        if (record == nullptr) return fail("Error: no room for the restart record");
        restart_encode(&s->outcome.restart, record);
        return 0;
    });
}

int pv_spinup_years(const pv_model* m)
{
    const run_session* s = m ? session_of(m) : nullptr;
    return s ? s->outcome.spinup_years : 0;
}

}  // extern "C"
