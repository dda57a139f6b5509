// The transient run's driver, which continues a spinup.
#pragma once

#include "vesk_io.h"

// The transient run after a spinup. Returns 0 after a complete run, 1 after
// a failure.
int transient_vesk(veskin_struct* veskin, veskout_struct* veskout);
