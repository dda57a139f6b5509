// The RESTART section of the INI file.
#pragma once

#include "base/ini.h"
#include "pointvesk_struct.h"

// RESTART section.
// With open_input clear the input restart file is named but not opened (an
// in-process run that hands the record over in memory).
int restart_init(file init, restart_ctrl_struct* restart, bool open_input = true);
