// Distinct files for distinct roles: an output named like an input of the
// run, or like another output, would destroy that file when it is opened
// for writing (the restart record replacing the EPC file, the annual text
// file replacing the yearly CO2 file).
#include "run/file_roles.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/message.h"
#include "run/entry.h"

namespace {

// Identity of a file: the device and inode of an existing file, or the
// normalised absolute path of one not yet created.
struct identity {
    bool exists;
    bool regular;  // a regular file (or one not yet created)
    dev_t dev;
    ino_t ino;
    std::string path;
};

identity identify(const std::string& name)
{
    identity id{};
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        return id;
    }
    id.regular = true;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
    id.path = ec ? std::filesystem::path(name).lexically_normal().string() : p.string();
    return id;
}

bool same_file(const identity& a, const identity& b)
{
    // Writing to a device (/dev/null) or a pipe destroys no stored data.
    if (!a.regular || !b.regular) return false;
    if (a.exists != b.exists) return false;
    return a.exists ? a.dev == b.dev && a.ino == b.ino : a.path == b.path;
}

void add(std::vector<role_name>* list, const char* what, const std::string& name)
{
    if (!name.empty()) list->push_back({what, name});
}

}  // namespace

void input_file_roles(const entry_records* r, std::vector<role_name>* inputs)
{
    std::vector<role_name>* list = inputs;
    list->clear();
    const veskin_struct& in = r->veskin;
    add(list, "initialization file", r->init.name);
    add(list, "met file", r->point.metf.name);
    if (r->restart.read_restart) add(list, "input restart file", r->restart.in_restart.name);
    add(list, "annual CO2 file", in.co2.file_name);
    add(list, "annual Ndep file", in.ndep.file_name);
    add(list, "EPC file", in.epc.file_name);
    for (const std::string& y : in.epc.yearly_files) add(list, "yearly parameter file", y);
    add(list, "groundwater file", in.sitec.gwd_file);
    add(list, "planting event file", in.PLT.event_file);
    add(list, "thinning event file", in.THN.event_file);
    add(list, "mowing event file", in.MOW.event_file);
    add(list, "grazing event file", in.GRZ.event_file);
    add(list, "harvesting event file", in.HRV.event_file);
    add(list, "ploughing event file", in.PLG.event_file);
    add(list, "fertilizing event file", in.FRZ.event_file);
    add(list, "irrigation event file", in.IRG.event_file);
}

void output_file_roles(const entry_records* r, std::vector<role_name>* outputs)
{
    std::vector<role_name>* list = outputs;
    list->clear();
    const output_struct& o = r->output;
    add(list, "log file", o.log_file.name);
    if (o.dodaily) add(list, "daily output file", o.dayout.name);
    if (o.domonavg) add(list, "monthly average output file", o.monavgout.name);
    if (o.doannavg) add(list, "annual average output file", o.annavgout.name);
    if (o.doannual) add(list, "annual output file", o.annout.name);
    add(list, "annual text file", o.anntext.name);
    if (o.onscreen) {
        add(list, "control file", o.control_file.name);
        add(list, "GSI file", r->veskin.GSI.GSI_file.name);
    }
    if (r->restart.write_restart) add(list, "output restart file", r->restart.out_restart.name);
}

int check_file_roles(const entry_records* r, bool* log_involved)
{
    std::vector<role_name> inputs, outputs;
    input_file_roles(r, &inputs);
    output_file_roles(r, &outputs);
    std::vector<identity> in_id, out_id;
    for (const role_name& x : inputs) in_id.push_back(identify(x.name));
    for (const role_name& x : outputs) out_id.push_back(identify(x.name));

    *log_involved = false;
    int rc = 0;
    auto refuse = [&](std::size_t out, const role_name& other) {
        msg_printf("Error in %s: the %s %s is the same file as the %s %s; an output must not replace an input or "
                   "another output\n",
                   r->init.name, outputs[out].what, outputs[out].name.c_str(), other.what, other.name.c_str());
        if (out == 0 || std::string(other.what) == "log file") *log_involved = true;
        rc = 1;
    };
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        const bool restart_out = std::string(outputs[o].what) == "output restart file";
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // A run may continue a restart file and write its end state over it.
            if (restart_out && std::string(inputs[i].what) == "input restart file") continue;
            if (same_file(out_id[o], in_id[i])) refuse(o, inputs[i]);
        }
        for (std::size_t p = 0; p < o; ++p)
            if (same_file(out_id[o], out_id[p])) refuse(o, outputs[p]);
    }
    return rc;
}

const char* log_file_input_role(const entry_records* r)
{
    if (r->output.log_file.name[0] == '\0') return nullptr;
    std::vector<role_name> inputs;
    input_file_roles(r, &inputs);
    const identity log = identify(r->output.log_file.name);
    for (const role_name& x : inputs)
        if (same_file(log, identify(x.name))) return x.what;
    return nullptr;
}
