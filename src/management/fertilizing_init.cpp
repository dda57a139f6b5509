// FERTILIZING section.
#include "management/management.h"
#include "management/mgm_section.h"

int fertilizing_init(file init, const control_struct* ctrl, fertilizing_struct* FRZ)
{
    const mgm_array_line arrays[] = {
        {&FRZ->FRZdays_array, "Error reading FRZdays"},
        {&FRZ->fertilizer_array, "Error reading fertilizer"},
        {&FRZ->Ncontent_array, "Error reading prop. of the nitrate_content"},
        {&FRZ->NH3content_array, "Error reading ammonium_content"},
        {&FRZ->Ccontent_array, "Error reading carbon_content"},
        {&FRZ->litr_flab_array, "Error reading litr_flab"},
        {&FRZ->litr_fucel_array, "Error reading litr_fucel"},
        {&FRZ->litr_fscel_array, "Error reading litr_fscel"},
        {&FRZ->litr_flig_array, "Error reading litr_flig"},
        {&FRZ->dissolv_coeff_array, "Error reading dissolv_coeff"},
        {&FRZ->utiliz_coeff_array, "Error reading utilization_coeff"},
        {&FRZ->EFfert_N2O, "Error reading fertilization emission factor of N2O"},
    };
    const mgm_section section{"FERTILIZING", "fertilizing", "Error opening FRZ_file, fertilizing_int.c",
                              &FRZ->FRZ_flag, {}, arrays, &FRZ->event_file};
    // No fertilizer on the ground yet, and no application's properties.
    FRZ->FRZ_pool_act = 0;
    FRZ->DC_act = FRZ->UC_act = 0;
    FRZ->Ncontent_act = FRZ->NH3content_act = FRZ->Ccontent_act = 0;
    FRZ->flab_act = FRZ->fucel_act = FRZ->fscel_act = FRZ->flig_act = 0;
    FRZ->EFf_N2O_act = 0;
    FRZ->mgmd = -1;
    return read_mgm_section(init, ctrl, section);
}
