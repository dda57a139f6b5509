// The normal run's driver.
#pragma once

#include "vesk_io.h"

// The normal run. Returns 0 after a complete run, 1 after a failure.
int vesk(veskin_struct* veskin, veskout_struct* veskout);
