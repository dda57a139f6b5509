// GRAZING section.
#include "management/management.h"
#include "management/mgm_section.h"

int grazing_init(file init, const control_struct* ctrl, grazing_struct* GRZ)
{
    // The dry-matter intake and the N excretion rate have no message of
    // their own; the array reader's line reports them.
    const mgm_array_line arrays[] = {
        {&GRZ->GRZ_start_array, "Error reading first day of grazing"},
        {&GRZ->GRZ_end_array, "Error reading last day of grazing"},
        {&GRZ->weight_LSU, "Error reading livestock unit"},
        {&GRZ->stocking_rate_array, "Error reading animal stocking rate"},
        {&GRZ->DMintake_array, nullptr},
        {&GRZ->trampling_effect, "Error reading trampling_effect"},
        {&GRZ->prop_DMintake2excr_array, "Error reading prop. of the dry matter intake formed excrement"},
        {&GRZ->prop_excr2litter_array, "Error reading prop. of excrement return to litter"},
        {&GRZ->DM_Ccontent_array, "Error reading carbon content of dry matter"},
        {&GRZ->EXCR_Ncontent_array, "Error reading EXCR_Ncontent_array"},
        {&GRZ->EXCR_Ccontent_array, "Error reading EXCR_Ccontent_array"},
        {&GRZ->EFman_N2O, "Error reading manure emission factor of N2O"},
        {&GRZ->Nexrate, nullptr},
        {&GRZ->EFman_CH4, "Error reading manure emission factor of CH4"},
        {&GRZ->EFfer_CH4, "Error reading fermentation emission factor of CH4"},
    };
    const mgm_section section{"GRAZING", "grazing", "Error opening GRZ_file, grazing_int.c", &GRZ->GRZ_flag, {},
                              arrays, &GRZ->event_file};
    GRZ->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
