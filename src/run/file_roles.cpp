// Distinct files for distinct roles: an output named like an input of the
// run, or like another output, would destroy that file when it is opened
// for writing (the restart record replacing the EPC file, the annual text
// file replacing the yearly CO2 file).
#include "run/file_roles.h"

#include <string>
#include <vector>

#include "base/file_guard.h"
#include "base/message.h"
#include "run/entry.h"

namespace {

constexpr const char* LOG_ROLE = "log file";
constexpr const char* RESTART_OUT_ROLE = "output restart file";
constexpr const char* RESTART_IN_ROLE = "input restart file";

void add(std::vector<file_role>* list, const char* what, const std::string& of, const std::string& name)
{
    if (!name.empty()) list->push_back({what + of, name});
}

void inputs_of(const entry_records* r, const std::string& of, std::vector<file_role>* list)
{
    const veskin_struct& in = r->veskin;
    add(list, "initialization file", of, file_path(r->init));
    add(list, "met file", of, file_path(r->point.metf));
    if (r->restart.read_restart) add(list, RESTART_IN_ROLE, of, file_path(r->restart.in_restart));
    add(list, "annual CO2 file", of, in.co2.file_name);
    add(list, "annual Ndep file", of, in.ndep.file_name);
    add(list, "EPC file", of, in.epc.file_name);
    for (const std::string& y : in.epc.yearly_files) add(list, "yearly parameter file", of, y);
    add(list, "groundwater file", of, in.sitec.gwd_file);
    add(list, "planting event file", of, in.PLT.event_file);
    add(list, "thinning event file", of, in.THN.event_file);
    add(list, "mowing event file", of, in.MOW.event_file);
    add(list, "grazing event file", of, in.GRZ.event_file);
    add(list, "harvesting event file", of, in.HRV.event_file);
    add(list, "ploughing event file", of, in.PLG.event_file);
    add(list, "fertilizing event file", of, in.FRZ.event_file);
    add(list, "irrigation event file", of, in.IRG.event_file);
}

void outputs_of(const entry_records* r, const std::string& of, std::vector<file_role>* list)
{
    const output_struct& o = r->output;
    add(list, LOG_ROLE, of, file_path(o.log_file));
    if (o.dodaily) add(list, "daily output file", of, file_path(o.dayout));
    if (o.domonavg) add(list, "monthly average output file", of, file_path(o.monavgout));
    if (o.doannavg) add(list, "annual average output file", of, file_path(o.annavgout));
    if (o.doannual) add(list, "annual output file", of, file_path(o.annout));
    add(list, "annual text file", of, file_path(o.anntext));
    if (o.onscreen) {
        add(list, "control file", of, file_path(o.control_file));
        add(list, "GSI file", of, file_path(r->veskin.GSI.GSI_file));
    }
    if (r->restart.write_restart) add(list, RESTART_OUT_ROLE, of, file_path(r->restart.out_restart));
}

}  // namespace

void add_run_inputs(const entry_records* r, file_roles* roles, const std::string& of)
{
    inputs_of(r, of, &roles->inputs);
}

void add_run_outputs(const entry_records* r, file_roles* roles, const std::string& of)
{
    outputs_of(r, of, &roles->outputs);
}

void add_run_files_as_inputs(const entry_records* r, file_roles* roles, const std::string& of)
{
    inputs_of(r, of, &roles->inputs);
    outputs_of(r, of, &roles->inputs);
}

int check_file_roles(const entry_records* r, bool* log_involved)
{
    file_roles roles;
    add_run_inputs(r, &roles);
    add_run_outputs(r, &roles);
    // A run may continue a restart file and write its end state over it.
    roles.may_share.emplace_back(RESTART_OUT_ROLE, RESTART_IN_ROLE);
    std::vector<file_clash> clashes;
    const int rc = file_roles_check(roles, std::string("Error in ") + r->init.name + ": ", &clashes);
    // The log cannot take the failure status when it is one of the clashing
    // files, or a special file that is no device.
    *log_involved = r->output.log_file.name[0] != '\0' && !output_kind_ok(file_path(r->output.log_file));
    for (const file_clash& c : clashes) {
        const std::string& other = c.with_output ? roles.outputs[c.other].role : roles.inputs[c.other].role;
        if (roles.outputs[c.output].role == LOG_ROLE || other == LOG_ROLE) *log_involved = true;
    }
    return rc;
}

std::string log_file_input_role(const entry_records* r)
{
    if (r->output.log_file.name[0] == '\0') return "";
    file_roles roles;
    add_run_inputs(r, &roles);
    for (const file_role& x : roles.inputs)
        if (same_file(file_path(r->output.log_file), x.path)) return x.role;
    return "";
}
