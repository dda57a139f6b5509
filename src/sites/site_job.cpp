// One site of pointvesk-sites: the tower's weather imported, a new site built
// by new-site with its default set-up and the row's overrides, the spinup and
// the normal run made in the site's folder, the run scored against the
// tower. Everything is made in a hidden folder beside the final one,
// `.<site>.part-XXXXXX`, and renamed to DIR/<site> when done, the status file
// written last: a site's folder under its final name is always complete.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "sites/site_job.h"

#include "base/message.h"
#include "base/temp_file.h"
#include "base/text_io.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "metimport/fluxnet_csv.h"
#include "metimport/met_file.h"
#include "metimport/new_site.h"
#include "metimport/obs_file.h"
#include "run/entry.h"
#include "run/spinup_accelerated.h"
#include "score/pairing.h"
#include "score/python_helper.h"
#include "score/score_files.h"
#include "score/score_rows.h"

namespace fs = std::filesystem;

namespace {

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A step of the site with its messages collected; on failure the status is
// the step's first message line with the place it names (or `what` when it
// printed none).
struct step_log {
    std::string all;     // every message of the site
    std::string status;  // empty while nothing failed
};

// The status of a failed step: its first message line and, when that line
// names no place, the first line after it that names the file and the line
// of a value refused ("Error in <file>, line <n>: ...", as the model's
// readers print it).
std::string failure_status(const std::string& messages)
{
    const std::string first = first_message_line(messages);
    if (first.find(", line ") != std::string::npos) return first;
    std::istringstream in(messages);
    bool past_first = false;
    for (std::string line; std::getline(in, line);) {
        if (!past_first) {
            past_first = line.find(first) == 0;
            continue;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.rfind("Error in ", 0) == 0 && line.find(", line ") != std::string::npos) return first + "; " + line;
    }
    return first;
}

template <class F>
bool step(step_log* log, const char* what, F f)
{
    std::string messages;
    int rc;
    {
        message_capture capture(&messages);
        rc = f();
    }
    log->all += messages;
    if (rc != 0) {
        log->status = failure_status(messages);
        if (log->status.empty()) log->status = std::string("Error: ") + what + " failed";
    }
    return rc == 0;
}

// The weather and the observations: a FLUXNET file imported, or a met file
// of pointvesk-met taken as it is with its observation file beside it
// (<name>_obs.csv).
int import_site(const site_row& row, const std::string& met_out, std::string* obs_text)
{
    if (ends_with(row.file, ".mtc")) {
        const std::string obs = row.file.substr(0, row.file.size() - 4) + "_obs.csv";
        met_series_struct met;
        int nhead = 0;
        if (met_file_read(row.file, &met, &nhead)) return 1;
        if (text_file_read(obs, obs_text)) {
            msg_printf("Error: the met file %s (line %d of the site table) has no observation file %s beside it\n",
                       row.file.c_str(), row.line, obs.c_str());
            return 1;
        }
        std::string text;
        if (text_file_read(row.file, &text)) {
            msg_printf("%s: cannot open for reading\n", row.file.c_str());
            return 1;
        }
        return write_file_atomic(met_out, text);
    }
    fluxnet_options_struct fopt{row.lat, row.elev, 0.0};
    fopt.lon = row.lon;
    fopt.utc_offset = row.utc_offset;
    fopt.whole_years = true;
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    if (fluxnet_read(row.file, &fopt, &met, &obs) || met_whole_years(&met, row.file)) return 1;
    if (met_file_write(met_out, &met)) return 1;
    return obs_file_text(obs, obs_text);
}

// The row's overrides written into the site's files: INI values into both
// INI files (they describe one site), EPC values into the EPC file they
// name, as pointvesk-ensemble writes a member's files.
int apply_overrides(const site_row& row, const std::string& dir)
{
    if (row.overrides.empty()) return 0;
    std::vector<epc_value_override> epc;
    for (const auto& [param, value] : row.overrides) {
        if (param.kind != param_kind::epc) continue;
        double x = 0;
        decimal_parse(value, &x);  // the table's reader checked it
        epc.push_back({param.epc_position, x});
    }
    std::string epc_name;
    for (const char* phase : {"_spinup.ini", "_normal.ini"}) {
        const std::string ini = dir + "/" + row.site + phase;
        std::string text;
        if (text_file_read(ini, &text)) return 1;
        for (const auto& [param, value] : row.overrides) {
            if (param.kind != param_kind::ini) continue;
            if (ini_override_apply(ini, {&param, value}, &text)) return 1;
        }
        if (write_file_atomic(ini, text)) return 1;
        const std::string name = ini_first_value(text, "EPC_FILE", 1);
        if (!epc_name.empty() && name != epc_name) {
            msg_printf("Error: the site's INI files name two EPC files, %s and %s; EPC values cannot be "
                       "overridden in both\n",
                       epc_name.c_str(), name.c_str());
            return 1;
        }
        epc_name = name;
    }
    if (epc.empty()) return 0;
    const std::string path = dir + "/" + epc_name;
    std::string text, changed;
    if (text_file_read(path, &text) || epc_text_with_values(path, text, epc, &changed)) return 1;
    return write_file_atomic(path, changed);
}

// The runs and the scores of the site's folder `dir`. The runs are the
// program's, made as in that folder (pointvesk_run_in), so that the folder
// holds what `pointvesk <site>_normal.ini` run there would leave.
int run_and_score(const site_row& row, const sites_options& opt, const std::string& dir, step_log* log)
{
    const std::string& s = row.site;
    const std::string in = dir + "/" + s;  // the site's files, by their names in the folder
    if (!step(log, "the spinup run", [&] { return pointvesk_run_in(dir, s + "_spinup.ini", nullptr, opt.spinup_mode); }))
        return 1;
    if (!step(log, "the normal run", [&] { return pointvesk_run_in(dir, s + "_normal.ini"); })) return 1;
    return step(log, "the scores", [&] {
               obs_table obs;
               model_series model;
               weather_days weather;
               std::string note, notes;
               std::vector<paired_variable> pairs;
               if (obs_table_read(in + "_obs.csv", &obs) ||
                   run_series_read(s + "_normal.ini", &model, &weather, &note, nullptr, dir) ||
                   pair_observations(obs, model, weather, opt.min_qc, &pairs, &notes))
                   return 1;
               if (!note.empty()) msg_printf("%s\n", note.c_str());
               msg_printf("%s", notes.c_str());
               if (pairs.empty()) {
                   msg_printf("Error: nothing to score: the normal run writes none of the daily outputs the "
                              "observations are compared with\n");
                   return 1;
               }
               std::vector<score_row> rows;
               score_in_sample(pairs, &rows);
               if (write_file_atomic(in + "_scores.csv", score_table_text(rows)) ||
                   write_file_atomic(in + "_pairs.csv", pairs_text(pairs)))
                   return 1;
               if (opt.site_plots)
                   return python_helper(opt.python, opt.python_path, "scoreplot",
                                        {"site", in + "_pairs.csv", in + "_report.png", "--title",
                                         s + ": " + row.plant + ", the default set-up of new-site"});
               return 0;
           })
               ? 0
               : 1;
}

// The site's work, in `site_dir` (not yet there); the status it ends with.
void make_site(const site_row& row, const sites_options& opt, const std::string& work, const std::string& site_dir,
               step_log* log)
{
    const std::string met = work + "/" + row.site + ".mtc";
    std::string obs_text;
    if (!step(log, "the import", [&] { return import_site(row, met, &obs_text); })) return;
    if (!step(log, "new-site", [&] {
            new_site_struct ns{};
            ns.met_path = met;
            ns.plant = row.plant;
            for (int l = 0; l < N_SOILLAYERS; ++l) {
                ns.sand[l] = row.sand;
                ns.silt[l] = row.silt;
            }
            ns.folder = site_dir;
            ns.name = row.site;
            ns.lat = row.lat;
            ns.elev = row.elev;
            std::string summary;
            if (new_site(&ns, &summary)) return 1;
            return write_file_atomic(site_dir + "/" + row.site + "_obs.csv", obs_text);
        }))
        return;
    if (!step(log, "the overrides", [&] { return apply_overrides(row, site_dir); })) return;
    run_and_score(row, opt, site_dir, log);
}

// A site's folder lists in its status file what the site wrote there, one
// line a file: "file: <size> <time of the last change, ns> <name>", so that
// a rerun can tell the files it may replace from those it must keep.
constexpr const char* kFileTag = "file: ";

long long change_time(const fs::path& p, std::error_code& ec)
{
    return static_cast<long long>(fs::last_write_time(p, ec).time_since_epoch().count());
}

std::string folder_manifest(const std::string& dir, const std::string& status_name)
{
    std::vector<std::string> lines;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name == status_name || !e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        const auto size = fs::file_size(e.path(), ec);
        const long long time = change_time(e.path(), ec);
        if (!ec) lines.push_back(kFileTag + std::to_string(size) + " " + std::to_string(time) + " " + name + "\n");
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// What an earlier folder of the site holds that the site did not write
// there as it is now: a name its status file does not list, a file changed
// since, or anything but a plain file. Empty when the folder may be replaced.
std::vector<std::string> not_written_here(const std::string& dir, const std::string& status_file)
{
    std::vector<std::string> found;
    std::error_code ec;
    if (fs::is_symlink(dir, ec) || !fs::is_directory(dir, ec)) return {fs::path(dir).filename().string() +
                                                                        " itself (no folder a site made)"};
    struct listed {
        unsigned long long size;
        long long time;
    };
    std::map<std::string, listed> written;
    std::string text;
    if (text_file_read(status_file, &text, true) == 0) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(kFileTag, 0) != 0) continue;
            std::istringstream f(line.substr(std::strlen(kFileTag)));
            listed l{};
            std::string name;
            if (f >> l.size >> l.time && std::getline(f >> std::ws, name)) written[name] = l;
        }
    }
    const std::string status_name = fs::path(status_file).filename().string();
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name == status_name) continue;
        const auto it = written.find(name);
        if (it == written.end() || e.is_symlink(ec) || !e.is_regular_file(ec)) {
            found.push_back(name);
            continue;
        }
        std::error_code fe;
        const auto size = fs::file_size(e.path(), fe);
        if (fe || size != it->second.size || change_time(e.path(), fe) != it->second.time)
            found.push_back(name + " (changed since)");
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Refuses to replace the earlier folder `dir` of the site when it holds
// anything the site did not write: the status says what (the caller
// reports it).
bool keeps_what_others_wrote(const std::string& dir, const std::string& status_file, std::string* status)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dir, ec))) return false;
    const std::vector<std::string> found = not_written_here(dir, status_file);
    if (found.empty()) return false;
    std::string list;
    for (const std::string& f : found) list += (list.empty() ? "" : ", ") + f;
    *status = "Error: " + dir + " holds what pointvesk-sites did not write there (" + list +
              "); the site is not made again, so that none of it is lost: move it out of the folder, or remove the "
              "folder, and run again";
    return true;
}

}  // namespace

std::string site_folder(const sites_options& opt, const site_row& row)
{
    return opt.out_dir + "/" + row.site;
}

std::string site_status_file(const sites_options& opt, const site_row& row)
{
    return site_folder(opt, row) + "/" + row.site + "_status.txt";
}

std::string site_pairs_file(const sites_options& opt, const site_row& row)
{
    return site_folder(opt, row) + "/" + row.site + "_pairs.csv";
}

int site_status_read(const std::string& status_file, std::string* status, std::string* fingerprint,
                     int* spinup_mode)
{
    status->clear();
    fingerprint->clear();
    if (spinup_mode) *spinup_mode = SPINUP_STANDARD;
    std::ifstream in(status_file);
    if (!in) return 1;
    std::string line;
    bool have_status = false, have_row = false;
    while (std::getline(in, line)) {
        if (line.rfind("status: ", 0) == 0) {
            *status = line.substr(8);
            have_status = true;
        } else if (line.rfind("row: ", 0) == 0) {
            *fingerprint = line.substr(5);
            have_row = true;
        } else if (line == "spinup: accelerated" && spinup_mode) {
            *spinup_mode = SPINUP_ACCELERATED;
        }
    }
    return have_status && have_row ? 0 : 1;
}

int site_run(const site_row& row, const sites_options& opt, site_outcome* outcome)
{
    const auto t0 = std::chrono::steady_clock::now();
    *outcome = site_outcome{};
    const std::string final_dir = site_folder(opt, row);
    // Hidden folders of an earlier attempt at this site that was killed
    // (while it worked, or after its folder was put in place).
    std::error_code ec;
    const std::string stale = "." + row.site + ".part-";
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(opt.out_dir, ec)) {
        const std::string name = e.path().filename().string();  // .<site>.part- and mkdtemp's six characters
        if (name.size() == stale.size() + 6 && name.rfind(stale, 0) == 0) left.push_back(e.path());
    }
    for (const fs::path& p : left) fs::remove_all(p, ec);
    {
        // Done before by the same row and the same spinup method.
        std::string status, fingerprint;
        int mode = SPINUP_STANDARD;
        if (site_status_read(site_status_file(opt, row), &status, &fingerprint, &mode) == 0 && status == "ok" &&
            fingerprint == row.fingerprint && mode == opt.spinup_mode) {
            outcome->status = status;
            outcome->skipped = true;
            return 0;
        }
    }
    if (keeps_what_others_wrote(final_dir, site_status_file(opt, row), &outcome->status)) return 1;

    std::string work = opt.out_dir + "/" + stale + "XXXXXX";
    if (mkdtemp(work.data()) == nullptr) {
        msg_printf("Error: cannot make a folder in %s for the site %s (%s)\n", opt.out_dir.c_str(), row.site.c_str(),
                   std::strerror(errno));
        outcome->status = "Error: cannot make the site's folder in " + opt.out_dir;
        return 1;
    }
    const std::string site_dir = work + "/" + row.site;
    step_log log;
    make_site(row, opt, work, site_dir, &log);
    outcome->status = log.status.empty() ? "ok" : log.status;
    for (std::size_t at = 0; at < log.all.size();) {
        const std::size_t eol = log.all.find('\n', at);
        const std::string_view line(log.all.data() + at, (eol == std::string::npos ? log.all.size() : eol) - at);
        if (line.rfind("Warning", 0) == 0 || line.rfind("WARNING", 0) == 0) ++outcome->warnings;
        at = eol == std::string::npos ? log.all.size() : eol + 1;
    }

    // The folder of a failed site keeps what was made, its messages and its
    // status, for a look at what went wrong.
    fs::create_directories(site_dir, ec);
    const std::string status_name = row.site + "_status.txt";
    int rc = write_file_atomic(site_dir + "/" + row.site + "_messages.txt", log.all);
    rc = rc || write_file_atomic(site_dir + "/" + status_name, "status: " + outcome->status + "\nrow: " +
                                                                    row.fingerprint + "\n" +
                                                                    (opt.spinup_mode == SPINUP_ACCELERATED
                                                                         ? "spinup: accelerated\n"
                                                                         : "") +
                                                                    folder_manifest(site_dir, status_name));
    // A file put into the earlier folder while the site was made.
    std::string refused;
    if (rc == 0 && keeps_what_others_wrote(final_dir, site_status_file(opt, row), &refused)) {
        fs::remove_all(work, ec);
        outcome->status = refused;
        return 1;
    }
    if (rc == 0) {
        const std::string old = work + "/.old";
        if (fs::exists(final_dir, ec)) fs::rename(final_dir, old, ec);
        if (ec) {
            msg_printf("Error: cannot move the earlier folder %s aside (%s)\n", final_dir.c_str(),
                       ec.message().c_str());
            rc = 1;
        } else {
            fs::rename(site_dir, final_dir, ec);
            if (ec) {
                msg_printf("Error: cannot put the folder %s in place (%s)\n", final_dir.c_str(), ec.message().c_str());
                rc = 1;
            }
        }
    }
    fs::remove_all(work, ec);
    if (rc) outcome->status = "Error: the site's folder could not be written in " + opt.out_dir;
    outcome->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return rc;
}
