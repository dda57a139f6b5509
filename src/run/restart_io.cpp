// Placeholder with the final signature, replaced when the module is built.
#include "run/run.h"

int restart_input(const control_struct*, const epconst_struct*, wstate_struct*, cstate_struct*, nstate_struct*, epvar_struct*, int*, const restart_data_struct*)
{
    return 0;
}

int restart_output(const wstate_struct*, const cstate_struct*, const nstate_struct*, const epvar_struct*, int, restart_data_struct*)
{
    return 0;
}

int restart_read_record(file*, restart_data_struct*)
{
    return 0;
}

int restart_write_record(file*, const restart_data_struct*)
{
    return 0;
}
