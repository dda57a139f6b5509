// Daily mass balance checks of water, carbon and nitrogen. Each fails only
// on a negative stock; the balance (sources - sinks - stores) is tracked as
// the largest day-to-day change seen since the run totals were zeroed.
// *old_balance carries the previous day's balance and is owned by the run.
#include "run/check_balance.h"

#include <cmath>

#include "base/ini.h"

namespace {

// Records the day-to-day change of the balance when it exceeds both the
// threshold and the largest change so far; never on the first day.
void track(double balance, int first_balance, double threshold, double* old_balance, double* max_change)
{
    // The first day has no previous balance to compare with; it only leaves its own for the next
    // day.
    if (!first_balance) {
        double d = std::fabs(*old_balance - balance);
        // With a threshold of 1e-10, a change of 3e-10 is recorded, and a later one of 2e-10
        // leaves it standing. The comparison is with the day before, not the first day, so a slow
        // drift shows only as its largest single step.
        if (d > threshold && d > *max_change) *max_change = d;
    }
    *old_balance = balance;
}

// True when any stock is below 0 (not-a-number is not). Every stock is
// tested, without a branch per stock.
template <typename... Stocks>
bool any_negative(Stocks... stock)
{
    // The fold uses | and not ||, so nothing is skipped once a negative stock is found. It needs
    // at least one argument, as a fold over | has no value for an empty list.
    return ((stock < 0) | ...);
}

}  // namespace

// Returns 1 when one of the four water stores is negative. The balance is tracked even then, so
// that *old_balance is up to date for the next day; the carbon and nitrogen checks do the same.
int check_water_balance(wstate_struct* ws, int first_balance, double* old_balance)
{
    int failed = 0;
    if (ws->snoww < 0 || ws->canopyw < 0 || ws->soilw_SUM < 0 || ws->pond_water < 0) {
        print_line("ERROR: negative water storage");
        failed = 1;
    }
    // Sources and sinks are totals, so the balance of a closed budget stays constant but need not
    // be 0. Starting from a store of 100, it is -100; after 5 of rain and 2 of runoff the store is
    // 103 and 5 - 2 - 103 is again -100. A store of 102 would give -99, a change of 1.
    double in = ws->prcp_src + ws->groundwater_src + ws->IRGsrc;
    double out = ws->soilevap_snk + ws->snowsubl_snk + ws->canopyevap_snk + ws->trans_snk + ws->pondwevap_snk +
                 ws->canopyw_THNsnk + ws->canopyw_MOWsnk + ws->canopyw_HRVsnk + ws->canopyw_PLGsnk +
                 ws->canopyw_GRZsnk + ws->runoff_snk + ws->deeppercolation_snk + ws->deepdiffusion_snk;
    double store = ws->soilw_SUM + ws->pond_water + ws->snoww + ws->canopyw;
    // ws->balance receives the largest change, not the balance itself. Changes up to 1e-10 are
    // ignored here, whereas carbon and nitrogen pass a threshold of 0 and record the smallest
    // difference.
    track(in - out - store, first_balance, 1e-10, old_balance, &ws->balance);
    return failed;
}

int check_carbon_balance(cstate_struct* cs, int first_balance, double* old_balance)
{
    int failed = 0;
    // This list and the store below are kept by hand and are not the same: cpool is stored but may
    // be negative without failing the check, and litr_aboveground is tested but not added to the
    // store. A new stock has to be considered for both.
    if (any_negative(cs->leafc, cs->leafc_storage, cs->leafc_transfer, cs->frootc, cs->frootc_storage,
                     cs->frootc_transfer, cs->fruitc, cs->fruitc_storage, cs->fruitc_transfer, cs->softstemc,
                     cs->softstemc_storage, cs->softstemc_transfer, cs->livestemc, cs->livestemc_storage,
                     cs->livestemc_transfer, cs->deadstemc, cs->deadstemc_storage, cs->deadstemc_transfer,
                     cs->livecrootc, cs->livecrootc_storage, cs->livecrootc_transfer, cs->deadcrootc,
                     cs->deadcrootc_storage, cs->deadcrootc_transfer, cs->gresp_storage, cs->gresp_transfer,
                     cs->cwdc, cs->litr1c, cs->litr2c, cs->litr3c, cs->litr4c, cs->soil1c, cs->soil2c, cs->soil3c,
                     cs->soil4c, cs->litr_aboveground)) {
        print_line("ERROR: negative carbon stock");
        failed = 1;
    }

    // Only flows that enter or leave the system belong in these two sums. Carbon moved from one
    // pool to another, such as from leafc_storage to leafc_transfer, leaves the store and so the
    // balance unchanged.
    double in = cs->psnsun_src + cs->psnshade_src + cs->SNSCsrc + cs->PLTsrc + cs->THNsrc + cs->MOWsrc + cs->GRZsrc +
                cs->HRVsrc + cs->PLGsrc + cs->FRZsrc;
    double out = cs->leaf_mr_snk + cs->leaf_gr_snk + cs->froot_mr_snk + cs->froot_gr_snk + cs->livestem_mr_snk +
                 cs->livestem_gr_snk + cs->deadstem_gr_snk + cs->livecroot_mr_snk + cs->livecroot_gr_snk +
                 cs->deadcroot_gr_snk + cs->litr1_hr_snk + cs->litr2_hr_snk + cs->litr4_hr_snk + cs->soil1_hr_snk +
                 cs->soil2_hr_snk + cs->soil3_hr_snk + cs->soil4_hr_snk + cs->fire_snk + cs->SNSCsnk + cs->THNsnk +
                 cs->MOWsnk + cs->GRZsnk + cs->HRVsnk + cs->PLGsnk + cs->fruit_gr_snk + cs->fruit_mr_snk +
                 cs->softstem_gr_snk + cs->softstem_mr_snk;
    // A pool left out of this sum would make each flow into it look like a loss, and cs->balance
    // would record it.
    double store = cs->leafc + cs->leafc_storage + cs->leafc_transfer + cs->frootc + cs->frootc_storage +
                   cs->frootc_transfer + cs->livestemc + cs->livestemc_storage + cs->livestemc_transfer +
                   cs->deadstemc + cs->deadstemc_storage + cs->deadstemc_transfer + cs->livecrootc +
                   cs->livecrootc_storage + cs->livecrootc_transfer + cs->deadcrootc + cs->deadcrootc_storage +
                   cs->deadcrootc_transfer + cs->gresp_storage + cs->gresp_transfer + cs->cwdc + cs->litr1c +
                   cs->litr2c + cs->litr3c + cs->litr4c + cs->soil1c + cs->soil2c + cs->soil3c + cs->soil4c +
                   cs->cpool + cs->fruitc + cs->fruitc_storage + cs->fruitc_transfer + cs->softstemc +
                   cs->softstemc_storage + cs->softstemc_transfer;
    track(in - out - store, first_balance, 0, old_balance, &cs->balance);
    return failed;
}

int check_nitrogen_balance(nstate_struct* ns, int first_balance, double* old_balance)
{
    // As with carbon, the pools npool and retransn count in the store but are not tested for being
    // negative.
    int failed = 0;
    // The soil layers of sminn are written out because each stock is an argument of its own. The
    // loop over the store follows N_SOILLAYERS, but this list does not and must be changed along
    // with it.
    if (any_negative(ns->leafn, ns->leafn_storage, ns->leafn_transfer, ns->frootn, ns->frootn_storage,
                     ns->frootn_transfer, ns->fruitn, ns->fruitn_storage, ns->fruitn_transfer, ns->softstemn,
                     ns->softstemn_storage, ns->softstemn_transfer, ns->livestemn, ns->livestemn_storage,
                     ns->livestemn_transfer, ns->deadstemn, ns->deadstemn_storage, ns->deadstemn_transfer,
                     ns->livecrootn, ns->livecrootn_storage, ns->livecrootn_transfer, ns->deadcrootn,
                     ns->deadcrootn_storage, ns->deadcrootn_transfer, ns->cwdn, ns->sminn[0], ns->sminn[1],
                     ns->sminn[2], ns->sminn[3], ns->sminn[4], ns->sminn[5], ns->sminn[6], ns->litr1n, ns->litr2n,
                     ns->litr3n, ns->litr4n, ns->soil1n, ns->soil2n, ns->soil3n, ns->soil4n)) {
        print_line("ERROR: negative nitrogen stock");
        failed = 1;
    }

    // Built like the carbon budget: external gains here, external losses below, with exchanges
    // between pools in neither.
    double in = ns->nfix_src + ns->ndep_src + ns->BNDRYsrc + ns->SNSCsrc + ns->PLTsrc + ns->THNsrc + ns->MOWsrc +
                ns->GRZsrc + ns->HRVsrc + ns->PLGsrc + ns->FRZsrc;
    double out = ns->nvol_snk + ns->fire_snk + ns->SNSCsnk + ns->THNsnk + ns->MOWsnk + ns->GRZsnk + ns->HRVsnk +
                 ns->PLGsnk;
    double store = ns->leafn + ns->leafn_storage + ns->leafn_transfer + ns->frootn + ns->frootn_storage +
                   ns->frootn_transfer + ns->livestemn + ns->livestemn_storage + ns->livestemn_transfer +
                   ns->deadstemn + ns->deadstemn_storage + ns->deadstemn_transfer + ns->livecrootn +
                   ns->livecrootn_storage + ns->livecrootn_transfer + ns->deadcrootn + ns->deadcrootn_storage +
                   ns->deadcrootn_transfer + ns->cwdn + ns->litr1n + ns->litr2n + ns->litr3n + ns->litr4n +
                   ns->soil1n + ns->soil2n + ns->soil3n + ns->soil4n + ns->npool + ns->retransn + ns->fruitn +
                   ns->fruitn_storage + ns->fruitn_transfer + ns->softstemn + ns->softstemn_storage +
                   ns->softstemn_transfer;
    // Mineral nitrogen is held by layer and must be added before track is called, or its daily
    // changes would appear as an imbalance.
    for (int l = 0; l < N_SOILLAYERS; ++l) store += ns->sminn[l];
    track(in - out - store, first_balance, 0, old_balance, &ns->balance);
    return failed;
}
