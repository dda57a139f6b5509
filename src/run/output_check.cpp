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
#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/message.h"
#include "run/driver.h"
#include "run/run.h"

namespace {

// A value the binary outputs can hold (NaN fails the comparison too).
bool float_finite(double x)
{
    return std::fabs(x) <= FLT_MAX;
}

// Whether every value of the runs is fine, without a branch per value: four
// doubles a step (one AVX instruction each where the processor has it), the
// last step of a run overlapping the one before it rather than a loop of its
// own.
using double4 = double __attribute__((vector_size(32)));
using long4 = std::int64_t __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx", "default")))
#endif
bool all_float_finite(const output_range* runs, std::size_t nruns)
{
    const double4 largest = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    const long4 magnitude = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
    // All bits set while |x| <= FLT_MAX (false for NaN); two accumulators.
    long4 fine_a = {-1, -1, -1, -1};
    long4 fine_b = fine_a;
    bool fine_short = true;
    auto test = [&](long4& fine, const double* p) {
        double4 v;
        std::memcpy(&v, p, sizeof v);
        fine &= reinterpret_cast<double4>(reinterpret_cast<long4>(v) & magnitude) <= largest;
    };
    for (std::size_t r = 0; r < nruns; ++r) {
        const double* x = runs[r].first;
        const std::size_t n = runs[r].n;
        if (n < 4) {
            for (std::size_t i = 0; i < n; ++i) fine_short &= float_finite(x[i]);
            continue;
        }
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            test(fine_a, x + i);
            test(fine_b, x + i + 4);
        }
        if (i + 4 <= n) test(fine_a, x + i);
        if (n % 4 != 0) test(fine_b, x + n - 4);
    }
    const long4 fine = fine_a & fine_b;
    return fine_short && (fine[0] & fine[1] & fine[2] & fine[3]) == -1;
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
}

int check_output_values(const driver_struct* d)
{
    // Nearly always every value is fine: one pass over the runs of
    // neighbouring variables (with the small gaps between them inside a
    // record of doubles), without a branch per variable, tells so.
    if (!d->output_ranges.empty()) {
        if (all_float_finite(d->output_ranges.data(), d->output_ranges.size())) return 0;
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
