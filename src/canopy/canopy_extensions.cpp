// Opt-in canopy extensions, beside the described canopy and never in its
// place (a run without the INI section CANOPY_EXTENSIONS calls none of
// these). Each answers one way in which the described canopy lets more
// water evaporate than the energy at hand allows:
//
// - net longwave: the described energy input of evaporation and
//   transpiration is the absorbed shortwave alone; the surface also loses
//   longwave radiation (FAO-56: Allen et al. 1998, eq. 39);
// - canopy-scale Penman-Monteith: the described transpiration is a
//   leaf-scale Penman-Monteith of the sunlit and the shaded leaves, each
//   with the free-air vapour pressure deficit, times their leaf area, so
//   that its vapour pressure deficit term grows with the leaf area without
//   limit. Here the canopy is one big leaf (Monteith 1965): the leaves'
//   conductances summed over the leaf area, in series with the aerodynamic
//   conductance between the canopy and the air above it (FAO-56 eq. 4), and
//   the energy the canopy absorbs; the canopy conducts at most three times
//   as much as one sunlit leaf (Kelliher et al. 1995);
// - soil surface resistance: the described bare-soil evaporation has a
//   fixed boundary-layer resistance; a drying top soil adds a surface
//   resistance (Sellers et al. 1992) to the potential evaporation on which
//   the described wetting and drying rule acts;
// - interception storage cap: the described interception grows with the
//   rain of the day; a canopy holds at most a storage capacity proportional
//   to its leaf area (Rutter et al. 1971; Gash 1979), here 0.2 mm per unit
//   of projected leaf area index (Dickinson 1984 takes 0.1 mm per unit of
//   the one-sided leaf and stem area; measured capacities of broadleaf and
//   needleleaf canopies are about 0.1-0.3 mm per unit LAI, Llorens &
//   Gallart 2000);
// - shade-leaf conductance: the described conductance gives every leaf the
//   same maximum; shaded leaves, whose specific leaf area is sla_ratio times
//   the sunlit leaves', hold less nitrogen per area and less photosynthetic
//   capacity, and maximum stomatal conductance follows both (Wong et al.
//   1979; Schulze et al. 1994; Korner 1995);
// - logarithmic deficit response: stomatal conductance falls with the
//   logarithm of the vapour pressure deficit (Oren et al. 1999), here
//   between the EPC's opening and closing deficits in place of the
//   described linear ramp.
#include <algorithm>
#include <cmath>

#include "canopy/canopy.h"
#include "base/message.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SIGMA_MJ = 4.903e-9;  // Stefan-Boltzmann constant [MJ K-4 m-2 d-1] (FAO-56)
constexpr double GSC = 0.0820;         // solar constant [MJ m-2 min-1] (FAO-56 eq. 21)
constexpr double SECONDS_PER_DAY = 86400.0;

// Aerodynamic conductance (FAO-56 eq. 4, neutral stability): wind of 2 m
// s-1 (the value FAO-56 recommends where none is measured) 2 m above a
// canopy of height h; zero-plane displacement 2/3 h, roughness lengths of
// momentum 0.123 h and of heat and vapour a tenth of it.
constexpr double WIND = 2.0;                   // [m s-1]
constexpr double VON_KARMAN = 0.41;
constexpr double HEIGHT_WOODY = 20.0;          // a forest canopy [m]
constexpr double HEIGHT_HERBACEOUS = 0.5;      // a grass or crop canopy [m]

// Kelliher et al. (1995): over vegetation types, the largest canopy
// conductance is about three times the largest leaf stomatal conductance,
// and no longer grows with leaf area beyond a projected LAI of about 3
// (Schulze et al. 1994): the lower leaves see less light and the smaller
// vapour pressure deficit of the canopy's own air.
constexpr double CANOPY_TO_LEAF_MAX = 3.0;  // [-]

// Sellers et al. (1992): soil surface resistance exp(8.206 - 4.255 W) s m-1,
// W the top layer's water content as a share of saturation.
constexpr double RSOIL_A = 8.206;
constexpr double RSOIL_B = 4.255;
constexpr double RBL_REF = 107.0;  // the described soil boundary-layer resistance at 20 degC, 101300 Pa [s m-1]
constexpr double P_REF = 101300.0;
constexpr double T_REF = 293.15;
constexpr double CORR_EXP = 1.75;

constexpr double STORAGE_PER_LAI = 0.2;  // canopy storage capacity per unit projected LAI [kg m-2]

// Snow, as the described snow module: shares and latent heats.
constexpr double SNOW_ABS = 0.6;
constexpr double TCOEF = 0.65;   // [kg m-2 degC-1 d-1]
constexpr double LH_FUS = 335.0;   // [kJ kg-1]
constexpr double LH_SUB = 2845.0;  // [kJ kg-1]

double resistance(double g)
{
    return g > 0 ? 1.0 / g : INFINITY;
}

}  // namespace

bool canopy_ext_any(const canopy_ext_struct* ext)
{
    return ext->longwave || ext->canopy_pm || ext->soil_resistance || ext->interception_cap ||
           ext->shade_conductance || ext->vpd_log;
}

int conduct_ext(const canopy_ext_struct* ext, const epconst_struct* epc, const metvar_struct* metv,
                epvar_struct* epv)
{
    // The logarithmic response replaces the described linear multiplier of
    // the deficit in every stomatal conductance (a step, equal deficits, and
    // a closed day are left as described).
    if (ext->vpd_log && epc->vpd_close > epc->vpd_open && epc->vpd_open > 0 && epv->m_vpd > 0) {
        const double vpd = metv->vpd;
        double m = 1.0;
        if (vpd >= epc->vpd_close)
            m = 0.0;
        else if (vpd > epc->vpd_open)
            m = 1.0 - std::log(vpd / epc->vpd_open) / std::log(epc->vpd_close / epc->vpd_open);
        const double f = m / epv->m_vpd;
        epv->m_vpd = m;
        epv->m_final_sun *= f;
        epv->m_final_shade *= f;
        epv->gl_s_sun *= f;
        epv->gl_s_shade *= f;
        const double g = epv->gl_s_sun + epv->gl_c;
        epv->gl_t_wv_sun = g + epv->gl_bl > 0 ? epv->gl_bl * g / (epv->gl_bl + g) : 0.0;
        const double gs = epv->gl_s_shade + epv->gl_c;
        epv->gl_t_wv_shade = gs + epv->gl_bl > 0 ? epv->gl_bl * gs / (epv->gl_bl + gs) : 0.0;
    }
    if (!ext->shade_conductance || !(epv->shade_proj_sla > 0)) return 0;
    // Shaded leaves hold the leaf nitrogen of a larger area (their specific
    // leaf area is sla_ratio times the sunlit one), and maximum stomatal
    // conductance follows photosynthetic capacity and leaf nitrogen per area
    // (Wong et al. 1979; Schulze et al. 1994): their maximum conductance is
    // the sunlit leaves' times the ratio of their nitrogen per area.
    const double n_ratio = epv->sun_proj_sla / epv->shade_proj_sla;
    epv->gl_s_shade *= n_ratio;
    const double g = epv->gl_s_shade + epv->gl_c;
    epv->gl_t_wv_shade = g + epv->gl_bl > 0 ? epv->gl_bl * g / (epv->gl_bl + g) : 0.0;
    return 0;
}

double aerodynamic_conductance(int woody)
{
    const double h = woody ? HEIGHT_WOODY : HEIGHT_HERBACEOUS;
    const double z = h + 2.0;
    const double d = 2.0 / 3.0 * h;
    const double zom = 0.123 * h;
    const double zoh = 0.1 * zom;
    const double ra = std::log((z - d) / zom) * std::log((z - d) / zoh) / (VON_KARMAN * VON_KARMAN * WIND);
    return 1.0 / ra;
}

double net_longwave(const metvar_struct* metv, double lat, double elev, int yday)
{
    // clear-sky shortwave from the extraterrestrial radiation (FAO-56 eqs. 21-25, 37)
    const double j = yday + 1.0;
    const double phi = lat * PI / 180.0;
    const double dr = 1.0 + 0.033 * std::cos(2.0 * PI * j / 365.0);
    const double delta = 0.409 * std::sin(2.0 * PI * j / 365.0 - 1.39);
    const double x = std::clamp(-std::tan(phi) * std::tan(delta), -1.0, 1.0);
    const double ws = std::acos(x);
    const double ra = 24.0 * 60.0 / PI * GSC * dr *
                      (ws * std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::sin(ws));
    const double rso = (0.75 + 2e-5 * elev) * ra;                // [MJ m-2 d-1]
    const double rs = metv->swavgfd * metv->dayl * 1e-6;          // [MJ m-2 d-1]
    // cloudiness from the day's shortwave against the clear sky; a polar
    // night has no shortwave to tell it: half-cloudy
    const double rel = rso > 0 ? std::clamp(rs / rso, 0.25, 1.0) : 0.5;
    const double ea = std::max(0.0, sat_vapour_pressure(metv->tday) - metv->vpd) * 1e-3;  // [kPa]
    const double tmax = metv->tmax + 273.16, tmin = metv->tmin + 273.16;
    const double emis = std::max(0.0, 0.34 - 0.14 * std::sqrt(ea));
    const double rnl = SIGMA_MJ * (std::pow(tmax, 4) + std::pow(tmin, 4)) / 2.0 * emis * (1.35 * rel - 0.35);
    return std::max(0.0, rnl) * 1e6 / SECONDS_PER_DAY;  // the day's mean flux [W m-2]
}

int canopy_ext_energy(const canopy_ext_struct* ext, const metvar_struct* metv, const siteconst_struct* sitec,
                      int yday, canopy_energy_struct* e)
{
    e->lw_canopy = e->lw_ground = 0.0;
    if (!ext->longwave) return 0;
    const double rnl = net_longwave(metv, sitec->lat, sitec->elev, yday);
    if (!std::isfinite(rnl)) {
        msg_printf("ERROR: net longwave radiation is not a number on day %d, canopy_ext_energy()\n", yday);
        return 1;
    }
    // The canopy and the ground lose longwave in the shares in which they
    // absorb the shortwave.
    const double sw = metv->swabs + metv->swtrans;
    const double canopy_share = sw > 0 ? metv->swabs / sw : 0.0;
    e->lw_canopy = rnl * canopy_share;
    e->lw_ground = rnl * (1.0 - canopy_share);
    return 0;
}

int prcp_route_ext(const canopy_ext_struct* ext, const metvar_struct* metv, double precip_int_coef, double all_lai,
                   double proj_lai, wflux_struct* wf)
{
    const double prcp = metv->prcp;
    double max_int = precip_int_coef * prcp * all_lai;
    if (ext->interception_cap) max_int = std::min(max_int, STORAGE_PER_LAI * proj_lai);
    if (metv->tavg > 0) {
        wf->prcp_to_canopyw = std::min(max_int, prcp);
        wf->prcp_to_soilw = prcp - wf->prcp_to_canopyw;
    } else {
        wf->prcp_to_snoww = prcp;
    }
    return 0;
}

int snowmelt_ext(const canopy_energy_struct* e, const metvar_struct* metv, wflux_struct* wf, double snoww)
{
    // absorbed shortwave of the day [kJ m-2 d-1]
    const double rn = metv->swtrans * metv->dayl * SNOW_ABS * 0.001;
    if (metv->tavg > 0) {
        // Melt as described: its temperature and radiation terms are an
        // index calibrated together, not an energy budget.
        double melt = TCOEF * (metv->tmax + metv->tmin) / 2.0 + rn / LH_FUS;
        if (melt > snoww) melt = snoww;
        wf->snoww_to_soilw = melt;
    } else {
        // Sublimation is the snow's radiation budget of the day: the
        // absorbed shortwave less the ground's net longwave loss over the
        // whole day.
        const double budget = std::max(0.0, rn - e->lw_ground * SECONDS_PER_DAY * 0.001);
        wf->snoww_subl = std::min(budget / LH_SUB, snoww);
    }
    return 0;
}

int baresoil_evap_ext(const canopy_ext_struct* ext, const canopy_energy_struct* e, const metvar_struct* metv,
                      const siteconst_struct* sitec, const epvar_struct* epv, wflux_struct* wf, double* dsr_ptr)
{
    double dsr = *dsr_ptr;
    const double rcorr = 1.0 / (P_REF * std::pow((metv->tday + 273.15) / T_REF, CORR_EXP) / metv->pa);
    const double rbl = RBL_REF * rcorr;
    double rsoil = 0.0;
    if (ext->soil_resistance) {
        const double w = std::clamp(epv->vwc[0] / sitec->vwc_sat[0], 0.0, 1.0);
        rsoil = std::exp(RSOIL_A - RSOIL_B * w);
    }
    pmet_struct pmet{};
    pmet.ta = metv->tday;
    pmet.pa = metv->pa;
    pmet.vpd = metv->vpd;
    pmet.irad = std::max(0.0, metv->swtrans - e->lw_ground);
    pmet.rv = rbl + rsoil;
    pmet.rh = rbl;
    double rate = 0.0;
    penmon(&pmet, 0, &rate);
    const double pot_evap = rate * metv->dayl;
    wf->pot_evap = pot_evap;

    // The described wetting and drying rule acts on the potential through
    // the surface resistance.
    const double rain = wf->prcp_to_soilw;
    double evap;
    if (rain >= pot_evap) {
        dsr = 0.0;
        evap = 0.6 * pot_evap;
    } else {
        dsr += 1.0;
        evap = 0.3 / (dsr * dsr) * pot_evap;
        if (rain > evap) {
            evap = rain;
            dsr -= 1.0;
        }
    }
    wf->soilw_evap = evap;
    *dsr_ptr = dsr;
    return 0;
}

int canopy_et_ext(const canopy_ext_struct* ext, const canopy_energy_struct* e, const epconst_struct* epc,
                  const metvar_struct* metv, epvar_struct* epv, wflux_struct* wf)
{
    int status = 0;
    const double dayl = metv->dayl;
    const double intercepted = wf->prcp_to_canopyw;
    const double ga = ext->canopy_pm ? aerodynamic_conductance(epc->woody) : INFINITY;
    const double ra = ext->canopy_pm ? 1.0 / ga : 0.0;

    pmet_struct pmet{};
    pmet.ta = metv->tday;
    pmet.pa = metv->pa;
    pmet.vpd = metv->vpd;

    // Transpiration over `seconds` of daylight [kg m-2].
    auto transpiration = [&](double seconds) {
        double t = 0.0;
        if (ext->canopy_pm) {
            // one big leaf: the sunlit and shaded leaf conductances summed
            // over their areas, at most three sunlit leaves' (the day's
            // multipliers included), the aerodynamic resistance in series
            const double gc = std::min(epv->plaisun * epv->gl_t_wv_sun + epv->plaishade * epv->gl_t_wv_shade,
                                       CANOPY_TO_LEAF_MAX * epv->gl_t_wv_sun);
            pmet.rv = resistance(gc) + ra;
            pmet.rh = resistance(epv->gc_sh) + ra;
            pmet.irad = std::max(0.0, metv->swabs - e->lw_canopy);
            if (penmon(&pmet, 0, &t) != 0) status = 1;
            return std::max(0.0, t) * seconds;
        }
        // the described leaf-scale sum, with the canopy's longwave spread
        // over its leaf area
        const double lw_leaf = epv->proj_lai > 0 ? e->lw_canopy / epv->proj_lai : 0.0;
        pmet.rv = resistance(epv->gl_t_wv_sun);
        pmet.rh = resistance(epv->gl_sh);
        pmet.irad = std::max(0.0, metv->swabs_per_plaisun - lw_leaf);
        if (penmon(&pmet, 0, &t) != 0) status = 1;
        const double sun = t * seconds * epv->plaisun;
        pmet.rv = resistance(epv->gl_t_wv_shade);
        pmet.irad = std::max(0.0, metv->swabs_per_plaishade - lw_leaf);
        if (penmon(&pmet, 0, &t) != 0) status = 1;
        return sun + t * seconds * epv->plaishade;
    };

    double trans = 0.0, cwe = 0.0;
    if (intercepted != 0) {
        pmet.rv = resistance(epv->gc_e_wv) + ra;
        pmet.rh = resistance(epv->gc_sh) + ra;
        pmet.irad = std::max(0.0, metv->swabs - e->lw_canopy);
        double rate = 0.0;
        if (penmon(&pmet, 0, &rate) != 0) status = 1;
        if (rate > 0 && intercepted / rate <= dayl) {
            cwe = intercepted;
            trans = transpiration(dayl - intercepted / rate);
        } else {
            cwe = rate > 0 ? rate * dayl : 0.0;
        }
    } else {
        trans = transpiration(dayl);
    }
    if (status) msg_printf("ERROR: penmon() in canopy_et_ext()\n");
    wf->soilw_trans_SUM = epv->m_soilstress * trans;
    wf->canopyw_evap = cwe;
    wf->canopyw_to_soilw = intercepted - cwe;
    return status;
}
