// What the overhead benchmarks share: wall-clock seconds, the median of
// repeated timings, and the bare run they measure against.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "run/entry.h"
#include "run/run_driver.h"

namespace pvbench {

using clock_type = std::chrono::steady_clock;

inline double since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The seconds of a bare run of the inputs: their records copied, the run
// driver set up and run to its end with no output and nothing collected;
// -1 when the run fails.
inline double bare_run_seconds(const veskin_struct& inputs)
{
    auto r = std::make_unique<entry_records>();
    const auto t0 = clock_type::now();
    r->veskin = inputs;
    control_struct& c = r->veskin.ctrl;
    c.onscreen = c.dodaily = c.domonavg = c.doannavg = c.doannual = c.write_restart = 0;
    const int rc = run_driver_setup(&r->driver, &r->veskin, &r->veskout) || run_driver_finish(&r->driver);
    return rc ? -1.0 : since(t0);
}

}  // namespace pvbench
