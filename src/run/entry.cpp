// Program entry: reads the INI file section by section, loads the weather,
// hands every input to a run driver, writes the simulation status and the
// restart file, and closes every file.
#include "run/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "base/file_guard.h"
#include "base/file_lock.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "canopy/canopy.h"
#include "growth/growth.h"
#include "inputs/inputs.h"
#include "management/management.h"
#include "phenology/phenology.h"
#include "run/driver_setup.h"
#include "run/file_roles.h"
#include "run/output_init.h"
#include "run/presim_state_init.h"
#include "run/restart_init.h"
#include "run/restart_io.h"
#include "run/run_driver.h"
#include "soil/soil.h"

namespace {

constexpr const char* STATUS_LINE = "SIMULATION STATUS [0 - failure; 1 - success]";

// Writes the final status lines of the log; reason (when given) precedes
// them. Returns 1 when the log cannot be written.
int write_status(file* log, const char* reason, int success)
{
    if (log->ptr == nullptr) return 0;
    int rc = 0;
    if (reason && std::fprintf(log->ptr, "%s\n", reason) < 0) rc = 1;
    if (std::fprintf(log->ptr, "%s\n%d\n", STATUS_LINE, success) < 0) rc = 1;
    if (std::fflush(log->ptr) != 0) rc = 1;
    if (rc) msg_printf("Error writing the simulation status to the log file %s\n", log->name);
    return rc;
}

// Closes one file; a failing close (data that could not be written) is reported.
int close_checked(file* f)
{
    if (f->ptr == nullptr) return 0;
    if (file_close(f) != 0) {
        msg_printf("Error closing file %s\n", f->name);
        return 1;
    }
    return 0;
}

// Closes, in order: the restart input, the binary outputs, the control and
// growing-season-index files, the annual text file and the log file.
int close_all(entry_records& r)
{
    int rc = 0;
    rc |= close_checked(&r.restart.in_restart);
    rc |= close_checked(&r.restart.out_restart);
    rc |= close_checked(&r.output.dayout);
    rc |= close_checked(&r.output.monavgout);
    rc |= close_checked(&r.output.annavgout);
    rc |= close_checked(&r.output.annout);
    rc |= close_checked(&r.output.control_file);
    rc |= close_checked(&r.veskin.GSI.GSI_file);
    rc |= close_checked(&r.output.anntext);
    rc |= close_checked(&r.output.log_file);
    rc |= close_checked(&r.init);
    rc |= close_checked(&r.point.metf);
    file_lock_release(&r.log_lock);
    return rc;
}

// Failure of a reading step once the log's name is known: the screen line,
// and the reason the entry writes to the log before the failure status.
int fail_logged(entry_records& r, const char* screen, const char* reason)
{
    if (screen) msg_printf("%s\n", screen);
    r.log_reason = reason;
    close_all(r);
    return 1;
}

int fail_early(entry_records& r, const char* screen)
{
    msg_printf("%s\n", screen);
    close_all(r);
    return 1;
}

// Failure once the log is open: the screen line, then the reason and the
// failure status in the log.
int fail_open(entry_records& r, const char* screen, const char* reason)
{
    if (screen) msg_printf("%s\n", screen);
    write_status(&r.output.log_file, reason, 0);
    close_all(r);
    return 1;
}

// Writes the reason and the failure status of a run that failed while its
// inputs were read. Opening the log replaces the log of an earlier run; the
// other outputs of that run are left as they were. A log named like one of
// the inputs is not opened: that would destroy the input.
void log_read_failure(entry_records& r)
{
    if (r.log_reason == nullptr || r.output.log_file.name[0] == '\0') return;
    const std::string input = log_file_input_role(&r);
    if (!input.empty()) {
        msg_printf("The log file %s is the %s: the failure is not written to it\n", r.output.log_file.name,
                   input.c_str());
        return;
    }
    const std::string log = file_path(r.output.log_file);
    if (!output_kind_ok(log)) {
        msg_printf("The log file %s is not a regular file or a device: the failure is not written to it\n",
                   r.output.log_file.name);
        return;
    }
    // The log of a run still going on elsewhere is that run's.
    const bool locked_here = r.log_lock >= 0 || is_char_device(log);
    if (!locked_here && file_lock_take(log, &r.log_lock) == LOCK_BUSY) {
        msg_printf("The log file %s is locked by another run of these outputs: the failure is not written to it\n",
                   r.output.log_file.name);
        return;
    }
    if (file_open(&r.output.log_file, 'o') == 0) {
        write_status(&r.output.log_file, r.log_reason, 0);
        file_close(&r.output.log_file);
    }
    file_lock_release(&r.log_lock);
}

// The restart record goes to a new temporary file beside the output restart
// file; it replaces the output file only after a successful run, so a run
// that fails never destroys an earlier restart file. A character device
// (/dev/null) is written in place: a device is never replaced by a file.
int write_restart(const file& out, const restart_data_struct* rec)
{
    const std::string path = file_path(out);
    if (is_char_device(path)) {
        file dev = out;
        if (file_open(&dev, 'w')) return 1;
        int rc = restart_write_record(&dev, rec);
        if (file_close(&dev) != 0) rc = 1;
        if (rc) msg_printf("Error writing restart file %s\n", out.name);
        return rc;
    }
    file tmp{};
    std::snprintf(tmp.name, sizeof tmp.name, "%s", out.name);  // named by its final name in messages
    std::string tmpname;
    if (temp_file_create(path, &tmpname, &tmp.ptr)) return 1;
    int rc = restart_write_record(&tmp, rec);
    if (file_close(&tmp) != 0) rc = 1;
    if (rc) {
        msg_printf("Error writing restart file %s\n", tmpname.c_str());
        std::remove(tmpname.c_str());
        return 1;
    }
    if (temp_file_commit(tmpname, path)) {
        msg_printf("Error replacing restart file %s by %s\n", out.name, tmpname.c_str());
        return 1;
    }
    return 0;
}

// A stream writing into memory (what the driver's set-up writes before the
// outputs are open).
struct memory_stream {
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* f = nullptr;
    int open()
    {
        f = open_memstream(&buf, &size);
        return f ? 0 : 1;
    }
    // Closes the stream and returns what was written to it.
    std::string take()
    {
        if (f) std::fclose(f);
        f = nullptr;
        std::string text = buf ? std::string(buf, size) : std::string();
        std::free(buf);
        buf = nullptr;
        return text;
    }
    memory_stream() = default;
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;
    ~memory_stream() { take(); }
};

// Whether the weather read for `other` serves `r` too: the same met file
// and header lines, climate-change scenario, albedo and met years.
bool same_weather(const entry_records& r, const entry_records* other)
{
    if (other == nullptr) return false;
    const climchange_struct& a = r.scc;
    const climchange_struct& b = other->scc;
    return file_path(r.point.metf) == file_path(other->point.metf) &&
           r.point.metf_header_lines == other->point.metf_header_lines && a.s_tmax == b.s_tmax &&
           a.s_tmin == b.s_tmin && a.s_prcp == b.s_prcp && a.s_vpd == b.s_vpd && a.s_swavgfd == b.s_swavgfd &&
           r.veskin.sitec.sw_alb == other->veskin.sitec.sw_alb &&
           r.veskin.ctrl.metyears == other->veskin.ctrl.metyears &&
           !other->veskin.metarr.tavg.empty();
}

// A run that fails after it started from a restart file names the file: a
// value of the record may be the cause.
void note_restart_start(const entry_records& r)
{
    if (r.restart.read_restart && r.restart_record == nullptr && r.restart.in_restart.name[0] != '\0')
        msg_printf("Error: the run started from the state stored in restart file %s; a value of the record may be "
                   "the cause\n",
                   r.restart.in_restart.name);
}

// The header line of the INI file could not be read: why, by name.
void report_header_failure(const entry_records& r)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file_path(r.init), ec))
        msg_printf("Error in %s: the initialization file is a directory\n", r.init.name);
    else if (std::ferror(r.init.ptr))
        msg_printf("Error in %s, line 1: the initialization file cannot be read\n", r.init.name);
    else
        msg_printf("Error in %s, line 1: the initialization file is empty\n", r.init.name);
}

}  // namespace

int entry_read_inputs(const char* ini_name, entry_records* rec)
{
    entry_records& r = *rec;
    veskin_struct& in = r.veskin;
    r.log_reason = nullptr;

    // 1. Start time of the run, in the asctime layout, made with the
    // reentrant calls so that runs in several threads share no buffer.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(r.point.systime, sizeof r.point.systime, "%a %b %e %H:%M:%S %Y\n", &local);

    in.ctrl.yearly_folder = r.yearly_folder;
    in.ctrl.run_folder = r.folder;
    r.init.folder = r.folder.c_str();
    in.ctrl.spinup_mode = r.spinup_mode;

    // 2. Pools that no INI section fills start at zero.
    if (presim_state_init(&in.ws, &in.cs, &in.ns, &in.cinit)) {
        msg_printf("Error in call to presim_state_init() from pointvesk()\n");
        return 1;
    }

    // 4. The INI file, text read.
    if (std::strlen(ini_name) >= sizeof r.init.name) {
        msg_printf("Error: initialization file name %s is longer than %zu characters\n", ini_name,
                   sizeof r.init.name - 1);
        return 1;
    }
    std::snprintf(r.init.name, sizeof r.init.name, "%s", ini_name);
    if (r.ini_text != nullptr) {
        // A read-only stream over the text held in memory.
        r.init.ptr = r.ini_text->empty() ? nullptr
                                         : fmemopen(const_cast<char*>(r.ini_text->data()), r.ini_text->size(), "r");
        if (r.init.ptr == nullptr) {
            msg_printf("Can't open %s for ascii read\n", r.init.name);
            msg_printf("Error opening init file, pointvesk.c\n");
            return 1;
        }
    } else if (file_open(&r.init, 'i')) {
        msg_printf("Error opening init file, pointvesk.c\n");
        return 1;
    }

    // 5. Free-text header line (at most 99 characters are taken).
    if (std::fgets(r.point.header, sizeof r.point.header, r.init.ptr) == nullptr) {
        msg_printf("Error reading header string: pointvesk.c\n");
        report_header_failure(r);
        close_all(r);
        return 1;
    }

    // 6. Section readers up to the output sections.
    if (met_init(r.init, &r.point, r.weather == nullptr))
        return fail_early(r, "Error in call to met_init() from pointvesk.c... Exiting");
    if (restart_init(r.init, &r.restart, r.restart_record == nullptr))
        return fail_early(r, "Error in call to restart_init() from pointvesk.c... Exiting");
    // The restart file is written at the end of the run: check now that it can be.
    // It goes first to a temporary file beside it: check that one can be made.
    // A character device is written in place and needs none.
    if (!r.read_only && r.restart.write_restart) {
        std::string tmpname;
        const std::string out = file_path(r.restart.out_restart);
        if (file_probe_write(&r.restart.out_restart, 'w') ||
            (!is_char_device(out) && temp_file_create(out, &tmpname))) {
            print_line("Error opening output restart file");
            return fail_early(r, "Error in call to restart_init() from pointvesk.c... Exiting");
        }
        if (!tmpname.empty()) std::remove(tmpname.c_str());
    }
    if (time_init(r.init, &in.ctrl)) return fail_early(r, "Error in call to time_init() from pointvesk.c... Exiting");
    if (scc_init(r.init, &r.scc)) return fail_early(r, "Error in call to scc_init() from pointvesk.c... Exiting");
    if (co2_init(r.init, &in.co2, in.ctrl.simyears))
        return fail_early(r, "Error in call to co2_init() from pointvesk.c... Exiting");
    if (ndep_init(r.init, &in.ndep, in.ctrl.simyears))
        return fail_early(r, "Error in call to ndep_init() from pointvesk.c... Exiting");
    if (sitec_init(r.init, &in.sitec))
        return fail_early(r, "Error in call to sitec_init() from pointvesk.c... Exiting");
    if (epc_init(r.init, &in.epc, &in.ctrl, r.epc))
        return fail_early(r, "Error in call to epc_init() from pointvesk.c... Exiting");
    if (wstate_init(r.init, &in.sitec, &in.ws))
        return fail_early(r, "Error in call to wstate_init() from pointvesk.c... Exiting");
    if (cnstate_init(r.init, &in.epc, &in.cs, &in.cinit, &in.ns))
        return fail_early(r, "Error in call to cstate_init() from pointvesk.c... Exiting");
    if (GSI_init(r.init, &in.GSI)) return fail_early(r, "Error in call to GSI_init() from pointvesk.c... Exiting");
    if (output_init(r.init, &r.output)) {
        // Once the log's name is known, the log reports the failure.
        const bool named = r.output.log_file.name[0] != '\0';
        return fail_logged(r, "Error in call to output_init() from pointvesk.c... Exiting",
                           named ? "ERROR in reading output section of INI file" : nullptr);
    }
    if (!r.read_only && output_probe(&r.output))
        return fail_logged(r, "Error in call to output_init() from pointvesk.c... Exiting",
                           "ERROR in reading output section of INI file");
    // The management readers print their information lines when onscreen is set.
    in.ctrl.onscreen = r.output.onscreen;

    // 7. Control file and growing-season-index file, only with screen
    // output: checked here, opened with the other outputs.
    if (r.output.onscreen && !r.read_only) {
        if (file_probe_write(&r.output.control_file, 'o')) {
            msg_printf("Error opening control_file (%s) in poinvesk.c()\n", r.output.control_file.name);
            return fail_logged(r, nullptr, "ERROR in opening control file");
        }
        if (file_probe_write(&in.GSI.GSI_file, 'o')) {
            msg_printf("Error opening GSI_file (%s) in poinvesk.c()\n", in.GSI.GSI_file.name);
            return fail_logged(r, nullptr, "ERROR in opening GSI file");
        }
    }

    // 8. Management sections and the closing keyword.
    if (planting_init(r.init, &in.ctrl, &in.PLT))
        return fail_logged(r, "Error in call to planting_init() from pointvesk.c... Exiting",
                           "ERROR in reading planting section of INI file");
    if (thinning_init(r.init, &in.ctrl, &in.THN))
        return fail_logged(r, "Error in call to thinning_init() from pointvesk.c... Exiting",
                           "ERROR in reading thinning section of INI file");
    if (mowing_init(r.init, &in.ctrl, &in.MOW))
        return fail_logged(r, "Error in call to mowing_init() from pointvesk.c... Exiting",
                           "ERROR in reading mowing section of INI file");
    if (grazing_init(r.init, &in.ctrl, &in.GRZ))
        return fail_logged(r, "Error in call to grazing_init() from pointvesk.c... Exiting",
                           "ERROR in reading grazing section of INI file");
    if (harvesting_init(r.init, &in.ctrl, &in.HRV))
        return fail_logged(r, "Error in call to harvesting_init() from pointvesk.c... Exiting",
                           "ERROR in reading harvesting section of INI file");
    if (ploughing_init(r.init, &in.ctrl, &in.PLG))
        return fail_logged(r, "Error in call to ploughing_init() from pointvesk.c... Exiting",
                           "ERROR in reading ploughing section of INI file");
    if (fertilizing_init(r.init, &in.ctrl, &in.FRZ))
        return fail_logged(r, "Error in call to fertilizing_init() from pointvesk.c... Exiting",
                           "ERROR in reading fertilizing section of INI file");
    if (irrigation_init(r.init, &in.ctrl, &in.IRG))
        return fail_logged(r, "Error in call to irrigation_init() from pointvesk.c... Exiting",
                           "ERROR in reading irrigation section of INI file");
    // The opt-in canopy extensions, an optional section before END_INIT.
    if (canopy_ext_init(r.init, &in.canopy_ext))
        return fail_logged(r, "Error in call to canopy_ext_init() from pointvesk.c... Exiting",
                           "ERROR in reading canopy extensions section of INI file");
    if (end_init(r.init))
        return fail_logged(r, "Error in call to end_init() from pointvesk.c... exiting",
                           "ERROR in reading final line of INI file");

    // 9. The INI file is read.
    file_close(&r.init);

    // 10. The whole meteorological series, or the same series read before.
    if (r.read_only && r.skip_weather) {
        // nothing: the caller needs the INI file's values only
    } else if (r.weather != nullptr) {
        if (metarr_from_columns(*r.weather, r.point.metf.name, &in.metarr, &r.scc, &in.sitec, in.ctrl.metyears))
            return fail_logged(r, "Error in call to metarr_init() from pointvesk.c... Exiting",
                               "ERROR in reading meteorological file");
    } else if (same_weather(r, r.weather_from)) {
        in.metarr = r.weather_from->veskin.metarr;
    } else if (metarr_init(r.point.metf, &in.metarr, &r.scc, &in.sitec, in.ctrl.metyears)) {
        return fail_logged(r, "Error in call to metarr_init() from pointvesk.c... Exiting",
                           "ERROR in reading meteorological file");
    }
    file_close(&r.point.metf);

    // 11. Groundwater depths, when a groundwater file is present.
    if (groundwater_init(&in.sitec, &in.ctrl))
        return fail_logged(r, "Error in call to groundwater_init() from pointvesk.c... Exiting",
                           "ERROR in reading groundwater file");

    // 12. Run control from the entry's own records.
    control_struct& ctrl = in.ctrl;
    ctrl.onscreen = r.output.onscreen;
    ctrl.dodaily = r.output.dodaily;
    ctrl.domonavg = r.output.domonavg;
    ctrl.doannavg = r.output.doannavg;
    ctrl.doannual = r.output.doannual;
    ctrl.ndayout = r.output.ndayout;
    ctrl.nannout = r.output.nannout;
    ctrl.daycodes = r.output.daycodes;
    ctrl.anncodes = r.output.anncodes;
    ctrl.read_restart = r.restart.read_restart;
    ctrl.write_restart = r.restart.write_restart;
    ctrl.keep_metyr = r.restart.keep_metyr;
    ctrl.GSI_flag = in.GSI.GSI_flag;
    ctrl.FRZ_flag = in.FRZ.FRZ_flag;
    ctrl.THN_flag = in.THN.THN_flag;
    ctrl.MOW_flag = in.MOW.MOW_flag;
    ctrl.GRZ_flag = in.GRZ.GRZ_flag;
    ctrl.HRV_flag = in.HRV.HRV_flag;
    ctrl.PLG_flag = in.PLG.PLG_flag;
    ctrl.PLT_flag = in.PLT.PLT_flag;
    ctrl.IRG_flag = in.IRG.IRG_flag;
    ctrl.simyr = 0;
    ctrl.yday = 0;
    ctrl.spinyears = 0;

    // 14. The stored end state of an earlier run (or the one just made in
    // this process).
    if (r.restart.read_restart && r.restart_record != nullptr) {
        in.restart_input = *r.restart_record;
    } else if (r.restart.read_restart) {
        if (restart_read_record(&r.restart.in_restart, &in.restart_input))
            return fail_logged(r, "Error in reading the restart file from pointvesk.c... Exiting",
                               "ERROR in reading restart file");
        file_close(&r.restart.in_restart);
    }

    // No output may replace an input or another output.
    bool log_involved = false;
    if (!r.read_only && check_file_roles(&r, &log_involved))
        return fail_logged(r, "Error in the file names of the initialization file from pointvesk.c... Exiting",
                           log_involved ? nullptr : "ERROR in file names of INI file");

    return 0;
}

int entry_open_outputs(entry_records* rec)
{
    entry_records& r = *rec;
    veskin_struct& in = r.veskin;
    const control_struct& ctrl = in.ctrl;
    if (output_open(&r.output)) {
        return fail_open(r, "Error in call to output_init() from pointvesk.c... Exiting",
                         "ERROR in opening output files");
    }
    if (r.output.onscreen) {
        if (file_open(&r.output.control_file, 'o')) {
            msg_printf("Error opening control_file (%s) in poinvesk.c()\n", r.output.control_file.name);
            return fail_open(r, nullptr, "ERROR in opening control file");
        }
        if (file_open(&in.GSI.GSI_file, 'o')) {
            msg_printf("Error opening GSI_file (%s) in poinvesk.c()\n", in.GSI.GSI_file.name);
            return fail_open(r, nullptr, "ERROR in opening GSI file");
        }
    }

    // 13. Output files to the driver.
    veskout_struct& out = r.veskout;
    if (ctrl.dodaily) out.dayout = r.output.dayout;
    if (ctrl.domonavg) out.monavgout = r.output.monavgout;
    if (ctrl.doannavg) out.annavgout = r.output.annavgout;
    if (ctrl.doannual) out.annout = r.output.annout;
    out.anntext = r.output.anntext;
    out.log_file = r.output.log_file;
    out.control_file = r.output.control_file;
    out.GSI_file = in.GSI.GSI_file;

    return 0;
}

int entry_lock_outputs(entry_records* rec)
{
    entry_records& r = *rec;
    const char* log = r.output.log_file.name;
    const std::string path = file_path(r.output.log_file);
    if (log[0] == '\0' || is_char_device(path)) return 0;
    const int rc = file_lock_take(path, &r.log_lock);
    if (rc == LOCK_TAKEN) return 0;
    if (rc == LOCK_BUSY) {
        msg_printf("Error: another run is writing the outputs of %s: its log file %s is locked. Two runs with one "
                   "output prefix would mix their files; this run stops and touches none of them\n",
                   r.init.name, log);
        return 1;
    }
    // A file system without locks keeps runs apart no worse than before.
    msg_printf("WARNING: the log file %s cannot be locked (%s): a second run on the same outputs would not be "
               "stopped\n",
               log, std::strerror(errno));
    return 0;
}

int entry_read(int argc, char** argv, entry_records* rec)
{
    // 3. Exactly one argument.
    if (argc != 2) {
        msg_printf("usage: %s  <initialization file name>\n", argc > 0 ? argv[0] : "pointvesk");
        return 1;
    }
    rec->read_only = false;
    if (entry_read_inputs(argv[1], rec)) {
        log_read_failure(*rec);
        return 1;
    }
    if (entry_lock_outputs(rec)) {
        close_all(*rec);
        return 1;
    }
    entry_records& r = *rec;
    veskin_struct& in = r.veskin;
    veskout_struct& out = r.veskout;
    const bool screen = r.output.onscreen != 0;
    memory_stream log, control, gsi;
    if (log.open() || (screen && (control.open() || gsi.open()))) {
        msg_printf("Error: no memory for the set-up of the run\n");
        r.log_reason = in.ctrl.spinup ? "ERROR in spinup run" : "ERROR in normal run";
        close_all(r);
        log_read_failure(r);
        return 1;
    }
    out.log_file = r.output.log_file;
    out.log_file.ptr = log.f;
    out.control_file = r.output.control_file;
    out.control_file.ptr = screen ? control.f : nullptr;
    in.GSI.GSI_file.ptr = screen ? gsi.f : nullptr;
    const int setup_failed = run_driver_setup(&r.driver, &in, &out);
    out.log_file.ptr = out.control_file.ptr = in.GSI.GSI_file.ptr = nullptr;
    const std::string log_text = log.take(), control_text = control.take(), gsi_text = gsi.take();
    if (setup_failed) {
        msg_printf("Error in call to vesk()\n");
        note_restart_start(r);
        r.log_reason = in.ctrl.spinup ? "ERROR in spinup run" : "ERROR in normal run";
        close_all(r);
        log_read_failure(r);
        return 1;
    }
    if (entry_open_outputs(rec)) return 1;
    // The driver's copy of the growing-season-index file is the file now.
    r.driver.d->GSI.GSI_file.ptr = in.GSI.GSI_file.ptr;
    std::fwrite(log_text.data(), 1, log_text.size(), out.log_file.ptr);
    if (out.control_file.ptr) std::fwrite(control_text.data(), 1, control_text.size(), out.control_file.ptr);
    if (in.GSI.GSI_file.ptr) std::fwrite(gsi_text.data(), 1, gsi_text.size(), in.GSI.GSI_file.ptr);
    return 0;
}

int entry_finish(entry_records* rec, int failed)
{
    entry_records& r = *rec;
    const control_struct& ctrl = r.veskin.ctrl;
    veskout_struct& out = r.veskout;
    if (failed) {
        msg_printf("Error in call to vesk()\n");
        note_restart_start(r);
        return fail_open(r, nullptr, ctrl.spinup ? "ERROR in spinup run" : "ERROR in normal run");
    }

    // Every output must be on disk before the log reports success. The
    // error indicator catches a write that failed earlier in the run, when
    // a full buffer was written out.
    bool unwritten = false;
    for (file* f : {&r.output.dayout, &r.output.monavgout, &r.output.annavgout, &r.output.annout, &r.output.anntext,
                    &r.output.control_file, &r.veskin.GSI.GSI_file, &r.output.log_file}) {
        if (f->ptr && (std::fflush(f->ptr) != 0 || std::ferror(f->ptr))) {
            msg_printf("Error writing to %s\n", f->name);
            unwritten = true;
        }
    }
    if (unwritten) return fail_open(r, nullptr, "ERROR in writing output files");

    // 16-17. The restart record is written to a temporary file and renamed
    // over the output restart file before the status lines, so that the log
    // reports success only once the record is in place.
    if (ctrl.write_restart && write_restart(r.restart.out_restart, &out.restart_output))
        return fail_open(r, nullptr, "ERROR in writing restart file");
    if (write_status(&r.output.log_file, nullptr, 1)) {
        close_all(r);
        return 1;
    }

    // 18-19. Arrays are released with the records; files close in order.
    return close_all(r) ? 1 : 0;
}

namespace {

int run_whole(int argc, char** argv, entry_records* r)
{
    if (int status = entry_read(argc, argv, r)) return status;
    // 15. The run.
    const int failed = run_driver_finish(&r->driver);
    return entry_finish(r, failed);
}

}  // namespace

int pointvesk_run(int argc, char** argv, const day_observer* observer)
{
    auto r = std::make_unique<entry_records>();
    r->veskout.observer = observer;
    return run_whole(argc, argv, r.get());
}

int pointvesk_run_in(const std::string& folder, const std::string& ini, const day_observer* observer,
                     int spinup_mode)
{
    auto r = std::make_unique<entry_records>();
    r->veskout.observer = observer;
    r->folder = folder;
    r->spinup_mode = spinup_mode;
    std::string prog = "pointvesk", arg = ini;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    return run_whole(2, argv, r.get());
}

int pointvesk_main(int argc, char** argv)
{
    return pointvesk_run(argc, argv, nullptr);
}
