// Empirical daily soil N2O and CH4 fluxes from the soil organic matter C:N
// ratio, bulk density, water-filled pore space and soil temperature.
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

namespace {

// Water-filled-pore-space response
//   f(W) = ((W - p1) / (p2 - p1))^p4 * ((W - p3) / (p2 - p3))^(-p4 (p2 - p3) / (p2 - p1)).
// The powers are defined only for positive bases; where a base is not a
// positive finite number (W outside the parameters' range, or p2 equal to
// p1 or p3) the response, and so the day's flux, is 0.
double wfps_response(double w, double p1, double p2, double p3, double p4)
{
    const double base1 = (w - p1) / (p2 - p1);
    const double base2 = (w - p3) / (p2 - p3);
    const double expo2 = -p4 * (p2 - p3) / (p2 - p1);
    if (!(base1 > 0 && base2 > 0 && std::isfinite(base1) && std::isfinite(base2) && std::isfinite(expo2))) return 0.0;
    return std::pow(base1, p4) * std::pow(base2, expo2);
}

}  // namespace

int otherGHGflux_estimation(const epconst_struct* epc, double CNR, double BD, double VWC, double T, double* N2O_flux,
                            double* CH4_flux)
{
    *N2O_flux = 0.0;
    *CH4_flux = 0.0;

    // Without pore space (BD at or above the particle density 2.65 g cm-3)
    // the water-filled pore space has no meaning: no flux.
    const double porosity = 1.0 - BD / 2.65;
    if (!(porosity > 0)) return 0;
    const double wfps = VWC / porosity;

    // 24 turns the hourly rate into a daily one; 0.001 scales it by a thousandth.
    // An infinite CNR (soil organic matter without nitrogen) gives no N2O.
    const double fn = wfps_response(wfps, epc->N_pVWC1, epc->N_pVWC2, epc->N_pVWC3, epc->N_pVWC4);
    if (fn != 0 && !std::isinf(CNR))
        *N2O_flux = epc->N_pCNR1 * std::exp(-epc->N_pCNR2 * CNR) * fn * std::exp(epc->N_pTS * T) * 24.0 * 0.001;
    const double fc = wfps_response(wfps, epc->C_pVWC1, epc->C_pVWC2, epc->C_pVWC3, epc->C_pVWC4);
    if (fc != 0)
        *CH4_flux = epc->C_pBD1 * std::exp(-epc->C_pBD2 * BD) * fc * std::exp(epc->C_pTS * T) * 24.0 * 0.001;

    if (!std::isfinite(*N2O_flux) || !std::isfinite(*CH4_flux)) {
        msg_printf("ERROR: N2O or CH4 flux is not a finite number (otherGHGflux_estimation.c)\n");
        return 1;
    }
    return 0;
}
