// The cost of the C interface over the bare driver for one normal run (the
// deciduous example: 11 years). In one thread, in turn:
// - the bare driver: the inputs read once, their records copied, the run
//   driver set up and run to its end with no output and nothing collected;
// - pv_run on an open model: the case read again from its texts in memory
//   (the weather shared), the run, and the INI file's daily outputs
//   collected in memory;
// - pv_start and 4015 calls of pv_step(m, 1), day by day;
// - pv_open of the INI file (reading the INI, EPC and met files from disk)
//   and pv_close.
// Prints the median of each over the runs and the overheads.
//
// Usage: bench_capi NORMAL.ini [runs] (from the case's folder, after the
// spinup has written its restart file; bench/capi-overhead does it all).
#include <pointvesk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/message.h"
#include "bench_timing.h"
#include "request/run_request.h"
#include "run/entry.h"

using pvbench::clock_type;
using pvbench::median;
using pvbench::since;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NORMAL.ini [runs]\n", argv[0]);
        return 1;
    }
    const char* ini = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;

    std::string messages;
    run_case base;
    {
        message_capture capture(&messages);
        if (run_case_read(ini, nullptr, &base)) {
            std::fprintf(stderr, "%s", messages.c_str());
            return 1;
        }
    }
    // The bare driver reads the restart record once, as pv_run reads it each time.
    auto first = std::make_unique<entry_records>();
    {
        message_capture capture(&messages);
        first->read_only = true;
        if (entry_read_inputs(ini, first.get())) {
            std::fprintf(stderr, "%s", messages.c_str());
            return 1;
        }
    }
    auto bare_run = [&]() { return pvbench::bare_run_seconds(first->veskin); };

    pv_model* m = pv_open(ini);
    if (m == nullptr || pv_error(m)[0]) {
        std::fprintf(stderr, "%s", m ? pv_error(m) : "out of memory\n");
        return 1;
    }
    auto api_run = [&]() {
        const auto t0 = clock_type::now();
        return pv_run(m) ? -1.0 : since(t0);
    };
    long days = 0;
    auto api_steps = [&]() {
        const auto t0 = clock_type::now();
        if (pv_start(m)) return -1.0;
        while (!pv_done(m))
            if (pv_step(m, 1)) return -1.0;
        days = pv_days(m);
        return since(t0);
    };
    auto api_open = [&]() {
        const auto t0 = clock_type::now();
        pv_model* o = pv_open(ini);
        const bool ok = o && pv_error(o)[0] == '\0';
        pv_close(o);
        return ok ? since(t0) : -1.0;
    };

    std::vector<double> bare, run, steps, open;
    for (int k = 0; k < runs; ++k) {
        bare.push_back(bare_run());
        run.push_back(api_run());
        steps.push_back(api_steps());
        open.push_back(api_open());
        if (bare.back() < 0 || run.back() < 0 || steps.back() < 0 || open.back() < 0) {
            std::fprintf(stderr, "a run failed: %s", pv_error(m));
            return 1;
        }
    }
    int codes[700];
    const long ncodes = pv_selection(m, codes, 700);
    pv_close(m);

    const double b = median(bare), r = median(run), s = median(steps), o = median(open);
    std::printf("runs %d; %ld days, %ld daily outputs collected\n", runs, days, ncodes);
    std::printf("bare driver             %9.3f ms (median)\n", 1e3 * b);
    std::printf("pv_run                  %9.3f ms   overhead %7.3f ms = %5.1f %% of the bare run\n", 1e3 * r,
                1e3 * (r - b), 100.0 * (r - b) / b);
    std::printf("pv_start + pv_step(1)s  %9.3f ms   overhead %7.3f ms = %5.1f %%, %.3f us a step\n", 1e3 * s,
                1e3 * (s - b), 100.0 * (s - b) / b, 1e6 * (s - r) / static_cast<double>(days > 0 ? days : 1));
    std::printf("pv_open + pv_close      %9.3f ms\n", 1e3 * o);
    return 0;
}
