// RESTART section: restart flags and the two restart file names.
#include "run/restart_init.h"

#include <cstdio>

#include "base/message.h"

namespace {

// Reads a file name value and drops it.
int skip_name(file init)
{
    char name[FILE_NAME_SIZE];
    return scan_value(init, name, 's');
}

}  // namespace

int restart_init(file init, restart_ctrl_struct* restart, bool open_input)
{
    restart->in_restart.ptr = nullptr;
    restart->out_restart.ptr = nullptr;  // checked by the entry, written after the run

    bool ok = true;
    if (scan_keyword(init, "RESTART", "Error reading keyword for restart data")) ok = false;
    if (ok && scan_value(init, &restart->read_restart, 'i'))
        ok = !scan_failed(init, 'i', "Error reading input restart flag");
    if (ok && scan_value(init, &restart->write_restart, 'i'))
        ok = !scan_failed(init, 'i', "Error reading output restart flag");
    if (ok && scan_value(init, &restart->keep_metyr, 'i'))
        ok = !scan_failed(init, 'i', "Error reading keep_metyr flag");

    restart->in_restart.folder = restart->out_restart.folder = init.folder;
    // The two file-name lines are read in any case, so that a failure
    // leaves the stream after the section.
    if (ok && restart->read_restart && !open_input) {
        if (scan_value(init, restart->in_restart.name, 's')) {
            msg_printf("Error reading filename from %s... Exiting\n", init.name);
            print_line("Error opening input restart file");
            ok = false;
        }
    } else if (ok && restart->read_restart) {
        if (scan_open(init, &restart->in_restart, 'r')) {
            print_line("Error opening input restart file");
            ok = false;
        }
    } else if (skip_name(init)) {
        ok = !scan_failed(init, 's', "Error scanning input restart filename");
    }

    if (ok && restart->write_restart) {
        if (scan_value(init, restart->out_restart.name, 's')) {
            msg_printf("Error reading filename from %s... Exiting\n", init.name);
            print_line("Error opening output restart file");
            scan_failure_place(init, 's');
            ok = false;
        }
    } else if (skip_name(init)) {
        ok = !scan_failed(init, 's', "Error scanning output restart filename");
    }

    if (!ok) file_close(&restart->in_restart);
    return ok ? 0 : 1;
}
