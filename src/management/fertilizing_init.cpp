// FERTILIZING section.
#include <cmath>
#include <cstdio>

#include "management/management.h"
#include "management/mgm_section.h"

namespace {

// Prepares fertilizing for a run. A table ties the input arrays to their messages, names and
// permitted ranges, and a check judges values that only make sense together. Both go to
// read_mgm_section, whose result is returned. The pool, the current properties and the event slot
// are reset before that call, so they are defined even when reading fails.
constexpr double SHARE_ROUNDING = 1e-6;  // tolerated rounding of a sum of percentages [%]

}  // namespace

int fertilizing_init(file init, const control_struct* ctrl, fertilizing_struct* FRZ)
{
    // Percentages stay on the 0 to 100 scale here, and fertilizing() divides them by 100 when an
    // application happens. The dissolving coefficient is a fraction and is used as read: 0.1
    // dissolves a tenth of the pool a day.
    const mgm_array_line arrays[] = {
        {&FRZ->FRZdays_array, "Error reading FRZdays", "FRZdays_array", mgm_range::day},
        {&FRZ->fertilizer_array, "Error reading fertilizer", "fertilizer_array", mgm_range::amount},
        {&FRZ->Ncontent_array, "Error reading prop. of the nitrate_content", "Ncontent_array", mgm_range::percent},
        {&FRZ->NH3content_array, "Error reading ammonium_content", "NH3content_array", mgm_range::percent},
        {&FRZ->Ccontent_array, "Error reading carbon_content", "Ccontent_array", mgm_range::percent},
        {&FRZ->litr_flab_array, "Error reading litr_flab", "litr_flab_array", mgm_range::percent},
        {&FRZ->litr_fucel_array, "Error reading litr_fucel", "litr_fucel_array", mgm_range::percent},
        {&FRZ->litr_fscel_array, "Error reading litr_fscel", "litr_fscel_array", mgm_range::percent},
        {&FRZ->litr_flig_array, "Error reading litr_flig", "litr_flig_array", mgm_range::percent},
        {&FRZ->dissolv_coeff_array, "Error reading dissolv_coeff", "dissolv_coeff_array", mgm_range::fraction},
        {&FRZ->utiliz_coeff_array, "Error reading utilization_coeff", "utiliz_coeff_array", mgm_range::percent},
        {&FRZ->EFfert_N2O, "Error reading fertilization emission factor of N2O", "EFfert_N2O", mgm_range::amount},
    };
    // The parts of a fertilizer: nitrate, ammonium and carbon are shares of
    // its mass, and the organic part (ammonium and carbon) is shared out
    // over the four litter pools whole.
    auto parts = [FRZ](const mgm_source& src, int slot, int year) {
        // The arrays are read through FRZ at the time of the call, so they must already hold this
        // slot and year.
        const double nitrate = FRZ->Ncontent_array[slot][year];
        const double ammonium = FRZ->NH3content_array[slot][year];
        const double carbon = FRZ->Ccontent_array[slot][year];
        const double litter = FRZ->litr_flab_array[slot][year] + FRZ->litr_fucel_array[slot][year] +
                              FRZ->litr_fscel_array[slot][year] + FRZ->litr_flig_array[slot][year];
        int refused = 0;
        char what[160], why[80];
        // A sum below 100 is accepted, as the rest of the mass may be other matter. Contents of
        // 60, 30 and 11 give 101 and are refused.
        if (nitrate + ammonium + carbon > 100 + SHARE_ROUNDING) {
            std::snprintf(what, sizeof what,
                          "nitrate + ammonium + carbon content (Ncontent_array + NH3content_array + Ccontent_array) %g",
                          nitrate + ammonium + carbon);
            mgm_refuse(src, slot, year, what, "is above 100 %");
            ++refused;
        }
        // A pure nitrate fertilizer may leave the litter shares at zero, because they only
        // multiply ammonium and carbon. Otherwise shares of 40, 30, 20 and 0 would lose a tenth of
        // the used ammonium and carbon: it leaves the pool but reaches no litter.
        if ((ammonium > 0 || carbon > 0) && std::fabs(litter - 100) > SHARE_ROUNDING) {
            std::snprintf(what, sizeof what,
                          "sum of the litter shares (litr_flab_array + litr_fucel_array + litr_fscel_array + "
                          "litr_flig_array) %g",
                          litter);
            std::snprintf(why, sizeof why, "is not 100 %% for a fertilizer with ammonium or carbon");
            mgm_refuse(src, slot, year, what, why);
            ++refused;
        }
        return refused;
    };
    const mgm_section section{"FERTILIZING", "fertilizing", "Error opening FRZ_file, fertilizing_int.c",
                              &FRZ->FRZ_flag, {}, arrays, &FRZ->event_file, parts};
    // No fertilizer on the ground yet, and no application's properties.
    FRZ->FRZ_pool_act = 0;
    FRZ->DC_act = FRZ->UC_act = 0;
    FRZ->Ncontent_act = FRZ->NH3content_act = FRZ->Ccontent_act = 0;
    FRZ->flab_act = FRZ->fucel_act = FRZ->fscel_act = FRZ->flig_act = 0;
    FRZ->EFf_N2O_act = 0;
    // Slot 0 is a real event, so "no event" has to be negative.
    FRZ->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
