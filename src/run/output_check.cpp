// Daily check of the outputs: a value that is not a number, is infinite or
// lies beyond the single-precision range of the binary outputs stops the
// run on the day it appears, naming the variable, rather than running on to
// a "successful" end with such values in the outputs.
//
// Checked every day: every output code the run writes, and the records
// every other output is made of: the water, carbon and nitrogen states
// (every flux of the day ends in them, by the state update or by the
// modules that change states directly), the water fluxes, the weather,
// the plant variables and the daily summary, from which the annual text
// file, the control file and the log's results are made. The carbon and
// nitrogen fluxes and the photosynthesis and phenology records are checked
// through the states they change (the trace-gas estimates change none and
// feed no other output: they are checked when an output names them).
#include "run/output_check.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/message.h"
#include "run/driver_setup.h"
#include "run/output_map_init.h"
#include "run/output_write.h"

namespace {

// A value the binary outputs can hold (NaN fails the comparison too).
bool float_finite(double x)
{
    return std::fabs(x) <= FLT_MAX;
}

// Whether every value is fine, by one sum without a branch per value: a
// value beyond the largest float (2^128 - 2^104) times 2^897 lies beyond the
// largest double and becomes infinite, and an infinity or a NaN keeps the
// sum from being finite. The values come as blocks of four neighbouring
// doubles (one instruction each where the processor has AVX and FMA) and as
// single values. A sum of fine values that overflows (values from about
// 2^120 on) only sends the caller to the check value by value.
using double4 = double __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("fma", "avx", "default")))
#endif
bool all_float_finite(const double* const* blocks, std::size_t nblocks, const double* const* singles,
                      std::size_t nsingles)
{
    constexpr double scale = 0x1p897;
    const double4 s4 = {scale, scale, scale, scale};
    double4 sum_a = {0, 0, 0, 0};
    double4 sum_b = sum_a;
    auto add = [&](double4& to, const double* p) {
        double4 v;
        std::memcpy(&v, p, sizeof v);
        to += v * s4;
    };
    std::size_t i = 0;
    for (; i + 2 <= nblocks; i += 2) {
        add(sum_a, blocks[i]);
        add(sum_b, blocks[i + 1]);
    }
    if (i < nblocks) add(sum_a, blocks[i]);
    const double4 total = sum_a + sum_b;
    double sum = total[0] + total[1] + total[2] + total[3];
    for (std::size_t k = 0; k < nsingles; ++k) sum += *singles[k] * scale;
    return std::fabs(sum) <= DBL_MAX;  // false for an infinity and a NaN
}

// Gaps of at most this many doubles where every value is a double are read
// with their neighbours: a run of its own costs more than a few values.
constexpr std::size_t MAX_GAP = 12;

}  // namespace

void output_check_ranges(driver_struct* d)
{
    static constexpr const char* books[] = {"metv", "ws", "wf", "cs", "ns", "epv", "summary"};
    std::vector<const double*>& vars = d->output_checked;
    vars.clear();
    const int n = static_cast<int>(d->output_map.size());
    for (int code = 0; code < n; ++code) {
        const double* x = d->output_map[static_cast<std::size_t>(code)];
        if (x == nullptr) continue;
        bool checked = output_selected(d, x);
        for (const char* rec : books) checked = checked || std::strcmp(output_code_record(code), rec) == 0;
        if (checked) vars.push_back(x);
    }
    std::sort(vars.begin(), vars.end());
    vars.erase(std::unique(vars.begin(), vars.end()), vars.end());

    // Where every field may be read as a double: the records of doubles
    // only (the weather, the water states and fluxes, the carbon and
    // nitrogen states, the daily summary) and the plant variables but for
    // their two pairs of int counters.
    struct extent {
        const double* first;
        const double* end;
    };
    auto span = [](const void* first, const void* end) {
        return extent{static_cast<const double*>(first), static_cast<const double*>(end)};
    };
    auto whole = [&](const auto& rec) { return span(&rec, &rec + 1); };
    const epvar_struct& v = d->epv;
    static_assert(offsetof(epvar_struct, rooting_depth) == offsetof(epvar_struct, n_rootlayers) + sizeof(double));
    static_assert(offsetof(epvar_struct, dlmr_area_sun) == offsetof(epvar_struct, flowering) + sizeof(double));
    const extent doubles[] = {whole(d->metv), whole(d->ws),  whole(d->wf), whole(d->cs),
                              whole(d->ns),   whole(d->summary), span(&v, &v.n_rootlayers),
                              span(&v.rooting_depth, &v.flowering), span(&v.dlmr_area_sun, &v + 1)};
    auto readable = [&](const double* x) {
        for (const extent& e : doubles)
            if (x >= e.first && x < e.end) return true;
        return false;
    };

    d->output_ranges.clear();
    for (const double* x : vars) {
        if (!d->output_ranges.empty()) {
            output_range& last = d->output_ranges.back();
            const double* end = last.first + last.n;
            bool join = x >= end && static_cast<std::size_t>(x - end) <= MAX_GAP;
            for (const double* g = end; join && g < x; ++g) join = readable(g);
            if (join) {
                last.n = static_cast<std::size_t>(x - last.first) + 1;
                continue;
            }
        }
        d->output_ranges.push_back({x, 1});
    }

    // The runs as blocks of four (the last block of a run overlapping the
    // one before it) and, of runs shorter than a block, single values.
    d->output_blocks.clear();
    d->output_singles.clear();
    for (const output_range& r : d->output_ranges) {
        if (r.n < 4) {
            for (std::size_t i = 0; i < r.n; ++i) d->output_singles.push_back(r.first + i);
            continue;
        }
        for (std::size_t i = 0; i + 4 <= r.n; i += 4) d->output_blocks.push_back(r.first + i);
        if (r.n % 4 != 0) d->output_blocks.push_back(r.first + r.n - 4);
    }
}

int check_output_values(const driver_struct* d)
{
    // Nearly always every value is fine: one pass over the runs of
    // neighbouring variables (with the small gaps between them inside a
    // record of doubles), without a branch per variable, tells so.
    if (!d->output_ranges.empty()) {
        if (all_float_finite(d->output_blocks.data(), d->output_blocks.size(), d->output_singles.data(),
                             d->output_singles.size()))
            return 0;
        // A value of a gap is no output: the checked variables decide.
        bool fine = true;
        for (const double* x : d->output_checked) fine &= float_finite(*x);
        if (fine) return 0;
    }

    // The first variable in code order that is not fine is named (the
    // search covers every variable of the map).
    const std::vector<double*>& map = d->output_map;
    const int n = static_cast<int>(map.size());
    for (int code = 0; code < n; ++code) {
        const double* x = map[static_cast<std::size_t>(code)];
        if (x == nullptr || float_finite(*x)) continue;
        const char* phase = d->phase == PHASE_SPINUP ? "spinup year" : "simulation year";
        const int year = d->phase == PHASE_SPINUP ? d->spinyears : d->simyr;
        msg_printf("Error: output variable %s.%s (code %d) is %g in %s %d on day %d, not a finite "
                   "single-precision value\n",
                   output_code_record(code), output_code_variable(code), code, *x, phase, year, d->yday);
        return 1;
    }
    return 0;
}
