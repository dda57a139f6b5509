// Irrigation: water added on its day, taken by the soil-water step like
// rain reaching the soil.
#include "management/management.h"

int irrigation(const control_struct* ctrl, irrigation_struct* IRG, wstate_struct* ws, wflux_struct* wf)
{
    int ny = IRG->IRG_flag == 2 ? ctrl->simyr : 0;
    wf->IRG_to_prcp = IRG->mgmd >= 0 ? IRG->IRGquantity_array[IRG->mgmd][ny] : 0.0;  // [kg m-2 d-1]
    ws->IRGsrc += wf->IRG_to_prcp;
    return 0;
}
