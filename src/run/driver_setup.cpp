// Set-up of a run driver: copies of the inputs, the log header, the output
// arrays, the once-per-run modules and the state of the first day.
#include "run/driver_setup.h"

#include <cstdio>
#include <string>

#include "base/message.h"
#include "canopy/canopy.h"
#include "inputs/inputs.h"
#include "phenology/phenology.h"
#include "run/firstday.h"
#include "run/make_zero_flux_struct.h"
#include "run/output_check.h"
#include "run/output_map_init.h"
#include "run/output_write.h"
#include "run/restart_io.h"
#include "run/zero_srcsnk.h"

namespace {

void logf(const veskout_struct* out, const char* text)
{
    if (out->log_file.ptr) std::fputs(text, out->log_file.ptr);
}

// Run header block of the log: the top-layer soil constants, the soil
// methods and where the phenology, mortality, conductance, management and
// groundwater data come from. The spinup wording names the transient phase,
// in which the yearly data take effect.
void write_run_header(const driver_struct* d, const veskout_struct* out)
{
    std::FILE* log = out->log_file.ptr;
    const bool spin = d->phase == PHASE_SPINUP;
    const control_struct& c = d->ctrl;
    const siteconst_struct& s = d->sitec;
    const epconst_struct& e = d->epc;
    if (log) {
        std::fprintf(log, "%s\n \n", spin ? "SPINUP RUN" : "NORMAL RUN");
        std::fprintf(log, "Critical SWC (m3/m3) and PSI (MPa) values of top soil layer \n");
        std::fprintf(log, "saturation:                    %12.3f%12.4f\n", s.vwc_sat[0], s.psi_sat[0]);
        std::fprintf(log, "field capacity:                %12.3f%12.4f\n", s.vwc_fc[0], s.psi_fc[0]);
        std::fprintf(log, "wilting point:                 %12.3f%12.4f\n", s.vwc_wp[0], s.psi_wp[0]);
        std::fprintf(log, "hygroscopic water:             %12.3f%12.4f\n", s.vwc_hw[0], s.psi_hw);
        std::fprintf(log, "bulk density:                  %12.3f\n", s.BD[0]);
        std::fprintf(log, "Clapp-Hornberger b parameter:  %12.3f\n", s.soil_b[0]);
        std::fprintf(log, " \n");
        std::fprintf(log, "Soil calculation methods\n");
        std::fprintf(log, "%s\n", e.SHCM_flag == 0 ? "hydrology   - Vimo" : "hydrology   - DSSAT");
        std::fprintf(log, "%s\n", e.STCM_flag == 0 ? "temperature - Vimo" : "temperature - DSSAT");
        std::fprintf(log, "\n");
        std::fprintf(log, "Data sources\n");
    }
    const char* varying = spin ? "annual varying (in transient phase)" : "annual varying";
    if (e.phenology_flag == 0) {
        if (log) std::fprintf(log, "SGS data - %s\n", c.varSGS_flag ? varying : "constant");
        if (c.varSGS_flag)
            msg_printf(spin ? "INFORMATION: reading onday_transient.txt: annual varying SGS data in transient phase\n"
                             : "INFORMATION: reading onday_normal.txt: annual varying SGS data\n");
        if (log) std::fprintf(log, "EGS data - %s\n", c.varEGS_flag ? varying : "constant");
        if (c.varEGS_flag && spin)
            msg_printf("INFORMATION: reading offday_transient.txt: annual varying EGS data in transient phase\n");
    } else if (log) {
        const char* method = c.GSI_flag ? "GSI method" : "original method";
        std::fprintf(log, "SGS data - %s\n", method);
        std::fprintf(log, "EGS data - %s\n", method);
    }
    if (log) {
        if (c.varWPM_flag)
            std::fprintf(log, "%s\n", spin ? "WPM data- annual varying (in transient phase)" : "WPM data - annual varying");
        else
            std::fprintf(log, "WPM data - constant \n");
        std::fprintf(log, "MSC data - %s\n", c.varMSC_flag ? varying : "constant");
    }
    if (c.varWPM_flag)
        msg_printf(spin ? "INFORMATION: reading mortality_transient.txt: annual varying WPM data in transient phase\n"
                         : "INFORMATION: reading mortality_normal.txt - annual varying WPM data\n");
    if (c.varMSC_flag)
        msg_printf(spin ? "INFORMATION: reading conductance_transient.txt: annual varying MSC data in transient phase\n"
                         : "INFORMATION: reading conductance_normal.txt: annual varying MSC data\n");

    const bool managed = c.FRZ_flag || c.GRZ_flag || c.MOW_flag || c.THN_flag || c.PLG_flag || c.PLT_flag ||
                         c.IRG_flag || c.HRV_flag;
    if (log) {
        if (managed)
            std::fprintf(log, "%s\n", spin ? "management  - YES (in transient phase)" : "management  - YES");
        else
            std::fprintf(log, "management  - NO\n");
    }
    // The leaf-area mode mows whatever the mowing flag says (also 0): the
    // line above does not show it.
    const mowing_struct& m = d->MOW;
    if (m.fixday_or_fixLAI_flag != 0 && m.MOW_flag != 2) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "INFORMATION: leaf-area mowing mode%s: the grass is mown whenever its projected LAI exceeds "
                      "%g, down to %g\n",
                      spin ? " (in transient phase)" : "", m.fixLAI_befMOW, m.fixLAI_aftMOW);
        if (log) std::fputs(line, log);
        msg_printf("%s", line);
    }
    // The opt-in canopy extensions are named where they are on.
    const canopy_ext_struct& x = d->canopy_ext;
    if (canopy_ext_any(&x)) {
        std::string on;
        if (x.longwave) on += ", net longwave";
        if (x.canopy_pm) on += ", canopy-scale Penman-Monteith";
        if (x.soil_resistance) on += ", soil surface resistance";
        if (x.interception_cap) on += ", interception storage cap";
        if (x.shade_conductance) on += ", shade-leaf conductance";
        if (x.vpd_log) on += ", logarithmic deficit response";
        const std::string line = "INFORMATION: canopy extensions on: " + on.substr(2) + "\n";
        if (log) std::fputs(line.c_str(), log);
        msg_printf("%s", line.c_str());
    }
    if (log) {
        std::fprintf(log, "%s\n", c.GWD_flag ? "groundwater - YES" : "groundwater - NO");
        std::fprintf(log, "\n");
    }
    if (c.GWD_flag)
        msg_printf(spin ? "INFORMATION: reading groundwater_spinup.txt: annual varying GWD data\n"
                         : "INFORMATION: reading groundwater_normal.txt - annual varying GWD data\n");
}

// Transient start values of the variables that carry over from year to
// year: the litterfall increments of an evergreen canopy from the
// first-year maximum leaf carbon, the live-wood turnover from the spun-up
// pools, and zero annual maxima.
void transient_epv(driver_struct* d)
{
    epvar_struct& v = d->epv;
    const epconst_struct& e = d->epc;
    const double max_leafc = d->cinit.max_leafc;
    if (e.evergreen) {
        v.day_leafc_litfall_increment = max_leafc * e.leaf_turnover / 365;
        v.day_frootc_litfall_increment = max_leafc * e.froot_turnover / 365;
        v.day_fruitc_litfall_increment = max_leafc * e.fruit_turnover / 365;
        v.day_softstemc_litfall_increment = max_leafc * e.softstem_turnover / 365;
    } else {
        v.day_leafc_litfall_increment = 0;
        v.day_frootc_litfall_increment = 0;
        v.day_fruitc_litfall_increment = 0;
        v.day_softstemc_litfall_increment = 0;
    }
    v.annmax_leafc = v.annmax_frootc = v.annmax_fruitc = v.annmax_softstemc = 0;
    v.annmax_livestemc = v.annmax_livecrootc = 0;
    v.day_livestemc_turnover_increment = d->cs.livestemc * e.livewood_turnover / 365;
    v.day_livecrootc_turnover_increment = d->cs.livecrootc * e.livewood_turnover / 365;
}

// The daily and meteorological variables of a fresh start, for runs that
// begin from a carried-over state (restart record or spinup end state):
// firstday is run on scratch pools so that only its variables are kept.
void fresh_start_variables(driver_struct* d)
{
    cstate_struct cs_scratch = d->cs;
    nstate_struct ns_scratch = d->ns;
    firstday(&d->sitec, &d->epc, &d->cinit, &d->epv, &d->phenarr, &cs_scratch, &ns_scratch, &d->metv);
}

// The initial mineral nitrogen is given for the root zone as a whole; the
// layers hold it in proportion to their share of the maximal rooting depth
// (the rooted part of the last layer), so that the root zone of the first
// day holds exactly the given amount. Without this the given amount would
// be lost when the first day sums the (empty) layers.
void spread_rootzone_sminn(driver_struct* d)
{
    nstate_struct& ns = d->ns;
    for (int l = 0; l < N_SOILLAYERS; ++l)
        if (ns.sminn[l] != 0) return;
    const double depth = d->epc.max_rootzone_depth;
    if (ns.sminn_RZ <= 0 || depth <= 0) return;
    double top = 0.0;
    for (int l = 0; l < N_SOILLAYERS && top < depth; ++l) {
        const double bottom = d->sitec.soillayer_depth[l] < depth ? d->sitec.soillayer_depth[l] : depth;
        ns.sminn[l] = ns.sminn_RZ * (bottom - top) / depth;
        top = d->sitec.soillayer_depth[l];
    }
}

bool call(driver_struct* d, int status, const char* message)
{
    if (status != 0) {
        msg_printf("%s\n", message);
        d->ok = 0;
    }
    return d->ok;
}

}  // namespace

void driver_setup(driver_struct* d, veskin_struct* veskin, veskout_struct* veskout)
{
    d->ok = 1;

    // Copies of the inputs.
    static_cast<run_inputs&>(*d) = *veskin;
    d->extended = canopy_ext_any(&d->canopy_ext);
    d->metarr = &veskin->metarr;
    d->simyr = d->yday = d->metyr = d->metday = 0;
    // The modules choose their data and log lines by the phase.
    if (d->phase == PHASE_TRANSIENT) d->ctrl.spinup = PHASE_TRANSIENT;
    const control_struct& c = d->ctrl;

    // Control-file header and log header; the transient phase continues the
    // log of its spinup.
    if (d->phase != PHASE_TRANSIENT) {
        if (c.onscreen && veskout->control_file.ptr)
            std::fprintf(veskout->control_file.ptr,
                         "simyr yday tsoil0-10cm tsoil10-30cm GDD vwc0-10cm vwc10-30cm SMSI STDBc CTDBc sminn soilc "
                         "litr_aboveground litr_belowground LAI agC cumNPP GPP TER evapotransp\n");
        write_run_header(d, veskout);
    } else {
        logf(veskout, "---------------- \ntransient phase\n---------------- \n");
    }

    // Output arrays; the transient phase writes no binary output.
    d->dayout = c.dodaily || c.domonavg || c.doannavg;
    if (d->phase != PHASE_TRANSIENT) {
        if (d->dayout) d->dayarr.assign(static_cast<std::size_t>(c.ndayout), 0.0f);
        if (c.domonavg) d->monavgarr.assign(static_cast<std::size_t>(c.ndayout), 0.0f);
        if (c.doannavg) d->annavgarr.assign(static_cast<std::size_t>(c.ndayout), 0.0f);
        if (c.doannual) d->annarr.assign(static_cast<std::size_t>(c.nannout), 0.0f);
        int widest = c.ndayout > c.nannout ? c.ndayout : c.nannout;
        d->outbytes.assign(4 * static_cast<std::size_t>(widest > 0 ? widest : 1), 0);
    } else {
        d->dayout = 0;
    }
    d->output_map.assign(OUTPUT_MAP_SIZE, nullptr);
    d->observed_codes.clear();
    if (veskout->observer != nullptr) d->observed_codes = veskout->observer->codes;

    // Once-per-run modules.
    call(d,
         output_map_init(d->output_map.data(), &d->metv, &d->ws, &d->wf, &d->cs, &d->cf, &d->ns, &d->nf, &d->phen,
                         &d->epv, &d->psn_sun, &d->psn_shade, &d->summary),
         "Error in call to output_map_init() from vesk()");
    if (d->ok) output_check_ranges(d);
    column_constants(&d->sitec, &d->column);
    d->events = d->FRZ.FRZ_flag || d->GRZ.GRZ_flag || d->MOW.MOW_flag || d->THN.THN_flag || d->PLG.PLG_flag ||
                d->PLT.PLT_flag || d->HRV.HRV_flag || (d->MOW.fixday_or_fixLAI_flag != 0 && d->MOW.MOW_flag != 2);
    d->calendar = d->FRZ.FRZ_flag || d->GRZ.GRZ_flag || d->MOW.MOW_flag || d->THN.THN_flag || d->PLG.PLG_flag ||
                  d->PLT.PLT_flag || d->HRV.HRV_flag || d->IRG.IRG_flag;
    if (!d->calendar)
        d->FRZ.mgmd = d->GRZ.mgmd = d->MOW.mgmd = d->THN.mgmd = d->PLG.mgmd = d->PLT.mgmd = d->HRV.mgmd = d->IRG.mgmd = -1;
    d->soil_potential_out = d->ok && output_selected(d, &d->epv.psi_avg);
    d->trace_gas_out = d->ok && (output_selected(d, &d->nf.N2O_flux_soil) || output_selected(d, &d->cf.CH4_flux_soil));
    if (d->ok)
        call(d, make_zero_flux_struct(&d->wf, &d->cf, &d->nf), "Error in call to make_zero_flux_struct() from vesk()");
    // The day's fluxes start from 0 every morning. In a run without
    // management events no module writes the event fluxes (planting to
    // fertilizing, and the grazing's methane and nitrous oxide, at the end
    // of the carbon and nitrogen flux records): they keep the 0 of the
    // set-up.
    auto whole = [](auto& rec) { return double_run{reinterpret_cast<double*>(&rec), sizeof rec / sizeof(double)}; };
    auto span = [](double* first, double* end) { return double_run{first, static_cast<std::size_t>(end - first)}; };
    static_assert(sizeof(wflux_struct) % sizeof(double) == 0 && sizeof(cflux_struct) % sizeof(double) == 0 &&
                  sizeof(nflux_struct) % sizeof(double) == 0);
    if (d->events)
        d->flux_clear = {whole(d->wf), whole(d->cf), whole(d->nf)};
    else
        d->flux_clear = {whole(d->wf), span(reinterpret_cast<double*>(&d->cf), &d->cf.leafc_transfer_from_PLT),
                         span(&d->cf.CH4_flux_soil, &d->cf.CH4_flux_MANURE),
                         span(reinterpret_cast<double*>(&d->nf), &d->nf.leafn_transfer_from_PLT),
                         span(&d->nf.N2O_flux_soil, &d->nf.N2O_flux_GRZ)};
    if (d->ok) call(d, atm_pres(d->sitec.elev, &d->metv.pa), "Error in atm_pres() from vesk()");
    if (d->ok && c.GSI_flag)
        call(d, GSI_calculation(d->metarr, &d->ctrl, &d->sitec, &d->epc, &d->GSI, &d->phenarr),
             "Error in call to GSI_calculation(), from vesk()");
    if (d->ok)
        call(d, conduct_limit_factors(veskout->log_file, &d->ctrl, &d->sitec, &d->epc, &d->epv),
             "Error in call to conduct_limit_factors(), from vesk()");
    if (d->ok && d->phase == PHASE_SPINUP) logf(veskout, "---------------- \nspinup phase\n---------------- \n");
    if (d->ok)
        call(d, prephenology(veskout->log_file, &d->ctrl, &d->epc, &d->sitec, d->metarr, &d->phenarr),
             "Error in call to prephenology(), from vesk()");

    // Mean air temperature of the whole met series.
    const std::size_t ndays = static_cast<std::size_t>(c.metyears) * NDAYS_OF_YEAR;
    double sum = 0.0;
    for (std::size_t i = 0; i < ndays && i < d->metarr->tavg.size(); ++i) sum += d->metarr->tavg[i];
    d->tair_annavg = ndays > 0 ? sum / static_cast<double>(ndays) : 0.0;

    // State of the first day.
    if (d->ok) {
        if (d->phase == PHASE_TRANSIENT) {
            fresh_start_variables(d);
            transient_epv(d);
            d->metyr = 0;
        } else if (c.read_restart) {
            fresh_start_variables(d);
            call(d, restart_input(&d->ctrl, &d->epc, &d->ws, &d->cs, &d->ns, &d->epv, &d->metyr,
                                  &veskin->restart_input),
                 "Error in call to restart_input() from vesk()");
        } else {
            call(d, firstday(&d->sitec, &d->epc, &d->cinit, &d->epv, &d->phenarr, &d->cs, &d->ns, &d->metv),
                 "Error in call to firstday(), from vesk()");
            spread_rootzone_sminn(d);
            d->metyr = 0;
        }
    }
    if (d->ok) call(d, zero_srcsnk(&d->cs, &d->ns, &d->ws, &d->summary), "Error in call to zero_srcsnk(), from vesk()");
    d->first_balance = 1;
}

void report_failure_day(const driver_struct* d)
{
    msg_printf("ERROR at year %d\n", d->simyr - 1);
    msg_printf("ERROR at yday %d\n", d->yday - 1);
}

void results_block(driver_struct* d, veskout_struct* veskout, int nyears, const char* swc_format)
{
    std::FILE* log = veskout->log_file.ptr;
    if (log == nullptr) return;
    const summary_struct& s = d->summary;
    const double years = nyears > 0 ? nyears : 1;
    std::fprintf(log, "Some important annual outputs\n");
    std::fprintf(log, "Mean annual GPP (gC/m2/year):                           %12.1f\n", s.cum_gpp / years * 1000);
    std::fprintf(log, "Mean annual NEE (gC/m2/year):                           %12.1f\n", s.cum_nee / years * 1000);
    std::fprintf(log, "Maximum projected LAI (m2/m2):                          %12.2f\n", d->epv.ytd_maxplai);
    std::fprintf(log, "Recalcitrant SOM carbon content (kgC/m2):               %12.1f\n", d->cs.soil4c);
    std::fprintf(log, "Total soil carbon content (kgC/m2):                     %12.1f\n", s.soilc);
    std::fprintf(log, "Total soil mineralized nitrogen content (gN/m2):        %12.2f\n", s.sminn * 1000);
    std::fprintf(log, swc_format, s.vwc_annavg / (years * NDAYS_OF_YEAR));
    std::fprintf(log, " \n");
}
