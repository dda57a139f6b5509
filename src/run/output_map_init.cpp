// Output map: every output code of the INI file names one double of the
// driver's records. The table below is the single list of assigned codes;
// output_code_assigned and output_code_variable read the same table, so the
// reader of the output sections, the map and the table of names and units
// (output_codes.csv, checked against this one by a test) cannot disagree.
#include "run/output_map_init.h"

#include <cstddef>
#include <iterator>

namespace {

// Records an output code can point into.
enum class Rec { metv, ws, wf, cs, cf, ns, nf, phen, epv, psn_sun, psn_shade, summary };

// The order must follow Rec, because output_code_record indexes this array with the enumerator's
// integer value: Rec::phen is 7 and picks "phen". An enumerator added in the middle needs its name
// at the same position here.
constexpr const char* REC_NAMES[] = {"metv", "ws", "wf", "cs", "cf", "ns", "nf", "phen", "epv", "psn_sun", "psn_shade",
                                     "summary"};

// One variable: its byte offset in its record and its field name.
struct Var {
    // Counted in bytes from the start of the record, so it can only be added to a char pointer. It
    // carries no type, and output_map_init reads every variable as a double, so a field listed in
    // the tables must be a double.
    std::size_t offset;
    // Points at a string literal built by the macros below, so the pointers that
    // output_code_variable hands out stay valid for the whole run and must not be freed.
    const char* name;
};

// A run of consecutive codes first..last in one record; vars[i] is the
// variable of code first + i.
struct Row {
    // Both ends of the run are inclusive, so a single code has first equal to last.
    int first;
    int last;
    // Selects the base address in output_map_init and the record name in output_code_record. It
    // has to be the record whose struct the offsets in vars were taken from.
    Rec rec;
    const Var* vars;
    // Must equal last - first + 1: lookups are bounded by last, while output_map_init fills n
    // entries, and the two would disagree about the assigned codes otherwise.
    std::size_t n;
};

// Offset and name come from the same token, so the printed name cannot drift from the address, and
// a field that is not in the struct does not compile.
#define MV(f) Var{offsetof(metvar_struct, f), #f}
// Element i of an array field. The adjacent literals join into one name, so MV_AT(tsoil, 2) gives
// the offset of tsoil plus two doubles and the name "tsoil[2]". The index is turned into text as
// written, so pass a plain number.
#define MV_AT(f, i) Var{offsetof(metvar_struct, f) + (i) * sizeof(double), #f "[" #i "]"}
// An offset does not remember its struct. A table built with this macro therefore belongs in a row
// marked Rec::ws, and the same pairing of macro and record holds for the other macros.
#define WS(f) Var{offsetof(wstate_struct, f), #f}
#define WF(f) Var{offsetof(wflux_struct, f), #f}
#define CS(f) Var{offsetof(cstate_struct, f), #f}
#define CF(f) Var{offsetof(cflux_struct, f), #f}
#define NS(f) Var{offsetof(nstate_struct, f), #f}
#define NF(f) Var{offsetof(nflux_struct, f), #f}
#define PH(f) Var{offsetof(phenology_struct, f), #f}
#define EV(f) Var{offsetof(epvar_struct, f), #f}
// The index has to stay inside the array, since the offset is plain arithmetic on the start of the
// field.
#define EV_AT(f, i) Var{offsetof(epvar_struct, f) + (i) * sizeof(double), #f "[" #i "]"}
// Serves both photosynthesis records, which share one struct type; only the Rec of the row tells
// sunlit from shaded.
#define PS(f) Var{offsetof(psn_struct, f), #f}
#define SM(f) Var{offsetof(summary_struct, f), #f}

// 0-19: metv
constexpr Var codes_0[] = {
    MV(prcp), MV(tmax), MV(tmin), MV(tavg), MV(tday), MV(tnight), MV(tsoil_avg), MV(vpd), MV(swavgfd),
    MV(swabs), MV(swtrans), MV(swabs_per_plaisun), MV(swabs_per_plaishade), MV(ppfd_per_plaisun),
    MV(ppfd_per_plaishade), MV(par), MV(GDD), MV(pa), MV(co2), MV(dayl),
};
// A missing or extra entry would shift the meaning of the codes after it in the run, and this
// count stops the build instead. Only the number of entries is compared; their order is what gives
// each code its variable, so a new variable must not be inserted between existing ones.
static_assert(std::size(codes_0) == 19 - 0 + 1);

// 20-32: ws
constexpr Var codes_20[] = {
    WS(soilw_SUM), WS(snoww), WS(canopyw), WS(prcp_src), WS(runoff_snk), WS(soilevap_snk), WS(snowsubl_snk),
    WS(canopyevap_snk), WS(trans_snk), WS(deeppercolation_snk), WS(deepdiffusion_snk), WS(deeptrans_src),
    WS(groundwater_src),
};
// Thirteen entries for codes 20 to 32. Code 33 belongs to no row and stays null in the map.
static_assert(std::size(codes_20) == 32 - 20 + 1);

// 34-49: wf
constexpr Var codes_34[] = {
    WF(evapotransp), WF(prcp_to_canopyw), WF(prcp_to_soilw), WF(prcp_to_snoww), WF(canopyw_evap),
    WF(canopyw_to_soilw), WF(snoww_subl), WF(snoww_to_soilw), WF(soilw_evap), WF(soilw_trans_SUM),
    WF(prcp_to_runoff), WF(canopyw_to_THN), WF(canopyw_to_MOW), WF(canopyw_to_GRZ), WF(canopyw_to_HRV),
    WF(canopyw_to_PLG),
};
// Sixteen entries, the last of them, canopyw_to_PLG, at code 49.
static_assert(std::size(codes_34) == 49 - 34 + 1);

// 50-119: cs
constexpr Var codes_50[] = {
    CS(leafc), CS(leafc_storage), CS(leafc_transfer), CS(frootc), CS(frootc_storage), CS(frootc_transfer),
    CS(livestemc), CS(livestemc_storage), CS(livestemc_transfer), CS(deadstemc), CS(deadstemc_storage),
    CS(deadstemc_transfer), CS(livecrootc), CS(livecrootc_storage), CS(livecrootc_transfer), CS(deadcrootc),
    CS(deadcrootc_storage), CS(deadcrootc_transfer), CS(gresp_storage), CS(gresp_transfer), CS(cwdc),
    CS(litr1c), CS(litr2c), CS(litr3c), CS(litr4c), CS(soil1c), CS(soil2c), CS(soil3c), CS(soil4c), CS(STDBc),
    CS(CTDBc), CS(psnsun_src), CS(leaf_mr_snk), CS(leaf_gr_snk), CS(froot_mr_snk), CS(froot_gr_snk),
    CS(livestem_mr_snk), CS(livestem_gr_snk), CS(deadstem_gr_snk), CS(livecroot_mr_snk), CS(livecroot_gr_snk),
    CS(deadcroot_gr_snk), CS(litr1_hr_snk), CS(litr2_hr_snk), CS(litr4_hr_snk), CS(soil1_hr_snk),
    CS(soil2_hr_snk), CS(soil3_hr_snk), CS(soil4_hr_snk), CS(fire_snk), CS(fruitc), CS(fruitc_storage),
    CS(fruitc_transfer), CS(softstemc), CS(softstemc_storage), CS(softstemc_transfer), CS(THNsnk), CS(THNsrc),
    CS(MOWsnk), CS(MOWsrc), CS(GRZsnk), CS(GRZsrc), CS(HRVsnk), CS(HRVsrc), CS(PLGsnk), CS(PLGsrc), CS(PLTsrc),
    CS(FRZsrc), CS(SNSCsnk), CS(SNSCsrc),
};
// Seventy entries. To find the code of a field, add its position to 50: cwdc is at position 20,
// counted from 0, and so has code 70.
static_assert(std::size(codes_50) == 119 - 50 + 1);

// 120-253: cf
constexpr Var codes_120[] = {
    CF(m_leafc_to_litr1c), CF(m_leafc_to_litr2c), CF(m_leafc_to_litr3c), CF(m_leafc_to_litr4c),
    CF(m_frootc_to_litr1c), CF(m_frootc_to_litr2c), CF(m_frootc_to_litr3c), CF(m_frootc_to_litr4c),
    CF(m_leafc_storage_to_litr1c), CF(m_frootc_storage_to_litr1c), CF(m_livestemc_storage_to_litr1c),
    CF(m_deadstemc_storage_to_litr1c), CF(m_livecrootc_storage_to_litr1c), CF(m_deadcrootc_storage_to_litr1c),
    CF(m_leafc_transfer_to_litr1c), CF(m_frootc_transfer_to_litr1c), CF(m_livestemc_transfer_to_litr1c),
    CF(m_deadstemc_transfer_to_litr1c), CF(m_livecrootc_transfer_to_litr1c),
    CF(m_deadcrootc_transfer_to_litr1c), CF(m_livestemc_to_cwdc), CF(m_deadstemc_to_cwdc),
    CF(m_livecrootc_to_cwdc), CF(m_deadcrootc_to_cwdc), CF(m_gresp_storage_to_litr1c),
    CF(m_gresp_transfer_to_litr1c), CF(m_leafc_to_fire), CF(m_frootc_to_fire), CF(m_leafc_storage_to_fire),
    CF(m_frootc_storage_to_fire), CF(m_livestemc_storage_to_fire), CF(m_deadstemc_storage_to_fire),
    CF(m_livecrootc_storage_to_fire), CF(m_deadcrootc_storage_to_fire), CF(m_leafc_transfer_to_fire),
    CF(m_frootc_transfer_to_fire), CF(m_livestemc_transfer_to_fire), CF(m_deadstemc_transfer_to_fire),
    CF(m_livecrootc_transfer_to_fire), CF(m_deadcrootc_transfer_to_fire), CF(m_livestemc_to_fire),
    CF(m_deadstemc_to_fire), CF(m_livecrootc_to_fire), CF(m_deadcrootc_to_fire), CF(m_gresp_storage_to_fire),
    CF(m_gresp_transfer_to_fire), CF(m_litr1c_to_fire), CF(m_litr2c_to_fire), CF(m_litr3c_to_fire),
    CF(m_litr4c_to_fire), CF(m_cwdc_to_fire), CF(leafc_transfer_to_leafc), CF(frootc_transfer_to_frootc),
    CF(livestemc_transfer_to_livestemc), CF(deadstemc_transfer_to_deadstemc),
    CF(livecrootc_transfer_to_livecrootc), CF(deadcrootc_transfer_to_deadcrootc), CF(leafc_to_litr1c),
    CF(leafc_to_litr2c), CF(leafc_to_litr3c), CF(leafc_to_litr4c), CF(frootc_to_litr1c), CF(frootc_to_litr2c),
    CF(frootc_to_litr3c), CF(frootc_to_litr4c), CF(leaf_day_mr), CF(leaf_night_mr), CF(froot_mr),
    CF(livestem_mr), CF(livecroot_mr), CF(psnsun_to_cpool), CF(psnshade_to_cpool), CF(cwdc_to_litr2c),
    CF(cwdc_to_litr3c), CF(cwdc_to_litr4c), CF(litr1_hr), CF(litr1c_to_soil1c), CF(litr2_hr),
    CF(litr2c_to_soil2c), CF(litr3c_to_litr2c), CF(litr4_hr), CF(litr4c_to_soil3c), CF(soil1_hr),
    CF(soil1c_to_soil2c), CF(soil2_hr), CF(soil2c_to_soil3c), CF(soil3_hr), CF(soil3c_to_soil4c), CF(soil4_hr),
    CF(cpool_to_leafc), CF(cpool_to_leafc_storage), CF(cpool_to_frootc), CF(cpool_to_frootc_storage),
    CF(cpool_to_livestemc), CF(cpool_to_livestemc_storage), CF(cpool_to_deadstemc),
    CF(cpool_to_deadstemc_storage), CF(cpool_to_livecrootc), CF(cpool_to_livecrootc_storage),
    CF(cpool_to_deadcrootc), CF(cpool_to_deadcrootc_storage), CF(cpool_to_gresp_storage), CF(cpool_leaf_gr),
    CF(transfer_leaf_gr), CF(cpool_froot_gr), CF(transfer_froot_gr), CF(cpool_livestem_gr),
    CF(transfer_livestem_gr), CF(cpool_deadstem_gr), CF(transfer_deadstem_gr), CF(cpool_livecroot_gr),
    CF(transfer_livecroot_gr), CF(cpool_deadcroot_gr), CF(transfer_deadcroot_gr),
    CF(leafc_storage_to_leafc_transfer), CF(frootc_storage_to_frootc_transfer),
    CF(livestemc_storage_to_livestemc_transfer), CF(deadstemc_storage_to_deadstemc_transfer),
    CF(livecrootc_storage_to_livecrootc_transfer), CF(deadcrootc_storage_to_deadcrootc_transfer),
    CF(gresp_storage_to_gresp_transfer), CF(livestemc_to_deadstemc), CF(livecrootc_to_deadcrootc),
    CF(leafc_to_MOW), CF(STDBc_to_GRZ), CF(STDBc_to_MOW), CF(STDBc_to_HRV), CF(STDBc_to_PLG), CF(CTDBc_to_PLG),
    CF(CH4_flux_soil), CF(CH4_flux_FERMENT), CF(CH4_flux_MANURE), CF(m_vegc_to_SNSC), CF(m_STDBc_to_SNSC),
};
// The longest run, with 134 entries. Codes 254 to 279 after it are unassigned.
static_assert(std::size(codes_120) == 253 - 120 + 1);

// 280-329: ns
constexpr Var codes_280[] = {
    NS(leafn), NS(leafn_storage), NS(leafn_transfer), NS(frootn), NS(frootn_storage), NS(frootn_transfer),
    NS(livestemn), NS(livestemn_storage), NS(livestemn_transfer), NS(deadstemn), NS(deadstemn_storage),
    NS(deadstemn_transfer), NS(livecrootn), NS(livecrootn_storage), NS(livecrootn_transfer), NS(deadcrootn),
    NS(deadcrootn_storage), NS(deadcrootn_transfer), NS(cwdn), NS(litr1n), NS(litr2n), NS(litr3n), NS(litr4n),
    NS(soil1n), NS(soil2n), NS(soil3n), NS(soil4n), NS(sminn_RZ), NS(retransn), NS(npool), NS(nfix_src),
    NS(ndep_src), NS(nleached_snk), NS(nvol_snk), NS(fire_snk), NS(THNsnk), NS(MOWsnk), NS(GRZsnk), NS(GRZsrc),
    NS(HRVsnk), NS(HRVsrc), NS(PLGsnk), NS(PLGsrc), NS(PLTsrc), NS(FRZsrc), NS(SNSCsnk), NS(SNSCsrc),
    NS(BNDRYsrc), NS(ndiffused_snk), NS(STDBn),
};
// Fifty entries. sminn_RZ stands at position 27 and has code 307. Codes 330 to 339 are unassigned.
static_assert(std::size(codes_280) == 329 - 280 + 1);

// 340-431: nf
constexpr Var codes_340[] = {
    NF(m_leafn_to_litr1n), NF(m_leafn_to_litr2n), NF(m_leafn_to_litr3n), NF(m_leafn_to_litr4n),
    NF(m_frootn_to_litr1n), NF(m_frootn_to_litr2n), NF(m_frootn_to_litr3n), NF(m_frootn_to_litr4n),
    NF(m_leafn_storage_to_litr1n), NF(m_frootn_storage_to_litr1n), NF(m_livestemn_storage_to_litr1n),
    NF(m_deadstemn_storage_to_litr1n), NF(m_livecrootn_storage_to_litr1n), NF(m_deadcrootn_storage_to_litr1n),
    NF(m_leafn_transfer_to_litr1n), NF(m_frootn_transfer_to_litr1n), NF(m_livestemn_transfer_to_litr1n),
    NF(m_deadstemn_transfer_to_litr1n), NF(m_livecrootn_transfer_to_litr1n),
    NF(m_deadcrootn_transfer_to_litr1n), NF(m_livestemn_to_litr1n), NF(m_livestemn_to_cwdn),
    NF(m_deadstemn_to_cwdn), NF(m_livecrootn_to_litr1n), NF(m_livecrootn_to_cwdn), NF(m_deadcrootn_to_cwdn),
    NF(m_retransn_to_litr1n), NF(m_leafn_to_fire), NF(m_frootn_to_fire), NF(m_leafn_storage_to_fire),
    NF(m_frootn_storage_to_fire), NF(m_livestemn_storage_to_fire), NF(m_deadstemn_storage_to_fire),
    NF(m_livecrootn_storage_to_fire), NF(m_deadcrootn_storage_to_fire), NF(m_leafn_transfer_to_fire),
    NF(m_frootn_transfer_to_fire), NF(m_livestemn_transfer_to_fire), NF(m_deadstemn_transfer_to_fire),
    NF(m_livecrootn_transfer_to_fire), NF(m_deadcrootn_transfer_to_fire), NF(m_livestemn_to_fire),
    NF(m_deadstemn_to_fire), NF(m_livecrootn_to_fire), NF(m_deadcrootn_to_fire), NF(m_retransn_to_fire),
    NF(m_litr1n_to_fire), NF(m_litr2n_to_fire), NF(m_litr3n_to_fire), NF(m_litr4n_to_fire), NF(m_cwdn_to_fire),
    NF(leafn_transfer_to_leafn), NF(frootn_transfer_to_frootn), NF(livestemn_transfer_to_livestemn),
    NF(deadstemn_transfer_to_deadstemn), NF(livecrootn_transfer_to_livecrootn),
    NF(deadcrootn_transfer_to_deadcrootn), NF(leafn_to_litr1n), NF(leafn_to_litr2n), NF(leafn_to_litr3n),
    NF(leafn_to_litr4n), NF(leafn_to_retransn), NF(frootn_to_litr1n), NF(frootn_to_litr2n),
    NF(frootn_to_litr3n), NF(frootn_to_litr4n), NF(ndep_to_sminn), NF(nfix_to_sminn), NF(cwdn_to_litr2n),
    NF(cwdn_to_litr3n), NF(cwdn_to_litr4n), NF(litr1n_to_soil1n), NF(sminn_to_soil1n_l1), NF(litr2n_to_soil2n),
    NF(sminn_to_soil2n_l2), NF(litr3n_to_litr2n), NF(litr4n_to_soil3n), NF(sminn_to_soil3n_l4),
    NF(soil1n_to_soil2n), NF(sminn_to_soil2n_s1), NF(soil2n_to_soil3n), NF(sminn_to_soil3n_s2),
    NF(soil3n_to_soil4n), NF(sminn_to_soil4n_s3), NF(soil4n_to_sminn), NF(sminn_to_nvol_l1s1),
    NF(sminn_to_nvol_l2s2), NF(sminn_to_nvol_l4s3), NF(sminn_to_nvol_s1s2), NF(sminn_to_nvol_s2s3),
    NF(sminn_to_nvol_s3s4), NF(sminn_to_nvol_s4),
};
// Ninety-two entries. The run stops at 431 because code 432 is unassigned, and a row cannot
// contain a gap; the nitrogen fluxes go on in a second table.
static_assert(std::size(codes_340) == 431 - 340 + 1);

// 433-464: nf
constexpr Var codes_433[] = {
    NF(retransn_to_npool), NF(sminn_to_npool), NF(npool_to_leafn), NF(npool_to_leafn_storage),
    NF(npool_to_frootn), NF(npool_to_frootn_storage), NF(npool_to_livestemn), NF(npool_to_livestemn_storage),
    NF(npool_to_deadstemn), NF(npool_to_deadstemn_storage), NF(npool_to_livecrootn),
    NF(npool_to_livecrootn_storage), NF(npool_to_deadcrootn), NF(npool_to_deadcrootn_storage),
    NF(leafn_storage_to_leafn_transfer), NF(frootn_storage_to_frootn_transfer),
    NF(livestemn_storage_to_livestemn_transfer), NF(deadstemn_storage_to_deadstemn_transfer),
    NF(livecrootn_storage_to_livecrootn_transfer), NF(deadcrootn_storage_to_deadcrootn_transfer),
    NF(livestemn_to_deadstemn), NF(livestemn_to_retransn), NF(livecrootn_to_deadcrootn),
    NF(livecrootn_to_retransn), NF(STDBn_to_GRZ), NF(STDBn_to_HRV), NF(STDBn_to_PLG), NF(STDBn_to_MOW),
    NF(N2O_flux_soil), NF(N2O_flux_GRZ), NF(N2O_flux_FRZ), NF(nplus),
};
// Thirty-two entries, starting again at 433, so retransn_to_npool has position 0 here and not a
// position continued from codes_340.
static_assert(std::size(codes_433) == 464 - 433 + 1);

// 480-484: phen
constexpr Var codes_480[] = {
    PH(remdays_curgrowth), PH(remdays_transfer), PH(remdays_litfall), PH(predays_transfer), PH(predays_litfall),
};
// Five entries, with codes 485 to 499 unassigned after them.
static_assert(std::size(codes_480) == 484 - 480 + 1);

// 500-522: epv
constexpr Var codes_500[] = {
    EV(day_leafc_litfall_increment), EV(day_frootc_litfall_increment), EV(day_livestemc_turnover_increment),
    EV(day_livecrootc_turnover_increment), EV(annmax_leafc), EV(annmax_frootc), EV(annmax_livestemc),
    EV(annmax_livecrootc), EV(dsr), EV(proj_lai), EV(all_lai), EV(plaisun), EV(plaishade), EV(sun_proj_sla),
    EV(shade_proj_sla), EV(psi_avg), EV(vwc_avg), EV(dlmr_area_sun), EV(dlmr_area_shade), EV(gl_t_wv_sun),
    EV(gl_t_wv_shade), EV(assim_sun), EV(assim_shade),
};
// Twenty-three entries. Codes 523 to 525 are unassigned, which is why the same record needs
// another table from 526.
static_assert(std::size(codes_500) == 522 - 500 + 1);

// 526-553: epv
constexpr Var codes_526[] = {
    EV(daily_gross_nmin), EV(daily_gross_nimmob), EV(daily_net_nmin), EV(m_tmin), EV(m_soilstress),
    EV(max_conduct), EV(m_ppfd_sun), EV(m_ppfd_shade), EV(m_vpd), EV(m_final_sun), EV(m_final_shade), EV(gl_bl),
    EV(gl_c), EV(gl_s_sun), EV(gl_s_shade), EV(gl_e_wv), EV(gl_sh), EV(gc_e_wv), EV(gc_sh), EV(ytd_maxplai),
    EV_AT(vwc, 0), EV_AT(vwc, 1), EV_AT(vwc, 2), EV_AT(vwc, 3), EV_AT(vwc, 4), EV_AT(vwc, 5), EV_AT(vwc, 6),
    EV(n_limitation),
};
// The seven vwc elements take one code each, from 546 for vwc[0] to 552 for vwc[6], and
// n_limitation follows at 553. Another element put in among them would push n_limitation to a
// different code.
static_assert(std::size(codes_526) == 553 - 526 + 1);

// 560-579: psn_sun
constexpr Var codes_560[] = {
    PS(pa), PS(co2), PS(t), PS(lnc), PS(flnr), PS(ppfd), PS(g), PS(dlmr), PS(Ci), PS(O2), PS(Ca), PS(gamma),
    PS(Kc), PS(Ko), PS(Vmax), PS(Jmax), PS(J), PS(Av), PS(Aj), PS(A),
};
// Twenty entries. The shaded table below lists the same fields in the same order.
static_assert(std::size(codes_560) == 579 - 560 + 1);

// 590-609: psn_shade
constexpr Var codes_590[] = {
    PS(pa), PS(co2), PS(t), PS(lnc), PS(flnr), PS(ppfd), PS(g), PS(dlmr), PS(Ci), PS(O2), PS(Ca), PS(gamma),
    PS(Kc), PS(Ko), PS(Vmax), PS(Jmax), PS(J), PS(Av), PS(Aj), PS(A),
};
// Because the order matches codes_560, a shaded variable has the code of its sunlit twin plus 30:
// A is 579 in the sun and 609 in the shade. A change to one table has to be made in the other to
// keep this.
static_assert(std::size(codes_590) == 609 - 590 + 1);

// 612-613: summary
constexpr Var codes_612[] = {
    SM(agc), SM(cum_npp_ann),
};
// Only two codes, since 614 already belongs to another record.
static_assert(std::size(codes_612) == 613 - 612 + 1);

// 614: ns
constexpr Var codes_614[] = {
    NS(sum_ndemand),
};
// A row covers one record only, so a single code lying between codes of other records gets a table
// of its own. The same goes for 615 and 616.
static_assert(std::size(codes_614) == 614 - 614 + 1);

// 615: cs
constexpr Var codes_615[] = {
    CS(PLG_cpool),
};
static_assert(std::size(codes_615) == 615 - 615 + 1);

// 616: ns
constexpr Var codes_616[] = {
    NS(PLG_npool),
};
static_assert(std::size(codes_616) == 616 - 616 + 1);

// 617-618: cs
constexpr Var codes_617[] = {
    CS(litr_aboveground), CS(litr_belowground),
};
// Codes 617 and 618 return to the carbon state record, which therefore appears in three rows.
static_assert(std::size(codes_617) == 618 - 617 + 1);

// 619-650: summary
constexpr Var codes_619[] = {
    SM(daily_nbp), SM(daily_npp), SM(daily_nep), SM(daily_nee), SM(daily_gpp), SM(daily_mr), SM(daily_gr),
    SM(daily_hr), SM(daily_fire), SM(cum_npp), SM(cum_nep), SM(cum_nee), SM(cum_gpp), SM(cum_mr), SM(cum_gr),
    SM(cum_hr), SM(cum_fire), SM(vegc), SM(litrc), SM(soilc), SM(soiln), SM(daily_litfallc), SM(Cchange_MOW),
    SM(Cchange_HRV), SM(Cchange_PLG), SM(Cchange_GRZ), SM(Cchange_FRZ), SM(Cchange_PLT), SM(Cchange_SNSC),
    SM(daily_sr), SM(daily_tr), SM(cum_ET),
};
// Thirty-two entries, running without a gap from 619 up to the weather codes at 651.
static_assert(std::size(codes_619) == 650 - 619 + 1);

// 651-658: metv
constexpr Var codes_651[] = {
    MV_AT(tsoil, 0), MV_AT(tsoil, 1), MV_AT(tsoil, 2), MV_AT(tsoil, 3), MV_AT(tsoil, 4), MV_AT(tsoil, 5),
    MV_AT(tsoil, 6), MV(tsoil_surface),
};
// tsoil[0] to tsoil[6] take 651 to 657 and tsoil_surface takes 658, the highest assigned code. The
// map ends at 699, so a further run can start at 659.
static_assert(std::size(codes_651) == 658 - 651 + 1);

// The bounds repeat the numbers of the assertions above and must be changed together with them.
// Rows must not overlap: find_row returns the first match, while output_map_init lets a later row
// overwrite an earlier one, so name and address would part. Each last must stay below
// OUTPUT_MAP_SIZE, because the map is filled without a bounds test. The order of the rows
// themselves does not matter.
constexpr Row ROWS[] = {
    {0, 19, Rec::metv, codes_0, std::size(codes_0)},
    {20, 32, Rec::ws, codes_20, std::size(codes_20)},
    {34, 49, Rec::wf, codes_34, std::size(codes_34)},
    {50, 119, Rec::cs, codes_50, std::size(codes_50)},
    {120, 253, Rec::cf, codes_120, std::size(codes_120)},
    {280, 329, Rec::ns, codes_280, std::size(codes_280)},
    {340, 431, Rec::nf, codes_340, std::size(codes_340)},
    {433, 464, Rec::nf, codes_433, std::size(codes_433)},
    {480, 484, Rec::phen, codes_480, std::size(codes_480)},
    {500, 522, Rec::epv, codes_500, std::size(codes_500)},
    {526, 553, Rec::epv, codes_526, std::size(codes_526)},
    {560, 579, Rec::psn_sun, codes_560, std::size(codes_560)},
    {590, 609, Rec::psn_shade, codes_590, std::size(codes_590)},
    {612, 613, Rec::summary, codes_612, std::size(codes_612)},
    {614, 614, Rec::ns, codes_614, std::size(codes_614)},
    {615, 615, Rec::cs, codes_615, std::size(codes_615)},
    {616, 616, Rec::ns, codes_616, std::size(codes_616)},
    {617, 618, Rec::cs, codes_617, std::size(codes_617)},
    {619, 650, Rec::summary, codes_619, std::size(codes_619)},
    {651, 658, Rec::metv, codes_651, std::size(codes_651)},
};

#undef MV
#undef MV_AT
#undef WS
#undef WF
#undef CS
#undef CF
#undef NS
#undef NF
#undef PH
#undef EV
#undef EV_AT
#undef PS
#undef SM

// The row holding code, or null.
const Row* find_row(int code)
{
    // A linear search over the short table, with both ends inclusive: 464 is found in the row
    // starting at 433, and 465 is in none.
    for (const Row& r : ROWS)
        if (code >= r.first && code <= r.last) return &r;
    // Reached for negative codes, for the gaps between rows and for anything above 658.
    return nullptr;
}

}  // namespace

// Needs no map and no records, so a code can be checked before output_map_init has run. A true
// result means that the map will hold a pointer for the code.
bool output_code_assigned(int code)
{
    return find_row(code) != nullptr;
}

// Turns the code into a position within its row. For 547 the row starts at 526, the position is 21
// and the name is "vwc[1]".
const char* output_code_variable(int code)
{
    const Row* r = find_row(code);
    // The null test has to come first, since an unassigned code has no row to index. The
    // subtraction stays within the table because find_row has checked the code against both ends
    // and the table's length matches them.
    return r ? r->vars[code - r->first].name : nullptr;
}

// Needed beside the variable name, because a field name alone can be ambiguous: "A" is the name
// for both 579 and 609, and only "psn_sun" and "psn_shade" tell them apart.
const char* output_code_record(int code)
{
    const Row* r = find_row(code);
    return r ? REC_NAMES[static_cast<int>(r->rec)] : nullptr;
}

// Stores addresses, not values, so one call is enough as long as the records stay where they are,
// and a later read through the map sees the current value. The map needs room for OUTPUT_MAP_SIZE
// pointers. The two photosynthesis records have the same type, so the compiler cannot notice if
// they are passed in the wrong order.
int output_map_init(double** output_map, metvar_struct* metv, wstate_struct* ws, wflux_struct* wf,
                    cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf,
                    phenology_struct* phen, epvar_struct* epv, psn_struct* psn_sun, psn_struct* psn_shade,
                    summary_struct* summary)
{
    // Clearing comes before the rows are filled, so that a code in a gap reads as null rather than
    // as whatever the array held.
    for (int i = 0; i < OUTPUT_MAP_SIZE; ++i) output_map[i] = nullptr;

    for (const Row& r : ROWS) {
        // A char pointer makes the later addition count in bytes, as offsetof does.
        char* base = nullptr;
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when Rec grows. Every present enumerator has a case, and base is set for each row.
        switch (r.rec) {
        case Rec::metv: base = reinterpret_cast<char*>(metv); break;
        case Rec::ws: base = reinterpret_cast<char*>(ws); break;
        case Rec::wf: base = reinterpret_cast<char*>(wf); break;
        case Rec::cs: base = reinterpret_cast<char*>(cs); break;
        case Rec::cf: base = reinterpret_cast<char*>(cf); break;
        case Rec::ns: base = reinterpret_cast<char*>(ns); break;
        case Rec::nf: base = reinterpret_cast<char*>(nf); break;
        case Rec::phen: base = reinterpret_cast<char*>(phen); break;
        case Rec::epv: base = reinterpret_cast<char*>(epv); break;
        // Rows 560 and 590 hold equal offsets; this base and the next one are all that separates
        // them.
        case Rec::psn_sun: base = reinterpret_cast<char*>(psn_sun); break;
        case Rec::psn_shade: base = reinterpret_cast<char*>(psn_shade); break;
        case Rec::summary: base = reinterpret_cast<char*>(summary); break;
        }
        // For code 653 the row starts at 651 and i is 2, so the entry becomes the address of metv
        // plus the offset of tsoil[2]. Codes of one row need not be neighbours in memory, as each
        // has its own offset.
        for (std::size_t i = 0; i < r.n; ++i)
            output_map[r.first + static_cast<int>(i)] = reinterpret_cast<double*>(base + r.vars[i].offset);
    }
    // There is no failing path, so the result is always 0.
    return 0;
}
