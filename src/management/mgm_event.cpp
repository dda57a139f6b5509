// Reading and range check of today's event values.
#include "management/mgm_event.h"
#include "base/message.h"

#include <cstdio>

// Looks up the values of one event slot and passes on those that exist and lie within their
// bounds. read_event_values fetches each listed value through event_at, then tests its range.
// Outputs are zeroed before the checks, so a refused value leaves 0 and not an old number.
int event_at(const mgm_array& a, const char* name, int md, int ny, const char* module, double* out)
{
    *out = 0;
    // The slot is tested before a[md] is touched, as the year test already indexes with it.
    if (md < 0 || ny < 0 || static_cast<std::size_t>(md) >= a.size() ||
        static_cast<std::size_t>(ny) >= a[md].size()) {
        msg_printf("Error: %s holds no value for event slot %d of simulation year %d (%s)\n", name, md, ny, module);
        return 1;
    }
    *out = a[md][ny];
    return 0;
}

int read_event_values(std::span<const event_value> values, int md, int ny, const char* module)
{
    int rc = 0;
    for (const event_value& v : values) {
        double x;
        *v.out = 0;
        if (event_at(*v.array, v.name, md, ny, module, &x)) {
            rc = 1;
            // Going on after a failure lets one call report each bad value.
            continue;
        }
        // written so that not-a-number fails too
        if (!(x >= v.lo && x <= v.hi)) {
            msg_printf("Error: %s value %g of event slot %d in simulation year %d is outside [%g, %g] (%s)\n",
                        v.name, x, md, ny, v.lo, v.hi, module);
            rc = 1;
            continue;
        }
        *v.out = x;
    }
    return rc;
}
