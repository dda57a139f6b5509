// Daily water, carbon and nitrogen state updates: where every flux goes,
// the annual allocation day, and conservation of mass as the balance
// checks count it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "growth/growth.h"
#include "soil/soil.h"
#include "test_util.h"

namespace {

// ---- records seen as arrays of doubles (they hold nothing else) ----

template <class T>
constexpr size_t n_slots()
{
    // memcpy needs trivially copyable records, and the size check ensures the record divides into
    // whole slots. Neither check can tell a double from another member of the same size, so the
    // rule that the records hold doubles alone has to be kept when a field is added.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(double) == 0);
    return sizeof(T) / sizeof(double);
}

// Array members such as sminn or soilw take one slot per element, so a loop over slots also
// reaches every layer. The slot index must be below n_slots<T>(), as nothing here checks it.
template <class T>
double get_slot(const T& t, size_t i)
{
    double v;
    // Copying the bytes avoids reading the record through a double pointer that does not point at
    // a double member, which the language does not allow in general.
    std::memcpy(&v, reinterpret_cast<const char*>(&t) + i * sizeof(double), sizeof v);
    return v;
}

template <class T>
void set_slot(T* t, size_t i, double v)
{
    std::memcpy(reinterpret_cast<char*>(t) + i * sizeof(double), &v, sizeof v);
}

// Turns a member pointer into the slot index used by get_slot and set_slot, by measuring how far
// the member lies from the start of a record. A double starting 24 bytes in gives 24 / 8 = slot 3.
// A single array element has no pointer of this type, so the tables can name scalar members only.
template <class T>
size_t slot_of(double T::*m)
{
    // One zeroed instance per record type is enough, because just its addresses are used and not
    // its values.
    static const T t{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(t.*m)) - reinterpret_cast<const char*>(&t)) /
           sizeof(double);
}

template <class T>
void fill(T* t, double v)
{
    for (size_t i = 0; i < n_slots<T>(); ++i) set_slot(t, i, v);
}

// Values are drawn in slot order from [lo, hi). Adding or moving a field in a record therefore
// shifts the values that later slots receive, even with an unchanged seed.
template <class T>
void fill_random(T* t, std::mt19937_64& rng, double lo, double hi)
{
    std::uniform_real_distribution<double> u(lo, hi);
    for (size_t i = 0; i < n_slots<T>(); ++i) set_slot(t, i, u(rng));
}

// ---- mass balances, summed as the daily balance checks sum them ----

double water_balance(const wstate_struct& w)
{
    // The value by itself means little; the tests compare it before and after an update.
    // deeptrans_src, which the water update also writes, is not among these sources, so it has no
    // weight in the balance.
    const double in = w.prcp_src + w.groundwater_src + w.IRGsrc;
    const double out = w.soilevap_snk + w.snowsubl_snk + w.canopyevap_snk + w.trans_snk + w.pondwevap_snk +
                       w.canopyw_THNsnk + w.canopyw_MOWsnk + w.canopyw_HRVsnk + w.canopyw_PLGsnk +
                       w.canopyw_GRZsnk + w.runoff_snk + w.deeppercolation_snk + w.deepdiffusion_snk;
    // Soil water enters through soilw_SUM and not through the layers. The balance closes only if
    // soilw_SUM agrees with the layers at the moment of the call.
    const double store = w.soilw_SUM + w.pond_water + w.snoww + w.canopyw;
    return in - out - store;
}

// Sources and sinks are running totals kept in the state itself, so a flux must show up in two
// places to cancel. One unit of leaf_day_mr lowers cpool and raises leaf_mr_snk: -(+1) - (-1) = 0.
// One unit of psnsun_to_cpool raises psnsun_src and cpool: 1 - 1 = 0. A pool added to
// cstate_struct has to be added to the store here, or moves into it would look like losses.
double carbon_balance(const cstate_struct& c)
{
    const double in = c.psnsun_src + c.psnshade_src + c.SNSCsrc + c.PLTsrc + c.THNsrc + c.MOWsrc + c.GRZsrc +
                      c.HRVsrc + c.PLGsrc + c.FRZsrc;
    const double out = c.leaf_mr_snk + c.leaf_gr_snk + c.froot_mr_snk + c.froot_gr_snk + c.livestem_mr_snk +
                       c.livestem_gr_snk + c.deadstem_gr_snk + c.livecroot_mr_snk + c.livecroot_gr_snk +
                       c.deadcroot_gr_snk + c.litr1_hr_snk + c.litr2_hr_snk + c.litr4_hr_snk + c.soil1_hr_snk +
                       c.soil2_hr_snk + c.soil3_hr_snk + c.soil4_hr_snk + c.fire_snk + c.SNSCsnk + c.THNsnk +
                       c.MOWsnk + c.GRZsnk + c.HRVsnk + c.PLGsnk + c.fruit_gr_snk + c.fruit_mr_snk +
                       c.softstem_gr_snk + c.softstem_mr_snk;
    const double store = c.leafc + c.leafc_storage + c.leafc_transfer + c.frootc + c.frootc_storage +
                         c.frootc_transfer + c.livestemc + c.livestemc_storage + c.livestemc_transfer + c.deadstemc +
                         c.deadstemc_storage + c.deadstemc_transfer + c.livecrootc + c.livecrootc_storage +
                         c.livecrootc_transfer + c.deadcrootc + c.deadcrootc_storage + c.deadcrootc_transfer +
                         c.gresp_storage + c.gresp_transfer + c.cwdc + c.litr1c + c.litr2c + c.litr3c + c.litr4c +
                         c.soil1c + c.soil2c + c.soil3c + c.soil4c + c.cpool + c.fruitc + c.fruitc_storage +
                         c.fruitc_transfer + c.softstemc + c.softstemc_storage + c.softstemc_transfer;
    return in - out - store;
}

double nitrogen_balance(const nstate_struct& n)
{
    const double in = n.nfix_src + n.ndep_src + n.BNDRYsrc + n.SNSCsrc + n.PLTsrc + n.THNsrc + n.MOWsrc +
                      n.GRZsrc + n.HRVsrc + n.PLGsrc + n.FRZsrc;
    const double out = n.nvol_snk + n.fire_snk + n.SNSCsnk + n.THNsnk + n.MOWsnk + n.GRZsnk + n.HRVsnk + n.PLGsnk;
    // npool and retransn count as stores, so nitrogen withdrawn from leaves or waiting for
    // allocation is still inside the system.
    double store = n.leafn + n.leafn_storage + n.leafn_transfer + n.frootn + n.frootn_storage + n.frootn_transfer +
                   n.livestemn + n.livestemn_storage + n.livestemn_transfer + n.deadstemn + n.deadstemn_storage +
                   n.deadstemn_transfer + n.livecrootn + n.livecrootn_storage + n.livecrootn_transfer +
                   n.deadcrootn + n.deadcrootn_storage + n.deadcrootn_transfer + n.cwdn + n.litr1n + n.litr2n +
                   n.litr3n + n.litr4n + n.soil1n + n.soil2n + n.soil3n + n.soil4n + n.npool + n.retransn +
                   n.fruitn + n.fruitn_storage + n.fruitn_transfer + n.softstemn + n.softstemn_storage +
                   n.softstemn_transfer;
    // The mineral pool is an array with one value per soil layer. Nitrogen moving between layers
    // leaves this sum as it was.
    for (double s : n.sminn) store += s;
    return in - out - store;
}

// ---- where each flux goes ----

enum Kind { ALL, WOODY, NONWOODY };

// One line of the expected routing: the flux, the plant type it acts on, and what one unit of it
// does to the state. check_each_flux finds a row through the slot of its flux member, so a flux
// should have a single row; with two, the later one would be used.
template <class State, class Flux>
struct Row {
    const char* name;
    double Flux::*flux;
    // ALL applies to both plant types, while WOODY and NONWOODY rows must leave the state
    // untouched when the update runs for the other type.
    Kind kind;
    std::vector<std::pair<double State::*, double>> effects;  // pool and change per unit flux
    // Exchange with the mineral pool is not listed under effects, because the state update must
    // leave sminn alone and report the net amount instead. Positive means nitrogen taken from the
    // mineral pool, negative means nitrogen given to it.
    double to_soil_sum;                                       // sminn_to_soil_SUM per unit flux (nitrogen)
};

using CRow = Row<cstate_struct, cflux_struct>;
using NRow = Row<nstate_struct, nflux_struct>;

// A plain transfer: one unit leaves the first member and arrives in the second. Sinks are written
// as destinations too, since they are accumulating members of the same state. The flux name is
// also turned into text for failure messages.
#define CMOVE(f, from, to, kind) \
    CRow { #f, &cflux_struct::f, kind, {{&cstate_struct::from, -1}, {&cstate_struct::to, +1}}, 0 }
// Transfers between organic pools do not touch the mineral side, hence the 0 for the soil sum.
#define NMOVE(f, from, to, kind) \
    NRow { #f, &nflux_struct::f, kind, {{&nstate_struct::from, -1}, {&nstate_struct::to, +1}}, 0 }

// A flux left out of this table is claimed to have no effect on an ordinary day. That covers the
// storage-to-transfer fluxes such as leafc_storage_to_leafc_transfer, which are absent because
// storage moves on the allocation day. Growth respiration has two payers: cpool for new tissue and
// for storage, gresp_transfer for tissue unfolding from the transfer pools. litr3c has no
// respiration row; its carbon passes to litr2c.
const std::vector<CRow>& carbon_rows()
{
    // Built on the first call and kept, so the reference returned stays valid for the rest of the
    // program.
    static const std::vector<CRow> rows = {
        CMOVE(leafc_transfer_to_leafc, leafc_transfer, leafc, ALL),
        CMOVE(frootc_transfer_to_frootc, frootc_transfer, frootc, ALL),
        CMOVE(fruitc_transfer_to_fruitc, fruitc_transfer, fruitc, ALL),
        CMOVE(softstemc_transfer_to_softstemc, softstemc_transfer, softstemc, NONWOODY),
        CMOVE(livestemc_transfer_to_livestemc, livestemc_transfer, livestemc, WOODY),
        CMOVE(deadstemc_transfer_to_deadstemc, deadstemc_transfer, deadstemc, WOODY),
        CMOVE(livecrootc_transfer_to_livecrootc, livecrootc_transfer, livecrootc, WOODY),
        CMOVE(deadcrootc_transfer_to_deadcrootc, deadcrootc_transfer, deadcrootc, WOODY),
        CMOVE(leafc_to_litr1c, leafc, litr1c, ALL),
        CMOVE(leafc_to_litr2c, leafc, litr2c, ALL),
        CMOVE(leafc_to_litr3c, leafc, litr3c, ALL),
        CMOVE(leafc_to_litr4c, leafc, litr4c, ALL),
        CMOVE(frootc_to_litr1c, frootc, litr1c, ALL),
        CMOVE(frootc_to_litr2c, frootc, litr2c, ALL),
        CMOVE(frootc_to_litr3c, frootc, litr3c, ALL),
        CMOVE(frootc_to_litr4c, frootc, litr4c, ALL),
        CMOVE(fruitc_to_litr1c, fruitc, litr1c, ALL),
        CMOVE(fruitc_to_litr2c, fruitc, litr2c, ALL),
        CMOVE(fruitc_to_litr3c, fruitc, litr3c, ALL),
        CMOVE(fruitc_to_litr4c, fruitc, litr4c, ALL),
        CMOVE(softstemc_to_litr1c, softstemc, litr1c, NONWOODY),
        CMOVE(softstemc_to_litr2c, softstemc, litr2c, NONWOODY),
        CMOVE(softstemc_to_litr3c, softstemc, litr3c, NONWOODY),
        CMOVE(softstemc_to_litr4c, softstemc, litr4c, NONWOODY),
        CMOVE(livestemc_to_deadstemc, livestemc, deadstemc, WOODY),
        CMOVE(livecrootc_to_deadcrootc, livecrootc, deadcrootc, WOODY),
        CMOVE(leaf_day_mr, cpool, leaf_mr_snk, ALL),
        CMOVE(leaf_night_mr, cpool, leaf_mr_snk, ALL),
        CMOVE(froot_mr, cpool, froot_mr_snk, ALL),
        CMOVE(fruit_mr, cpool, fruit_mr_snk, ALL),
        CMOVE(softstem_mr, cpool, softstem_mr_snk, NONWOODY),
        CMOVE(livestem_mr, cpool, livestem_mr_snk, WOODY),
        CMOVE(livecroot_mr, cpool, livecroot_mr_snk, WOODY),
        CRow{"psnsun_to_cpool", &cflux_struct::psnsun_to_cpool, ALL,
             {{&cstate_struct::cpool, 1}, {&cstate_struct::psnsun_src, 1}}, 0},
        CRow{"psnshade_to_cpool", &cflux_struct::psnshade_to_cpool, ALL,
             {{&cstate_struct::cpool, 1}, {&cstate_struct::psnshade_src, 1}}, 0},
        CMOVE(cwdc_to_litr2c, cwdc, litr2c, ALL),
        CMOVE(cwdc_to_litr3c, cwdc, litr3c, ALL),
        CMOVE(cwdc_to_litr4c, cwdc, litr4c, ALL),
        CMOVE(litr1_hr, litr1c, litr1_hr_snk, ALL),
        CMOVE(litr1c_to_soil1c, litr1c, soil1c, ALL),
        CMOVE(litr2_hr, litr2c, litr2_hr_snk, ALL),
        CMOVE(litr2c_to_soil2c, litr2c, soil2c, ALL),
        CMOVE(litr3c_to_litr2c, litr3c, litr2c, ALL),
        CMOVE(litr4_hr, litr4c, litr4_hr_snk, ALL),
        CMOVE(litr4c_to_soil3c, litr4c, soil3c, ALL),
        CMOVE(soil1_hr, soil1c, soil1_hr_snk, ALL),
        CMOVE(soil1c_to_soil2c, soil1c, soil2c, ALL),
        CMOVE(soil2_hr, soil2c, soil2_hr_snk, ALL),
        CMOVE(soil2c_to_soil3c, soil2c, soil3c, ALL),
        CMOVE(soil3_hr, soil3c, soil3_hr_snk, ALL),
        CMOVE(soil3c_to_soil4c, soil3c, soil4c, ALL),
        CMOVE(soil4_hr, soil4c, soil4_hr_snk, ALL),
        CMOVE(cpool_to_leafc, cpool, leafc, ALL),
        CMOVE(cpool_to_leafc_storage, cpool, leafc_storage, ALL),
        CMOVE(cpool_to_frootc, cpool, frootc, ALL),
        CMOVE(cpool_to_frootc_storage, cpool, frootc_storage, ALL),
        CMOVE(cpool_to_fruitc, cpool, fruitc, ALL),
        CMOVE(cpool_to_fruitc_storage, cpool, fruitc_storage, ALL),
        CMOVE(cpool_to_softstemc, cpool, softstemc, NONWOODY),
        CMOVE(cpool_to_softstemc_storage, cpool, softstemc_storage, NONWOODY),
        CMOVE(cpool_to_livestemc, cpool, livestemc, WOODY),
        CMOVE(cpool_to_livestemc_storage, cpool, livestemc_storage, WOODY),
        CMOVE(cpool_to_deadstemc, cpool, deadstemc, WOODY),
        CMOVE(cpool_to_deadstemc_storage, cpool, deadstemc_storage, WOODY),
        CMOVE(cpool_to_livecrootc, cpool, livecrootc, WOODY),
        CMOVE(cpool_to_livecrootc_storage, cpool, livecrootc_storage, WOODY),
        CMOVE(cpool_to_deadcrootc, cpool, deadcrootc, WOODY),
        CMOVE(cpool_to_deadcrootc_storage, cpool, deadcrootc_storage, WOODY),
        CMOVE(cpool_to_gresp_storage, cpool, gresp_storage, ALL),
        CMOVE(cpool_leaf_gr, cpool, leaf_gr_snk, ALL),
        CMOVE(cpool_leaf_storage_gr, cpool, leaf_gr_snk, ALL),
        CMOVE(transfer_leaf_gr, gresp_transfer, leaf_gr_snk, ALL),
        CMOVE(cpool_froot_gr, cpool, froot_gr_snk, ALL),
        CMOVE(cpool_froot_storage_gr, cpool, froot_gr_snk, ALL),
        CMOVE(transfer_froot_gr, gresp_transfer, froot_gr_snk, ALL),
        CMOVE(cpool_fruit_gr, cpool, fruit_gr_snk, ALL),
        CMOVE(cpool_fruit_storage_gr, cpool, fruit_gr_snk, ALL),
        CMOVE(transfer_fruit_gr, gresp_transfer, fruit_gr_snk, ALL),
        CMOVE(cpool_softstem_gr, cpool, softstem_gr_snk, NONWOODY),
        CMOVE(cpool_softstem_storage_gr, cpool, softstem_gr_snk, NONWOODY),
        CMOVE(transfer_softstem_gr, gresp_transfer, softstem_gr_snk, NONWOODY),
        CMOVE(cpool_livestem_gr, cpool, livestem_gr_snk, WOODY),
        CMOVE(cpool_livestem_storage_gr, cpool, livestem_gr_snk, WOODY),
        CMOVE(transfer_livestem_gr, gresp_transfer, livestem_gr_snk, WOODY),
        CMOVE(cpool_deadstem_gr, cpool, deadstem_gr_snk, WOODY),
        CMOVE(cpool_deadstem_storage_gr, cpool, deadstem_gr_snk, WOODY),
        CMOVE(transfer_deadstem_gr, gresp_transfer, deadstem_gr_snk, WOODY),
        CMOVE(cpool_livecroot_gr, cpool, livecroot_gr_snk, WOODY),
        CMOVE(cpool_livecroot_storage_gr, cpool, livecroot_gr_snk, WOODY),
        CMOVE(transfer_livecroot_gr, gresp_transfer, livecroot_gr_snk, WOODY),
        CMOVE(cpool_deadcroot_gr, cpool, deadcroot_gr_snk, WOODY),
        CMOVE(cpool_deadcroot_storage_gr, cpool, deadcroot_gr_snk, WOODY),
        CMOVE(transfer_deadcroot_gr, gresp_transfer, deadcroot_gr_snk, WOODY),
    };
    return rows;
}

// Not a copy of the carbon table with other names. Turnover of live stems and coarse roots is
// restricted to woody plants for carbon but ALL here, and soft stem litterfall differs in the same
// way. The mineral rows are one-sided: a unit of sminn_to_soil1n_l1 adds 1 to soil1n and 1 to the
// soil sum, with no pool reduced, so such a row does not conserve nitrogen by itself.
const std::vector<NRow>& nitrogen_rows()
{
    static const std::vector<NRow> rows = {
        NMOVE(leafn_transfer_to_leafn, leafn_transfer, leafn, ALL),
        NMOVE(frootn_transfer_to_frootn, frootn_transfer, frootn, ALL),
        NMOVE(fruitn_transfer_to_fruitn, fruitn_transfer, fruitn, ALL),
        NMOVE(softstemn_transfer_to_softstemn, softstemn_transfer, softstemn, NONWOODY),
        NMOVE(livestemn_transfer_to_livestemn, livestemn_transfer, livestemn, WOODY),
        NMOVE(deadstemn_transfer_to_deadstemn, deadstemn_transfer, deadstemn, WOODY),
        NMOVE(livecrootn_transfer_to_livecrootn, livecrootn_transfer, livecrootn, WOODY),
        NMOVE(deadcrootn_transfer_to_deadcrootn, deadcrootn_transfer, deadcrootn, WOODY),
        // litterfall and turnover apply whatever the plant type
        NMOVE(leafn_to_litr1n, leafn, litr1n, ALL),
        NMOVE(leafn_to_litr2n, leafn, litr2n, ALL),
        NMOVE(leafn_to_litr3n, leafn, litr3n, ALL),
        NMOVE(leafn_to_litr4n, leafn, litr4n, ALL),
        NMOVE(leafn_to_retransn, leafn, retransn, ALL),
        NMOVE(frootn_to_litr1n, frootn, litr1n, ALL),
        NMOVE(frootn_to_litr2n, frootn, litr2n, ALL),
        NMOVE(frootn_to_litr3n, frootn, litr3n, ALL),
        NMOVE(frootn_to_litr4n, frootn, litr4n, ALL),
        NMOVE(fruitn_to_litr1n, fruitn, litr1n, ALL),
        NMOVE(fruitn_to_litr2n, fruitn, litr2n, ALL),
        NMOVE(fruitn_to_litr3n, fruitn, litr3n, ALL),
        NMOVE(fruitn_to_litr4n, fruitn, litr4n, ALL),
        NMOVE(softstemn_to_litr1n, softstemn, litr1n, ALL),
        NMOVE(softstemn_to_litr2n, softstemn, litr2n, ALL),
        NMOVE(softstemn_to_litr3n, softstemn, litr3n, ALL),
        NMOVE(softstemn_to_litr4n, softstemn, litr4n, ALL),
        NMOVE(livestemn_to_deadstemn, livestemn, deadstemn, ALL),
        NMOVE(livestemn_to_retransn, livestemn, retransn, ALL),
        NMOVE(livecrootn_to_deadcrootn, livecrootn, deadcrootn, ALL),
        NMOVE(livecrootn_to_retransn, livecrootn, retransn, ALL),
        NMOVE(cwdn_to_litr2n, cwdn, litr2n, ALL),
        NMOVE(cwdn_to_litr3n, cwdn, litr3n, ALL),
        NMOVE(cwdn_to_litr4n, cwdn, litr4n, ALL),
        NMOVE(litr1n_to_soil1n, litr1n, soil1n, ALL),
        NMOVE(litr2n_to_soil2n, litr2n, soil2n, ALL),
        NMOVE(litr3n_to_litr2n, litr3n, litr2n, ALL),
        NMOVE(litr4n_to_soil3n, litr4n, soil3n, ALL),
        NMOVE(soil1n_to_soil2n, soil1n, soil2n, ALL),
        NMOVE(soil2n_to_soil3n, soil2n, soil3n, ALL),
        NMOVE(soil3n_to_soil4n, soil3n, soil4n, ALL),
        // mineral side: organic pools here, the mineral pool through sminn_to_soil_SUM
        NRow{"sminn_to_soil1n_l1", &nflux_struct::sminn_to_soil1n_l1, ALL, {{&nstate_struct::soil1n, 1}}, 1},
        NRow{"sminn_to_soil2n_l2", &nflux_struct::sminn_to_soil2n_l2, ALL, {{&nstate_struct::soil2n, 1}}, 1},
        NRow{"sminn_to_soil3n_l4", &nflux_struct::sminn_to_soil3n_l4, ALL, {{&nstate_struct::soil3n, 1}}, 1},
        NRow{"sminn_to_soil2n_s1", &nflux_struct::sminn_to_soil2n_s1, ALL, {{&nstate_struct::soil2n, 1}}, 1},
        NRow{"sminn_to_soil3n_s2", &nflux_struct::sminn_to_soil3n_s2, ALL, {{&nstate_struct::soil3n, 1}}, 1},
        NRow{"sminn_to_soil4n_s3", &nflux_struct::sminn_to_soil4n_s3, ALL, {{&nstate_struct::soil4n, 1}}, 1},
        NRow{"soil4n_to_sminn", &nflux_struct::soil4n_to_sminn, ALL, {{&nstate_struct::soil4n, -1}}, -1},
        NRow{"sminn_to_denitrif", &nflux_struct::sminn_to_denitrif, ALL, {{&nstate_struct::nvol_snk, 1}}, 0},
        NMOVE(retransn_to_npool, retransn, npool, ALL),
        NMOVE(npool_to_leafn, npool, leafn, ALL),
        NMOVE(npool_to_leafn_storage, npool, leafn_storage, ALL),
        NMOVE(npool_to_frootn, npool, frootn, ALL),
        NMOVE(npool_to_frootn_storage, npool, frootn_storage, ALL),
        NMOVE(npool_to_fruitn, npool, fruitn, ALL),
        NMOVE(npool_to_fruitn_storage, npool, fruitn_storage, ALL),
        NMOVE(npool_to_softstemn, npool, softstemn, NONWOODY),
        NMOVE(npool_to_softstemn_storage, npool, softstemn_storage, NONWOODY),
        NMOVE(npool_to_livestemn, npool, livestemn, WOODY),
        NMOVE(npool_to_livestemn_storage, npool, livestemn_storage, WOODY),
        NMOVE(npool_to_deadstemn, npool, deadstemn, WOODY),
        NMOVE(npool_to_deadstemn_storage, npool, deadstemn_storage, WOODY),
        NMOVE(npool_to_livecrootn, npool, livecrootn, WOODY),
        NMOVE(npool_to_livecrootn_storage, npool, livecrootn_storage, WOODY),
        NMOVE(npool_to_deadcrootn, npool, deadcrootn, WOODY),
        NMOVE(npool_to_deadcrootn_storage, npool, deadcrootn_storage, WOODY),
    };
    return rows;
}

// Sets each flux slot alone to 1 on a state of 10s and compares the change
// of every state slot with the table (no row: no change at all).
template <class State, class Flux, class Update>
void check_each_flux(const std::vector<Row<State, Flux>>& rows, Update update, double* to_soil_sum)
{
    // Running each flux for both plant types tests the negative as well: a WOODY row must show no
    // change at all with woody 0.
    for (int woody : {0, 1}) {
        for (size_t i = 0; i < n_slots<Flux>(); ++i) {
            const Row<State, Flux>* row = nullptr;
            // The search may end without a match. row then stays null, and the expectation is a
            // state that does not move.
            for (const auto& r : rows)
                if (slot_of(r.flux) == i) row = &r;
            // For a NONWOODY row with woody 0 the comparison is false == false, so it applies;
            // with woody 1 it is false == true, so it does not.
            const bool applies = row && (row->kind == ALL || (row->kind == WOODY) == (woody != 0));
            State s;
            Flux f{};
            // Pools of 10 are large enough that a flux of 1 is not held back by an empty pool, and
            // 10, 9 and 11 are exact in a double. That is why the changes below can be compared
            // for equality without a tolerance.
            fill(&s, 10.0);
            set_slot(&f, i, 1.0);
            update(&f, &s, woody);
            std::vector<double> expect(n_slots<State>(), 0.0);
            // Adding rather than assigning lets a row name the same pool more than once.
            if (applies)
                for (const auto& e : row->effects) expect[slot_of(e.first)] += e.second;
            const std::string what = (row ? row->name : "flux slot " + std::to_string(i)) +
                                     (woody ? std::string(", woody") : std::string(", non-woody"));
            // Every state slot is compared, not just those in the row, so a flux that leaks into
            // an unrelated pool is caught. ASSERT leaves the function at the first mismatch, so
            // later slots and fluxes are not reported in that run.
            for (size_t k = 0; k < n_slots<State>(); ++k)
                ASSERT_EQ(get_slot(s, k) - 10.0, expect[k]) << what << ": state slot " << k;
            // The pointer is read after update has run, since the callback refreshes the value
            // behind it. Carbon has no such sum and passes nullptr.
            if (to_soil_sum) {
                EXPECT_EQ(*to_soil_sum, applies ? row->to_soil_sum : 0.0) << what;
            }
        }
    }
}

TEST(StateUpdate, EveryCarbonFluxGoesToItsPools)
{
    check_each_flux(
        carbon_rows(),
        [](cflux_struct* f, cstate_struct* s, int woody) {
            // The last three arguments are allocation day, woody and evergreen. With 0 for the
            // first, neither the storage transfer nor the clearing of remainders can disturb the
            // single flux under test. ASSERT inside the lambda returns from the lambda only; the
            // failure is recorded, but the loop over fluxes goes on.
            ASSERT_EQ(daily_carbon_state_update(f, s, 0, woody, 1), 0);
        },
        nullptr);
}

TEST(StateUpdate, EveryNitrogenFluxGoesToItsPools)
{
    epconst_struct epc{};  // denitrif_prop 0: no volatilisation here
    // Shared between the callback, which captures it by reference, and check_each_flux, which gets
    // its address.
    double to_soil_sum = 0;
    check_each_flux(
        nitrogen_rows(),
        [&](nflux_struct* f, nstate_struct* s, int woody) {
            ASSERT_EQ(daily_nitrogen_state_update(&epc, f, s, 0, woody, 1), 0);
            // The flux record is local to check_each_flux, so the sum is copied out here.
            // sminn_to_soil_SUM is itself one of the slots set to 1; it has no row, so 0 is
            // expected afterwards, which means the update must assign the sum afresh and not add
            // to what it finds.
            to_soil_sum = f->sminn_to_soil_SUM;
        },
        &to_soil_sum);
}

TEST(StateUpdate, WaterFluxesAndTheirSourcesAndSinks)
{
    // Zeroed records make each source and sink equal to the day's flux, and any flux not set below
    // contributes nothing.
    wflux_struct wf{};
    wstate_struct ws{};
    wf.prcp_to_canopyw = 1.0;
    wf.prcp_to_soilw = 2.0;
    wf.prcp_to_snoww = 3.0;
    wf.prcp_to_runoff = 0.5;
    wf.canopyw_evap = 0.2;
    wf.canopyw_to_soilw = 0.3;
    wf.pondw_evap = 0.1;
    wf.snoww_subl = 0.4;
    wf.snoww_to_soilw = 0.6;
    wf.soilw_evap = 0.7;
    // The total and the bottom-layer value are deliberately unrelated numbers: 1.1 must reach
    // trans_snk, and 0.05 from layer 6 must reach deeptrans_src, so mixing them up would show.
    wf.soilw_trans_SUM = 1.1;
    wf.soilw_trans[6] = 0.05;
    // Index 6 is the lowest of the seven layers, so water leaving it downwards leaves the column
    // and must be booked as a sink.
    wf.soilw_percolated[6] = 0.8;
    wf.soilw_diffused[6] = 0.09;
    wf.soilw_percolated[2] = 7.0;  // inside the column: no sink
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        wf.soilw_from_GW[l] = 0.01 * (l + 1);
        ws.soilw[l] = 10.0 * (l + 1);
    }
    ws.canopyw = 0.5;
    ws.snoww = 10.0;
    ws.pond_water = 2.0;
    ASSERT_EQ(daily_water_state_update(&wf, &ws), 0);
    EXPECT_DOUBLE_EQ(ws.canopyw, 0.5 + 1.0 - 0.2 - 0.3);
    EXPECT_DOUBLE_EQ(ws.snoww, 10.0 + 3.0 - 0.6 - 0.4);
    // Only evaporation is taken off the pond here. Exchange between pond and soil belongs to the
    // hydrology step, which the water balance test imitates before calling the update.
    EXPECT_DOUBLE_EQ(ws.pond_water, 2.0 - 0.1);
    // 1.0 to the canopy, 2.0 to the soil and 3.0 to snow make 6.0. The 0.5 of runoff is not added
    // on top, because it is a part of the 2.0 that reached the soil.
    EXPECT_DOUBLE_EQ(ws.prcp_src, 6.0);
    EXPECT_DOUBLE_EQ(ws.canopyevap_snk, 0.2);
    EXPECT_DOUBLE_EQ(ws.pondwevap_snk, 0.1);
    EXPECT_DOUBLE_EQ(ws.snowsubl_snk, 0.4);
    EXPECT_DOUBLE_EQ(ws.soilevap_snk, 0.7);
    EXPECT_DOUBLE_EQ(ws.trans_snk, 1.1);
    EXPECT_DOUBLE_EQ(ws.runoff_snk, 0.5);
    EXPECT_DOUBLE_EQ(ws.deeppercolation_snk, 0.8);
    EXPECT_DOUBLE_EQ(ws.deepdiffusion_snk, 0.09);
    EXPECT_DOUBLE_EQ(ws.deeptrans_src, 0.05);
    EXPECT_DOUBLE_EQ(ws.groundwater_src, 0.28);      // 0.01 * (1 + ... + 7)
    // soilw_SUM started at 0, so 280 = 10 + 20 + ... + 70 shows that it is rebuilt from the layers
    // and not adjusted by fluxes.
    EXPECT_DOUBLE_EQ(ws.soilw_SUM, 280.0);           // layers left to the soil hydrology
    EXPECT_DOUBLE_EQ(ws.soilw[2], 30.0);
    // The total is 2.4: canopy, soil, transpiration and snow. The 0.1 evaporated from the pond is
    // not part of it.
    EXPECT_DOUBLE_EQ(wf.evapotransp, 0.2 + 0.7 + 1.1 + 0.4);
}

// The day's allocation has to reach storage before storage is emptied into transfer; in the other
// order the new 0.02 would stay behind and leafc_storage would not be 0.
TEST(StateUpdate, AllocationDayMovesWholeStorageToTransfer)
{
    for (int woody : {0, 1}) {
        cflux_struct cf{};
        cstate_struct cs{};
        nflux_struct nf{};
        nstate_struct ns{};
        epconst_struct epc{};
        cs.leafc = ns.leafn = 1.0;
        cs.leafc_storage = 0.1;
        cs.leafc_transfer = 0.05;
        cf.cpool_to_leafc_storage = 0.02;  // today's allocation moves too
        cs.gresp_storage = 0.03;
        cf.cpool_to_gresp_storage = 0.01;
        // Both stem types get storage whatever the plant type, so the checks at the end can show
        // that the compartment of the other type stays where it is.
        cs.livestemc_storage = cs.softstemc_storage = 0.2;
        ns.leafn_storage = 0.004;
        nf.npool_to_leafn_storage = 0.001;
        ns.livestemn_storage = ns.softstemn_storage = 0.002;
        ASSERT_EQ(daily_carbon_state_update(&cf, &cs, 1, woody, 0), 0);
        ASSERT_EQ(daily_nitrogen_state_update(&epc, &nf, &ns, 1, woody, 0), 0);
        // The flux is an output here: the update writes the amount moved, 0.1 + 0.02 = 0.12, into
        // the record. The transfer pool then holds 0.05 + 0.12 = 0.17.
        EXPECT_DOUBLE_EQ(cf.leafc_storage_to_leafc_transfer, 0.12) << woody;
        EXPECT_EQ(cs.leafc_storage, 0.0) << woody;
        EXPECT_DOUBLE_EQ(cs.leafc_transfer, 0.17) << woody;
        // Stored growth respiration follows the same path as the tissue it pays for: 0.03 + 0.01 =
        // 0.04, starting from an empty transfer pool.
        EXPECT_DOUBLE_EQ(cs.gresp_transfer, 0.04) << woody;
        EXPECT_EQ(cs.gresp_storage, 0.0) << woody;
        EXPECT_DOUBLE_EQ(nf.leafn_storage_to_leafn_transfer, 0.005) << woody;
        EXPECT_DOUBLE_EQ(ns.leafn_transfer, 0.005) << woody;
        // the compartments of the plant type only
        EXPECT_DOUBLE_EQ(cs.livestemc_transfer, woody ? 0.2 : 0.0) << woody;
        EXPECT_DOUBLE_EQ(cs.softstemc_transfer, woody ? 0.0 : 0.2) << woody;
        EXPECT_DOUBLE_EQ(ns.livestemn_transfer, woody ? 0.002 : 0.0) << woody;
        EXPECT_DOUBLE_EQ(ns.softstemn_transfer, woody ? 0.0 : 0.002) << woody;
    }
}

TEST(StateUpdate, DeciduousRemaindersClearedOnTheAllocationDay)
{
    // Clearing needs three things together: a deciduous plant, the allocation day and a pool that
    // is tiny in size, whatever its sign. The cases drop one condition at a time. They place 5e-11
    // inside the cleared range and 0.001 outside it, and do not fix the limit between them.
    struct Case {
        const char* name;
        int evergreen, alloc;
        double pool, expect;
    };
    const Case cases[] = {
        {"deciduous remainder", 0, 1, 5e-11, 0.0},
        {"deciduous negative remainder", 0, 1, -5e-11, 0.0},
        {"evergreen keeps it", 1, 1, 5e-11, 5e-11},
        {"not the allocation day", 0, 0, 5e-11, 5e-11},
        {"real pool", 0, 1, 0.2, 0.2},
        // a clearly negative pool is left for the balance check to report
        {"negative pool", 0, 1, -0.001, -0.001},
    };
    for (const Case& c : cases) {
        cflux_struct cf{};
        cstate_struct cs{};
        nflux_struct nf{};
        nstate_struct ns{};
        epconst_struct epc{};
        // The same amount goes into leaf and fine root pools for carbon and nitrogen, so one case
        // covers the four clearings. No fluxes are set, so any change comes from the clearing.
        cs.leafc = cs.frootc = ns.leafn = ns.frootn = c.pool;
        daily_carbon_state_update(&cf, &cs, c.alloc, 1, c.evergreen);
        daily_nitrogen_state_update(&epc, &nf, &ns, c.alloc, 1, c.evergreen);
        EXPECT_EQ(cs.leafc, c.expect) << c.name;
        EXPECT_EQ(cs.frootc, c.expect) << c.name;
        EXPECT_EQ(ns.leafn, c.expect) << c.name;
        EXPECT_EQ(ns.frootn, c.expect) << c.name;
    }
}

TEST(StateUpdate, DebrisNitrogenNeverOverdrawn)
{
    struct Case {
        const char* name;
        double cwdn, f2, f3, f4;
        double e2, e3, e4;  // stored fluxes
    };
    const Case cases[] = {
        {"asked twice what it holds: each flux halved", 0.02, 0.01, 0.02, 0.01, 0.005, 0.01, 0.005},
        {"scale 0.1 / 0.15", 0.1, 0.03, 0.07, 0.05, 0.02, 0.1 * 0.07 / 0.15, 0.1 / 3},
        {"enough debris: unchanged", 1.0, 0.01, 0.02, 0.01, 0.01, 0.02, 0.01},
    };
    for (const Case& c : cases) {
        nflux_struct nf{};
        nstate_struct ns{};
        epconst_struct epc{};
        ns.cwdn = c.cwdn;
        nf.cwdn_to_litr2n = c.f2;
        nf.cwdn_to_litr3n = c.f3;
        nf.cwdn_to_litr4n = c.f4;
        daily_nitrogen_state_update(&epc, &nf, &ns, 0, 1, 1);
        EXPECT_NEAR(nf.cwdn_to_litr2n, c.e2, 1e-15) << c.name;
        EXPECT_NEAR(nf.cwdn_to_litr3n, c.e3, 1e-15) << c.name;
        EXPECT_NEAR(nf.cwdn_to_litr4n, c.e4, 1e-15) << c.name;
        // The scaled amounts must be written back to the flux record, since anything reading the
        // fluxes later has to see what really moved. litr2n starts at 0, so it must equal the
        // stored flux exactly.
        EXPECT_EQ(ns.litr2n, nf.cwdn_to_litr2n) << c.name;
        EXPECT_NEAR(ns.litr2n + ns.litr3n + ns.litr4n, std::fmin(c.cwdn, c.f2 + c.f3 + c.f4), 1e-15) << c.name;
        if (c.cwdn < c.f2 + c.f3 + c.f4) {
            EXPECT_EQ(ns.cwdn, 0.0) << c.name;  // exactly: no rounding remainder below zero
        } else {
            // 0.04 is the sum of the fluxes in the one case with enough debris. Another such case
            // with a different sum would need this number derived from c.f2, c.f3 and c.f4.
            EXPECT_NEAR(ns.cwdn, c.cwdn - 0.04, 1e-15) << c.name;
        }
    }
}

TEST(StateUpdate, MineralisedNitrogenPartlyVolatilises)
{
    struct Transition {
        // Signed flux: positive takes mineral nitrogen into the target pool (immobilisation),
        // negative releases it from there (mineralisation).
        double nflux_struct::*mnf;
        double nflux_struct::*vol;
        double nstate_struct::*target;
    };
    const Transition transitions[] = {
        {&nflux_struct::sminn_to_soil1n_l1, &nflux_struct::sminn_to_nvol_l1s1, &nstate_struct::soil1n},
        {&nflux_struct::sminn_to_soil2n_l2, &nflux_struct::sminn_to_nvol_l2s2, &nstate_struct::soil2n},
        {&nflux_struct::sminn_to_soil3n_l4, &nflux_struct::sminn_to_nvol_l4s3, &nstate_struct::soil3n},
        {&nflux_struct::sminn_to_soil2n_s1, &nflux_struct::sminn_to_nvol_s1s2, &nstate_struct::soil2n},
        {&nflux_struct::sminn_to_soil3n_s2, &nflux_struct::sminn_to_nvol_s2s3, &nstate_struct::soil3n},
        {&nflux_struct::sminn_to_soil4n_s3, &nflux_struct::sminn_to_nvol_s3s4, &nstate_struct::soil4n},
    };
    // The value 0.01 is the share of mineralised nitrogen lost, so the expected loss from 0.001 is
    // 0.01 * 0.001 = 1e-05.
    epconst_struct epc{};
    epc.denitrif_prop = 0.01;
    for (const Transition& t : transitions) {
        for (double mnf : {-0.001, 0.001}) {
            nflux_struct nf{};
            nstate_struct ns{};
            nf.*t.mnf = mnf;
            daily_nitrogen_state_update(&epc, &nf, &ns, 0, 1, 1);
            // mineralisation of 0.001 volatilises 0.01 of it; immobilisation none
            const double vol = mnf < 0 ? 1e-05 : 0.0;
            // Neighbouring doubles near 0.001 are about 2e-19 apart, so 1e-18 leaves room for a
            // few rounding steps and nothing more.
            EXPECT_NEAR(nf.*t.vol, vol, 1e-18) << mnf;
            EXPECT_NEAR(ns.nvol_snk, vol, 1e-18) << mnf;
            EXPECT_NEAR(ns.*t.target, mnf, 1e-18) << mnf;
            // The organic pool gives up the full 0.001, but the mineral pool is due only what did
            // not volatilise: -0.001 + 1e-05 = -0.00099. Leaving out the volatilised part would
            // count it twice, once in the air and once in the soil.
            EXPECT_NEAR(nf.sminn_to_soil_SUM, mnf + vol, 1e-18) << mnf;
        }
    }
    // the recalcitrant pool always mineralises
    nflux_struct nf{};
    nstate_struct ns{};
    // The sign is the reverse of the six transitions above: here a positive value is
    // mineralisation, and it enters the soil sum as a negative amount.
    nf.soil4n_to_sminn = 0.001;
    daily_nitrogen_state_update(&epc, &nf, &ns, 0, 1, 1);
    EXPECT_NEAR(nf.sminn_to_nvol_s4, 1e-05, 1e-18);
    EXPECT_NEAR(ns.nvol_snk, 1e-05, 1e-18);
    EXPECT_NEAR(nf.sminn_to_soil_SUM, -0.001 + 1e-05, 1e-18);
}

// ---- conservation: sources - sinks - stores unchanged by a day's update ----

struct Variant {
    int woody, alloc, evergreen;
};
// Six of the eight combinations; non-woody evergreen and woody deciduous plants are tried on the
// allocation day only.
const Variant variants[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};

TEST(StateUpdateBalance, CarbonUnchangedByTheUpdate)
{
    // A fixed seed repeats the same draws on every run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937_64 rng(20240611);
    for (const Variant& v : variants) {
        for (int draw = 0; draw < 20; ++draw) {
            cstate_struct cs;
            cflux_struct cf;
            // With pools of at least 1 and fluxes below 0.01, no pool comes near zero. That
            // matters on the allocation day of a deciduous plant, where clearing a tiny remainder
            // drops mass without booking it and would upset the balance.
            fill_random(&cs, rng, 1.0, 2.0);
            fill_random(&cf, rng, 0.0, 0.01);
            const double before = carbon_balance(cs);
            ASSERT_EQ(daily_carbon_state_update(&cf, &cs, v.alloc, v.woody, v.evergreen), 0);
            // The balance adds up dozens of terms of 1 to 2, giving a magnitude near 100, where
            // doubles are about 1.4e-14 apart. The tolerance covers accumulated rounding but not a
            // misplaced flux, which would typically be thousandths.
            ASSERT_NEAR(carbon_balance(cs), before, 1e-12)
                << "woody " << v.woody << " alloc " << v.alloc << " evergreen " << v.evergreen;
        }
    }
}

// Nitrogen: the state update books the organic side of every exchange with
// the mineral pool, the soil mineral N module its mineral side; together
// they conserve nitrogen, with immobilising or mineralising transfers and
// water moving down or up.
TEST(StateUpdateBalance, NitrogenUnchangedByTheUpdateAndTheMineralNStep)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> updown(-5.0, 5.0);
    siteconst_struct sitec{};
    const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
    // Thicknesses must add up to the depths above: 0.1 + 0.2 = 0.3, + 0.3 = 0.6, and so on to
    // 10.0.
    const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        sitec.soillayer_depth[l] = depth[l];
        sitec.soillayer_thickness[l] = thick[l];
    }
    epvar_struct epv{};
    epv.n_rootlayers = 3;
    // The depth falls inside the third layer, between 0.3 and 0.6, which matches n_rootlayers = 3.
    // The three root shares add up to 1.
    epv.rooting_depth = 0.45;
    epv.rootlength_prop[0] = 0.5;
    epv.rootlength_prop[1] = 0.3;
    epv.rootlength_prop[2] = 0.2;
    epconst_struct epc{};
    epc.denitrif_prop = 0.02;
    epc.mobilen_prop = 0.3;
    // The six transitions that can run either way. soil4n_to_sminn is left out because it always
    // mineralises, and negating it would describe a flow that does not occur.
    double nflux_struct::*const mineral[] = {&nflux_struct::sminn_to_soil1n_l1, &nflux_struct::sminn_to_soil2n_l2,
                                             &nflux_struct::sminn_to_soil3n_l4, &nflux_struct::sminn_to_soil2n_s1,
                                             &nflux_struct::sminn_to_soil3n_s2, &nflux_struct::sminn_to_soil4n_s3};
    for (const Variant& v : variants) {
        for (bool mineralising : {false, true}) {
            for (int draw = 0; draw < 10; ++draw) {
                nstate_struct ns;
                nflux_struct nf;
                wstate_struct ws;
                wflux_struct wf;
                fill_random(&ns, rng, 1.0, 2.0);
                fill_random(&nf, rng, 0.0, 0.01);
                fill_random(&ws, rng, 20.0, 40.0);
                fill_random(&wf, rng, 0.0, 10.0);
                // Random fluxes start out non-negative, meaning immobilisation. Negating them
                // turns all six into mineralisation, which also brings volatilisation into the
                // balance.
                if (mineralising)
                    for (auto m : mineral) nf.*m = -(nf.*m);
                // Replaces the non-negative fill, so that diffusion carries water, and nitrogen
                // with it, upwards in some layers and downwards in others.
                for (double& d : wf.soilw_diffused) d = updown(rng);
                const double before = nitrogen_balance(ns);
                // The balance is open between the two calls. Immobilising 0.01 raises an organic
                // pool here while sminn still holds the same 0.01, until the next step takes it
                // out. That step must therefore get the same nf, after this update has filled in
                // the sums.
                ASSERT_EQ(daily_nitrogen_state_update(&epc, &nf, &ns, v.alloc, v.woody, v.evergreen), 0);
                pvtest::Stdout out;
                const int rc = multilayer_sminn(&epc, &sitec, &epv, &ns, &nf, &ws, &wf);
                ASSERT_EQ(out.stop(), "");
                ASSERT_EQ(rc, 0);
                ASSERT_NEAR(nitrogen_balance(ns), before, 1e-12)
                    << "woody " << v.woody << " alloc " << v.alloc << " mineralising " << mineralising;
                // Conservation alone would not notice one layer overdrawn and another overfilled,
                // so each layer is checked separately.
                for (double s : ns.sminn) ASSERT_GE(s, 0.0);
            }
        }
    }
}

// Water: the soil hydrology changes the layers consistently with the day's
// fluxes; the update books the rest.
TEST(StateUpdateBalance, WaterUnchangedGivenConsistentLayerChanges)
{
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    for (int draw = 0; draw < 50; ++draw) {
        wstate_struct ws;
        wflux_struct wf;
        fill_random(&ws, rng, 50.0, 100.0);
        fill_random(&wf, rng, 0.0, 1.0);
        // The random fill gave soilw_SUM a value unrelated to the layers. It has to be rebuilt
        // before the first balance, or the update's own summing would look like water appearing or
        // vanishing.
        ws.soilw_SUM = 0;
        for (double s : ws.soilw) ws.soilw_SUM += s;
        const double before = water_balance(ws);

        // what the soil hydrology does to the layers and the pond
        double soil_change = wf.prcp_to_soilw + wf.canopyw_to_soilw + wf.snoww_to_soilw - wf.soilw_evap -
                             wf.soilw_trans_SUM - wf.prcp_to_runoff - wf.soilw_percolated[6] -
                             wf.soilw_diffused[6] + wf.pondw_to_soilw - wf.soilw_to_pondw - wf.prcp_to_pondw;
        // Recharge enters the layers directly and is matched by groundwater_src in the balance.
        // Runoff and rain to the pond were subtracted above because both are part of
        // prcp_to_soilw.
        for (double g : wf.soilw_from_GW) soil_change += g;
        // These terms carry the opposite signs to those in soil_change, so exchange between soil
        // and pond cancels in the store. Pond evaporation is missing on purpose: the update takes
        // it off.
        ws.pond_water += wf.soilw_to_pondw - wf.pondw_to_soilw + wf.prcp_to_pondw;
        double w[N_SOILLAYERS], wsum = 0;
        // Assigns each random weight and adds it to the total in one expression.
        for (double& x : w) wsum += (x = weight(rng));
        // Dividing by wsum makes the parts add up to soil_change whatever the weights. With
        // weights 1 and 3, a change of 2 would split into 0.5 and 1.5. The arbitrary split shows
        // that the balance depends on the column total and not on which layer changed.
        for (int l = 0; l < N_SOILLAYERS; ++l) ws.soilw[l] += soil_change * w[l] / wsum;

        ASSERT_EQ(daily_water_state_update(&wf, &ws), 0);
        // Looser than for carbon and nitrogen because the stores add up to hundreds, where
        // rounding steps are larger.
        ASSERT_NEAR(water_balance(ws), before, 1e-10) << "draw " << draw;
    }
}

}  // namespace
