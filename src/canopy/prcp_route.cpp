// Daily precipitation routing: canopy interception and throughfall on warm
// days, snow on days with a mean temperature at or below freezing.
#include "canopy/canopy.h"

int prcp_route(const metvar_struct* metv, double precip_int_coef, double all_lai, wflux_struct* wf)
{
    const double prcp = metv->prcp;
    // Interception capacity grows with both the rain amount and the leaf area.
    const double max_int = precip_int_coef * prcp * all_lai;

    if (metv->tavg > 0) {
        double through;
        if (max_int < prcp) {
            wf->prcp_to_canopyw = max_int;
            through = prcp - max_int;
        } else {
            wf->prcp_to_canopyw = prcp;
            through = 0.0;
        }
        wf->prcp_to_soilw = through;
    } else {
        wf->prcp_to_snoww = prcp;
    }
    return 0;
}
