// The files of one ensemble member for the program: the base case's INI
// and EPC texts with the member's values written in, so that a member can be
// run again on its own and checked against its in-process run.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "base/file_guard.h"
#include "base/temp_file.h"
#include "ensemble/member_files.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "base/message.h"
#include "run/file_roles.h"

namespace {

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Sets the first value of an INI section line.
int set_ini(const std::string& ini_name, const std::string& section, int line, const std::string& value,
            std::string* text)
{
    param_spec p;
    p.label = section + ":" + std::to_string(line);
    p.kind = param_kind::ini;
    p.section = section;
    p.line = line;
    return ini_override_apply(ini_name, {&p, value}, text);
}

// Replaces the code list of DAILY_OUTPUT: its count line and code lines.
int set_daily_codes(const std::string& ini_name, const std::vector<int>& codes, std::string* text)
{
    std::size_t b = 0, e = 0;
    if (ini_value_line(*text, "DAILY_OUTPUT", 1, &b, &e)) {
        msg_printf("Error: INI file %s has no DAILY_OUTPUT section\n", ini_name.c_str());
        return 1;
    }
    const int old = std::atoi(text->substr(b, e - b).c_str());
    std::size_t lb = 0, le = e;
    if (old > 0 && ini_value_line(*text, "DAILY_OUTPUT", old + 1, &lb, &le)) {
        msg_printf("Error: the DAILY_OUTPUT section of INI file %s holds fewer codes than it says\n",
                   ini_name.c_str());
        return 1;
    }
    std::string block = std::to_string(codes.size()) + "    number of variables";
    for (int c : codes) block.append("\n").append(std::to_string(c)).append("    output code");
    text->replace(b, le - b, block);
    return 0;
}

}  // namespace

int member_write_files(const ensemble_base& base, const member_overrides& o, const std::string& dir,
                       const std::string& tag, const std::vector<int>& codes, std::vector<std::string>* inis)
{
    inis->clear();
    const std::string restart = join(dir, tag + ".restart");
    std::vector<const ensemble_case*> cases;
    if (base.has_spinup) cases.push_back(&base.spinup);
    cases.push_back(&base.run);
    // Every file's text first, then the check of the names, then the files.
    std::vector<std::pair<std::string, std::string>> texts;  // path, text
    file_roles roles;
    for (const ensemble_case* c : cases) {
        const bool spinup_case = c == &base.spinup;
        const std::string of = spinup_case ? " of the spinup case" : " of the base case";
        if (c->records) add_run_files_as_inputs(c->records.get(), &roles, of);
        std::string text = c->ini_text;
        for (const ini_override& v : o.ini)
            if (ini_override_apply(c->ini_name, v, &text)) return 1;

        if (!o.epc.empty()) {
            const std::string epc_name = ini_first_value(text, "EPC_FILE", 1);
            std::string epc;
            if (epc_name == c->epc_name) epc = c->epc_text;
            else if (text_file_read(epc_name, &epc)) return 1;
            std::string changed;
            if (epc_text_with_values(epc_name, epc, o.epc, &changed)) return 1;
            const std::string path = join(dir, tag + "_" + base_name(epc_name));
            // Both cases may name one EPC file: then one copy serves them.
            bool written = false;
            for (const auto& t : texts) written = written || (t.first == path && t.second == changed);
            if (!written) {
                add_output(&roles, "member's EPC file" + of, path);
                texts.emplace_back(path, changed);
            }
            if (set_ini(c->ini_name, "EPC_FILE", 1, path, &text)) return 1;
        }

        const std::string prefix = ini_first_value(text, "OUTPUT_CONTROL", 1);
        if (set_ini(c->ini_name, "OUTPUT_CONTROL", 1, join(dir, tag + "_" + base_name(prefix)), &text)) return 1;
        if (spinup_case) {
            if (set_ini(c->ini_name, "RESTART", 2, "1", &text) || set_ini(c->ini_name, "RESTART", 5, restart, &text))
                return 1;
        } else {
            // The run writes no restart file (it might replace the base case's).
            if (set_ini(c->ini_name, "RESTART", 2, "0", &text)) return 1;
            if (base.has_spinup && set_ini(c->ini_name, "RESTART", 4, restart, &text)) return 1;
            if (!codes.empty() &&
                (set_ini(c->ini_name, "OUTPUT_CONTROL", 3, "1", &text) || set_daily_codes(c->ini_name, codes, &text)))
                return 1;
        }
        const std::string path = join(dir, tag + "_" + base_name(c->ini_name));
        add_output(&roles, "member's INI file" + of, path);
        texts.emplace_back(path, text);
        inis->push_back(path);
    }
    if (file_roles_check(roles)) {
        inis->clear();
        return 1;
    }
    // A folder not made yet is made (with the folders above it).
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            msg_printf("Error: the member folder %s cannot be made (%s)\n", dir.c_str(), ec.message().c_str());
            inis->clear();
            return 1;
        }
    }
    for (const auto& [path, text] : texts) {
        if (write_file_atomic(path, text)) {
            inis->clear();
            return 1;
        }
    }
    return 0;
}
