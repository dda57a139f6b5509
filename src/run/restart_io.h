// The restart record: moved into and out of a run's state, and read and
// written as the restart file.
#pragma once

#include "base/ini.h"
#include "vesk_struct.h"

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

// The record as the restart file holds it: exactly RESTART_RECORD_SIZE
// bytes, little-endian, field by field (the met-year int padded to 8 bytes).
void restart_encode(const restart_data_struct* restart, unsigned char bytes[RESTART_RECORD_SIZE]);
// The record from those bytes; a non-finite value is refused with a message
// naming `name` (the file, or where the bytes came from).
int restart_decode(const unsigned char bytes[RESTART_RECORD_SIZE], const char* name, restart_data_struct* restart);

// Restart file: exactly RESTART_RECORD_SIZE bytes, little-endian, field by field.
int restart_read_record(file* in, restart_data_struct* restart);
int restart_write_record(file* out, const restart_data_struct* restart);
