// Daily snowpack loss: melt from air temperature and absorbed radiation on
// warm days, sublimation from radiation alone on freezing days.
#include "canopy/canopy.h"

namespace {

constexpr double SNOW_ABS = 0.6;      // share of transmitted shortwave absorbed by snow
constexpr double KJ_PER_J = 0.001;
constexpr double TCOEF = 0.65;        // temperature melt coefficient [kg m-2 degC-1 d-1]
constexpr double LH_FUS = 335.0;      // latent heat of fusion [kJ kg-1]
constexpr double LH_SUB = 2845.0;     // latent heat of sublimation [kJ kg-1]

}  // namespace

int snowmelt(const metvar_struct* metv, wflux_struct* wf, double snoww)
{
    // shortwave energy absorbed by the snow [kJ m-2 d-1]
    const double rn = metv->swtrans * metv->dayl * SNOW_ABS * KJ_PER_J;

    if (metv->tavg > 0) {
        // The branch follows tavg, the melt the mean of tmax and tmin: they
        // differ when a climate shift moves tmax and tmin only.
        const double tmelt = TCOEF * (metv->tmax + metv->tmin) / 2.0;
        const double rmelt = rn / LH_FUS;
        double melt = tmelt + rmelt;
        if (melt > snoww) melt = snoww;
        wf->snoww_to_soilw = melt;
    } else {
        double rsub = rn / LH_SUB;
        if (rsub > snoww) rsub = snoww;
        wf->snoww_subl = rsub;
    }
    return 0;
}
