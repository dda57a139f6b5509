// Air pressure of the site from its elevation (standard atmosphere).
#include <cmath>
#include <cstdio>

#include "inputs/inputs.h"
#include "base/message.h"

int atm_pres(double elev, double* pa)
{
    constexpr double P_STD = 101325.0;               // sea-level pressure [Pa]
    constexpr double T_STD = 288.15;                 // sea-level temperature [K]
    constexpr double LAPSE = 0.0065;                 // temperature lapse rate [K m-1]
    constexpr double EXPONENT = 5.255888756257755;   // g * M / (R * lapse rate) [-]

    const double t_ratio = 1.0 - LAPSE * elev / T_STD;
    // Above ~44 km the lapse-rate profile reaches 0 K and the power has no
    // real value.
    if (!(t_ratio > 0.0)) {
        msg_printf("Error in atm_pres(): elevation %g m is above the standard atmosphere\n", elev);
        return 1;
    }
    *pa = P_STD * std::pow(t_ratio, EXPONENT);
    return 0;
}
