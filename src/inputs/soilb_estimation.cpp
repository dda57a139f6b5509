// Hydraulic class values of the twelve USDA soil texture classes.
#include "inputs/inputs.h"

namespace {

struct texture_class {
    double b;        // Clapp-Hornberger exponent [-]
    double vwc_sat;  // water content at saturation [m3 m-3]
    double vwc_fc;   // at field capacity [m3 m-3]
    double vwc_wp;   // at wilting point [m3 m-3]
    double BD;       // bulk density [g cm-3]
    double RCN;      // runoff curve number [-]
};

constexpr texture_class CLASSES[12] = {
    {3.45, 0.40, 0.155, 0.03, 1.60, 50},    // sand
    {4.11, 0.42, 0.19, 0.05, 1.58, 52},     // loamy sand
    {5.26, 0.44, 0.25, 0.09, 1.56, 54},     // sandy loam
    {6.12, 0.46, 0.31, 0.13, 1.54, 56},     // loam
    {5.39, 0.48, 0.36, 0.17, 1.52, 58},     // silt loam
    {4.02, 0.49, 0.38, 0.19, 1.50, 60},     // silt
    {7.63, 0.50, 0.39, 0.205, 1.48, 62},    // sandy clay loam
    {7.71, 0.505, 0.405, 0.22, 1.46, 64},   // clay loam
    {8.56, 0.51, 0.42, 0.24, 1.44, 66},     // silty clay loam
    {9.22, 0.515, 0.435, 0.26, 1.42, 68},   // sandy clay
    {10.45, 0.52, 0.445, 0.275, 1.40, 70},  // silty clay
    {12.46, 0.525, 0.46, 0.29, 1.38, 72},   // clay
};

// Index of the texture class of a sand/silt/clay mix [%], or -1 on the one
// line of the texture triangle that no class covers. Later matches win.
int texture_index(double sand, double silt, double clay)
{
    int idx = -1;
    if (silt + 1.5 * clay < 15) idx = 0;
    if (silt + 1.5 * clay > 15 && silt + 2 * clay < 30) idx = 1;
    if ((clay >= 7 && clay < 20 && sand > 52 && silt + 2 * clay >= 30) ||
        (clay < 7 && silt < 50 && silt + 2 * clay >= 30))
        idx = 2;
    if (clay >= 7 && clay < 27 && silt >= 28 && silt < 50 && sand <= 52) idx = 3;
    if ((silt >= 50 && clay >= 12 && clay < 27) || (silt >= 50 && silt < 80 && clay < 12)) idx = 4;
    if (silt >= 80 && clay < 12) idx = 5;
    if (clay >= 20 && clay < 35 && silt < 28 && sand > 45) idx = 6;
    if (clay >= 27 && clay < 40 && sand > 20 && sand <= 45) idx = 7;
    if (clay >= 27 && clay < 40 && sand <= 20) idx = 8;
    if (clay >= 35 && sand > 45) idx = 9;
    if (clay >= 40 && silt >= 40) idx = 10;
    if (clay >= 40 && sand <= 45 && silt < 40) idx = 11;
    return idx;
}

}  // namespace

int soilb_estimation(double sand, double silt, double* soil_b, double* vwc_sat, double* vwc_fc, double* vwc_wp,
                     double* BD, double* RCN)
{
    const double clay = 100.0 - sand - silt;
    const int idx = texture_index(sand, silt, clay);
    if (idx < 0) {
        print_line("Error in soiltype founding");
        return 1;
    }
    const texture_class& c = CLASSES[idx];
    *soil_b = c.b;
    *vwc_sat = c.vwc_sat;
    *vwc_fc = c.vwc_fc;
    *vwc_wp = c.vwc_wp;
    *BD = c.BD;
    *RCN = c.RCN;
    return 0;
}
