// Per-member overhead of an ensemble: one thread runs the same 100-year
// normal run as a bare driver call (inputs read once, records copied, no
// output) and as an ensemble member (the INI and EPC texts read from memory
// with an override, the weather shared, the daily values of three codes
// collected and summarised). The overhead is the member's extra time over
// the bare run, as a share of the bare run.
//
// Usage: bench_member_overhead NORMAL.ini [runs [bare|member]] (from the
// case's folder). With a kind only that kind runs, for counting
// instructions under valgrind --tool=callgrind: the difference of two
// counts with different numbers of runs is the cost of the extra runs,
// whatever else the machine is doing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/ini.h"
#include "base/message.h"
#include "bench_timing.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/summaries.h"
#include "run/restart_io.h"

using pvbench::clock_type;
using pvbench::median;
using pvbench::since;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NORMAL.ini [runs]\n", argv[0]);
        return 1;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::string only = argc > 3 ? argv[3] : "";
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

    // The bare run: the inputs of the base case, copied, driven without
    // outputs, from the restart record a run of the case reads (the base
    // case itself holds none: each member's run reads it).
    const entry_records& in = *base.run.records;
    veskin_struct inputs = in.veskin;
    if (in.restart.read_restart) {
        file f{};
        std::snprintf(f.name, sizeof f.name, "%s", in.restart.in_restart.name);
        const int bad = file_open(&f, 'r') || restart_read_record(&f, &inputs.restart_input);
        if (f.ptr) std::fclose(f.ptr);
        if (bad) {
            std::fprintf(stderr, "%s", messages.c_str());
            return 1;
        }
    }
    auto bare_run = [&]() { return pvbench::bare_run_seconds(inputs); };
    auto member_once = [&](double* reading) {
        member_outcome out;
        const auto t0 = clock_type::now();
        if (member_run(base, o, plan, &out)) {
            std::fprintf(stderr, "%s", out.messages.c_str());
            return -1.0;
        }
        *reading = out.read_seconds;
        return since(t0);
    };

    std::vector<double> bare, member, reading;
    for (int k = 0; k < runs; ++k) {
        if (only != "member") bare.push_back(bare_run());
        double rd = 0;
        if (only != "bare") member.push_back(member_once(&rd));
        reading.push_back(rd);
        if ((!bare.empty() && bare.back() < 0) || (!member.empty() && member.back() < 0)) {
            std::fprintf(stderr, "%s", messages.c_str());
            return 1;
        }
    }
    if (!only.empty()) return 0;
    const double b = median(bare), m = median(member), rd = median(reading);
    std::printf("runs %d, %d years each\n", runs, in.veskin.ctrl.simyears);
    std::printf("bare driver run        %8.4f s (median)\n", b);
    std::printf("ensemble member        %8.4f s (median)\n", m);
    std::printf("  of which reading     %8.4f s\n", rd);
    std::printf("overhead per member    %8.4f s = %.2f %% of the run\n", m - b, 100.0 * (m - b) / b);
    return 0;
}
