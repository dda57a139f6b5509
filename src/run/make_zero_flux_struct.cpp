// The all-zero flux records of a driver's first day, and the clearing of
// the records of doubles the day step starts from.
#include <cstring>

#include "run/make_zero_flux_struct.h"

int make_zero_flux_struct(wflux_struct* wf, cflux_struct* cf, nflux_struct* nf)
{
    *wf = wflux_struct{};
    *cf = cflux_struct{};
    *nf = nflux_struct{};
    return 0;
}

// Four doubles a store (one AVX store where the processor has it), the last
// store of a run overlapping the one before it. Kept a loop of stores: the
// C library's clearing of a few kilobytes goes byte by byte in its string
// instruction, which costs more instructions than these stores.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx", "default"), optimize("no-tree-loop-distribute-patterns")))
#endif
void clear_runs(const double_run* runs, std::size_t nruns)
{
    using double4 = double __attribute__((vector_size(32)));
    const double4 zero = {0, 0, 0, 0};
    for (std::size_t r = 0; r < nruns; ++r) {
        double* x = runs[r].first;
        const std::size_t n = runs[r].n;
        if (n < 4) {
            for (std::size_t i = 0; i < n; ++i) x[i] = 0;
            continue;
        }
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            std::memcpy(x + i, &zero, sizeof zero);
            std::memcpy(x + i + 4, &zero, sizeof zero);
            std::memcpy(x + i + 8, &zero, sizeof zero);
            std::memcpy(x + i + 12, &zero, sizeof zero);
        }
        for (; i + 4 <= n; i += 4) std::memcpy(x + i, &zero, sizeof zero);
        if (n % 4 != 0) std::memcpy(x + n - 4, &zero, sizeof zero);
    }
}
