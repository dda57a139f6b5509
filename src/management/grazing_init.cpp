// GRAZING section.
#include <cstdio>

#include "management/management.h"
#include "management/mgm_section.h"

namespace {

// Prepares grazing for a run: the input arrays are described in a table, a check compares values
// that depend on each other, and read_mgm_section receives both and supplies the return value. The
// check works per slot and year and needs the arrays filled for them. Unlike fertilizing, no pool
// is carried between days, so the event slot is the only state reset here.
constexpr double SHARE_ROUNDING = 1e-6;  // tolerated rounding of a percentage [%]

}  // namespace

int grazing_init(file init, const control_struct* ctrl, grazing_struct* GRZ)
{
    // The dry-matter intake and the N excretion rate have no message of
    // their own; the array reader's line reports them.
    const mgm_array_line arrays[] = {
        {&GRZ->GRZ_start_array, "Error reading first day of grazing", "GRZ_start_array", mgm_range::period_start},
        {&GRZ->GRZ_end_array, "Error reading last day of grazing", "GRZ_end_array", mgm_range::period_end},
        {&GRZ->weight_LSU, "Error reading livestock unit", "weight_LSU", mgm_range::amount},
        {&GRZ->stocking_rate_array, "Error reading animal stocking rate", "stocking_rate_array", mgm_range::amount},
        {&GRZ->DMintake_array, nullptr, "DMintake_array", mgm_range::amount},
        {&GRZ->trampling_effect, "Error reading trampling_effect", "trampling_effect", mgm_range::amount},
        {&GRZ->prop_DMintake2excr_array, "Error reading prop. of the dry matter intake formed excrement",
         "prop_DMintake2excr_array", mgm_range::percent},
        {&GRZ->prop_excr2litter_array, "Error reading prop. of excrement return to litter", "prop_excr2litter_array",
         mgm_range::percent},
        {&GRZ->DM_Ccontent_array, "Error reading carbon content of dry matter", "DM_Ccontent_array",
         mgm_range::percent},
        {&GRZ->EXCR_Ncontent_array, "Error reading EXCR_Ncontent_array", "EXCR_Ncontent_array", mgm_range::percent},
        {&GRZ->EXCR_Ccontent_array, "Error reading EXCR_Ccontent_array", "EXCR_Ccontent_array", mgm_range::percent},
        {&GRZ->EFman_N2O, "Error reading manure emission factor of N2O", "EFman_N2O", mgm_range::amount},
        {&GRZ->Nexrate, nullptr, "Nexrate", mgm_range::amount},
        {&GRZ->EFman_CH4, "Error reading manure emission factor of CH4", "EFman_CH4", mgm_range::amount},
        {&GRZ->EFfer_CH4, "Error reading fermentation emission factor of CH4", "EFfer_CH4", mgm_range::amount},
    };
    // A period must end on or after its first day, and the herd cannot
    // return more carbon as excrement than it eats.
    auto period_and_excrement = [GRZ](const mgm_source& src, int slot, int year) {
        // Both tests run regardless of each other, so one slot and year can report two refusals,
        // and the count covers both.
        int refused = 0;
        char what[200];
        const double first = GRZ->GRZ_start_array[slot][year];
        const double last = GRZ->GRZ_end_array[slot][year];
        // Equal days are valid and give one day of grazing, since the calendar includes both ends.
        // A period over the turn of the year, such as day 300 to day 60, is refused: no day is
        // both at least 300 and at most 60, so it would never match.
        if (first > last) {
            std::snprintf(what, sizeof what, "grazing period from GRZ_start_array day %g to GRZ_end_array day %g",
                          first, last);
            mgm_refuse(src, slot, year, what, "ends before it starts");
            ++refused;
        }
        // carbon per unit of dry matter eaten [%]: excreted share x its carbon content
        const double excreted = GRZ->prop_DMintake2excr_array[slot][year] * GRZ->EXCR_Ccontent_array[slot][year] / 100;
        // Also a percentage of the dry matter eaten, so the two can be compared directly without
        // intake or stocking rate.
        const double eaten = GRZ->DM_Ccontent_array[slot][year];
        // With 30 % of the intake excreted at 40 % carbon, 12 % of the dry matter returns as
        // carbon, which passes against a content of 40 %. With 60 % excreted at 50 % carbon it is
        // 30 %, refused against a content of 25 %. Dry matter without carbon passes only if the
        // excrement carbon is zero too, within the rounding.
        if (excreted > eaten + SHARE_ROUNDING) {
            std::snprintf(what, sizeof what,
                          "excrement carbon (prop_DMintake2excr_array x EXCR_Ccontent_array / 100) %g %% of the dry "
                          "matter eaten",
                          excreted);
            char why[80];
            std::snprintf(why, sizeof why, "is above its carbon content (DM_Ccontent_array) %g %%", eaten);
            mgm_refuse(src, slot, year, what, why);
            ++refused;
        }
        return refused;
    };
    const mgm_section section{"GRAZING", "grazing", "Error opening GRZ_file, grazing_int.c", &GRZ->GRZ_flag, {},
                              arrays, &GRZ->event_file, period_and_excrement};
    // grazing() returns at once while this is negative, so no herd is present until the calendar
    // finds a period covering the day.
    GRZ->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
