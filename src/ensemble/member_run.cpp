// One ensemble member in-process: a run request of the base case with the
// member's overrides (the weather of the base case shared, every output
// file closed) whose chosen daily values are summarised as they come. A
// spinup, when the base has one, hands its end state to the run in memory,
// as its restart file would.
#include "ensemble/member_run.h"

#include <chrono>
#include <sstream>

#include "base/message.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "request/run_request.h"
#include "run/file_roles.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// The request of one case of a member: the member's overrides and the
// base's spinup method; no series kept whole (the member collects its own).
run_request member_request(const ensemble_case& c, const member_overrides& o, int spinup_mode)
{
    run_request q;
    q.base = &c;
    q.epc = o.epc;
    q.ini = o.ini;
    q.spinup_mode = spinup_mode;
    q.keep_series = false;
    return q;
}

// Reads the case of a request and runs it to its end, adding the seconds
// of each to the member's. Returns 0, 1 when the case could not be read
// (nothing ran), 2 when the run failed.
int timed_session(const run_request& q, run_session* s, member_outcome* out)
{
    auto t0 = clock_type::now();
    const int unread = run_session_start(q, s);
    out->read_seconds += seconds_since(t0);
    if (unread) return 1;
    t0 = clock_type::now();
    const int failed = run_session_finish(s);
    out->run_seconds += seconds_since(t0);
    return failed ? 2 : 0;
}

// Where the collected values of a day go.
struct collect_context {
    series_reducer reducer;
    std::vector<float> summary_values;
    std::vector<std::size_t> summary_pos;  // position of each summary's code in the collected codes
    std::vector<std::size_t> series_pos;   // position of each kept series' code
    std::vector<std::vector<float>>* series;
    int first_year = 0;       // calendar year of the first collected day (a normal or transient day)
    bool first_day = true;    // no day collected yet
    bool first_spinup = false;  // the first collected day is a spinup day (no calendar year)
};

void on_day(void* context, const day_stamp& day, const float* values)
{
    auto* c = static_cast<collect_context*>(context);
    if (c->first_day) {
        c->first_year = day.year;
        c->first_spinup = day.phase == PHASE_SPINUP;
        c->first_day = false;
    }
    for (std::size_t i = 0; i < c->summary_pos.size(); ++i) c->summary_values[i] = values[c->summary_pos[i]];
    reducer_day(&c->reducer, day.yday, c->summary_values.data());
    for (std::size_t i = 0; i < c->series_pos.size(); ++i) (*c->series)[i].push_back(values[c->series_pos[i]]);
}

std::size_t code_position(std::vector<int>* codes, int code)
{
    for (std::size_t i = 0; i < codes->size(); ++i)
        if ((*codes)[i] == code) return i;
    codes->push_back(code);
    return codes->size() - 1;
}

}  // namespace

int ensemble_base_read(const std::string& ini, const std::string& spinup_ini, ensemble_base* base)
{
    base->has_spinup = !spinup_ini.empty();
    if (base->has_spinup) {
        if (run_case_read(spinup_ini, nullptr, &base->spinup)) {
            msg_printf("Error reading the spinup case %s\n", spinup_ini.c_str());
            return 1;
        }
    }
    if (run_case_read(ini, nullptr, &base->run)) {
        msg_printf("Error reading the base case %s\n", ini.c_str());
        return 1;
    }
    if (base->has_spinup && !base->run.records->restart.read_restart) {
        msg_printf("Error: after the spinup case %s the base case %s must start from a restart record (line 1 of "
                   "its RESTART section set to 1)\n",
                   spinup_ini.c_str(), ini.c_str());
        return 1;
    }
    return 0;
}

void add_base_files_as_inputs(const ensemble_base& base, file_roles* files)
{
    if (base.run.records) add_run_files_as_inputs(base.run.records.get(), files, " of the base case");
    if (base.has_spinup && base.spinup.records)
        add_run_files_as_inputs(base.spinup.records.get(), files, " of the spinup case");
}

int member_run(const ensemble_base& base, const member_overrides& o, const member_plan& plan, member_outcome* out)
{
    *out = member_outcome{};
    message_capture capture(&out->messages);
    out->status = 1;

    // The spinup: its end state starts the run, as its restart file would.
    restart_data_struct record{};
    const restart_data_struct* handed = nullptr;
    if (base.has_spinup) {
        run_request q = member_request(base.spinup, o, base.spinup_mode);
        q.codes = std::vector<int>{};
        run_session s;
        const int end = timed_session(q, &s, out);
        if (end == 1) return 1;
        out->spinup_years = s.outcome.spinup_years;
        if (end == 2) {
            msg_printf("Error in the spinup run %s of the member\n", base.spinup.ini_name.c_str());
            return 1;
        }
        record = s.outcome.restart;
        handed = &record;
    }

    // The codes collected each day: the summaries' and the kept series'.
    std::vector<int> codes;
    collect_context ctx;
    for (const output_spec& s : plan.outputs) ctx.summary_pos.push_back(code_position(&codes, s.code));
    for (int code : plan.series_codes) ctx.series_pos.push_back(code_position(&codes, code));
    reducer_start(&ctx.reducer, plan.outputs.size());
    ctx.summary_values.assign(plan.outputs.size(), 0.0f);
    out->series.assign(plan.series_codes.size(), {});
    ctx.series = &out->series;

    run_request q = member_request(base.run, o, base.spinup_mode);  // the mode: a base case that is a spinup itself
    q.restart = handed;
    q.codes = codes;
    q.on_day = on_day;
    q.context = &ctx;
    run_session s;
    const int end = timed_session(q, &s, out);
    if (end == 1) return 1;
    const bool spinup = s.records->veskin.ctrl.spinup != 0;
    if (spinup) out->spinup_years = s.outcome.spinup_years;  // a base case that is itself a spinup
    if (end == 2) {
        msg_printf("Error in the run %s of the member\n", base.run.ini_name.c_str());
        out->series.clear();
        return 1;
    }

    out->first_year = ctx.first_day || ctx.first_spinup ? s.outcome.simstartyear : ctx.first_year;
    out->summaries.resize(plan.outputs.size());
    for (std::size_t i = 0; i < plan.outputs.size(); ++i)
        out->summaries[i] = reducer_result(ctx.reducer, i, plan.outputs[i].red);
    out->status = 0;
    return 0;
}

std::string first_message_line(const std::string& messages)
{
    std::istringstream in(messages);
    std::string first;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (line.rfind("INFORMATION", 0) == 0) continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        return line;
    }
    return first;
}
