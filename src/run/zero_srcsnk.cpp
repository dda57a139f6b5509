// Resets the run totals of sources and sinks, the balance trackers and the
// cumulative summaries once per run. The thinning and mowing sources and
// the thinning transport are left alone: only their events add to them, and
// a spinup (no management) hands them on unchanged.
#include "run/zero_srcsnk.h"

// Plain assignments through the four pointers, none of which is tested for null, so the caller
// must pass valid structs. Nothing is read first, so the order of the lines does not matter and a
// second call changes nothing more. A new running total has to be added here by hand, or it starts
// a run with whatever the struct held before.
int zero_srcsnk(cstate_struct* cs, nstate_struct* ns, wstate_struct* ws, summary_struct* summary)
{
    // water
    ws->prcp_src = 0;
    ws->soilevap_snk = 0;
    ws->snowsubl_snk = 0;
    ws->canopyevap_snk = 0;
    ws->trans_snk = 0;
    ws->pondwevap_snk = 0;
    ws->canopyw_THNsnk = 0;
    ws->canopyw_MOWsnk = 0;
    ws->canopyw_HRVsnk = 0;
    ws->canopyw_PLGsnk = 0;
    ws->canopyw_GRZsnk = 0;
    ws->IRGsrc = 0;
    ws->runoff_snk = 0;
    ws->deeppercolation_snk = 0;
    ws->deepdiffusion_snk = 0;
    ws->deeptrans_src = 0;
    ws->groundwater_src = 0;
    ws->pondwater_src = 0;
    ws->balance = 0;

    // carbon
    cs->psnsun_src = 0;
    cs->psnshade_src = 0;
    cs->leaf_mr_snk = 0;
    cs->leaf_gr_snk = 0;
    cs->froot_mr_snk = 0;
    cs->froot_gr_snk = 0;
    cs->livestem_mr_snk = 0;
    cs->livestem_gr_snk = 0;
    cs->deadstem_gr_snk = 0;
    cs->livecroot_mr_snk = 0;
    cs->livecroot_gr_snk = 0;
    cs->deadcroot_gr_snk = 0;
    cs->litr1_hr_snk = 0;
    cs->litr2_hr_snk = 0;
    cs->litr4_hr_snk = 0;
    cs->soil1_hr_snk = 0;
    cs->soil2_hr_snk = 0;
    cs->soil3_hr_snk = 0;
    cs->soil4_hr_snk = 0;
    cs->fire_snk = 0;
    cs->SNSCsnk = 0;
    cs->SNSCsrc = 0;
    cs->PLTsrc = 0;
    cs->THNsnk = 0;
    cs->MOWsnk = 0;
    cs->MOW_transportC = 0;
    cs->GRZsnk = 0;
    cs->GRZsrc = 0;
    cs->HRVsnk = 0;
    cs->HRVsrc = 0;
    cs->HRV_transportC = 0;
    cs->PLGsnk = 0;
    cs->PLGsrc = 0;
    cs->PLG_cpool = 0;
    cs->FRZsrc = 0;
    cs->fruit_mr_snk = 0;
    cs->fruit_gr_snk = 0;
    cs->softstem_mr_snk = 0;
    cs->softstem_gr_snk = 0;
    cs->balance = 0;

    // nitrogen
    ns->nfix_src = 0;
    // The accelerated spinup takes nitrogen inputs as nfix_src plus ndep_src at a window's end
    // minus their sum at its middle. Zeroing them between those two points would make the
    // difference wrong, even negative.
    ns->ndep_src = 0;
    // This sink and the next three are the losses of that same nitrogen budget and must restart
    // together with its inputs.
    ns->nleached_snk = 0;
    ns->ndiffused_snk = 0;
    ns->nvol_snk = 0;
    ns->fire_snk = 0;
    ns->BNDRYsrc = 0;
    ns->sum_ndemand = 0;
    ns->SNSCsnk = 0;
    ns->SNSCsrc = 0;
    ns->PLTsrc = 0;
    ns->THNsnk = 0;
    ns->MOWsnk = 0;
    ns->MOW_transportN = 0;
    ns->GRZsnk = 0;
    ns->GRZsrc = 0;
    ns->HRVsnk = 0;
    ns->HRVsrc = 0;
    ns->HRV_transportN = 0;
    ns->PLGsnk = 0;
    ns->PLGsrc = 0;
    ns->PLG_npool = 0;
    ns->FRZsrc = 0;
    ns->balance = 0;

    // summary
    summary->cum_npp_ann = 0;
    summary->cum_npp = 0;
    summary->cum_nep = 0;
    summary->cum_nee = 0;
    summary->cum_gpp = 0;
    summary->vwc_annavg = 0;
    summary->cum_mr = 0;
    summary->cum_gr = 0;
    summary->cum_hr = 0;
    summary->cum_ET = 0;
    summary->cum_fire = 0;
    // spinup_end divides this total by all spinup years and multiplies by 1000: 0.5 over 100 years
    // prints as 5 gN/year. A reset every year would leave only the last year's share in that mean.
    summary->cum_nplus = 0;
    summary->Cchange_FRZ = 0;
    summary->Cchange_GRZ = 0;
    summary->Cchange_MOW = 0;
    summary->Cchange_THN = 0;
    summary->Cchange_PLG = 0;
    summary->Cchange_PLT = 0;
    summary->Cchange_HRV = 0;
    summary->Cchange_SNSC = 0;
    summary->daily_nbp = 0;
    summary->daily_litdecomp = 0;
    summary->daily_litfallc = 0;
    summary->daily_litfallc_above = 0;
    summary->daily_litfallc_below = 0;
    summary->daily_litfire = 0;
    summary->litrc = 0;
    summary->Nplus_FRZ = 0;
    summary->Nplus_GRZ = 0;
    // A level rather than a running sum: the spinup adds it to its tallies after each day, so a
    // zero still standing then would lower the block mean.
    summary->soilc = 0;
    summary->vegc = 0;
    summary->agc = 0;
    summary->totalc = 0;
    summary->soiln = 0;
    summary->sminn = 0;
    // There is no failure path; the result is always 0.
    return 0;
}
