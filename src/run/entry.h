// The program entry in two halves, so that a caller (the program, or a
// test running a driver in-process) can read every input of a run and
// finish it the same way.
#pragma once

#include "pointvesk_struct.h"
#include "vesk_io.h"

// Every record the entry owns for the run. Hold it on the heap: the
// simulation records are large.
struct entry_records {
    veskin_struct veskin{};
    veskout_struct veskout{};
    point_struct point{};
    restart_ctrl_struct restart{};
    climchange_struct scc{};
    output_struct output{};
    file init{};
};


// Steps up to the run: reads the INI file, the weather, the groundwater
// file and the restart record. Returns 0 when the run can start; otherwise
// the messages are printed, the log has its failure status and every file
// is closed, and the exit status (1) is returned.
int entry_read(int argc, char** argv, entry_records* r);

// Steps after the run: the restart record and the status lines of the log,
// then every file is closed. `failed` is the driver's result. Returns the
// exit status.
int entry_finish(entry_records* r, int failed);
