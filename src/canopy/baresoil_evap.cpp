// Bare-soil evaporation: potential evaporation of the soil surface, reduced
// on drying days by the square of the number of days since the rain on the
// soil last covered the potential.
#include <cmath>

#include "canopy/canopy.h"

namespace {

constexpr double RBL_REF = 107.0;     // soil boundary-layer resistance at 20 degC, 101300 Pa [s m-1]
constexpr double P_REF = 101300.0;    // [Pa]
constexpr double WET_SHARE = 0.6;     // evaporation / potential on a wet day
constexpr double DRY_COEF = 0.3;      // drying-day evaporation / potential = 0.3 / dsr^2

}  // namespace

int baresoil_evap(const metvar_struct* metv, wflux_struct* wf, double* dsr_ptr, air_terms* air)
{
    double dsr = *dsr_ptr;
    air_terms own;
    if (air == nullptr) air = &own;

    // The boundary-layer resistance scales inversely with the diffusivity
    // of water vapour, which rises with temperature and falls with pressure.
    const double rcorr = 1.0 / (P_REF * air_terms_at(metv->tday, air).diffusivity_factor / metv->pa);
    const double rbl = RBL_REF * rcorr;

    pmet_struct pmet{};
    pmet.ta = metv->tday;
    pmet.pa = metv->pa;
    pmet.vpd = metv->vpd;
    pmet.irad = metv->swtrans;
    pmet.rv = rbl;
    pmet.rh = rbl;

    double rate = 0.0;  // [kg m-2 s-1]
    penmon(&pmet, 0, &rate, air);
    const double pot_evap = rate * metv->dayl;
    wf->pot_evap = pot_evap;

    const double rain = wf->prcp_to_soilw;
    double evap;
    if (rain >= pot_evap) {
        dsr = 0.0;
        evap = WET_SHARE * pot_evap;
    } else {
        dsr += 1.0;
        evap = DRY_COEF / (dsr * dsr) * pot_evap;
        // A light rain evaporates whole and does not advance the drying clock.
        if (rain > evap) {
            evap = rain;
            dsr -= 1.0;
        }
    }

    wf->soilw_evap = evap;
    *dsr_ptr = dsr;
    return 0;
}
