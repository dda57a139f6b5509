// One simulated day of any run driver: the modules in their fixed daily
// order, then the control-file line, the outputs and the annual sums.
#include "run/simulate_day.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/message.h"
#include "canopy/canopy.h"
#include "growth/growth.h"
#include "inputs/inputs.h"
#include "management/management.h"
#include "phenology/phenology.h"
#include "run/check_balance.h"
#include "run/cnw_summary.h"
#include "run/driver_setup.h"
#include "run/output_check.h"
#include "run/output_write.h"
#include "run/precision_control.h"
#include "soil/soil.h"

namespace {

// Runs a module only while no module has failed today; a failure prints
// the caller's line naming the module and stops every later module.
struct step {
    driver_struct* d;
    // Works on the shared flag d->ok, which it clears on a non-zero status but never sets again,
    // so one failure holds for the rest of the day.
    bool operator()(int status, const char* message) const
    {
        if (status != 0) {
            msg_printf("%s\n", message);
            d->ok = 0;
        }
        return d->ok != 0;
    }
};

// A macro and not a function, because the module call is an argument: a function would have it
// evaluated before d->ok could be tested, and the module would run after a failure. It needs d and
// run in scope. The do-while makes it a single statement, so it can stand unbraced under an if,
// even one with an else.
#define RUN(call, message)            \
    do {                              \
        if (d->ok) run((call), message); \
    } while (0)

// Photosynthesis of one leaf class: the caller's set-up of the record, the
// call, and the gross photosynthesis flux of the day [kgC m-2 d-1].
void leaf_class_psn(driver_struct* d, psn_struct* psn, double proj_sla, double ppfd, double gl_t_wv, double dlmr,
                    double plai, double* assim, double* psn_to_cpool)
{
    // The assimilation A is net of the leaf respiration dlmr, so dlmr is added back for the gross
    // flux. With A = 10, dlmr = 1, plai = 2 and a daylight of 40000 s, the flux is 11 x 2 x 40000
    // x 1.2011e-08 = 0.0106 kgC m-2 d-1.
    const metvar_struct& m = d->metv;
    psn->c3 = d->epc.c3_flag;
    psn->co2 = m.co2;
    psn->pa = m.pa;
    psn->t = m.tday;
    // Leaf nitrogen per leaf area, from the area per unit of carbon and the carbon per unit of
    // nitrogen: proj_sla = 20 and leaf_cn = 25 give 1 / 500 = 0.002. Neither factor may be zero.
    psn->lnc = 1.0 / (proj_sla * d->epc.leaf_cn);
    psn->flnr = d->epc.flnr;
    psn->flnp = d->epc.flnp;
    psn->ppfd = ppfd;
    // leaf conductance to water vapour [m s-1] -> to CO2 [umol m-2 s-1 Pa-1]:
    // 1.6 (diffusivity ratio) x 8.3143 (gas constant) = 13.30288
    psn->g = gl_t_wv * 1000000.0 / ((m.tday + 273.15) * 13.30288);
    psn->dlmr = dlmr;
    // On failure the function returns before it writes assim and the flux, and clears d->ok
    // itself, since it has no status to hand to RUN.
    if (photosynthesis(&d->epc, &d->metv, psn, &d->psn_terms) != 0) {
        msg_printf("Error in photosynthesis() from vesk()\n");
        d->ok = 0;
        return;
    }
    *assim = psn->A;
    // umol CO2 m-2 s-1 -> kgC m-2 d-1 over the daylight period
    *psn_to_cpool = (*assim + dlmr) * plai * m.dayl * 1.2011e-08;
}

// Clears the results of the last day with photosynthesis, so they do not linger in the record. The
// other inputs, such as co2, t and ppfd, keep their former values.
void no_photosynthesis(psn_struct* psn)
{
    psn->Ci = psn->lnc = psn->g = psn->dlmr = psn->Vmax = psn->Jmax = psn->A = 0.0;
}

// Spinup years whose days go to the control file: the first hundred and
// five windows of nine years further on.
bool spinup_control_year(int spinyears)
{
    // Both ends of a window count: 301 to 309, 501 to 509, 701 to 709 and 901 to 909 are true,
    // while 300 and 310 are false.
    if (spinyears <= 99) return true;
    for (int start : {301, 501, 701, 901})
        if (spinyears >= start && spinyears <= start + 8) return true;
    return false;
}

// Adds the day to the sums that start_year sets to zero. The factor 1000 turns the summary's
// kilograms into grams.
void annual_sums(driver_struct* d)
{
    const summary_struct& s = d->summary;
    // A running maximum, not a sum.
    if (d->epv.proj_lai > d->annmaxlai) d->annmaxlai = d->epv.proj_lai;
    d->annet += d->wf.evapotransp;
    // Both ways in which water leaves the layer with index 5 count, percolation and diffusion.
    d->anndeeppercol += d->wf.soilw_percolated[5] + d->wf.soilw_diffused[5];
    d->annnpp += 1000 * s.daily_npp;
    d->annnee += 1000 * s.daily_nee;
    d->annnbp += 1000 * s.daily_nbp;
    d->annprcp += d->metv.prcp;
    // Each day adds its share of the yearly mean, so the value is a mean only after the last day:
    // at a constant 10 degrees it stands near 5 at midyear and reaches 10 at the end.
    d->anntavg += d->metv.tavg / NDAYS_OF_YEAR;
    d->ann_Cchange_SNSC += 1000 * s.Cchange_SNSC;
    d->ann_Cchange_THN += 1000 * s.Cchange_THN;
    d->ann_Cchange_MOW += 1000 * s.Cchange_MOW;
    d->ann_Cchange_HRV += 1000 * s.Cchange_HRV;
    d->ann_Cchange_PLG += 1000 * s.Cchange_PLG;
    d->ann_Cchange_GRZ += 1000 * s.Cchange_GRZ;
    d->ann_Cchange_FRZ += 1000 * s.Cchange_FRZ;
    d->ann_Cchange_PLT += 1000 * s.Cchange_PLT;
    d->ann_Nplus_GRZ += 1000 * s.Nplus_GRZ;
    d->ann_Nplus_FRZ += 1000 * s.Nplus_FRZ;
}

}  // namespace

// Needs simyr and phase to be set already, as they choose the CO2 and the deposition of the year.
// simulate_day then reads metv.co2 and daily_ndep unchanged on each day.
void start_year(driver_struct* d)
{
    d->annmaxlai = d->annet = d->anndeeppercol = d->annnpp = d->annnee = d->annnbp = d->annprcp = d->anntavg = 0;
    d->ann_Cchange_SNSC = d->ann_Cchange_THN = d->ann_Cchange_MOW = d->ann_Cchange_HRV = d->ann_Cchange_PLG = 0;
    d->ann_Cchange_GRZ = d->ann_Cchange_FRZ = d->ann_Cchange_PLT = d->ann_Nplus_GRZ = d->ann_Nplus_FRZ = 0;
    d->curmonth = 0;
    // Restarts the yearly maximum that simulate_day raises after radtrans.
    d->epv.ytd_maxplai = 0;
    d->epv.maturity = 0;
    d->epv.flowering = 0;
    // The spinup runs under the constant CO2 and N deposition.
    const bool yearly = d->phase != PHASE_SPINUP;
    // simyr indexes the yearly array, so it must lie within the years read; the constant is used
    // when the CO2 does not vary.
    d->metv.co2 = yearly && d->co2.varco2 ? d->co2.co2ppm_array[d->simyr] : d->co2.co2ppm;
    // The division applies to either choice: the yearly deposition is spread evenly over the days.
    d->daily_ndep = (yearly && d->ndep.varndep ? d->ndep.ndep_array[d->simyr] : d->ndep.ndep) / NDAYS_OF_YEAR;
}

// The modules first fill the day's fluxes, then the three state updates move them into the pools;
// management, mortality, senescence and soil mineral nitrogen follow on the updated pools, and the
// balance checks close the day. A failure skips the later modules but does not leave the function.
// The caller sets simyr, metyr and yday beforehand.
void simulate_day(driver_struct* d, veskout_struct* veskout)
{
    step run{d};
    control_struct& c = d->ctrl;
    const bool managed = d->phase != PHASE_SPINUP;  // no management during the spinup
    metvar_struct& m = d->metv;
    epvar_struct& v = d->epv;

    // The modules are given the control record and not the driver, so the driver's clock is copied
    // into it before the first of them runs.
    c.simyr = d->simyr;
    c.yday = d->yday;
    c.spinyears = d->phase == PHASE_SPINUP ? d->spinyears : 0;

    // Precision control repeated on an unchanged state changes nothing, and
    // no pool changes between the evening's call and the next morning: the
    // morning call matters on a driver's first day only, after its set-up.
    if (d->first_balance)
        RUN(precision_control(&d->ws, &d->cs, &d->ns), "Error in call to precision_control() from vesk()");
    // Index of the day in the whole meteorological series: metyr = 2 and yday = 10 give two full
    // years plus 10.
    d->metday = d->metyr * NDAYS_OF_YEAR + d->yday;
    // Must come before any module writes a flux. Steps skipped below, such as snowmelt without
    // snow or photosynthesis without leaves, write nothing and rely on their fluxes being zero
    // already.
    clear_runs(d->flux_clear.data(), d->flux_clear.size());

    // Comes ahead of daymet and multilayer_rootdepth, which take the planting and harvest records.
    if (managed && d->calendar)
        RUN(management(&c, &d->FRZ, &d->GRZ, &d->HRV, &d->MOW, &d->PLT, &d->PLG, &d->THN, &d->IRG),
            "Error in management days() from vesk()");
    RUN(multilayer_hydrolparams(&d->sitec, &d->ws, &v, &m, d->soil_potential_out),
        "Error in multilayer_hydrolparams() from vesk()");
    RUN(daymet(&c, d->metarr, &d->sitec, &d->epc, &d->PLT, &d->HRV, &d->ws, &v, &m, &d->tair_annavg, d->metday),
        "Error in daymet() from vesk()");
    RUN(multilayer_tsoil(d->yday, &d->epc, &d->sitec, &d->ws, &m, &v, &d->column),
        "Error in multilayer_tsoil() from vesk()");
    // Picks the phenology of this day, so it precedes phenology and the test of remdays_litfall.
    RUN(dayphen(&d->phenarr, &d->phen, d->metday, d->metyr), "Error in dayphen() from vesk()");
    // Set on the last day of litterfall only. It is passed to the carbon and nitrogen state
    // updates and decides whether annual_rates runs.
    d->annual_alloc = d->phen.remdays_litfall == 1 ? 1 : 0;

    RUN(phenology(&c, &d->epc, &d->phen, &v, &d->cs, &d->cf, &d->ns, &d->nf), "Error in phenology() from vesk()");
    RUN(multilayer_rootdepth(&c, &d->epc, &d->sitec, &d->phen, &d->PLT, &d->HRV, &v, &d->ns, &d->roots),
        "Error in multilayer_rootdepth() from vesk()");
    RUN(radtrans(&d->cs, &d->epc, &m, &v, d->sitec.sw_alb), "Error in radtrans() from vesk()");
    if (v.proj_lai > v.ytd_maxplai) v.ytd_maxplai = v.proj_lai;

    if (!d->extended) {
        if (m.prcp != 0) RUN(prcp_route(&m, d->epc.int_coef, v.all_lai, &d->wf), "Error in prcp_route() from vesk()");
        if (d->ws.snoww != 0) RUN(snowmelt(&m, &d->wf, d->ws.snoww), "Error in snowmelt() from vesk()");
        RUN(baresoil_evap(&m, &d->wf, &v.dsr, &d->air), "Error in baresoil_evap() from vesk()");
        RUN(conduct_calc(&c, &m, &d->epc, &d->sitec, &v, d->simyr, &d->air), "Error in conduct_calc() from vesk()");
        RUN(maint_resp(&d->cs, &d->ns, &d->epc, &m, &d->cf, &v), "Error in m_resp() from vesk()");
        // Without leaves or daylight the canopy step is left out and its fluxes stay as cleared in
        // the morning.
        if (d->cs.leafc != 0 && m.dayl != 0)
            RUN(canopy_et(&d->epc, &m, &v, &d->wf, &d->air), "Error in canopy_et() from vesk()");
    } else {
        // The opt-in canopy extensions in place of the same four steps.
        const canopy_ext_struct& x = d->canopy_ext;
        // Lives for this day only: canopy_ext_energy fills it, and the snowmelt, bare soil and
        // canopy steps below read it, so that call must stay first.
        canopy_energy_struct e{};
        RUN(canopy_ext_energy(&x, &m, &d->sitec, d->yday, &e), "Error in canopy_ext_energy() from vesk()");
        if (m.prcp != 0)
            RUN(prcp_route_ext(&x, &m, d->epc.int_coef, v.all_lai, v.proj_lai, &d->wf),
                "Error in prcp_route_ext() from vesk()");
        if (d->ws.snoww != 0) RUN(snowmelt_ext(&e, &m, &d->wf, d->ws.snoww), "Error in snowmelt_ext() from vesk()");
        RUN(baresoil_evap_ext(&x, &e, &m, &d->sitec, &v, &d->wf, &v.dsr), "Error in baresoil_evap_ext() from vesk()");
        RUN(conduct_calc(&c, &m, &d->epc, &d->sitec, &v, d->simyr, &d->air), "Error in conduct_calc() from vesk()");
        // Follows conduct_calc because it works on the same record v that call has just filled,
        // and precedes canopy_et_ext, which takes v in turn.
        RUN(conduct_ext(&x, &d->epc, &m, &v), "Error in conduct_ext() from vesk()");
        RUN(maint_resp(&d->cs, &d->ns, &d->epc, &m, &d->cf, &v), "Error in m_resp() from vesk()");
        if (d->cs.leafc != 0 && m.dayl != 0)
            RUN(canopy_et_ext(&x, &e, &d->epc, &m, &v, &d->wf), "Error in canopy_et_ext() from vesk()");
    }

    // Photosynthesis of the sunlit and the shaded leaves, not under a snow
    // cover deeper than the limit (a not-a-number snow depth blocks it).
    if (d->cs.leafc != 0 && d->phen.remdays_curgrowth != 0 && m.dayl != 0 && d->ws.snoww <= d->GSI.snowcover_limit) {
        // The flag is tested by hand because leaf_class_psn returns nothing and so cannot go
        // through RUN. A failure of the sunlit class also stops the shaded one.
        if (d->ok)
            leaf_class_psn(d, &d->psn_sun, v.sun_proj_sla, m.ppfd_per_plaisun, v.gl_t_wv_sun, v.dlmr_area_sun,
                           v.plaisun, &v.assim_sun, &d->cf.psnsun_to_cpool);
        if (d->ok)
            leaf_class_psn(d, &d->psn_shade, v.shade_proj_sla, m.ppfd_per_plaishade, v.gl_t_wv_shade,
                           v.dlmr_area_shade, v.plaishade, &v.assim_shade, &d->cf.psnshade_to_cpool);
    } else {
        // Keeps an earlier day's assimilation from standing as today's. The two fluxes to cpool
        // are not set here: they rely on the clearing in the morning.
        v.assim_sun = v.assim_shade = 0;
        no_photosynthesis(&d->psn_sun);
        no_photosynthesis(&d->psn_shade);
        v.m_ppfd_sun = v.m_ppfd_shade = 0;
    }

    RUN(waterstress_days(d->phen.yday, &d->phen, &v, &d->epc), "Error in waterstress_days() from vesk()");
    RUN(multilayer_transpiration(&c, &d->sitec, &v, &d->ws, &d->wf), "Error in multilayer_transpiration() from vesk()");

    // Set after the morning's clearing, which would wipe them, and before the allocation shares
    // out the nitrogen. Both are yearly amounts split evenly over the days.
    d->nf.ndep_to_sminn = d->daily_ndep;
    d->nf.nfix_to_sminn = d->epc.nfix / NDAYS_OF_YEAR;

    // Shares the record nt with the allocation that follows, so the two may not change places.
    RUN(decomp(&m, &d->epc, &v, &d->sitec, &d->cs, &d->cf, &d->ns, &d->nf, &d->nt, d->trace_gas_out),
        "Error in decomp() from vesk.c");
    // The variant with naddfrac is kept to spinup years that add nitrogen; every other day takes
    // the plain allocation.
    if (d->phase == PHASE_SPINUP && d->spinup_nadd)
        RUN(spinup_daily_allocation(&d->epc, &d->sitec, &d->cf, &d->cs, &d->nf, &d->ns, &v, &d->nt, d->naddfrac),
            "Error in daily_allocation() from vesk.c");
    else
        RUN(daily_allocation(&d->epc, &d->sitec, &d->cf, &d->cs, &d->nf, &d->ns, &v, &d->nt),
            "Error in daily_allocation() from vesk.c");
    if (d->annual_alloc) RUN(annual_rates(&d->epc, &v), "Error in annual_rates() from vesk()");
    // Works from the day's carbon fluxes, so it comes after the allocation.
    RUN(growth_resp(&d->epc, &d->cf), "Error in daily_growth_resp() from vesk.c");

    // Soil water: the transient phase takes the groundwater first.
    if (d->phase == PHASE_TRANSIENT)
        RUN(groundwater(&c, &d->sitec, &v, &d->ws, &d->wf), "Error in groundwater() from vesk()");
    // Ahead of the soil water step, so that irrigation water takes part in the same day's movement
    // through the layers.
    if (managed && d->calendar) RUN(irrigation(&c, &d->IRG, &d->ws, &d->wf), "Error in irrigation() from vesk()");
    RUN(multilayer_hydrolprocess(&c, &d->sitec, &d->epc, &v, &d->ws, &d->wf, &d->column),
        "Error in multilayer_hydrolprocess() from vesk()");
    // The complement of the test above: groundwater runs once a day in any phase, and only its
    // place in the order differs.
    if (d->phase != PHASE_TRANSIENT)
        RUN(groundwater(&c, &d->sitec, &v, &d->ws, &d->wf), "Error in groundwater() from vesk()");

    // From here on the pools change. Every flux meant for these three updates must be complete by
    // now, since one written later is not moved by them today.
    RUN(daily_water_state_update(&d->wf, &d->ws), "Error in daily_water_state_update() from vesk()");
    RUN(daily_carbon_state_update(&d->cf, &d->cs, d->annual_alloc, d->epc.woody, d->epc.evergreen),
        "Error in daily_carbon_state_update() from vesk()");
    RUN(daily_nitrogen_state_update(&d->epc, &d->nf, &d->ns, d->annual_alloc, d->epc.woody, d->epc.evergreen),
        "Error in daily_nitrogen_state_update() from vesk()");

    // Each of these modules takes both the fluxes and the pools, and changes the pools itself, as
    // the state updates have already run.
    if (managed && d->events) {
        RUN(planting(&c, &d->epc, &d->PLT, &d->cf, &d->nf, &d->cs, &d->ns), "Error in planting() from vesk()");
        RUN(thinning(&c, &d->epc, &d->THN, &d->cf, &d->nf, &d->wf, &d->cs, &d->ns, &d->ws),
            "Error in thinning() from vesk()");
        RUN(mowing(&c, &d->epc, &d->MOW, &d->cf, &d->nf, &d->wf, &d->cs, &d->ns, &d->ws), "Error in mowing() from vesk()");
        RUN(grazing(&c, &d->epc, &d->GRZ, &d->cf, &d->nf, &d->wf, &d->cs, &d->ns, &d->ws),
            "Error in grazing() from vesk()");
        RUN(harvesting(&c, &d->epc, &d->HRV, &d->cf, &d->nf, &d->wf, &d->cs, &d->ns, &d->ws),
            "Error in harvesting() from vesk()");
        RUN(ploughing(&c, &d->epc, &d->sitec, &m, &v, &d->PLG, &d->cf, &d->nf, &d->wf, &d->cs, &d->ns, &d->ws),
            "Error in ploughing() from vesk()");
        RUN(fertilizing(&c, &d->FRZ, &d->cs, &d->ns, &d->cf, &d->nf), "Error in fertilizing() from vesk()");
    }
    if (managed) {
        // Cut-down non-woody biomass still lying on the site.
        const cstate_struct& s = d->cs;
        // Rebuilt from the twelve pools each day, four litter classes for each of harvest, mowing
        // and thinning. It is a total and not a stock of its own, so adding it to those pools
        // would count the carbon twice.
        d->cs.CTDBc = s.litr1c_strg_HRV + s.litr1c_strg_MOW + s.litr1c_strg_THN + s.litr2c_strg_HRV +
                      s.litr2c_strg_MOW + s.litr2c_strg_THN + s.litr3c_strg_HRV + s.litr3c_strg_MOW +
                      s.litr3c_strg_THN + s.litr4c_strg_HRV + s.litr4c_strg_MOW + s.litr4c_strg_THN;
    }

    RUN(mortality(&c, &d->epc, &d->cs, &d->cf, &d->ns, &d->nf, d->simyr), "Error in mortality() from vesk()");
    RUN(senescence(&d->epc, &d->GRZ, &d->cs, &d->cf, &d->ns, &d->nf, &v), "Error in senescence() from vesk()");
    RUN(multilayer_sminn(&d->epc, &d->sitec, &v, &d->ns, &d->nf, &d->ws, &d->wf),
        "Error in multilayer_sminn() from vesk()");
    // Must come before the balance checks: they fail on a negative stock, and round-off can leave
    // a pool slightly below zero.
    RUN(precision_control(&d->ws, &d->cs, &d->ns), "Error in call to precision_control() from vesk()");

    // The checks stand outside RUN because their message also carries metday. On the first day
    // first_balance is set, as there is no balance of a previous day to compare with; afterwards
    // old_wbalance carries it from day to day.
    if (d->ok && check_water_balance(&d->ws, d->first_balance, &d->old_wbalance)) {
        msg_printf("Error in check_water_balance() from vesk()\n%d\n", d->metday);
        d->ok = 0;
    }
    if (d->ok && check_carbon_balance(&d->cs, d->first_balance, &d->old_cbalance)) {
        msg_printf("Error in check_carbon_balance() from vesk()\n%d\n", d->metday);
        d->ok = 0;
    }
    if (d->ok && check_nitrogen_balance(&d->ns, d->first_balance, &d->old_nbalance)) {
        msg_printf("Error in check_nitrogen_balance() from vesk()\n%d\n", d->metday);
        d->ok = 0;
    }
    // Comes after every change to the pools and fluxes, and before the output check and
    // annual_sums, which use its results.
    RUN(cnw_summary(d->yday, &d->cs, &d->cf, &d->ns, &d->nf, &d->wf, &v, &d->summary, d->events),
        "Error in cnw_summary() from vesk()");
    RUN(check_output_values(d), "Error in check_output_values() from vesk()");

    // Outputs and annual sums, also on a day on which a module failed.
    if (c.onscreen && (d->phase == PHASE_NORMAL || (d->phase == PHASE_SPINUP && spinup_control_year(d->spinyears))))
        control_line(d, veskout);
    // The spinup writes daily outputs but keeps no annual sums; the transient phase does the
    // reverse, and a normal run does both.
    if (d->phase != PHASE_TRANSIENT) daily_outputs(d, veskout);
    if (d->phase != PHASE_SPINUP) annual_sums(d);
    // Cleared last, because the morning's precision control and the three balance checks all read
    // it during the first day.
    d->first_balance = 0;
}
