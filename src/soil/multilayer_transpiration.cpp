// The day's transpiration taken from the rooted layers, in proportion to
// root length weighted by each layer's soil-moisture limitation, and never
// below the layer's hygroscopic water.
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

namespace {

constexpr double tolerance = 1e-10;  // kg m-2

double layer_sum(const double* x)
{
    double s = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) s += x[l];
    return s;
}

}  // namespace

int multilayer_transpiration(const control_struct* ctrl, const siteconst_struct* sitec, epvar_struct* epv,
                             wstate_struct* ws, wflux_struct* wf)
{
    bool failed = false;
    const int nrl = epv->n_rootlayers;

    // 1. Share of each rooted layer.
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        double ratio = 0.0;
        if (l < nrl) {
            if (nrl < 2)
                ratio = 1.0;
            else if (epv->m_soilstress > 0.0)
                ratio = epv->rootlength_prop[l] * epv->m_soilstress_layer[l] / epv->m_soilstress;
        }
        wf->soilw_trans[l] = wf->soilw_trans_SUM * ratio;
    }

    // 2.
    if (!(std::fabs(layer_sum(wf->soilw_trans) - wf->soilw_trans_SUM) <= tolerance)) {
        msg_printf("FATAL ERRROR: transpiration calculation error in multilayer_transpiration.c:\n");
        failed = true;
    }

    // 3. A layer gives at most its water above hygroscopic water; a layer
    // already below it gives nothing (and receives nothing).
    double reduction = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double thickness = sitec->soillayer_thickness[l];
        const double available = ws->soilw[l] - wf->soilw_trans[l] - thickness * sitec->vwc_hw[l] * 1000.0;
        if (available < 0.0) {
            double cut = -available;
            if (cut > wf->soilw_trans[l]) cut = wf->soilw_trans[l] > 0.0 ? wf->soilw_trans[l] : 0.0;
            wf->soilw_trans[l] -= cut;
            reduction += cut;
            if (ctrl->onscreen && cut > tolerance)
                msg_printf("Limited transpiration due to dry soil (multilayer_transpiration.c)\n");
        }
        ws->soilw[l] -= wf->soilw_trans[l];
        epv->vwc[l] = ws->soilw[l] / thickness / 1000.0;
    }

    // 4.
    wf->soilw_trans_SUM -= reduction;
    if (!(std::fabs(layer_sum(wf->soilw_trans) - wf->soilw_trans_SUM) <= tolerance)) {
        msg_printf("FATAL ERRROR: transpiration calculation error in multilayer_transpiration.c:\n");
        failed = true;
    }
    return failed ? 1 : 0;
}
