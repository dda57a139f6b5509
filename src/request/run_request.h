// A run made in memory. A case is read once (the INI file's text, the text
// of the EPC file it names, every input); a request then runs it with
// values changed by name, weather handed over as arrays, a restart record
// in place of the input restart file, a folder for the yearly files of
// fixed name and the output codes to collect. The run writes no file; the
// collected values equal the program's daily binary file bit for bit, and
// its end state is the record the restart file would hold. A run can be
// made whole or stepped day by day (run_session).
//
// Nothing here is shared between runs but the read-only case, so runs in
// different threads need no lock; the messages go to the calling thread's
// channel (base/message.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inputs/inputs.h"
#include "request/case_overrides.h"
#include "run/entry.h"
#include "run/output_code_table.h"

// One case: the INI file's text and the EPC file's, read once.
struct run_case {
    std::string ini_name;  // where the INI text was read from; names it in messages
    std::string ini_text;
    std::string epc_name;  // the EPC file the INI file names (empty when it could not be read)
    std::string epc_text;
    // The case read whole, without its input restart file (null when that
    // failed): its weather serves every run of the same met file.
    std::unique_ptr<entry_records> records;
    std::vector<double> epc_values;  // the EPC file's values in file order, as read
};

// Reads a case: the INI file `ini_name` (or, with ini_text, that text under
// the name), the EPC file it names, and every input as the program reads
// them but the input restart file (which a run reads when it starts,
// unless a record is handed over), opening nothing for writing. Returns 0;
// 1 when the INI text cannot be read (the case cannot run); 2 when the
// inputs failed (the messages say why; a run may still succeed when its
// request mends the cause, with weather arrays or changed values).
int run_case_read(const std::string& ini_name, const std::string* ini_text, run_case* c);

// The phases whose days a run collects (bits).
enum : unsigned { COLLECT_NORMAL = 1u, COLLECT_SPINUP = 2u, COLLECT_TRANSIENT = 4u };

// A collected day: its phase (run_phase), its year (the calendar year in a
// normal run and the transient phase, the spinup year from 0 in the
// spinup) and its day of the year (0-364).
struct day_stamp {
    int phase;
    int year;
    int yday;
};

struct run_request {
    const run_case* base = nullptr;
    std::vector<epc_value_override> epc;  // EPC values by position (from 1)
    std::vector<ini_override> ini;        // INI values; their param_specs outlive the run
    const met_columns* weather = nullptr;  // daily weather in place of the met file
    // The record a run starts from in place of the input restart file (when
    // the INI file starts from one).
    const restart_data_struct* restart = nullptr;
    std::string yearly_folder;  // the yearly files of fixed name; empty: the working directory
    // The spinup's method: SPINUP_STANDARD (0) or SPINUP_ACCELERATED (1) of
    // run/spinup_accelerated.h.
    int spinup_mode = 0;
    // Output codes collected every day; none given: the INI file's daily codes.
    std::optional<std::vector<int>> codes;
    // Phases whose days are collected; 0: those the daily binary file holds
    // (a normal run's days; a spinup run's spinup phase).
    unsigned phases = 0;
    // Keep the collected values in the outcome (series); when false only
    // on_day receives them.
    bool keep_series = true;
    // Called with each collected day and its values of the codes (in order,
    // rounded to single precision as the daily file stores them).
    void (*on_day)(void* context, const day_stamp& day, const float* values) = nullptr;
    void* context = nullptr;
    // A further observer of every day of every phase (its codes are
    // computed as outputs), called after the collection.
    const day_observer* observer = nullptr;
};

// What a run gives back.
struct run_outcome {
    std::vector<int> codes;                  // the collected codes, in order
    std::vector<std::vector<float>> series;  // per code, one value a collected day
    std::vector<day_stamp> days;             // the collected days
    int simstartyear = 0;                    // calendar year of simulation year 0
    bool has_restart = false;                // the run ended without failure: restart holds its end state
    restart_data_struct restart{};
    int spinup_years = 0;      // years of the spinup (spinup runs)
    double spinup_trend = 0;   // residual trend of the total carbon at its end [kgC m-2 yr-1]
};

// The driving weather of one day, as a met file's columns after the date.
enum day_weather_column { WEATHER_TMAX, WEATHER_TMIN, WEATHER_TDAY, WEATHER_PRCP, WEATHER_VPD, WEATHER_SWAVGFD,
                          WEATHER_DAYL, WEATHER_COLUMNS };

// A run in progress.
struct run_session {
    std::unique_ptr<entry_records> records;  // the run's inputs and its driver (records->driver)
    run_outcome outcome;
    day_observer observer;  // the collection's
    const run_request* request = nullptr;  // valid while the session runs
    unsigned phases = 0;
    std::vector<float> values;  // today's values of the codes
    bool started = false;
    int status = 0;  // 1 once reading, set-up or a day has failed
    // Weather values set for the next day (run_session_set_day_weather), and
    // the met arrays' values they replace while that day is simulated.
    double day_weather[WEATHER_COLUMNS] = {};
    unsigned day_weather_set = 0;  // bits of the columns set
    bool day_weather_applied = false;
    std::size_t day_weather_index = 0;
    double day_weather_saved[WEATHER_COLUMNS + 2] = {};  // the columns, then tavg and par
    unsigned last_day_weather_set = 0;  // the columns set for the last day simulated, with their values
    double last_day_weather[WEATHER_COLUMNS] = {};
};

// Reads the case with the request's changes and sets the driver up for its
// first day. The request must outlive the session's steps. Returns 0, or 1
// with the messages printed.
int run_session_start(const run_request& q, run_session* s);

// Simulates up to `days` days (fewer when the run ends first); *stepped (may
// be null) gets the count. Returns 1 once the run has failed, 0 otherwise.
int run_session_step(run_session* s, long days, long* stepped = nullptr);

// Steps to the end of the run. Returns 1 after a failure, 0 after a complete run.
int run_session_finish(run_session* s);

// Replaces one driving weather value (met file units) of the day the next
// step simulates, for that day only: the met arrays keep their values for
// every other day and later met cycles. The day's mean temperature follows
// from its maximum and minimum and its PAR from the shortwave radiation,
// as for a met record; the running means and the phenology made from the
// met file at the set-up keep their values, and no climate-change scenario
// is applied to the value. A value that is not finite, or a negative
// precipitation, deficit, radiation or day length, is refused. Returns 0,
// or 1 with the message (also before the start and after the end).
int run_session_set_day_weather(run_session* s, int column, double value);

// The weather value in effect: the one set for the next day, else the met
// arrays' value of the last day simulated (before the first day: of the
// first day).
int run_session_day_weather(const run_session* s, int column, double* value);

// Whether the run has ended (after its last day, or after a failure).
bool run_session_done(const run_session* s);

// The whole run: start, then finish.
int run_request_run(const run_request& q, run_session* s);

// The code of an output named by its code ("623") or its name in the code
// table (output_code_table: "daily_gpp", or record.variable as
// "summary.daily_gpp"); -1 when it names no output of the output map.
int output_code_named(const std::vector<code_info>& table, const std::string& name);

// The codes of a comma-separated list of codes or names (blanks around an
// entry allowed); the message names the entry that is none. Returns 0, or 1.
int output_codes_parse(const std::vector<code_info>& table, const std::string& list, std::vector<int>* codes);
