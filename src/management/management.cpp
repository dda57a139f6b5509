// Daily management calendar: marks the event slot of each kind that
// happens today (mgmd), or -1.
#include <cstdio>

#include "management/management.h"
#include "base/message.h"

namespace {

// Event lines go to the screen in a normal run, and in the first year of a
// spinup or transient phase only.
bool report_events(const control_struct* ctrl)
{
    return ctrl->onscreen && (ctrl->spinup == 0 || ctrl->simyr == 0);
}

// True when every slot of the array has a value for year ny.
bool has_year(const mgm_array& a, int ny)
{
    if (ny < 0 || a.size() != static_cast<std::size_t>(N_MGMDAYS)) return false;
    for (const std::vector<double>& slot : a)
        if (slot.size() <= static_cast<std::size_t>(ny)) return false;
    return true;
}

int missing_year(const char* kind, int ny)
{
    msg_printf("Error: the %s event arrays hold no values for simulation year %d (management)\n", kind, ny);
    return 1;
}

// Event on a single day: the slot whose day equals yday; a later slot on the
// same day overrides an earlier one. Days are compared as read, so a day
// that is not a whole number never matches.
int day_event(const control_struct* ctrl, int flag, const mgm_array& days, const char* kind, const char* line,
              int* mgmd)
{
    *mgmd = -1;
    if (flag == 0) return 0;
    int ny = flag == 2 ? ctrl->simyr : 0;
    if (!has_year(days, ny)) return missing_year(kind, ny);
    bool report = report_events(ctrl);
    double yday = ctrl->yday;
    for (int md = 0; md < N_MGMDAYS; ++md) {
        if (days[md][ny] == yday) {
            *mgmd = md;
            if (report) msg_printf(line, ctrl->yday);
        }
    }
    return 0;
}

// Grazing lasts every day of its period, first and last day included.
int grazing_event(const control_struct* ctrl, grazing_struct* GRZ)
{
    GRZ->mgmd = -1;
    if (GRZ->GRZ_flag <= 0) return 0;
    int ny = GRZ->GRZ_flag == 2 ? ctrl->simyr : 0;
    if (!has_year(GRZ->GRZ_start_array, ny) || !has_year(GRZ->GRZ_end_array, ny)) return missing_year("grazing", ny);
    bool report = report_events(ctrl);
    double yday = ctrl->yday;
    for (int md = 0; md < N_MGMDAYS; ++md) {
        double first = GRZ->GRZ_start_array[md][ny];
        double last = GRZ->GRZ_end_array[md][ny];
        if (first <= yday && yday <= last) {
            GRZ->mgmd = md;
            if (report && yday == first) msg_printf("FIRST DAY OF GRAZING on yday %i\n", ctrl->yday);
            if (report && yday == last) msg_printf("LAST DAY OF GRAZING on yday %i\n", ctrl->yday);
        }
    }
    return 0;
}

}  // namespace

int management(const control_struct* ctrl, fertilizing_struct* FRZ, grazing_struct* GRZ, harvesting_struct* HRV,
               mowing_struct* MOW, planting_struct* PLT, ploughing_struct* PLG, thinning_struct* THN,
               irrigation_struct* IRG)
{
    int rc = 0;
    rc |= day_event(ctrl, FRZ->FRZ_flag, FRZ->FRZdays_array, "fertilizing", "FERTILIZING on yday %i\n", &FRZ->mgmd);
    rc |= grazing_event(ctrl, GRZ);
    rc |= day_event(ctrl, HRV->HRV_flag, HRV->HRVdays_array, "harvesting", "HARVESTING on yday %i\n", &HRV->mgmd);
    rc |= day_event(ctrl, MOW->MOW_flag, MOW->MOWdays_array, "mowing", "MOWING on yday %i\n", &MOW->mgmd);
    rc |= day_event(ctrl, PLT->PLT_flag, PLT->PLTdays_array, "planting", "PLANTING on yday %i\n", &PLT->mgmd);
    rc |= day_event(ctrl, PLG->PLG_flag, PLG->PLGdays_array, "ploughing", "PLOUGHING on yday %i\n", &PLG->mgmd);
    rc |= day_event(ctrl, THN->THN_flag, THN->THNdays_array, "thinning", "THINNING on yday %i\n", &THN->mgmd);
    rc |= day_event(ctrl, IRG->IRG_flag, IRG->IRGdays_array, "irrigation", "IRRIGATION on yday %i\n", &IRG->mgmd);
    return rc;
}
