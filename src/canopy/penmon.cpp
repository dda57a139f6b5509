// Penman-Monteith combination equation: latent heat flux or evaporation
// rate of a wet or transpiring surface from temperature, pressure, vapour
// pressure deficit, absorbed radiation and the resistances to water vapour
// and to sensible heat.
#include <cmath>

#include "canopy/canopy.h"

namespace {

constexpr double CP = 1010.0;          // specific heat of air [J kg-1 K-1]
constexpr double SB4 = 2.268e-07;      // 4 x Stefan-Boltzmann constant [W m-2 K-4]
constexpr double EPS = 0.6219;         // molecular weight ratio water / dry air
constexpr double DT = 0.2;             // half step for the slope of the saturation curve [degC]
constexpr double DIFF_T_REF = 293.15;  // reference temperature of the vapour diffusivity [K]
constexpr double DIFF_EXP = 1.75;      // its temperature exponent

}  // namespace

double sat_vapour_pressure(double t)
{
    return 610.7 * std::exp(17.38 * t / (239.0 + t));
}

const air_terms& air_terms_at(double t, air_terms* cache)
{
    if (!(cache->t == t)) {
        cache->t = t;
        const double t1 = t + DT;
        const double t2 = t - DT;
        cache->svp_slope = (sat_vapour_pressure(t1) - sat_vapour_pressure(t2)) / (t1 - t2);
        cache->diffusivity_factor = std::pow((t + 273.15) / DIFF_T_REF, DIFF_EXP);
    }
    return *cache;
}

int penmon(const pmet_struct* in, int out_flag, double* et, air_terms* air)
{
    const double ta = in->ta;
    const double tk = ta + 273.15;
    const double rho = 1.292 - 0.00428 * ta;  // air density [kg m-3]

    // resistance to radiative heat transfer [s m-1]
    const double rr = rho * CP / (SB4 * tk * tk * tk);
    // Convective and radiative heat transfer in parallel; an infinite
    // convective resistance (no conductance) leaves the radiative path.
    const double rhr = std::isinf(in->rh) ? rr : in->rh * rr / (in->rh + rr);

    const double lhvap = 2.5023e6 - 2430.54 * ta;  // [J kg-1]

    air_terms own;
    const double s = air_terms_at(ta, air != nullptr ? air : &own).svp_slope;  // [Pa K-1]

    // Latent heat flux [W m-2]. An infinite vapour resistance makes the
    // denominator infinite and the flux 0.
    const double e = (s * in->irad + rho * CP * in->vpd / rhr) / ((in->pa * CP * in->rv) / (lhvap * EPS * rhr) + s);

    *et = out_flag != 0 ? e : e / lhvap;
    return 0;
}
