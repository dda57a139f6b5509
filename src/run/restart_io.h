// The restart record: moved into and out of a run's state, and read and
// written as the restart file.
#pragma once

#include "base/ini.h"
#include "vesk_struct.h"

// The largest stores a restart record may hold: more than any ecosystem
// holds (see docs/decisions.md for the reasoning).
constexpr double RESTART_CARBON_CEILING = 1e4;    // [kgC m-2] of any carbon pool
constexpr double RESTART_NITROGEN_CEILING = 1e3;  // [kgN m-2] of any nitrogen pool
constexpr double RESTART_WATER_CEILING = 1e4;     // [kg m-2] of a soil layer's water and of the snow
constexpr double RESTART_CANOPY_WATER_CEILING = 1e2;  // [kg m-2] of water on the canopy

// Checks the stores of the record that restart_input takes and the balance
// checks test: none may lie below zero by more than the precision-control
// tolerance of its kind (cpool may: a deficit of the labile pool is
// legal), and none above its ceiling in magnitude. Fields the model does
// not take from the record (the plant nitrogen pools, rebuilt from the
// carbon, and the standing dead and residue pools) are not checked. Prints
// "Error: restart file <f> holds <field> = <v> <unit>, ..." and returns 1.
int restart_check(const restart_data_struct* restart);

// Moves a restart record into the driver's state / fills it from the state.
// restart_input runs restart_check first.
int restart_input(const control_struct* ctrl, const epconst_struct* epc, wstate_struct* ws, cstate_struct* cs,
                  nstate_struct* ns, epvar_struct* epv, int* metyr, const restart_data_struct* restart);
int restart_output(const wstate_struct* ws, const cstate_struct* cs, const nstate_struct* ns,
                   const epvar_struct* epv, int metyr, restart_data_struct* restart);
// The record has no room for the woody residue of thinning, the ploughing
// pool and the undissolved fertilizer: prints a warning line naming those
// that hold more than a negligible amount when a restart record is written.
void restart_carry_warning(const cstate_struct* cs, const nstate_struct* ns, const ploughing_struct* PLG,
                           const fertilizing_struct* FRZ);

// The record as the restart file holds it: exactly RESTART_RECORD_SIZE
// bytes, little-endian, field by field (the met-year int padded to 8 bytes).
void restart_encode(const restart_data_struct* restart, unsigned char bytes[RESTART_RECORD_SIZE]);
// The record from those bytes; a non-finite value is refused with a message
// naming `name` (the file, or where the bytes came from).
int restart_decode(const unsigned char bytes[RESTART_RECORD_SIZE], const char* name, restart_data_struct* restart);

// Restart file: exactly RESTART_RECORD_SIZE bytes, little-endian, field by field.
int restart_read_record(file* in, restart_data_struct* restart);
int restart_write_record(file* out, const restart_data_struct* restart);
