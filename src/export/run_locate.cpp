// Where a finished run's outputs are and what they must hold: the INI file
// is read by the program entry's own readers in read-only mode (no output
// file is opened, truncated or checked for writing), and the log tells
// whether the run succeeded and, for a spinup, how many years it wrote.
#include "export/run_locate.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/message.h"
#include "base/text_io.h"
#include "export/time_axis.h"
#include "metimport/met_file.h"
#include "run/entry.h"
#include "run/file_roles.h"

namespace {

constexpr const char* STATUS_LINE = "SIMULATION STATUS [0 - failure; 1 - success]";
constexpr const char* SPINYEARS_LABEL = "spinyears = ";

// A file's name as the run gives it, from its path in the run's folder
// (the reverse of file_path).
std::string name_in_folder(const std::string& path, const std::string& folder)
{
    if (folder.empty()) return path;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

}  // namespace

int check_run_log(const std::string& log_file, int* spinyears)
{
    *spinyears = -1;
    std::ifstream in(log_file);
    if (!in) {
        msg_printf("Error: the log file %s is missing: the run has not been made here\n", log_file.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line = std::string(trim(line));
        if (line.empty()) continue;
        if (line.rfind(SPINYEARS_LABEL, 0) == 0) {
            try {
                *spinyears = std::stoi(line.substr(std::string(SPINYEARS_LABEL).size()));
            } catch (const std::exception&) {
                *spinyears = -1;
            }
        }
        lines.push_back(line);
    }
    const std::size_t n = lines.size();
    if (n < 2 || lines[n - 2] != STATUS_LINE || (lines[n - 1] != "0" && lines[n - 1] != "1")) {
        msg_printf("Error: the log file %s does not end with the simulation status: the run did not finish\n",
                   log_file.c_str());
        return 1;
    }
    if (lines[n - 1] != "1") {
        const std::string reason = n >= 3 ? lines[n - 3] : std::string();
        msg_printf("Error: the run failed: its log %s ends with the failure status%s%s%s\n", log_file.c_str(),
                   reason.empty() ? "" : " (", reason.c_str(), reason.empty() ? "" : ")");
        return 1;
    }
    return 0;
}

int run_locate(const std::string& ini, run_layout* L, const std::string& folder)
{
    *L = run_layout{};
    auto r = std::make_unique<entry_records>();
    r->read_only = true;
    r->skip_weather = true;
    r->folder = folder;
    if (entry_read_inputs(ini.c_str(), r.get())) {
        msg_printf("Error: the INI file %s cannot be read (messages above)\n", ini.c_str());
        return 1;
    }
    const control_struct& ctrl = r->veskin.ctrl;
    const output_struct& out = r->output;

    L->ini = ini;
    L->ini_path = file_path(r->init);
    L->title = std::string(trim(r->point.header));
    L->prefix = out.outprefix;
    L->spinup = ctrl.spinup != 0;
    L->lat = r->veskin.sitec.lat;
    L->elev = r->veskin.sitec.elev;
    L->epc_file = r->veskin.epc.file_name;
    L->met_file = file_path(r->point.metf);
    L->epc_name = name_in_folder(L->epc_file, folder);
    L->met_name = r->point.metf.name;
    L->log_file = file_path(out.log_file);
    L->ann_text_file = file_path(out.anntext);
    add_run_files_as_inputs(r.get(), &L->run_files, " of the run");

    // The leap-year rule of the weather file and the site line "site lat ..
    // lon .. elev .." when it has one, from its header lines alone (the run
    // read the records; reading them again costs some 1 ms a year).
    {
        std::vector<std::string> head;
        if (std::FILE* f = std::fopen(L->met_file.c_str(), "r")) {
            std::string line;
            for (int i = 0; i < r->point.metf_header_lines && read_line(f, &line); ++i) head.push_back(line);
            std::fclose(f);
        }
        L->calendar = met_calendar_of_header(head);
        for (const std::string& line : head) {
            std::istringstream in(line);
            std::vector<std::string> t;
            for (std::string w; in >> w;) t.push_back(w);
            if (t.empty() || t[0] != "site") continue;
            for (std::size_t i = 1; i + 1 < t.size(); i += 2) {
                double v;
                if (!number_parse(t[i + 1], &v)) break;
                if (t[i] == "lon") L->lon = v;
                else if (t[i] != "lat" && t[i] != "elev") break;
            }
        }
    }

    int spinyears = -1;
    if (check_run_log(L->log_file, &spinyears)) return 1;
    if (L->spinup) {
        if (spinyears < 0) {
            msg_printf("Error: the log file %s of the spinup run does not report its number of spinup years\n",
                       L->log_file.c_str());
            return 1;
        }
        // Spinup years are numbered from 1: year 0 does not exist in the calendar.
        L->first_year = 1;
        L->years = spinyears;
    } else {
        L->first_year = ctrl.simstartyear;
        L->years = ctrl.simyears;
    }

    const struct {
        output_kind kind;
        int flag;
        const file* f;
        const std::vector<int>* codes;
    } files[] = {
        {output_kind::daily, out.dodaily, &out.dayout, &out.daycodes},
        {output_kind::monthly, out.domonavg, &out.monavgout, &out.daycodes},
        {output_kind::annual_avg, out.doannavg, &out.annavgout, &out.daycodes},
        {output_kind::annual, out.doannual, &out.annout, &out.anncodes},
    };
    for (const auto& f : files) {
        if (!f.flag || f.codes->empty()) continue;
        output_file_info info;
        info.kind = f.kind;
        info.path = file_path(*f.f);
        info.codes = *f.codes;
        info.records = static_cast<long>(L->years) * records_per_year(f.kind);
        L->outputs.push_back(std::move(info));
    }
    return 0;
}
