// Fuzz target: the ensemble's tables (the first byte chooses one): the
// members table, the parameter ranges (then a small design of them), the
// annual targets and the daily observations.
#include <cstdint>
#include <string>
#include <vector>

#include "base/message.h"
#include "ensemble/calibration.h"
#include "ensemble/overrides.h"
#include "ensemble/sampling.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const unsigned mode = pvfuzz::mode_and_file("fuzz.csv", data, size);
    std::string messages;
    message_capture capture(&messages);
    switch (mode % 4) {
    case 0: {
        member_table t;
        if (member_table_read("fuzz.csv", &t) == 0)
            for (std::size_t m = 0; m < t.text.size(); ++m) {
                member_overrides o;
                member_overrides_make(t, m, &o);
            }
        break;
    }
    case 1: {
        std::vector<param_range> r;
        if (ranges_read("fuzz.csv", &r) == 0) {
            sample_design d;
            sample_make(r, (mode & 4) ? sample_method::sobol : sample_method::lhs, 1 + (mode >> 3) % 8, mode, &d);
        }
        break;
    }
    case 2: {
        std::vector<calib_target> t;
        targets_read("fuzz.csv", (mode & 4) ? 0.1 : 0.0, &t);
        break;
    }
    default: {
        std::vector<calib_series> s;
        observations_read("fuzz.csv", {}, (mode & 4) ? 0.1 : 0.0, (mode & 8) ? 0.5 : 0.0, &s);
        break;
    }
    }
    return 0;
}
