// Soil columns for the soil water tests and benchmarks: the fixed layer
// geometry, a uniform soil with round numbers for hand-worked values, and a
// loam profile as the site reader derives it from its texture.
#pragma once

#include "vesk_struct.h"

namespace soiltest {

inline void set_geometry(siteconst_struct& s)
{
    const double depth[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
    const double thick[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
    const double mid[N_SOILLAYERS] = {0.05, 0.2, 0.45, 0.8, 1.5, 2.5, 6.5};
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        s.soillayer_depth[l] = depth[l];
        s.soillayer_thickness[l] = thick[l];
        s.soillayer_midpoint[l] = mid[l];
    }
    s.gwd_act = NODATA;
}

// Every layer alike: saturation 0.5, field capacity 0.3, wilting point 0.15,
// hygroscopic water 0.05 m3/m3; b = 4; psi_sat = -0.001 MPa; Ksat = 1e-6 m/s
// (8.64 cm/day); curve number 75.
inline siteconst_struct uniform_site()
{
    siteconst_struct s{};
    set_geometry(s);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        s.vwc_sat[l] = 0.5;
        s.vwc_fc[l] = 0.3;
        s.vwc_wp[l] = 0.15;
        s.vwc_hw[l] = 0.05;
        s.soil_b[l] = 4;
        s.psi_sat[l] = -0.001;
        s.hydr_conduct_sat[l] = 1e-6;
    }
    s.RCN = 75;
    return s;
}

// Loam (40 % sand, 40 % silt, 20 % clay) in every layer, with the class
// values b 6.12, saturation 0.46, field capacity 0.31, wilting point 0.13,
// curve number 56, and the texture relations:
//   psi_sat = -9.8e-5 x 10^(1.54 - 0.0095 x 40 + 0.0063 x 40) MPa
//   hygroscopic water = 0.46 x ln(6.12) / ln(-158.489 / psi_sat)
//   Ksat = 7.05556e-6 x 10^(0.0126 x 40 - 0.6 - 0.0064 x 20) m/s
inline siteconst_struct loam_site()
{
    siteconst_struct s{};
    set_geometry(s);
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        s.vwc_sat[l] = 0.46;
        s.vwc_fc[l] = 0.31;
        s.vwc_wp[l] = 0.13;
        s.vwc_hw[l] = 0.0754477196;
        s.soil_b[l] = 6.12;
        s.psi_sat[l] = -0.00253061499;
        s.hydr_conduct_sat[l] = 4.21241829e-6;
    }
    s.RCN = 56;
    return s;
}

// Sets the water of layer l from its volumetric content.
inline void set_vwc(const siteconst_struct& s, wstate_struct& ws, epvar_struct& epv, int l, double vwc)
{
    epv.vwc[l] = vwc;
    ws.soilw[l] = vwc * s.soillayer_thickness[l] * 1000.;
}

inline void set_profile(const siteconst_struct& s, wstate_struct& ws, epvar_struct& epv, const double* vwc)
{
    for (int l = 0; l < N_SOILLAYERS; ++l) set_vwc(s, ws, epv, l, vwc[l]);
}

inline double profile_water(const wstate_struct& ws)
{
    double sum = 0;
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) sum += ws.soilw[l];
    return sum;
}

}  // namespace soiltest
