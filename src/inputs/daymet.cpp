// Weather of one day from the whole-run arrays, with the growing
// degree-day sum and the crop development switches that follow from it.
#include "inputs/inputs.h"

int daymet(const control_struct* ctrl, const metarr_struct* metarr, const siteconst_struct* sitec,
           const epconst_struct* epc, const planting_struct* PLT, const harvesting_struct* HRV,
           const wstate_struct* ws, epvar_struct* epv, metvar_struct* metv, const double* tair_annavg_ptr,
           int metday)
{
    const auto d = static_cast<std::size_t>(metday);
    // The degree-day year is the phenology year: at a southern site it
    // starts half a year after 1 January, with the growing season.
    const int yday = phenology_yday(ctrl->yday, sitec->lat < 0.0);

    metv->prcp = metarr->prcp[d] * 10.0;  // cm -> kg m-2
    metv->tmax = metarr->tmax[d];
    metv->tmin = metarr->tmin[d];
    metv->tavg = metarr->tavg[d];
    metv->tday = metarr->tday[d];
    metv->tnight = (metv->tday + metv->tmin) / 2.0;
    metv->tavg11_ra = metarr->tavg11_ra[d];
    metv->tavg30_ra = metarr->tavg30_ra[d];
    metv->tavg10_ra = metarr->tavg10_ra[d];
    metv->F_temprad = metarr->F_temprad[d];
    metv->F_temprad_ra = metarr->F_temprad_ra[d];

    // Degree days count from the start of the phenology year (1 January at
    // a northern site), or, for a planted crop, from its planting day; with
    // no harvest managed a planted crop restarts each year too.
    if (ctrl->PLT_flag == 0) {
        if (yday == 0) metv->GDD = 0.0;
    } else {
        if (PLT->afterPLT == 0) metv->GDD = 0.0;
        if (HRV->HRV_flag == 0 && yday == 0) metv->GDD = 0.0;
    }
    const bool counting = (ctrl->PLT_flag == 0 && yday > 0) || (ctrl->PLT_flag > 0 && PLT->afterPLT == 1);
    if (counting && metv->tavg > epc->base_temp) metv->GDD += metv->tavg - epc->base_temp;

    epv->flowering = metv->GDD > epc->GDD_fruitalloc ? 1 : 0;
    epv->maturity = metv->GDD > epc->GDD_maturity ? 1 : 0;

    // First day of the met series: the surface soil lies a little way from
    // the recent air temperature toward the long-term mean, further under snow.
    if (metday < 1) {
        const double f = ws->snoww == 0.0 ? 0.1 : 0.2;
        const double tsoil_top = metv->tavg11_ra + (*tair_annavg_ptr - metv->tavg11_ra) * f;
        metv->tsoil_surface = tsoil_top;
        metv->tsoil_surface_pre = tsoil_top;
        metv->tday_pre = (metv->tmax + metv->tmin) / 2.0;
    }

    // The deepest layer stays at the mean annual air temperature of the site.
    metv->tsoil[N_SOILLAYERS - 1] = sitec->tair_annavg;

    metv->vpd = metarr->vpd[d];
    metv->swavgfd = metarr->swavgfd[d];
    metv->par = metarr->par[d];
    metv->dayl = metarr->dayl[d];
    return 0;
}
