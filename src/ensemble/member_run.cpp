// One ensemble member in-process: the base case's INI and EPC texts read
// from memory with the member's overrides, the weather of the base case
// shared, the drivers run with every output file closed and the chosen
// daily values collected and summarised. A spinup, when the base has one,
// hands its end state to the run in memory, as its restart file would.
#include "ensemble/member_run.h"

#include <chrono>
#include <sstream>

#include "base/message.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "run/entry.h"
#include "run/restart_io.h"
#include "run/spinup_vesk.h"
#include "run/vesk.h"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Reads one INI file of the base case: its text, the EPC file it names and
// every input, checked as the program checks them but with no output
// touched.
int read_case(const std::string& ini, bool restart_in_memory, ensemble_case* c)
{
    c->ini_name = ini;
    if (text_file_read(ini, &c->ini_text)) return 1;
    c->epc_name = ini_first_value(c->ini_text, "EPC_FILE", 1);
    c->epc_text.clear();
    const bool have_epc = !c->epc_name.empty() && text_file_read(c->epc_name, &c->epc_text, true) == 0;

    epc_hook hook;
    if (have_epc) {
        hook.text = &c->epc_text;
        hook.text_name = c->epc_name;
    }
    const restart_data_struct none{};
    c->records = std::make_unique<entry_records>();
    entry_records& r = *c->records;
    r.read_only = true;
    r.ini_text = &c->ini_text;
    r.epc = &hook;
    r.restart_record = restart_in_memory ? &none : nullptr;
    const int rc = entry_read_inputs(ini.c_str(), &r);
    r.ini_text = nullptr;
    r.epc = nullptr;
    r.restart_record = nullptr;
    if (rc) return 1;
    if (!have_epc) c->epc_name.clear();
    return 0;
}

// The member's inputs of one case; null after a failure (messages printed).
std::unique_ptr<entry_records> read_member_case(const ensemble_case& c, const member_overrides& o,
                                                const restart_data_struct* handed)
{
    std::string text = c.ini_text;
    for (const ini_override& v : o.ini)
        if (ini_override_apply(c.ini_name, v, &text)) return nullptr;
    epc_hook hook;
    if (!c.epc_name.empty()) {
        hook.text = &c.epc_text;
        hook.text_name = c.epc_name;
    }
    hook.values = o.epc;

    auto r = std::make_unique<entry_records>();
    r->read_only = true;
    r->ini_text = &text;
    r->epc = &hook;
    r->weather_from = c.records.get();
    r->restart_record = handed;
    const int rc = entry_read_inputs(c.ini_name.c_str(), r.get());
    r->ini_text = nullptr;
    r->epc = nullptr;
    r->weather_from = nullptr;
    r->restart_record = nullptr;
    if (rc) return nullptr;

    // No file is written: no binary output, no screen output, and the
    // restart record stays in memory.
    control_struct& ctrl = r->veskin.ctrl;
    ctrl.onscreen = 0;
    ctrl.dodaily = ctrl.domonavg = ctrl.doannavg = ctrl.doannual = 0;
    return r;
}

// Where the collected values of a day go.
struct collect_context {
    series_reducer reducer;
    std::vector<float> summary_values;
    std::vector<std::size_t> summary_pos;  // position of each summary's code in the collected codes
    std::vector<std::size_t> series_pos;   // position of each kept series' code
    std::vector<std::vector<float>>* series;
    int first_simyr = -1;
};

void on_day(void* context, int simyr, int yday, const float* values)
{
    auto* c = static_cast<collect_context*>(context);
    if (c->first_simyr < 0) c->first_simyr = simyr;
    for (std::size_t i = 0; i < c->summary_pos.size(); ++i) c->summary_values[i] = values[c->summary_pos[i]];
    reducer_day(&c->reducer, yday, c->summary_values.data());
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
        if (read_case(spinup_ini, false, &base->spinup)) {
            msg_printf("Error reading the spinup case %s\n", spinup_ini.c_str());
            return 1;
        }
    }
    if (read_case(ini, base->has_spinup, &base->run)) {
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

int member_run(const ensemble_base& base, const member_overrides& o, const member_plan& plan, member_outcome* out)
{
    *out = member_outcome{};
    message_capture capture(&out->messages);
    out->status = 1;

    // The spinup: its end state starts the run, as its restart file would.
    restart_data_struct record{};
    const restart_data_struct* handed = nullptr;
    if (base.has_spinup) {
        auto t0 = clock_type::now();
        std::unique_ptr<entry_records> s = read_member_case(base.spinup, o, nullptr);
        out->read_seconds += seconds_since(t0);
        if (!s) return 1;
        s->veskin.ctrl.write_restart = 1;
        t0 = clock_type::now();
        const int failed = s->veskin.ctrl.spinup ? spinup_vesk(&s->veskin, &s->veskout) : vesk(&s->veskin, &s->veskout);
        out->run_seconds += seconds_since(t0);
        out->spinup_years = s->veskout.spinup_years;
        if (failed) {
            msg_printf("Error in the spinup run %s of the member\n", base.spinup.ini_name.c_str());
            return 1;
        }
        record = s->veskout.restart_output;
        handed = &record;
    }

    auto t0 = clock_type::now();
    std::unique_ptr<entry_records> r = read_member_case(base.run, o, handed);
    out->read_seconds += seconds_since(t0);
    if (!r) return 1;
    r->veskin.ctrl.write_restart = 0;

    // The codes collected each day: the summaries' and the kept series'.
    std::vector<int> codes;
    collect_context ctx;
    for (const output_spec& s : plan.outputs) ctx.summary_pos.push_back(code_position(&codes, s.code));
    for (int code : plan.series_codes) ctx.series_pos.push_back(code_position(&codes, code));
    reducer_start(&ctx.reducer, plan.outputs.size());
    ctx.summary_values.assign(plan.outputs.size(), 0.0f);
    out->series.assign(plan.series_codes.size(), {});
    ctx.series = &out->series;
    output_collector collector{codes.data(), static_cast<int>(codes.size()), &ctx, on_day};
    r->veskout.collector = &collector;

    t0 = clock_type::now();
    veskin_struct& in = r->veskin;
    const int failed = in.ctrl.spinup ? spinup_vesk(&in, &r->veskout) : vesk(&in, &r->veskout);
    out->run_seconds += seconds_since(t0);
    if (in.ctrl.spinup) out->spinup_years = r->veskout.spinup_years;  // a base case that is itself a spinup
    r->veskout.collector = nullptr;
    if (failed) {
        msg_printf("Error in the run %s of the member\n", base.run.ini_name.c_str());
        out->series.clear();
        return 1;
    }

    out->first_year = in.ctrl.simstartyear + (ctx.first_simyr > 0 ? ctx.first_simyr : 0);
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
