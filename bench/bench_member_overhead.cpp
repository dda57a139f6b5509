// Per-member overhead of an ensemble: one thread runs the same 100-year
// normal run as a bare driver call (inputs read once, records copied, no
// output) and as an ensemble member (the INI and EPC texts read from memory
// with an override, the weather shared, the daily values of three codes
// collected and summarised). The overhead is the member's extra time over
// the bare run, as a share of the bare run.
//
// Usage: bench_member_overhead NORMAL.ini [runs] (from the case's folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ensemble/ensemble.h"
#include "message.h"
#include "run/run.h"

namespace {

using clock_type = std::chrono::steady_clock;

double since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NORMAL.ini [runs]\n", argv[0]);
        return 1;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    std::string messages;
    message_capture capture(&messages);

    ensemble_base base;
    if (ensemble_base_read(argv[1], "", &base)) {
        std::fprintf(stderr, "%s", messages.c_str());
        return 1;
    }
    member_plan plan;
    outputs_parse("34:sum,623:sum,509:max", &plan.outputs);
    member_overrides o;
    o.epc = {{52, 0.006}};  // gl_smax at its example value

    // The bare run: the inputs of the base case, copied, driven without outputs.
    const entry_records& in = *base.run.records;
    std::vector<double> bare, member, reading;
    for (int k = 0; k < runs; ++k) {
        auto r = std::make_unique<entry_records>();
        auto t0 = clock_type::now();
        r->veskin = in.veskin;
        control_struct& c = r->veskin.ctrl;
        c.onscreen = c.dodaily = c.domonavg = c.doannavg = c.doannual = c.write_restart = 0;
        if (vesk(&r->veskin, &r->veskout)) return 1;
        bare.push_back(since(t0));

        member_outcome out;
        t0 = clock_type::now();
        if (member_run(base, o, plan, &out)) {
            std::fprintf(stderr, "%s", out.messages.c_str());
            return 1;
        }
        member.push_back(since(t0));
        reading.push_back(out.read_seconds);
    }
    const double b = median(bare), m = median(member), rd = median(reading);
    std::printf("runs %d, %d years each\n", runs, in.veskin.ctrl.simyears);
    std::printf("bare driver run        %8.4f s (median)\n", b);
    std::printf("ensemble member        %8.4f s (median)\n", m);
    std::printf("  of which reading     %8.4f s\n", rd);
    std::printf("overhead per member    %8.4f s = %.2f %% of the run\n", m - b, 100.0 * (m - b) / b);
    return 0;
}
