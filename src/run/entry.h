// The program entry: the whole life of one run, in two halves, so that a
// caller (the program, or a test running a driver in-process) can read every
// input of a run and finish it the same way.
#pragma once

#include <string>

#include "base/file_lock.h"
#include "inputs/inputs.h"
#include "pointvesk_struct.h"
#include "run/run_driver.h"
#include "vesk_io.h"

// Program entry: the whole life of one run. Returns the exit status.
int pointvesk_main(int argc, char** argv);

// The same with an observer of every day (null: none), for a caller that
// looks at the run as the program makes it.
int pointvesk_run(int argc, char** argv, const day_observer* observer);

// The program's run of the INI file `ini` made as in the folder `folder`:
// every relative name of the run (the INI file, the files it names, the
// yearly files of fixed name) is taken in that folder, and the messages
// name the files as the INI file does. The working directory is neither
// used nor changed, so that runs in several threads may each have a folder
// of their own. `spinup_mode` (SPINUP_STANDARD or SPINUP_ACCELERATED of
// run/spinup_accelerated.h) chooses the spinup of a spinup INI file; the
// program's is the standard one. Returns the exit status.
int pointvesk_run_in(const std::string& folder, const std::string& ini, const day_observer* observer = nullptr,
                     int spinup_mode = 0);

// Every record the entry owns for the run. Hold it on the heap: the
// simulation records are large.
struct entry_records {
    entry_records() = default;
    entry_records(const entry_records&) = delete;
    entry_records& operator=(const entry_records&) = delete;
    // A caller that abandons a run read by entry_read without entry_finish
    // gives its lock up here, so that a later run in the same process can
    // take it.
    ~entry_records() { file_lock_release(&log_lock); }

    veskin_struct veskin{};
    veskout_struct veskout{};
    point_struct point{};
    restart_ctrl_struct restart{};
    climchange_struct scc{};
    output_struct output{};
    file init{};
    // Read the inputs only: nothing is checked for writing or opened for
    // writing (a tool reading a finished run's INI file).
    bool read_only = false;
    // With read_only: the weather records are not read either (a reader of
    // a finished run's layout, which needs none of them; 1 ms a year).
    bool skip_weather = false;
    // Set when reading fails once the log's name is known: the reason line
    // the log gets before the failure status.
    const char* log_reason = nullptr;
    // The descriptor holding the run's exclusive lock on its log file (-1:
    // none), taken before any output is opened and held to the end.
    int log_lock = -1;

    // In-process runs (ensemble members) read a case without files of their
    // own; each of these is optional and read-only.
    // The INI file's text, read in place of the file; the INI name is kept
    // for messages.
    const std::string* ini_text = nullptr;
    // The EPC file's text and the values that replace those of the file.
    const epc_hook* epc = nullptr;
    // The weather of an earlier reading of these inputs: taken in place of
    // reading the met file again when the met file, its header lines, the
    // climate-change scenario, the albedo and the met years are the same.
    const entry_records* weather_from = nullptr;
    // The record a run just made ends with, in place of the input restart
    // file (which is then neither opened nor read).
    const restart_data_struct* restart_record = nullptr;
    // Daily weather in place of the met file, which is then neither opened
    // nor read (its name is kept for messages).
    const met_columns* weather = nullptr;
    // The folder in which the yearly files of fixed name (onset and offset
    // days, mortality, conductance, groundwater) are looked up; empty: the
    // run's folder.
    std::string yearly_folder;
    // The folder in which the run's relative file names are taken (the INI
    // file's name, the names it gives, a relative yearly folder); empty:
    // the working directory. The records keep the names as read, for the
    // messages; file_path (base/ini.h) gives the path each is opened by.
    std::string folder;
    // The spinup's method (SPINUP_STANDARD or SPINUP_ACCELERATED of
    // run/spinup_accelerated.h), which no INI file sets.
    int spinup_mode = 0;

    // The run's driver, set up by entry_read before any output is opened.
    run_driver driver;
};

// Reads every input of the run: the INI file, the weather, the groundwater
// file and the restart record, and fills the run-control record. Opens no
// file for writing; unless r->read_only, checks that every output can be
// written. Returns 0 when the run can start; otherwise the messages are
// printed, every file is closed, r->log_reason says what the log is to
// report (when its name is known) and 1 is returned.
int entry_read_inputs(const char* ini_name, entry_records* r);

// Opens every output file (log, binary files, annual text file, and the
// control and growing-season-index files with screen output) and hands them
// to the driver's records. On failure the messages are printed, the log (if
// open) has its failure status, every file is closed and 1 is returned.
int entry_open_outputs(entry_records* r);

// Takes the run's exclusive lock on its log file (no lock for a log that
// is a character device): a second run on the same outputs fails here,
// before it has touched any of them. Returns 0, or 1 after the message.
int entry_lock_outputs(entry_records* r);

// Steps up to the run: the argument, entry_read_inputs, the lock of
// entry_lock_outputs, the driver's set-up (r->driver), then
// entry_open_outputs. The set-up checks more of the inputs (the critical
// soil water limits, the phenology days, the restart record against the
// site) before any output is opened, so that a failure leaves the outputs
// of an earlier run as they were; what it writes to the log, control and
// growing-season-index files waits in memory until they are open. A failure
// after the output section gets its failure status in the log (unless
// another run holds it). Returns 0 when the run can start, otherwise the
// exit status (1).
int entry_read(int argc, char** argv, entry_records* r);

// Steps after the run: the restart record and the status lines of the log,
// then every file is closed. `failed` is the driver's result. Returns the
// exit status.
int entry_finish(entry_records* r, int failed);
