// Restart record: the end state of one run carried into the next, and its
// file of exactly RESTART_RECORD_SIZE little-endian bytes.
#include "run/restart_io.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/message.h"
#include "run/precision_control.h"

namespace {

// Nitrogen of a restored plant pool from its carbon and the current C:N
// ratio; 0 when the ratio does not hold.
double n_from_c(double c, double cn, bool holds)
{
    // The flag is tested before the division, so a ratio of 0 gives 0 nitrogen instead of an
    // infinity or NaN. With c = 0.5 and cn = 25 the result is 0.02 kgN m-2.
    return holds ? c / cn : 0.0;
}

// Visits every field of the record in file order, so that reading and
// writing share one layout. `f` is called for each double, `i` for the
// met-year int (followed by four bytes of padding).
template <typename R, typename F, typename I>
void each_field(R& r, F f, I i)
{
    // The order of the calls below is the file layout: the encoder, the decoder and the non-finite
    // scan all keep a running byte offset that each callback advances by 8. Moving, adding or
    // dropping a field here shifts what follows it and makes existing restart files unreadable or,
    // worse, readable with values in the wrong pools.
    for (auto& x : r.soilw) f(x);
    f(r.snoww);
    f(r.canopyw);
    // The list holds addresses, so the callback receives the field itself and the decoder can
    // assign through it. With a const record, R is deduced const and the same list yields pointers
    // to const double, which is what the encoder passes.
    for (auto* x : {&r.leafc, &r.leafc_storage, &r.leafc_transfer, &r.frootc, &r.frootc_storage, &r.frootc_transfer,
                    &r.livestemc, &r.livestemc_storage, &r.livestemc_transfer, &r.deadstemc, &r.deadstemc_storage,
                    &r.deadstemc_transfer, &r.livecrootc, &r.livecrootc_storage, &r.livecrootc_transfer,
                    &r.deadcrootc, &r.deadcrootc_storage, &r.deadcrootc_transfer, &r.gresp_storage,
                    &r.gresp_transfer, &r.cwdc, &r.litr1c, &r.litr2c, &r.litr3c, &r.litr4c, &r.litr1c_STDB,
                    &r.litr2c_STDB, &r.litr3c_STDB, &r.litr4c_STDB, &r.litr1c_strg_HRV, &r.litr2c_strg_HRV,
                    &r.litr3c_strg_HRV, &r.litr4c_strg_HRV, &r.litr1c_strg_MOW, &r.litr2c_strg_MOW,
                    &r.litr3c_strg_MOW, &r.litr4c_strg_MOW, &r.litr1c_strg_THN, &r.litr2c_strg_THN,
                    &r.litr3c_strg_THN, &r.litr4c_strg_THN, &r.litr_aboveground, &r.litr_belowground, &r.soil1c,
                    &r.soil2c, &r.soil3c, &r.soil4c, &r.cpool, &r.leafn, &r.leafn_storage, &r.leafn_transfer,
                    &r.frootn, &r.frootn_storage, &r.frootn_transfer, &r.livestemn, &r.livestemn_storage,
                    &r.livestemn_transfer, &r.deadstemn, &r.deadstemn_storage, &r.deadstemn_transfer,
                    &r.livecrootn, &r.livecrootn_storage, &r.livecrootn_transfer, &r.deadcrootn,
                    &r.deadcrootn_storage, &r.deadcrootn_transfer, &r.cwdn, &r.litr1n, &r.litr2n, &r.litr3n,
                    &r.litr4n, &r.litr1n_STDB, &r.litr2n_STDB, &r.litr3n_STDB, &r.litr4n_STDB, &r.litr1n_strg_HRV,
                    &r.litr2n_strg_HRV, &r.litr3n_strg_HRV, &r.litr4n_strg_HRV, &r.litr1n_strg_MOW,
                    &r.litr2n_strg_MOW, &r.litr3n_strg_MOW, &r.litr4n_strg_MOW, &r.litr1n_strg_THN,
                    &r.litr2n_strg_THN, &r.litr3n_strg_THN, &r.litr4n_strg_THN, &r.CTDBc, &r.soil1n, &r.soil2n,
                    &r.soil3n, &r.soil4n, &r.retransn, &r.npool, &r.day_leafc_litfall_increment,
                    &r.day_frootc_litfall_increment, &r.day_livestemc_turnover_increment,
                    &r.day_livecrootc_turnover_increment, &r.annmax_leafc, &r.annmax_frootc, &r.annmax_livestemc,
                    &r.annmax_livecrootc, &r.dsr})
        f(*x);
    // The met year sits between dsr and the mineral nitrogen layers. Its callback must advance by
    // 8 bytes, not 4, or the doubles after it would be read from the wrong offset.
    i(r.metyr);
    for (auto& x : r.sminn) f(x);
    // The fruit and softstem fields close the record instead of standing beside the other plant
    // pools. The groups of restart_input and restart_output are ordered differently, which is
    // harmless there because those copy by name; here the position counts.
    for (auto* x : {&r.fruitc, &r.fruitc_storage, &r.fruitc_transfer, &r.fruitn, &r.fruitn_storage,
                    &r.fruitn_transfer, &r.day_fruitc_litfall_increment, &r.annmax_fruitc, &r.softstemc,
                    &r.softstemc_storage, &r.softstemc_transfer, &r.softstemn, &r.softstemn_storage,
                    &r.softstemn_transfer, &r.day_softstemc_litfall_increment, &r.annmax_softstemc})
        f(*x);
}

// Stores the lowest byte first by shifting the value, so the file bytes do not depend on the byte
// order of the machine. For u = 0x0102, p[0] is 0x02, p[1] is 0x01 and the other six are 0.
void put_u64(unsigned char* p, std::uint64_t u)
{
    for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>(u >> (8 * k));
}

// Inverse of put_u64: bytes 0x02, 0x01 and six zeros give back 0x0102.
std::uint64_t get_u64(const unsigned char* p)
{
    std::uint64_t u = 0;
    // The cast must come before the shift: an unsigned char is promoted to int, and shifting an
    // int by 32 or more bits is undefined on the usual 32-bit int.
    for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(p[k]) << (8 * k);
    return u;
}

// A store of the record that restart_check tests.
struct checked_store {
    // Printed in the error message, so it should match the field that the next member points to.
    const char* name;
    // A pointer to member, not an address: it is combined with a record only when restart_check
    // runs, so one constant table serves every record.
    double restart_data_struct::*field;
    double tolerance;  // how far below 0 round-off may leave it; negative: any value below 0 allowed
    // Largest magnitude accepted. It is compared with the absolute value, so for an entry with a
    // negative tolerance it is also the limit on how far below 0 the value may lie.
    double ceiling;
    const char* unit;
};

// The three macros take the message name and the member pointer from one argument, so the two
// cannot drift apart. They differ in the round-off allowed (plant carbon gets the larger
// PRECISION_CLIM) and in the ceiling and unit (carbon or nitrogen).
#define PLANT_C(f) {#f, &restart_data_struct::f, PRECISION_CLIM, RESTART_CARBON_CEILING, "kgC m-2"}
#define OTHER_C(f) {#f, &restart_data_struct::f, PRECISION_GLIM, RESTART_CARBON_CEILING, "kgC m-2"}
#define OTHER_N(f) {#f, &restart_data_struct::f, PRECISION_GLIM, RESTART_NITROGEN_CEILING, "kgN m-2"}

// restart_check walks the table from the top and stops at the first bad entry, so the order
// decides which field is reported when several are wrong. Plant nitrogen pools and cwdn are not
// listed, since restart_input derives them from carbon and does not use the stored values. The
// soil layer arrays are tested separately because a pointer to a double member cannot name an
// array element.
constexpr checked_store CHECKED[] = {
    {"snoww", &restart_data_struct::snoww, PRECISION_GLIM, RESTART_WATER_CEILING, "kg m-2"},
    {"canopyw", &restart_data_struct::canopyw, PRECISION_GLIM, RESTART_CANOPY_WATER_CEILING, "kg m-2"},
    PLANT_C(leafc), PLANT_C(leafc_storage), PLANT_C(leafc_transfer),
    PLANT_C(frootc), PLANT_C(frootc_storage), PLANT_C(frootc_transfer),
    PLANT_C(fruitc), PLANT_C(fruitc_storage), PLANT_C(fruitc_transfer),
    PLANT_C(softstemc), PLANT_C(softstemc_storage), PLANT_C(softstemc_transfer),
    PLANT_C(livestemc), PLANT_C(livestemc_storage), PLANT_C(livestemc_transfer),
    PLANT_C(deadstemc), PLANT_C(deadstemc_storage), PLANT_C(deadstemc_transfer),
    PLANT_C(livecrootc), PLANT_C(livecrootc_storage), PLANT_C(livecrootc_transfer),
    PLANT_C(deadcrootc), PLANT_C(deadcrootc_storage), PLANT_C(deadcrootc_transfer),
    PLANT_C(gresp_storage), PLANT_C(gresp_transfer),
    OTHER_C(cwdc), OTHER_C(litr1c), OTHER_C(litr2c), OTHER_C(litr3c), OTHER_C(litr4c), OTHER_C(litr_aboveground),
    OTHER_C(soil1c), OTHER_C(soil2c), OTHER_C(soil3c), OTHER_C(soil4c),
    // Standing dead biomass and the cut material of harvest, mowing and
    // thinning awaiting the litter: stocks of the carbon balance too.
    OTHER_C(litr1c_STDB), OTHER_C(litr2c_STDB), OTHER_C(litr3c_STDB), OTHER_C(litr4c_STDB),
    OTHER_C(litr1c_strg_HRV), OTHER_C(litr2c_strg_HRV), OTHER_C(litr3c_strg_HRV), OTHER_C(litr4c_strg_HRV),
    OTHER_C(litr1c_strg_MOW), OTHER_C(litr2c_strg_MOW), OTHER_C(litr3c_strg_MOW), OTHER_C(litr4c_strg_MOW),
    OTHER_C(litr1c_strg_THN), OTHER_C(litr2c_strg_THN), OTHER_C(litr3c_strg_THN), OTHER_C(litr4c_strg_THN),
    OTHER_N(litr1n_STDB), OTHER_N(litr2n_STDB), OTHER_N(litr3n_STDB), OTHER_N(litr4n_STDB),
    OTHER_N(litr1n_strg_HRV), OTHER_N(litr2n_strg_HRV), OTHER_N(litr3n_strg_HRV), OTHER_N(litr4n_strg_HRV),
    OTHER_N(litr1n_strg_MOW), OTHER_N(litr2n_strg_MOW), OTHER_N(litr3n_strg_MOW), OTHER_N(litr4n_strg_MOW),
    OTHER_N(litr1n_strg_THN), OTHER_N(litr2n_strg_THN), OTHER_N(litr3n_strg_THN), OTHER_N(litr4n_strg_THN),
    {"cpool", &restart_data_struct::cpool, -1, RESTART_CARBON_CEILING, "kgC m-2"},
    OTHER_N(litr1n), OTHER_N(litr2n), OTHER_N(litr3n), OTHER_N(litr4n),
    OTHER_N(soil1n), OTHER_N(soil2n), OTHER_N(soil3n), OTHER_N(soil4n),
    OTHER_N(retransn), OTHER_N(npool),
    // Daily litterfall and turnover carried into the next run, at most a
    // whole pool a day (1e30 passed and moved the outputs).
    {"day_leafc_litfall_increment", &restart_data_struct::day_leafc_litfall_increment, -1, RESTART_CARBON_CEILING,
     "kgC m-2 d-1"},
    {"day_frootc_litfall_increment", &restart_data_struct::day_frootc_litfall_increment, -1, RESTART_CARBON_CEILING,
     "kgC m-2 d-1"},
    {"day_fruitc_litfall_increment", &restart_data_struct::day_fruitc_litfall_increment, -1, RESTART_CARBON_CEILING,
     "kgC m-2 d-1"},
    {"day_softstemc_litfall_increment", &restart_data_struct::day_softstemc_litfall_increment, -1,
     RESTART_CARBON_CEILING, "kgC m-2 d-1"},
    {"day_livestemc_turnover_increment", &restart_data_struct::day_livestemc_turnover_increment, -1,
     RESTART_CARBON_CEILING, "kgC m-2 d-1"},
    {"day_livecrootc_turnover_increment", &restart_data_struct::day_livecrootc_turnover_increment, -1,
     RESTART_CARBON_CEILING, "kgC m-2 d-1"},
};

#undef PLANT_C
#undef OTHER_C
#undef OTHER_N

// 0, or 1 after the message naming the file and the field.
int check_store(const restart_data_struct* r, const std::string& name, double x, double tolerance, double ceiling,
                const char* unit)
{
    // A negative tolerance switches this test off, as for cpool and the daily increments.
    // Otherwise the limit is strict: with a tolerance of 1e-07 a leafc of -5e-08 passes and -2e-07
    // is refused. A NaN compares false here and in the ceiling test, so it is restart_decode that
    // stops one coming from a file.
    if (tolerance >= 0 && x < -tolerance) {
        msg_printf("Error: restart file %s holds %s = %g %s, below 0 by more than the round-off of %g that the "
                   "model clears: the record cannot be used\n",
                   r->source_name, name.c_str(), x, unit, tolerance);
        return 1;
    }
    // The absolute value matters for the entries that skipped the first test: a cpool of -1 passes
    // if the ceiling is above 1, but a hugely negative one is refused here.
    if (std::fabs(x) > ceiling) {
        msg_printf("Error: restart file %s holds %s = %g %s, beyond %g %s, more than any ecosystem holds: the "
                   "record cannot be used\n",
                   r->source_name, name.c_str(), x, unit, ceiling, unit);
        return 1;
    }
    return 0;
}

}  // namespace

// Tests the water layers, then the table, then the mineral nitrogen layers, and returns 1 at the
// first failure after check_store has printed its message, so one bad record gives one message. It
// changes nothing in the record. The messages use source_name, which must therefore be a
// terminated string before this is called.
int restart_check(const restart_data_struct* r)
{
    // The layer index becomes part of the name, so a bad third layer is reported as soilw[2],
    // counted from 0.
    for (int l = 0; l < N_SOILLAYERS; ++l)
        if (check_store(r, "soilw[" + std::to_string(l) + "]", r->soilw[l], PRECISION_GLIM, RESTART_WATER_CEILING,
                        "kg m-2"))
            return 1;
    // The member access binds tighter than the pointer-to-member operator, so this reads the field
    // that the table entry c designates in the record r.
    for (const checked_store& c : CHECKED)
        if (check_store(r, c.name, r->*c.field, c.tolerance, c.ceiling, c.unit)) return 1;
    for (int l = 0; l < N_SOILLAYERS; ++l)
        if (check_store(r, "sminn[" + std::to_string(l) + "]", r->sminn[l], PRECISION_GLIM, RESTART_NITROGEN_CEILING,
                        "kgN m-2"))
            return 1;
    return 0;
}

// Both checks come before the first assignment, so a return of 1 leaves the states and the met
// year as the caller had them. On success the stored pools are copied, except that plant nitrogen
// and cwdn are recomputed. State fields with no counterpart in the record, such as cwdc_strg_THN,
// are not touched and keep the value they had before the call.
int restart_input(const control_struct* ctrl, const epconst_struct* epc, wstate_struct* ws, cstate_struct* cs,
                  nstate_struct* ns, epvar_struct* epv, int* metyr, const restart_data_struct* r)
{
    // The met year continued from the record indexes the weather arrays: it
    // must be a year of this run's weather file (a record written at the
    // end of the last year holds metyears, which starts the cycle again).
    if (ctrl->keep_metyr && (r->metyr < 0 || r->metyr > ctrl->metyears)) {
        // With metyears = 10, the values 0 to 10 pass and 11 or -1 stops the run. Without
        // keep_metyr the stored year is ignored below, so it is not tested either.
        msg_printf("Error in restart_input(): restart file %s holds met year %d, but the weather file has %d "
                   "years: with keep_metyr set the met year must lie between 0 and %d\n",
                   r->source_name, r->metyr, ctrl->metyears, ctrl->metyears);
        return 1;
    }
    // Needed here even for a record that was decoded from a file: decoding refuses only non-finite
    // numbers, while a finite but impossible pool is caught by this call.
    if (restart_check(r)) return 1;

    for (int l = 0; l < N_SOILLAYERS; ++l) ws->soilw[l] = r->soilw[l];
    ws->snoww = r->snoww;
    ws->canopyw = r->canopyw;

    // The carbon pools must be restored before the nitrogen block below, which reads them back
    // from cs and not from the record.
    cs->leafc = r->leafc;
    cs->leafc_storage = r->leafc_storage;
    cs->leafc_transfer = r->leafc_transfer;
    cs->frootc = r->frootc;
    cs->frootc_storage = r->frootc_storage;
    cs->frootc_transfer = r->frootc_transfer;
    cs->livestemc = r->livestemc;
    cs->livestemc_storage = r->livestemc_storage;
    cs->livestemc_transfer = r->livestemc_transfer;
    cs->deadstemc = r->deadstemc;
    cs->deadstemc_storage = r->deadstemc_storage;
    cs->deadstemc_transfer = r->deadstemc_transfer;
    cs->livecrootc = r->livecrootc;
    cs->livecrootc_storage = r->livecrootc_storage;
    cs->livecrootc_transfer = r->livecrootc_transfer;
    cs->deadcrootc = r->deadcrootc;
    cs->deadcrootc_storage = r->deadcrootc_storage;
    cs->deadcrootc_transfer = r->deadcrootc_transfer;
    cs->fruitc = r->fruitc;
    cs->fruitc_storage = r->fruitc_storage;
    cs->fruitc_transfer = r->fruitc_transfer;
    cs->softstemc = r->softstemc;
    cs->softstemc_storage = r->softstemc_storage;
    cs->softstemc_transfer = r->softstemc_transfer;
    cs->gresp_storage = r->gresp_storage;
    cs->gresp_transfer = r->gresp_transfer;
    cs->cwdc = r->cwdc;
    cs->litr1c = r->litr1c;
    cs->litr2c = r->litr2c;
    cs->litr3c = r->litr3c;
    cs->litr4c = r->litr4c;
    cs->soil1c = r->soil1c;
    cs->soil2c = r->soil2c;
    cs->soil3c = r->soil3c;
    cs->soil4c = r->soil4c;
    cs->cpool = r->cpool;
    cs->litr1c_STDB = r->litr1c_STDB;
    cs->litr2c_STDB = r->litr2c_STDB;
    cs->litr3c_STDB = r->litr3c_STDB;
    cs->litr4c_STDB = r->litr4c_STDB;
    cs->litr1c_strg_HRV = r->litr1c_strg_HRV;
    cs->litr2c_strg_HRV = r->litr2c_strg_HRV;
    cs->litr3c_strg_HRV = r->litr3c_strg_HRV;
    cs->litr4c_strg_HRV = r->litr4c_strg_HRV;
    cs->litr1c_strg_MOW = r->litr1c_strg_MOW;
    cs->litr2c_strg_MOW = r->litr2c_strg_MOW;
    cs->litr3c_strg_MOW = r->litr3c_strg_MOW;
    cs->litr4c_strg_MOW = r->litr4c_strg_MOW;
    cs->litr1c_strg_THN = r->litr1c_strg_THN;
    cs->litr2c_strg_THN = r->litr2c_strg_THN;
    cs->litr3c_strg_THN = r->litr3c_strg_THN;
    cs->litr4c_strg_THN = r->litr4c_strg_THN;
    cs->litr_aboveground = r->litr_aboveground;
    cs->litr_belowground = r->litr_belowground;
    cs->CTDBc = r->CTDBc;

    // Plant nitrogen follows the restored carbon and the C:N ratios of this
    // run's plant type, not what the earlier run stored.
    const bool leaf = epc->leaf_cn > 0, froot = epc->froot_cn != 0, fruit = epc->fruit_cn > 0;
    // One livewood ratio serves both the livestem and livecroot pools, and one deadwood ratio
    // serves deadstem, deadcroot and cwdn. A flag that is false sets the nitrogen of its pools to
    // 0 even where the record brings carbon for them.
    const bool softstem = epc->softstem_cn != 0, live = epc->livewood_cn > 0, dead = epc->deadwood_cn > 0;
    // The same ratio applies to the pool, its storage and its transfer part. With leafc = 0.3 and
    // leaf_cn = 30, leafn becomes 0.01 whatever r->leafn holds, so a run with another plant type
    // starts at its own ratio; total nitrogen can then differ from the end of the earlier run.
    ns->leafn = n_from_c(cs->leafc, epc->leaf_cn, leaf);
    ns->leafn_storage = n_from_c(cs->leafc_storage, epc->leaf_cn, leaf);
    ns->leafn_transfer = n_from_c(cs->leafc_transfer, epc->leaf_cn, leaf);
    ns->frootn = n_from_c(cs->frootc, epc->froot_cn, froot);
    ns->frootn_storage = n_from_c(cs->frootc_storage, epc->froot_cn, froot);
    ns->frootn_transfer = n_from_c(cs->frootc_transfer, epc->froot_cn, froot);
    ns->fruitn = n_from_c(cs->fruitc, epc->fruit_cn, fruit);
    ns->fruitn_storage = n_from_c(cs->fruitc_storage, epc->fruit_cn, fruit);
    ns->fruitn_transfer = n_from_c(cs->fruitc_transfer, epc->fruit_cn, fruit);
    ns->softstemn = n_from_c(cs->softstemc, epc->softstem_cn, softstem);
    ns->softstemn_storage = n_from_c(cs->softstemc_storage, epc->softstem_cn, softstem);
    ns->softstemn_transfer = n_from_c(cs->softstemc_transfer, epc->softstem_cn, softstem);
    ns->livestemn = n_from_c(cs->livestemc, epc->livewood_cn, live);
    ns->livestemn_storage = n_from_c(cs->livestemc_storage, epc->livewood_cn, live);
    ns->livestemn_transfer = n_from_c(cs->livestemc_transfer, epc->livewood_cn, live);
    ns->livecrootn = n_from_c(cs->livecrootc, epc->livewood_cn, live);
    ns->livecrootn_storage = n_from_c(cs->livecrootc_storage, epc->livewood_cn, live);
    ns->livecrootn_transfer = n_from_c(cs->livecrootc_transfer, epc->livewood_cn, live);
    ns->deadstemn = n_from_c(cs->deadstemc, epc->deadwood_cn, dead);
    ns->deadstemn_storage = n_from_c(cs->deadstemc_storage, epc->deadwood_cn, dead);
    ns->deadstemn_transfer = n_from_c(cs->deadstemc_transfer, epc->deadwood_cn, dead);
    ns->deadcrootn = n_from_c(cs->deadcrootc, epc->deadwood_cn, dead);
    ns->deadcrootn_storage = n_from_c(cs->deadcrootc_storage, epc->deadwood_cn, dead);
    ns->deadcrootn_transfer = n_from_c(cs->deadcrootc_transfer, epc->deadwood_cn, dead);
    // This pool is treated like dead wood and follows the new ratio, unlike the litter and soil
    // nitrogen below.
    ns->cwdn = n_from_c(cs->cwdc, epc->deadwood_cn, dead);

    // From here on nitrogen is taken from the record unchanged, so litter, soil, standing dead and
    // cut material keep the C:N ratios they had at the end of the earlier run.
    ns->litr1n = r->litr1n;
    ns->litr2n = r->litr2n;
    ns->litr3n = r->litr3n;
    ns->litr4n = r->litr4n;
    ns->soil1n = r->soil1n;
    ns->soil2n = r->soil2n;
    ns->soil3n = r->soil3n;
    ns->soil4n = r->soil4n;
    ns->litr1n_STDB = r->litr1n_STDB;
    ns->litr2n_STDB = r->litr2n_STDB;
    ns->litr3n_STDB = r->litr3n_STDB;
    ns->litr4n_STDB = r->litr4n_STDB;
    ns->litr1n_strg_HRV = r->litr1n_strg_HRV;
    ns->litr2n_strg_HRV = r->litr2n_strg_HRV;
    ns->litr3n_strg_HRV = r->litr3n_strg_HRV;
    ns->litr4n_strg_HRV = r->litr4n_strg_HRV;
    ns->litr1n_strg_MOW = r->litr1n_strg_MOW;
    ns->litr2n_strg_MOW = r->litr2n_strg_MOW;
    ns->litr3n_strg_MOW = r->litr3n_strg_MOW;
    ns->litr4n_strg_MOW = r->litr4n_strg_MOW;
    ns->litr1n_strg_THN = r->litr1n_strg_THN;
    ns->litr2n_strg_THN = r->litr2n_strg_THN;
    ns->litr3n_strg_THN = r->litr3n_strg_THN;
    ns->litr4n_strg_THN = r->litr4n_strg_THN;
    for (int l = 0; l < N_SOILLAYERS; ++l) ns->sminn[l] = r->sminn[l];
    ns->retransn = r->retransn;
    ns->npool = r->npool;

    // These are not pools, but they cannot be worked out from the pools restored above, so the
    // record carries them from the earlier run.
    epv->day_leafc_litfall_increment = r->day_leafc_litfall_increment;
    epv->day_frootc_litfall_increment = r->day_frootc_litfall_increment;
    epv->day_fruitc_litfall_increment = r->day_fruitc_litfall_increment;
    epv->day_softstemc_litfall_increment = r->day_softstemc_litfall_increment;
    epv->day_livestemc_turnover_increment = r->day_livestemc_turnover_increment;
    epv->day_livecrootc_turnover_increment = r->day_livecrootc_turnover_increment;
    epv->annmax_leafc = r->annmax_leafc;
    epv->annmax_frootc = r->annmax_frootc;
    epv->annmax_fruitc = r->annmax_fruitc;
    epv->annmax_softstemc = r->annmax_softstemc;
    epv->annmax_livestemc = r->annmax_livestemc;
    epv->annmax_livecrootc = r->annmax_livecrootc;
    epv->dsr = r->dsr;

    *metyr = ctrl->keep_metyr ? r->metyr : 0;
    // Without keep_metyr the met year has just been set to 0, so the new run begins at the first
    // weather year whatever year the record was written in.
    return 0;
}

// Counterpart of restart_input: it copies the end state into the record without testing or
// clearing anything, and it has no failure path. It leaves source_name alone, so whoever hands the
// record on in memory must have set the name that the messages of restart_input print.
int restart_output(const wstate_struct* ws, const cstate_struct* cs, const nstate_struct* ns,
                   const epvar_struct* epv, int metyr, restart_data_struct* r)
{
    for (int l = 0; l < N_SOILLAYERS; ++l) r->soilw[l] = ws->soilw[l];
    r->snoww = ws->snoww;
    r->canopyw = ws->canopyw;

    // A new pool that must survive a restart needs a member in the record, a copy here and in
    // restart_input, a place in each_field and a matching RESTART_RECORD_SIZE, plus an entry in
    // CHECKED if it is to be range-tested. A copy left out here leaves the member with whatever
    // the caller's record held.
    r->leafc = cs->leafc;
    r->leafc_storage = cs->leafc_storage;
    r->leafc_transfer = cs->leafc_transfer;
    r->frootc = cs->frootc;
    r->frootc_storage = cs->frootc_storage;
    r->frootc_transfer = cs->frootc_transfer;
    r->livestemc = cs->livestemc;
    r->livestemc_storage = cs->livestemc_storage;
    r->livestemc_transfer = cs->livestemc_transfer;
    r->deadstemc = cs->deadstemc;
    r->deadstemc_storage = cs->deadstemc_storage;
    r->deadstemc_transfer = cs->deadstemc_transfer;
    r->livecrootc = cs->livecrootc;
    r->livecrootc_storage = cs->livecrootc_storage;
    r->livecrootc_transfer = cs->livecrootc_transfer;
    r->deadcrootc = cs->deadcrootc;
    r->deadcrootc_storage = cs->deadcrootc_storage;
    r->deadcrootc_transfer = cs->deadcrootc_transfer;
    r->fruitc = cs->fruitc;
    r->fruitc_storage = cs->fruitc_storage;
    r->fruitc_transfer = cs->fruitc_transfer;
    r->softstemc = cs->softstemc;
    r->softstemc_storage = cs->softstemc_storage;
    r->softstemc_transfer = cs->softstemc_transfer;
    r->gresp_storage = cs->gresp_storage;
    r->gresp_transfer = cs->gresp_transfer;
    r->cwdc = cs->cwdc;
    r->litr1c = cs->litr1c;
    r->litr2c = cs->litr2c;
    r->litr3c = cs->litr3c;
    r->litr4c = cs->litr4c;
    r->soil1c = cs->soil1c;
    r->soil2c = cs->soil2c;
    r->soil3c = cs->soil3c;
    r->soil4c = cs->soil4c;
    r->cpool = cs->cpool;
    r->litr1c_STDB = cs->litr1c_STDB;
    r->litr2c_STDB = cs->litr2c_STDB;
    r->litr3c_STDB = cs->litr3c_STDB;
    r->litr4c_STDB = cs->litr4c_STDB;
    r->litr1c_strg_HRV = cs->litr1c_strg_HRV;
    r->litr2c_strg_HRV = cs->litr2c_strg_HRV;
    r->litr3c_strg_HRV = cs->litr3c_strg_HRV;
    r->litr4c_strg_HRV = cs->litr4c_strg_HRV;
    r->litr1c_strg_MOW = cs->litr1c_strg_MOW;
    r->litr2c_strg_MOW = cs->litr2c_strg_MOW;
    r->litr3c_strg_MOW = cs->litr3c_strg_MOW;
    r->litr4c_strg_MOW = cs->litr4c_strg_MOW;
    r->litr1c_strg_THN = cs->litr1c_strg_THN;
    r->litr2c_strg_THN = cs->litr2c_strg_THN;
    r->litr3c_strg_THN = cs->litr3c_strg_THN;
    r->litr4c_strg_THN = cs->litr4c_strg_THN;
    r->litr_aboveground = cs->litr_aboveground;
    r->litr_belowground = cs->litr_belowground;
    r->CTDBc = cs->CTDBc;

    // The plant nitrogen is stored although restart_input derives it anew, because each_field
    // gives these members a fixed place in the file.
    r->leafn = ns->leafn;
    r->leafn_storage = ns->leafn_storage;
    r->leafn_transfer = ns->leafn_transfer;
    r->frootn = ns->frootn;
    r->frootn_storage = ns->frootn_storage;
    r->frootn_transfer = ns->frootn_transfer;
    r->livestemn = ns->livestemn;
    r->livestemn_storage = ns->livestemn_storage;
    r->livestemn_transfer = ns->livestemn_transfer;
    r->deadstemn = ns->deadstemn;
    r->deadstemn_storage = ns->deadstemn_storage;
    r->deadstemn_transfer = ns->deadstemn_transfer;
    r->livecrootn = ns->livecrootn;
    r->livecrootn_storage = ns->livecrootn_storage;
    r->livecrootn_transfer = ns->livecrootn_transfer;
    r->deadcrootn = ns->deadcrootn;
    r->deadcrootn_storage = ns->deadcrootn_storage;
    r->deadcrootn_transfer = ns->deadcrootn_transfer;
    r->fruitn = ns->fruitn;
    r->fruitn_storage = ns->fruitn_storage;
    r->fruitn_transfer = ns->fruitn_transfer;
    r->softstemn = ns->softstemn;
    r->softstemn_storage = ns->softstemn_storage;
    r->softstemn_transfer = ns->softstemn_transfer;
    r->cwdn = ns->cwdn;
    r->litr1n = ns->litr1n;
    r->litr2n = ns->litr2n;
    r->litr3n = ns->litr3n;
    r->litr4n = ns->litr4n;
    r->soil1n = ns->soil1n;
    r->soil2n = ns->soil2n;
    r->soil3n = ns->soil3n;
    r->soil4n = ns->soil4n;
    r->litr1n_STDB = ns->litr1n_STDB;
    r->litr2n_STDB = ns->litr2n_STDB;
    r->litr3n_STDB = ns->litr3n_STDB;
    r->litr4n_STDB = ns->litr4n_STDB;
    r->litr1n_strg_HRV = ns->litr1n_strg_HRV;
    r->litr2n_strg_HRV = ns->litr2n_strg_HRV;
    r->litr3n_strg_HRV = ns->litr3n_strg_HRV;
    r->litr4n_strg_HRV = ns->litr4n_strg_HRV;
    r->litr1n_strg_MOW = ns->litr1n_strg_MOW;
    r->litr2n_strg_MOW = ns->litr2n_strg_MOW;
    r->litr3n_strg_MOW = ns->litr3n_strg_MOW;
    r->litr4n_strg_MOW = ns->litr4n_strg_MOW;
    r->litr1n_strg_THN = ns->litr1n_strg_THN;
    r->litr2n_strg_THN = ns->litr2n_strg_THN;
    r->litr3n_strg_THN = ns->litr3n_strg_THN;
    r->litr4n_strg_THN = ns->litr4n_strg_THN;
    for (int l = 0; l < N_SOILLAYERS; ++l) r->sminn[l] = ns->sminn[l];
    r->retransn = ns->retransn;
    r->npool = ns->npool;

    r->day_leafc_litfall_increment = epv->day_leafc_litfall_increment;
    r->day_frootc_litfall_increment = epv->day_frootc_litfall_increment;
    r->day_fruitc_litfall_increment = epv->day_fruitc_litfall_increment;
    r->day_softstemc_litfall_increment = epv->day_softstemc_litfall_increment;
    r->day_livestemc_turnover_increment = epv->day_livestemc_turnover_increment;
    r->day_livecrootc_turnover_increment = epv->day_livecrootc_turnover_increment;
    r->annmax_leafc = epv->annmax_leafc;
    r->annmax_frootc = epv->annmax_frootc;
    r->annmax_fruitc = epv->annmax_fruitc;
    r->annmax_softstemc = epv->annmax_softstemc;
    r->annmax_livestemc = epv->annmax_livestemc;
    r->annmax_livecrootc = epv->annmax_livecrootc;
    r->dsr = epv->dsr;
    // The counter is stored as passed. It may equal the number of weather years after the last
    // one, a value restart_input accepts.
    r->metyr = metyr;
    return 0;
}

// The caller supplies the whole buffer of RESTART_RECORD_SIZE bytes; the writes below are not
// bounds-checked, so that constant must equal 8 bytes for each call each_field makes.
void restart_encode(const restart_data_struct* restart, unsigned char bytes[RESTART_RECORD_SIZE])
{
    // Clearing first gives the four padding bytes after the met year a fixed value, so equal
    // records encode to equal bytes.
    std::memset(bytes, 0, RESTART_RECORD_SIZE);
    // Both callbacks capture this offset by reference, which is how the double and the int share
    // one position.
    std::size_t pos = 0;
    each_field(
        *restart,
        [&](const double& x) {
            std::uint64_t u;
            // Copying the bit pattern keeps the double exact, with no rounding through text, and
            // avoids reading it through a pointer of another type.
            std::memcpy(&u, &x, sizeof u);
            put_u64(bytes + pos, u);
            pos += 8;
        },
        [&](const int& m) {
            // Going through unsigned makes the shifts well defined for a negative value too: -1 is
            // stored as four bytes of 0xFF.
            std::uint32_t u = static_cast<std::uint32_t>(m);
            for (int k = 0; k < 4; ++k) bytes[pos + k] = static_cast<unsigned char>(u >> (8 * k));
            pos += 8;  // the int and four bytes of padding
        });
}

// Encodes into a local buffer and writes it in one call. A return of 0 means the stream took all
// the bytes; they may still be buffered, and closing the file is left to the caller.
int restart_write_record(file* out, const restart_data_struct* restart)
{
    unsigned char bytes[RESTART_RECORD_SIZE];
    restart_encode(restart, bytes);
    // The null test comes first, so a file that was never opened ends in the error message instead
    // of a call to fwrite. A partial write counts as a failure too.
    if (out->ptr == nullptr || std::fwrite(bytes, 1, RESTART_RECORD_SIZE, out->ptr) != RESTART_RECORD_SIZE) {
        msg_printf("Error writing restart file %s\n", out->name);
        return 1;
    }
    return 0;
}

// Fills the record through the same walk that encoding uses, then scans it for non-finite numbers.
// The record is overwritten even when 1 is returned, so the caller must not use it after a
// failure.
int restart_decode(const unsigned char bytes[RESTART_RECORD_SIZE], const char* name, restart_data_struct* restart)
{
    std::size_t pos = 0;
    each_field(
        *restart,
        [&](double& x) {
            std::uint64_t u = get_u64(bytes + pos);
            std::memcpy(&x, &u, sizeof x);
            pos += 8;
        },
        [&](int& m) {
            // Only the first four bytes of the slot are assembled; the padding is skipped by the
            // step of 8 and its content is not checked.
            std::uint32_t u = 0;
            for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(bytes[pos + k]) << (8 * k);
            m = static_cast<int>(u);
            pos += 8;
        });
    // A name longer than the member is cut, but stays terminated. It is set here so that later
    // messages of restart_check can tell which file the record came from.
    std::snprintf(restart->source_name, sizeof restart->source_name, "%s", name);

    // A pool or water amount that is not a number (or infinite) would run
    // to the end and report success with every output undefined.
    int k = 0;
    // Stays -1 until a bad value is found, so it serves as both the flag and the index counted
    // from 0.
    int bad = -1;
    std::size_t at = 0;
    double bad_value = 0;
    // The offset stands at the end of the record after decoding and must be reset before the
    // second walk, or the byte reported would be too high.
    pos = 0;
    each_field(
        *restart,
        [&](const double& x) {
            // The test on bad keeps the first offender only; later ones do not replace it.
            if (bad < 0 && !std::isfinite(x)) {
                bad = k;
                at = pos;
                bad_value = x;
            }
            // Counts doubles only, while the offset also moves past the met year. If the second
            // water layer is NaN, k is 1 and pos is 8, and the message says byte 8, number 2.
            ++k;
            pos += 8;
        },
        [&](const int&) { pos += 8; });
    if (bad >= 0) {
        msg_printf("Error: restart file %s holds the non-finite value %g at byte %zu (number %d of the record); "
                   "the record cannot be used\n",
                   name, bad_value, at, bad + 1);
        return 1;
    }
    return 0;
}

// Reads from the current position of the stream, checks the length and leaves the content to
// restart_decode. Range checks are not made here; they follow in restart_input.
int restart_read_record(file* in, restart_data_struct* restart)
{
    // The spare byte is what reveals an overlong file: a read of exactly RESTART_RECORD_SIZE bytes
    // could not tell a correct record from one with data after it.
    unsigned char bytes[RESTART_RECORD_SIZE + 1];
    // A file that is not open counts as 0 bytes and takes the same error path as an empty one.
    std::size_t n = in->ptr ? std::fread(bytes, 1, sizeof bytes, in->ptr) : 0;
    if (n != RESTART_RECORD_SIZE) {
        // A record of any other size would leave fields undefined or ignore data.
        long size = static_cast<long>(n);
        // For an overlong file fread stopped one byte past the record, so the end is sought to
        // report the true size. If the seek fails, the message gives the number of bytes read. A
        // short file needs no seek, as n is already all that was there.
        if (n > RESTART_RECORD_SIZE && in->ptr && std::fseek(in->ptr, 0, SEEK_END) == 0) size = std::ftell(in->ptr);
        msg_printf("Error: restart file %s holds %ld bytes; a restart record is %d bytes\n", in->name, size,
                    RESTART_RECORD_SIZE);
        return 1;
    }
    return restart_decode(bytes, in->name, restart);
}

// Looks at stocks that have no field in the restart record and names those still holding material
// at the end of the run. It only prints: nothing is moved or cleared, and the record is written or
// not regardless of the outcome.
void restart_carry_warning(const cstate_struct* cs, const nstate_struct* ns, const ploughing_struct* PLG,
                           const fertilizing_struct* FRZ)
{
    // Smaller amounts are taken as nothing, so round-off does not raise the warning; a negative
    // amount does not raise it either.
    constexpr double NEGLIGIBLE = 1e-9;  // [kg m-2]
    // The four litter parts are added before the comparison, so several parts that are each below
    // the limit can still count together: four times 5e-10 is 2e-09, above 1e-9.
    const double plg_c = PLG->PLG_pool_litr1c + PLG->PLG_pool_litr2c + PLG->PLG_pool_litr3c + PLG->PLG_pool_litr4c;
    const double plg_n = PLG->PLG_pool_litr1n + PLG->PLG_pool_litr2n + PLG->PLG_pool_litr3n + PLG->PLG_pool_litr4n;
    std::string lost;
    char part[160];
    // Carbon or nitrogen alone is enough to report the residue, and the text then shows both
    // amounts.
    if (cs->cwdc_strg_THN > NEGLIGIBLE || ns->cwdn_strg_THN > NEGLIGIBLE) {
        std::snprintf(part, sizeof part, "the woody thinning residue (%.6g kgC m-2, %.6g kgN m-2)", cs->cwdc_strg_THN,
                      ns->cwdn_strg_THN);
        lost += part;
    }
    if (plg_c > NEGLIGIBLE || plg_n > NEGLIGIBLE) {
        std::snprintf(part, sizeof part, "the ploughing pool (%.6g kgC m-2, %.6g kgN m-2)", plg_c, plg_n);
        // The separator is added only when something was listed before. The conversion to
        // std::string is needed, since two plain character pointers cannot be added.
        lost += (lost.empty() ? "" : ", ") + std::string(part);
    }
    if (FRZ->FRZ_pool_act > NEGLIGIBLE) {
        std::snprintf(part, sizeof part, "the undissolved fertilizer (%.6g kg m-2)", FRZ->FRZ_pool_act);
        lost += (lost.empty() ? "" : ", ") + std::string(part);
    }
    // With ploughing and fertilizer left over, the message lists both, separated by a comma; with
    // nothing above the limit no line is printed.
    if (!lost.empty())
        msg_printf("WARNING: the restart record cannot carry %s: a run started from it begins without them\n",
                   lost.c_str());
}
