// Clears the vanishingly small remainders that round-off leaves in the
// pools, booking each one to a matching pool or sink so that the mass
// balance still closes.
#include "run/precision_control.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr double CLIM = PRECISION_CLIM;  // plant carbon pools [kgC m-2]
constexpr double NLIM = PRECISION_NLIM;  // plant nitrogen pools [kgN m-2]
constexpr double GLIM = PRECISION_GLIM;  // every other pool [kg m-2]

// Displayed plant pool: any tiny value, positive or negative, goes to the
// labile litter together with its twin.
void displayed(double* c, double* n, cstate_struct* cs, nstate_struct* ns)
{
    if ((std::fabs(*c) < CLIM && *c != 0) || (std::fabs(*n) < NLIM && *n != 0)) {
        cs->litr1c += *c;
        ns->litr1n += *n;
        *c = 0;
        *n = 0;
    }
}

// Storage and transfer pools: only a tiny negative value is cleared.
void reserve(double* c, double* n, cstate_struct* cs, nstate_struct* ns)
{
    if ((*c < 0 && std::fabs(*c) < CLIM) || (*n < 0 && std::fabs(*n) < NLIM)) {
        cs->litr1c += *c;
        ns->litr1n += *n;
        *c = 0;
        *n = 0;
    }
}

// Litter and soil organic matter: a pool pair goes to its sinks when either
// element is tiny, zero included (a pool without nitrogen cannot decompose).
void organic(double* c, double* n, double* c_snk, double* n_snk)
{
    if (std::fabs(*c) < GLIM || std::fabs(*n) < GLIM) {
        *c_snk += *c;
        *n_snk += *n;
        *c = 0;
        *n = 0;
    }
}

// A tiny non-zero value goes to the sink.
void tiny_nonzero(double* v, double* snk)
{
    if (std::fabs(*v) < GLIM && *v != 0) {
        *snk += *v;
        *v = 0;
    }
}

// A water store: any tiny value goes to the sink.
void tiny_water(double* v, double* snk)
{
    if (std::fabs(*v) < GLIM) {
        *snk += *v;
        *v = 0;
    }
}

// Whether any pool may hold something to clear: a superset of the rules
// above, tested on blocks of four neighbouring doubles without a branch per
// pool. A value's bit pattern, with or without its sign bit, lies in a range
// [lo, lo + width): below a limit and not 0 (the plant pools, mineral and
// retranslocated N), or below a limit and not +0 (the water stores, from two
// ranges of the signed pattern: a +0 store is cleared to +0 with +0 booked,
// which changes nothing). Litter and soil organic matter go by pairs: either
// element below the limit, unless both are +0 (cleared to what they are).
// Neighbours of the pools in a block (the fruit's respiration sinks, the
// root-zone N, the debris and litter beside the growth respiration pools)
// only widen the test.
using bits4 = std::uint64_t __attribute__((vector_size(32)));

constexpr std::uint64_t ABS = ~(std::uint64_t{1} << 63);
constexpr std::uint64_t ALL = ~std::uint64_t{0};
constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;
constexpr std::uint64_t C_BITS = std::bit_cast<std::uint64_t>(CLIM);
constexpr std::uint64_t N_BITS = std::bit_cast<std::uint64_t>(NLIM);
constexpr std::uint64_t G_BITS = std::bit_cast<std::uint64_t>(GLIM);

enum record { WS, CS, NS };
struct pool_block {
    record rec;
    std::size_t offset;  // of the block's first double in its record [bytes]
    std::uint64_t mask;  // of the bits compared (without the sign, or all)
    std::uint64_t lo, width;
};

#define PV_SPAN(rec, first, last, count)                                                        \
    static_assert(offsetof(rec, last) - offsetof(rec, first) == ((count) - 1) * sizeof(double), \
                  #first " to " #last " of " #rec " must be neighbours")
PV_SPAN(cstate_struct, leafc, deadcrootc_transfer, 18);
PV_SPAN(cstate_struct, gresp_storage, litr1c, 4);
PV_SPAN(cstate_struct, fruitc, softstemc_transfer, 8);
PV_SPAN(cstate_struct, litr1c, litr4c, 4);
PV_SPAN(cstate_struct, soil1c, soil4c, 4);
PV_SPAN(nstate_struct, leafn, deadcrootn_transfer, 18);
PV_SPAN(nstate_struct, litr1n, litr4n, 4);
PV_SPAN(nstate_struct, fruitn, softstemn_transfer, 6);
PV_SPAN(nstate_struct, soil1n, soil4n, 4);
PV_SPAN(nstate_struct, sminn, retransn, N_SOILLAYERS + 2);
PV_SPAN(wstate_struct, soilw, canopyw, N_SOILLAYERS + 4);
#undef PV_SPAN

// Every run above as blocks of four, the last block of a run overlapping
// the one before it.
constexpr pool_block shifted(pool_block b, std::size_t i)
{
    return {b.rec, b.offset + i * sizeof(double), b.mask, b.lo, b.width};
}
constexpr pool_block C_PLANT{CS, offsetof(cstate_struct, leafc), ABS, 1, C_BITS - 1};
constexpr pool_block C_FRUIT{CS, offsetof(cstate_struct, fruitc), ABS, 1, C_BITS - 1};
constexpr pool_block N_PLANT{NS, offsetof(nstate_struct, leafn), ABS, 1, N_BITS - 1};
constexpr pool_block N_FRUIT{NS, offsetof(nstate_struct, fruitn), ABS, 1, N_BITS - 1};
constexpr pool_block MINERAL{NS, offsetof(nstate_struct, sminn), ABS, 1, G_BITS - 1};
constexpr pool_block WATER_POS{WS, offsetof(wstate_struct, soilw), ALL, 1, G_BITS - 1};
constexpr pool_block WATER_NEG{WS, offsetof(wstate_struct, soilw), ALL, SIGN, G_BITS};
constexpr pool_block BLOCKS[] = {
    shifted(C_PLANT, 0), shifted(C_PLANT, 4), shifted(C_PLANT, 8), shifted(C_PLANT, 12), shifted(C_PLANT, 14),
    {CS, offsetof(cstate_struct, gresp_storage), ABS, 1, G_BITS - 1},
    shifted(C_FRUIT, 0), shifted(C_FRUIT, 4),
    shifted(N_PLANT, 0), shifted(N_PLANT, 4), shifted(N_PLANT, 8), shifted(N_PLANT, 12), shifted(N_PLANT, 14),
    shifted(N_FRUIT, 0), shifted(N_FRUIT, 2),
    shifted(MINERAL, 0), shifted(MINERAL, 4), shifted(MINERAL, 5),
    shifted(WATER_POS, 0), shifted(WATER_POS, 4), shifted(WATER_POS, 7),
    shifted(WATER_NEG, 0), shifted(WATER_NEG, 4), shifted(WATER_NEG, 7),
};
// The carbon and nitrogen of the four litter and the four soil pools.
constexpr std::size_t ORGANIC[][2] = {{offsetof(cstate_struct, litr1c), offsetof(nstate_struct, litr1n)},
                                      {offsetof(cstate_struct, soil1c), offsetof(nstate_struct, soil1n)}};

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool anything_to_clear(const wstate_struct* ws, const cstate_struct* cs, const nstate_struct* ns)
{
    const char* base[] = {reinterpret_cast<const char*>(ws), reinterpret_cast<const char*>(cs),
                          reinterpret_cast<const char*>(ns)};
    bits4 hit = {0, 0, 0, 0};
#pragma GCC unroll 32
    for (const pool_block& b : BLOCKS) {
        bits4 v;
        std::memcpy(&v, base[b.rec] + b.offset, sizeof v);
        hit |= ((v & b.mask) - b.lo) < b.width;
    }
    const bits4 zero = {0, 0, 0, 0};
#pragma GCC unroll 2
    for (const auto& pair : ORGANIC) {
        bits4 c;
        bits4 n;
        std::memcpy(&c, base[CS] + pair[0], sizeof c);
        std::memcpy(&n, base[NS] + pair[1], sizeof n);
        hit |= (((c & ABS) < G_BITS) | ((n & ABS) < G_BITS)) & ((c | n) != zero);
    }
    return (hit[0] | hit[1] | hit[2] | hit[3]) != 0;
}

}  // namespace

int precision_control(wstate_struct* ws, cstate_struct* cs, nstate_struct* ns)
{
    // Nearly always nothing is tiny: one quick test of every pool tells so.
    if (!anything_to_clear(ws, cs, ns)) return 0;

    // 1. Plant pools, part by part: displayed, storage, transfer.
    displayed(&cs->leafc, &ns->leafn, cs, ns);
    reserve(&cs->leafc_storage, &ns->leafn_storage, cs, ns);
    reserve(&cs->leafc_transfer, &ns->leafn_transfer, cs, ns);
    displayed(&cs->frootc, &ns->frootn, cs, ns);
    reserve(&cs->frootc_storage, &ns->frootn_storage, cs, ns);
    reserve(&cs->frootc_transfer, &ns->frootn_transfer, cs, ns);
    displayed(&cs->fruitc, &ns->fruitn, cs, ns);
    reserve(&cs->fruitc_storage, &ns->fruitn_storage, cs, ns);
    reserve(&cs->fruitc_transfer, &ns->fruitn_transfer, cs, ns);
    displayed(&cs->softstemc, &ns->softstemn, cs, ns);
    reserve(&cs->softstemc_storage, &ns->softstemn_storage, cs, ns);
    reserve(&cs->softstemc_transfer, &ns->softstemn_transfer, cs, ns);
    displayed(&cs->livestemc, &ns->livestemn, cs, ns);
    reserve(&cs->livestemc_storage, &ns->livestemn_storage, cs, ns);
    reserve(&cs->livestemc_transfer, &ns->livestemn_transfer, cs, ns);
    displayed(&cs->deadstemc, &ns->deadstemn, cs, ns);
    reserve(&cs->deadstemc_storage, &ns->deadstemn_storage, cs, ns);
    reserve(&cs->deadstemc_transfer, &ns->deadstemn_transfer, cs, ns);
    displayed(&cs->livecrootc, &ns->livecrootn, cs, ns);
    reserve(&cs->livecrootc_storage, &ns->livecrootn_storage, cs, ns);
    reserve(&cs->livecrootc_transfer, &ns->livecrootn_transfer, cs, ns);
    displayed(&cs->deadcrootc, &ns->deadcrootn, cs, ns);
    reserve(&cs->deadcrootc_storage, &ns->deadcrootn_storage, cs, ns);
    reserve(&cs->deadcrootc_transfer, &ns->deadcrootn_transfer, cs, ns);

    // 2. Growth respiration transfer pool.
    tiny_nonzero(&cs->gresp_transfer, &cs->litr1c);

    // 3. Soil organic matter.
    organic(&cs->soil1c, &ns->soil1n, &cs->soil1_hr_snk, &ns->nvol_snk);
    organic(&cs->soil2c, &ns->soil2n, &cs->soil2_hr_snk, &ns->nvol_snk);
    organic(&cs->soil3c, &ns->soil3n, &cs->soil3_hr_snk, &ns->nvol_snk);
    organic(&cs->soil4c, &ns->soil4n, &cs->soil4_hr_snk, &ns->nvol_snk);

    // 4. Litter, after step 1 so that plant remainders count here. The
    // shielded cellulose pool has no respiration sink of its own.
    organic(&cs->litr1c, &ns->litr1n, &cs->litr1_hr_snk, &ns->nvol_snk);
    organic(&cs->litr2c, &ns->litr2n, &cs->litr2_hr_snk, &ns->nvol_snk);
    organic(&cs->litr3c, &ns->litr3n, &cs->litr4_hr_snk, &ns->nvol_snk);
    organic(&cs->litr4c, &ns->litr4n, &cs->litr4_hr_snk, &ns->nvol_snk);

    // 5-6. Retranslocated and mineral nitrogen.
    tiny_nonzero(&ns->retransn, &ns->nvol_snk);
    for (int l = 0; l < N_SOILLAYERS; ++l) tiny_nonzero(&ns->sminn[l], &ns->nvol_snk);

    // 7-8. Water stores (soilw_SUM is left to the soil water modules).
    for (int l = 0; l < N_SOILLAYERS; ++l) tiny_water(&ws->soilw[l], &ws->soilevap_snk);
    tiny_water(&ws->snoww, &ws->snowsubl_snk);
    tiny_water(&ws->canopyw, &ws->canopyevap_snk);
    tiny_water(&ws->pond_water, &ws->pondwevap_snk);
    return 0;
}
