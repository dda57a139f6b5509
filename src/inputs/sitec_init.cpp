// SITE section: site description, soil texture of the seven layers and
// optional measured soil data, and every hydraulic constant derived from
// them layer by layer.
#include <cmath>
#include <cstdio>

#include "inputs/inputs.h"
#include "base/message.h"

namespace {

// Fixed layer geometry [m]: bottoms, thicknesses and midpoints.
constexpr double LAYER_DEPTH[N_SOILLAYERS] = {0.1, 0.3, 0.6, 1.0, 2.0, 3.0, 10.0};
constexpr double LAYER_THICKNESS[N_SOILLAYERS] = {0.1, 0.2, 0.3, 0.4, 1.0, 1.0, 7.0};
constexpr double LAYER_MIDPOINT[N_SOILLAYERS] = {0.05, 0.2, 0.45, 0.8, 1.5, 2.5, 6.5};

constexpr double PSI_HW = -158.48931924611142;  // potential of hygroscopic water, -10^2.2 [MPa]
constexpr double MIN_GAP = 0.01;                // least spacing of the critical water contents [m3 m-3]
// Round-off allowance of the spacing test: a gap of exactly 0.01, as set
// by the adjustment of an estimated layer or written by the user, passes.
constexpr double GAP_TOL = 1e-9;
constexpr double BD_MAX = 2.47;                 // bulk density at which 0.356 - 0.144 x BD reaches 0 [g cm-3]

// Seven values of one line, layer 0 first; the rest of the line after the
// seventh is a comment. message takes the layer index.
bool read_layers(file init, double* values, const char* message)
{
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        if (scan_array(init, &values[l], 'd', l == N_SOILLAYERS - 1 ? 1 : 0)) {
            msg_printf(message, l);
            scan_failure_place(init, 'd');
            return false;
        }
    }
    return true;
}

bool read_single(file init, double* value, const char* message)
{
    if (scan_value(init, value, 'd')) {
        scan_failed(init, 'd', message);
        return false;
    }
    return true;
}

// Value lines of the section after its keyword, in reading order.
enum SiteLine { L_SAND, L_SILT, L_ELEV, L_LAT, L_ALB, L_TAVG, L_TRANGE, L_RCN, L_BD, L_SAT, L_FC, L_WP, L_HW, N_LINES };

// Reads the section; at[k] is the stream position after line k, so that a
// check can name the line of a refused value.
bool read_section(file init, siteconst_struct* s, long* at)
{
    if (scan_keyword(init, "SITE", "Error reading keyword, sitec_init()", true)) return false;
    struct line {
        double* values;  // seven layers, or one value
        bool layers;
        const char* message;
    };
    const line lines[N_LINES] = {
        {s->sand, true, "Error reading percent sand in layer %i, sitec_init()\n"},
        {s->silt, true, "Error reading percent silt in layer %i, sitec_init()\n"},
        {&s->elev, false, "Error reading elevation, sitec_init()"},
        {&s->lat, false, "Error reading site latitude, sitec_init()"},
        {&s->sw_alb, false, "Error reading shortwave albedo, sitec_init()"},
        {&s->tair_annavg, false, "Error reading tair_annavg, sitec_init()"},
        {&s->tair_annrange, false, "Error reading tair_annrange, sitec_init()"},
        {&s->RCN_mes, false, "Error reading measured runoff curve number: sitec_init()"},
        {s->BD_mes, true, "Error reading BD_mes in layer %i, sitec_init()\n"},
        {s->vwc_sat_mes, true, "Error reading percent vwc_sat_mes in layer %i, sitec_init()\n"},
        {s->vwc_fc_mes, true, "Error reading percent vwc_fc_mes in layer %i, sitec_init()\n"},
        {s->vwc_wp_mes, true, "Error reading percent vwc_wp_mes in layer %i, sitec_init()\n"},
        {s->vwc_hw_mes, true, "Error reading percent vwc_hw_mes in layer %i, sitec_init()\n"},
    };
    for (int k = 0; k < N_LINES; ++k) {
        const line& l = lines[k];
        if (!(l.layers ? read_layers(init, l.values, l.message) : read_single(init, l.values, l.message)))
            return false;
        at[k] = std::ftell(init.ptr);
        if (k == L_ELEV && !(s->elev >= SITE_ELEV_MIN && s->elev <= SITE_ELEV_MAX)) {
            msg_printf("Error in site data in INI file: elevation %.10g m is outside %g to %g m, sitec_init()\n", s->elev,
                       SITE_ELEV_MIN, SITE_ELEV_MAX);
            print_place(init, file_line_before(init, at[k]), "elevation");
            return false;
        }
        // A latitude outside the globe gives no day length or radiation geometry.
        if (k == L_LAT && !(s->lat >= -90.0 && s->lat <= 90.0)) {
            msg_printf("Error in site data in INI file: latitude %g is outside -90 to 90 degrees, sitec_init()\n",
                       s->lat);
            print_place(init, file_line_before(init, at[k]), "site latitude");
            return false;
        }
    }
    return true;
}

void print_all_or_none()
{
    print_line("Error in measured soil data in INI file");
    print_line("All or none measured bulk density and critical VWC data should to be set by the user");
}

// Measured data are given for the whole profile or not at all, judged by
// the top layer. Returns false when the top layer is incomplete.
bool apply_all_or_none(siteconst_struct* s)
{
    double* const arrays[] = {s->BD_mes, s->vwc_sat_mes, s->vwc_fc_mes, s->vwc_wp_mes, s->vwc_hw_mes};
    int missing = 0;
    for (double* a : arrays)
        if (a[0] == NODATA) ++missing;
    if (missing == 0) return true;
    if (missing < 5) {
        print_all_or_none();
        return false;
    }
    for (double* a : arrays)
        for (int l = 0; l < N_SOILLAYERS; ++l) a[l] = NODATA;
    return true;
}

}  // namespace

int sitec_init(file init, siteconst_struct* sitec)
{
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        sitec->soillayer_depth[l] = LAYER_DEPTH[l];
        sitec->soillayer_thickness[l] = LAYER_THICKNESS[l];
        sitec->soillayer_midpoint[l] = LAYER_MIDPOINT[l];
    }
    sitec->gwd_act = NODATA;

    // After a reading failure the checks below would judge values that were
    // never read and bury the real fault under messages about them.
    long at[N_LINES];
    if (!read_section(init, sitec, at)) return 1;
    auto place = [&](int k, const char* what) { print_place(init, file_line_before(init, at[k]), what); };
    int ok = 1;

    if (!apply_all_or_none(sitec)) {
        place(L_BD, "measured soil data of layer 0 (this line and the next four)");
        ok = 0;
    }

    if (sitec->sw_alb < 0.0) {
        print_line("Error in site data in INI file: swalb, sitec_init()");
        place(L_ALB, "shortwave albedo");
        ok = 0;
    }

    sitec->psi_hw = PSI_HW;

    char what[96];
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double sand = sitec->sand[l];
        const double silt = sitec->silt[l];
        const double clay = 100.0 - sand - silt;
        sitec->clay[l] = clay;
        if (sand < 0.0 || silt < 0.0 || clay < 0.0) {
            print_line("Error in site data in INI file: sand/silt/clay/vwc data, sitec_init()");
            print_line("Check values in initialization file.");
            std::snprintf(what, sizeof what, "sand and silt of layer %d (this line and the next)", l);
            place(L_SAND, what);
            ok = 0;
        }

        // Potential at saturation from texture [MPa]
        const double psi_sat = -9.8e-5 * std::pow(10.0, 1.54 - 0.0095 * sand + 0.0063 * silt);

        double b = 0, vwc_sat = 0, vwc_fc = 0, vwc_wp = 0, BD = 0, RCN = 0;
        if (soilb_estimation(sand, silt, &b, &vwc_sat, &vwc_fc, &vwc_wp, &BD, &RCN)) {
            print_line("Error: soilb_estimation() for sitec_init ");
            std::snprintf(what, sizeof what, "sand and silt of layer %d (this line and the next)", l);
            place(L_SAND, what);
            ok = 0;
            continue;  // no class values: nothing to derive for this layer
        }

        double vwc_hw = 0, psi_fc = 0, psi_wp = 0;
        if (sitec->vwc_sat_mes[l] != NODATA) {
            // Measured layer: the whole set of measured values is needed;
            // -9999 in one of them must not pass for a water content or a
            // bulk density.
            if (sitec->BD_mes[l] == NODATA || sitec->vwc_fc_mes[l] == NODATA || sitec->vwc_wp_mes[l] == NODATA ||
                sitec->vwc_hw_mes[l] == NODATA) {
                if (l > 0) {  // the top layer was judged and reported above
                    print_all_or_none();
                    msg_printf("Layer %i: vwc_sat_mes is given but BD_mes, vwc_fc_mes, vwc_wp_mes or vwc_hw_mes "
                                "is -9999\n",
                                l);
                    std::snprintf(what, sizeof what, "measured soil data of layer %d", l);
                    place(L_BD, what);
                }
                ok = 0;
                continue;
            }
            // The damped-wave soil temperature scales the water content by
            // a capacity of 0.356 - 0.144 x BD, which is positive only
            // below about 2.47 g cm-3; mineral soils lie far below that.
            if (!(sitec->BD_mes[l] > 0.0 && sitec->BD_mes[l] < BD_MAX)) {
                msg_printf("Error in measured soil data in INI file: BD_mes of layer %i is %g g cm-3; it must lie "
                           "above 0 and below %.2f\n",
                           l, sitec->BD_mes[l], BD_MAX);
                std::snprintf(what, sizeof what, "BD_mes of layer %d", l);
                place(L_BD, what);
                ok = 0;
            }
            vwc_sat = sitec->vwc_sat_mes[l];
            vwc_fc = sitec->vwc_fc_mes[l];
            vwc_wp = sitec->vwc_wp_mes[l];
            vwc_hw = sitec->vwc_hw_mes[l];
            BD = sitec->BD_mes[l];
            psi_fc = psi_sat * std::exp(std::log(b) * vwc_sat / vwc_fc);
            psi_wp = psi_sat * std::exp(std::log(b) * vwc_sat / vwc_wp);
        } else {
            // Estimated layer: hygroscopic content where the potential
            // reaches psi_hw, potentials from the class contents, then the
            // contents spaced at least 0.01 apart from the top down.
            vwc_hw = vwc_sat * std::log(b) / std::log(PSI_HW / psi_sat);
            psi_fc = psi_sat * std::exp(std::log(b) * vwc_sat / vwc_fc);
            psi_wp = psi_sat * std::exp(std::log(b) * vwc_sat / vwc_wp);
            if (vwc_sat - vwc_fc < MIN_GAP) vwc_fc = vwc_sat - MIN_GAP;
            if (vwc_fc - vwc_wp < MIN_GAP) vwc_wp = vwc_fc - MIN_GAP;
            if (vwc_wp - vwc_hw < MIN_GAP) vwc_hw = vwc_wp - MIN_GAP;
        }

        const double gap = MIN_GAP - GAP_TOL;
        if (!(vwc_sat - vwc_fc >= gap && vwc_fc - vwc_wp >= gap && vwc_wp - vwc_hw >= gap && vwc_hw >= gap &&
              vwc_sat <= 1.0 + GAP_TOL)) {
            print_line("Error in measured VWC data in INI file");
            print_line("rules: VWC_sat > VWC_fc; VWC_fc > VWC_wp; VWC_wp > VWC_hw; VWC_sat <1.0, VWC_hw>0.01");
            const bool measured = sitec->vwc_sat_mes[l] != NODATA;
            std::snprintf(what, sizeof what,
                          measured ? "measured water contents of layer %d (this line and the next three)"
                                   : "water contents of layer %d from its texture",
                          l);
            place(measured ? L_SAT : L_SAND, what);
            ok = 0;
        }

        // Saturated conductivity from texture [m s-1], then the diffusivity
        // and the field-capacity values of the Clapp-Hornberger curve.
        const double Ksat = 7.05556e-6 * std::pow(10.0, 0.0126 * sand - 0.6 - 0.0064 * clay);
        const double Dsat = b * Ksat * (-100.0 * psi_sat) / vwc_sat;
        const double Kfc = Ksat * std::pow(vwc_fc / vwc_sat, 2.0 * b + 3.0);
        const double Dfc = Dsat * std::pow(vwc_fc / vwc_sat, b + 2.0);

        sitec->soil_b[l] = b;
        sitec->BD[l] = BD;
        sitec->psi_sat[l] = psi_sat;
        sitec->psi_fc[l] = psi_fc;
        sitec->psi_wp[l] = psi_wp;
        sitec->vwc_sat[l] = vwc_sat;
        sitec->vwc_fc[l] = vwc_fc;
        sitec->vwc_wp[l] = vwc_wp;
        sitec->vwc_hw[l] = vwc_hw;
        sitec->hydr_conduct_sat[l] = Ksat;
        sitec->hydr_diffus_sat[l] = Dsat;
        sitec->hydr_conduct_fc[l] = Kfc;
        sitec->hydr_diffus_fc[l] = Dfc;

        if (l == 0) sitec->RCN = sitec->RCN_mes != NODATA ? sitec->RCN_mes : RCN;
    }
    return ok ? 0 : 1;
}
