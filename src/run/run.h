// Run control: program entry, drivers, outputs, restart, first-day states,
// balance checks and daily summary.
#pragma once

#include "base/ini.h"
#include "pointvesk_struct.h"
#include "vesk_io.h"
#include "vesk_struct.h"

constexpr int OUTPUT_MAP_SIZE = 700;  // output codes 0-699

// Program entry: the whole life of one run. Returns the exit status.
int pointvesk_main(int argc, char** argv);

// Run drivers: normal run, spinup run (which may continue into a transient
// run). Each returns 0 after a complete run, 1 after a failure.
int vesk(veskin_struct* veskin, veskout_struct* veskout);
int spinup_vesk(veskin_struct* veskin, veskout_struct* veskout);
int transient_vesk(veskin_struct* veskin, veskout_struct* veskout);
// The set-up of the first phase of the run (what the driver does before its
// first day) on a copy of its state, writing to no file: checks that the
// run's inputs pass the set-up modules before any output is opened.
// Returns 0 when the set-up succeeds, 1 with its messages otherwise.
int setup_check(veskin_struct* veskin);

// OUTPUT_CONTROL, DAILY_OUTPUT and ANNUAL_OUTPUT sections: flags, codes and
// the names of the output files (prefix + suffix). Opens nothing.
int output_init(file init, output_struct* output);
// Checks that every output file the flags ask for can be written, without
// touching an existing file.
int output_probe(output_struct* output);
// Opens the log, the binary files the flags ask for and the annual text
// file, and writes the header of the annual text file.
int output_open(output_struct* output);

// True for the output codes that name a variable (the codes output_map_init assigns).
bool output_code_assigned(int code);
// The field name ("prcp", "vwc[0]") and the record ("metv", "psn_sun", ...)
// of an assigned code; null for any other code.
const char* output_code_variable(int code);
const char* output_code_record(int code);

// Points every assigned output code at its variable; unassigned codes stay null.
int output_map_init(double** output_map, metvar_struct* metv, wstate_struct* ws, wflux_struct* wf,
                    cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf,
                    phenology_struct* phen, epvar_struct* epv, psn_struct* psn_sun, psn_struct* psn_shade,
                    summary_struct* summary);

// RESTART section.
// With open_input clear the input restart file is named but not opened (an
// in-process run that hands the record over in memory).
int restart_init(file init, restart_ctrl_struct* restart, bool open_input = true);

// Moves a restart record into the driver's state / fills it from the state.
int restart_input(const control_struct* ctrl, const epconst_struct* epc, wstate_struct* ws, cstate_struct* cs,
                  nstate_struct* ns, epvar_struct* epv, int* metyr, const restart_data_struct* restart);
int restart_output(const wstate_struct* ws, const cstate_struct* cs, const nstate_struct* ns,
                   const epvar_struct* epv, int metyr, restart_data_struct* restart);
// The record has no room for the woody residue of thinning, the ploughing
// pool and the undissolved fertilizer: prints a warning line naming those
// that hold more than a negligible amount when a restart record is written.
void restart_carry_warning(const cstate_struct* cs, const nstate_struct* ns, const ploughing_struct* PLG,
                           const fertilizing_struct* FRZ);

// Restart file: exactly RESTART_RECORD_SIZE bytes, little-endian, field by field.
int restart_read_record(file* in, restart_data_struct* restart);
int restart_write_record(file* out, const restart_data_struct* restart);

// Initial states and zeroing.
int presim_state_init(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns, cinit_struct* cinit);
int firstday(const siteconst_struct* sitec, const epconst_struct* epc, const cinit_struct* cinit, epvar_struct* epv,
             const phenarray_struct* phen, cstate_struct* cs, nstate_struct* ns, metvar_struct* metv);
int make_zero_flux_struct(wflux_struct* wf, cflux_struct* cf, nflux_struct* nf);
int zero_srcsnk(cstate_struct* cs, nstate_struct* ns, wstate_struct* ws, summary_struct* summary);

// Clears tiny and tiny-negative pools left by round-off.
int precision_control(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns);

// Mass balance checks. old_balance holds the balance of the previous day and
// lives with the run (no static state). Fail only on a negative stock.
int check_water_balance(wstate_struct* ws, int first_balance, double* old_balance);
int check_carbon_balance(cstate_struct* cs, int first_balance, double* old_balance);
int check_nitrogen_balance(nstate_struct* ns, int first_balance, double* old_balance);

// Daily carbon, nitrogen and water summary.
int cnw_summary(int yday, cstate_struct* cs, const cflux_struct* cf, const nstate_struct* ns, const nflux_struct* nf,
                const wflux_struct* wf, const epvar_struct* epv, summary_struct* summary);
