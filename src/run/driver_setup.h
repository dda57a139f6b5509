// What the three run drivers share: the records of one run and its set-up
// up to the first day. The normal, spinup and transient drivers differ only
// where `phase` says so.
#pragma once

#include <cstddef>
#include <vector>

#include "canopy/canopy.h"
#include "run/make_zero_flux_struct.h"
#include "soil/soil.h"
#include "vesk_io.h"
#include "vesk_struct.h"

// The run phase, as the modules read it in `spinup` of the control record.
enum run_phase { PHASE_NORMAL = 0, PHASE_SPINUP = 1, PHASE_TRANSIENT = 2 };

// A run of n neighbouring doubles from first on.
struct output_range {
    const double* first;
    std::size_t n;
};

// Every record a driver owns for its whole call; its copies of the inputs
// (run_inputs) are its own, which modules may change.
struct driver_struct : run_inputs {
    run_phase phase;
    const metarr_struct* metarr;  // read-only whole-run weather of the entry
    bool extended;                // a canopy extension is on

    // The driver's own records.
    metvar_struct metv;
    wflux_struct wf;
    cflux_struct cf;
    nflux_struct nf;
    epvar_struct epv;
    phenarray_struct phenarr;
    phenology_struct phen;
    psn_struct psn_sun;
    psn_struct psn_shade;
    psn_temperature_terms psn_terms;  // of the last leaf temperature photosynthesis ran at
    air_terms air;                    // of the last daylight air temperature
    root_profile roots;               // of the last rooting depth
    ntemp_struct nt;
    summary_struct summary;

    // Outputs.
    std::vector<double*> output_map;  // output code -> variable
    std::vector<double_run> flux_clear;         // what the day step clears of the flux records each morning
    std::vector<const double*> output_checked;  // the variables the daily check reads, in address order
    std::vector<output_range> output_ranges;    // the same as runs of neighbouring doubles, small gaps included
    std::vector<const double*> output_blocks;   // the runs as blocks of four doubles
    std::vector<const double*> output_singles;  // and the values of runs shorter than a block
    std::vector<float> dayarr;        // today's daily output values
    std::vector<float> monavgarr;     // monthly sums, then averages
    std::vector<float> annavgarr;     // annual sums, then averages
    std::vector<float> annarr;        // annual output values
    std::vector<unsigned char> outbytes;  // encoding buffer of one binary record
    std::vector<int> observed_codes;  // the observer's codes, copied at set-up (none without one)
    int dayout;                       // any of the daily, monthly or annual-average outputs
    // Diagnostics that only outputs read, computed on the days only when an
    // output code of the run (a file's or the observer's) names them: the soil water potential (and its
    // profile average) and the soil N2O and CH4 fluxes.
    bool soil_potential_out;
    bool trace_gas_out;
    // Management events can happen in the run (an event flag is set, or the
    // leaf-area mowing mode is on, which mows whatever the mowing flag says).
    // Without them every event module leaves every day as it found it.
    bool events;
    // The management calendar has days to mark (an event or the irrigation
    // flag is set). Without them every event slot stays -1 and irrigation
    // adds nothing, so the day step calls neither.
    bool calendar;
    column_consts column;  // soil column values worked out once for the run

    // Counters.
    int ok;             // cleared by the first failing module; no module is called after it
    int simyr;          // simulation year (0-based)
    int yday;           // day of the year (0-364)
    int metyr;          // year of the met series (0-based), cyclic
    int metday;         // index of the day in the met arrays
    int first_balance;  // 1 on the first simulated day
    int annual_alloc;   // 1 on the last day of the litterfall period
    int curmonth;       // current month (0-11)
    double daily_ndep;  // nitrogen deposition of each day of the year [kgN m-2 d-1]
    double tair_annavg; // mean of tavg over the whole met series [degC]
    double old_wbalance, old_cbalance, old_nbalance;  // previous-day balances of the checks

    // Spinup: the current spinup year and the weight of its nitrogen addition.
    int spinyears;
    double naddfrac;
    int spinup_nadd;  // today's allocation adds nitrogen (spinup only)

    // Annual sums of the current year (normal and transient runs).
    double annmaxlai, annet, anndeeppercol, annnpp, annnee, annnbp, annprcp, anntavg;
    double ann_Cchange_SNSC, ann_Cchange_THN, ann_Cchange_MOW, ann_Cchange_HRV, ann_Cchange_PLG;
    double ann_Cchange_GRZ, ann_Cchange_FRZ, ann_Cchange_PLT, ann_Nplus_GRZ, ann_Nplus_FRZ;
};

// Copies the inputs, writes the log header (normal and spinup runs) and the
// control-file header, allocates the output arrays and runs the set-up
// modules up to the first day. Clears d->ok on a failure.
void driver_setup(driver_struct* d, veskin_struct* veskin, veskout_struct* veskout);

// The end-of-run results block of the log, with `nyears` simulated years.
void results_block(driver_struct* d, veskout_struct* veskout, int nyears, const char* swc_format);

// The two error lines naming the year and day of a failure.
void report_failure_day(const driver_struct* d);
