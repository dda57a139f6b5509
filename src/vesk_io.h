// What the program entry hands to a run driver: every input of the run, and
// the output files with the records the driver fills for the entry.
#pragma once

#include <vector>

#include "base/ini.h"
#include "pointvesk_struct.h"
#include "vesk_struct.h"

// The inputs of a run that each phase's driver takes a copy of, which its
// modules may change: the run control, CO2 and N deposition, the initial
// states, the site, the plant type, the management, the growing season
// index and the canopy extensions.
struct run_inputs {
    control_struct ctrl;
    ndep_control_struct ndep;
    co2control_struct co2;
    wstate_struct ws;    // initial water state
    cinit_struct cinit;
    cstate_struct cs;    // initial carbon state
    nstate_struct ns;    // initial nitrogen state
    siteconst_struct sitec;
    epconst_struct epc;
    planting_struct PLT;
    thinning_struct THN;
    mowing_struct MOW;
    grazing_struct GRZ;
    harvesting_struct HRV;
    ploughing_struct PLG;
    fertilizing_struct FRZ;
    irrigation_struct IRG;
    GSI_struct GSI;
    canopy_ext_struct canopy_ext;  // opt-in canopy extensions (all 0 without the INI section: the described canopy)
};

// Every input of a run; a spinup hands its end state over to its
// transient phase in the initial states.
struct veskin_struct : run_inputs {
    restart_data_struct restart_input;  // record read from the input restart file
    metarr_struct metarr;               // the whole run's weather
};

struct driver_struct;  // the records of one phase's driver (run/driver_setup.h)

// Looks at a run as it goes (an in-process run collecting daily values, a
// test, a coupler): `day` is called after every simulated day of every
// phase, with the driver of that day's phase, and may change its state;
// `year` (optional) after the year-end outputs of every year;
// `before_day` (optional) right before each day is simulated, once its
// year has started (a coupler's weather for the day goes in there). The
// diagnostics that only outputs read are computed on every day for the
// output codes in `codes`, as for the codes of an output file.
struct day_observer {
    std::vector<int> codes;
    void* context = nullptr;
    void (*day)(void* context, driver_struct* d) = nullptr;
    void (*year)(void* context, driver_struct* d) = nullptr;
    void (*before_day)(void* context, driver_struct* d) = nullptr;
};

struct veskout_struct {
    restart_data_struct restart_output;  // record the driver fills for the restart file
    file dayout;                // daily binary output
    file monavgout;             // monthly-average binary output
    file annavgout;             // annual-average binary output
    file annout;                // annual binary output
    file anntext;               // annual summary text file
    double spinup_resid_trend;  // trend of the total carbon at the end of the spinup [kgC m-2 yr-1]
    int spinup_years;           // spinup years run
    file log_file;              // log file
    file control_file;          // daily control file (written when onscreen is set)
    file GSI_file;              // growing-season-index file (written when onscreen is set)
    const day_observer* observer = nullptr;  // looks at every day of the run, or null
};
