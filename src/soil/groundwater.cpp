// Shallow water table: the daily depths from the groundwater file, and the
// saturation of the soil below the table each day.
#include <cstdio>

#include "base/ini.h"
#include "inputs/number_tokens.h"
#include "base/message.h"
#include "soil/soil.h"

int groundwater_init(siteconst_struct* sitec, control_struct* ctrl)
{
    ctrl->GWD_flag = 0;
    sitec->gwd_file.clear();
    // A spinup run reuses one year of depths in every year; a normal run has
    // one depth per simulated day.
    const bool spinup = ctrl->spinup != 0;
    const char* name = spinup ? "groundwater_spinup.txt" : "groundwater_normal.txt";
    const long n = spinup ? NDAYS_OF_YEAR : static_cast<long>(ctrl->simyears) * NDAYS_OF_YEAR;

    file gwd_file{};
    if (yearly_file_name(ctrl, name, &gwd_file)) return 1;
    if (file_open(&gwd_file, 'j')) {
        sitec->gwd_array.clear();  // no file: no groundwater
        return 0;
    }
    ctrl->GWD_flag = 1;
    sitec->gwd_file = file_path(gwd_file);

    yearly_file_messages msg{"groundwater", "Error allocating for gwd array, groundwater_init()",
                             "Error reading annual gwd array, groundwater_init()", "simyear: year and gwd.",
                             "Error in groundwater_init(): gound water depth must be positive"};
    msg.note = "Note: file must contain a pair of values for each simday";
    msg.label = "label";
    msg.quantity = "depth";
    msg.note_when_unreadable = true;
    msg.day_labels = true;
    int failed = read_yearly_values(gwd_file, static_cast<int>(n), &sitec->gwd_array, msg);
    // Room for every day of the run, and at least for the pairs read.
    if (!failed && static_cast<long>(sitec->gwd_array.size()) < static_cast<long>(ctrl->simyears) * NDAYS_OF_YEAR)
        sitec->gwd_array.resize(static_cast<std::size_t>(ctrl->simyears) * NDAYS_OF_YEAR, 0.);
    file_close(&gwd_file);
    return failed;
}

int groundwater(const control_struct* ctrl, siteconst_struct* sitec, epvar_struct* epv, wstate_struct* ws,
                wflux_struct* wf)
{
    if (ctrl->GWD_flag == 0) {
        sitec->gwd_act = NODATA;
        return 0;
    }

    // The spinup and transient phases reuse the one year of depths.
    const long day = ctrl->spinup != 0 ? ctrl->yday : ctrl->yday + static_cast<long>(ctrl->simyr) * NDAYS_OF_YEAR;
    if (day < 0 || day >= static_cast<long>(sitec->gwd_array.size())) {
        msg_printf("Error in groundwater(): no groundwater depth for simulation day %ld\n", day);
        return 1;
    }
    sitec->gwd_act = sitec->gwd_array[static_cast<std::size_t>(day)];

    // The first layer whose bottom lies below the table is saturated in the
    // share below the table, every layer under it wholly.
    int top = 0;
    while (top < N_SOILLAYERS && !(sitec->soillayer_depth[top] > sitec->gwd_act)) ++top;
    for (int l = top; l < N_SOILLAYERS; ++l) {
        const double thick = sitec->soillayer_thickness[l];
        const double full = thick * sitec->vwc_sat[l] * 1000.;
        double updated = full;
        if (l == top) {
            const double w = (sitec->soillayer_depth[l] - sitec->gwd_act) / thick;
            updated = (1. - w) * ws->soilw[l] + w * full;
        }
        wf->soilw_from_GW[l] = updated - ws->soilw[l];
        ws->soilw[l] = updated;
        epv->vwc[l] = l == top ? updated / 1000. / thick : sitec->vwc_sat[l];
    }
    return 0;
}
