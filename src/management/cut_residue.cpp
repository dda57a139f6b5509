// Cut, removal and residue release shared by thinning, mowing and harvesting.
#include "management/cut_residue.h"

namespace {

// Computes what a management event cuts from the plant, takes it out of the state, and passes the
// residue left on site to the litter. No state is kept here; everything travels through structs
// owned by the caller. cut_plant fills a plant_cut from the untouched state, and remove_cut then
// subtracts those same amounts, so the pools must not change between the two calls. The split into
// residue and transport happens in the caller, which hands it to add_residue; release_residue then
// drains the residue pools at the given rate.
constexpr double FLUSH_LIMIT = 1e-10;  // residue below this is released at once [kg m-2]

// Only computes amounts; remove_organ does the subtraction. With pool 2.0, storage 0.5, transfer
// 0.1, share 0.4 and s 0.5 the cut is 0.8, 0.1 and 0.02.
organ_cut cut_organ(double pool, double storage, double transfer, double share, double s)
{
    return {pool * share, storage * share * s, transfer * share * s};
}

// The sink gains exactly what the three pools lose, which keeps the balance closed. It serves
// carbon and nitrogen alike.
void remove_organ(const organ_cut& cut, double* pool, double* storage, double* transfer, double* snk)
{
    *pool -= cut.pool;
    *storage -= cut.storage;
    *transfer -= cut.transfer;
    *snk += cut.pool + cut.storage + cut.transfer;
}

}  // namespace

// The order of the four shares must match the litter pool index used by add_litter and
// release_residue, with the labile share at index 0.
litter_fracs leaf_fracs(const epconst_struct* e)
{
    return {{e->leaflitr_flab, e->leaflitr_fucel, e->leaflitr_fscel, e->leaflitr_flig}};
}

litter_fracs froot_fracs(const epconst_struct* e)
{
    return {{e->frootlitr_flab, e->frootlitr_fucel, e->frootlitr_fscel, e->frootlitr_flig}};
}

litter_fracs fruit_fracs(const epconst_struct* e)
{
    return {{e->fruitlitr_flab, e->fruitlitr_fucel, e->fruitlitr_fscel, e->fruitlitr_flig}};
}

litter_fracs softstem_fracs(const epconst_struct* e)
{
    return {{e->softstemlitr_flab, e->softstemlitr_fucel, e->softstemlitr_fscel, e->softstemlitr_flig}};
}

// Accumulates, so several organs can feed one gain array; the caller must set it to zero first.
void add_litter(double gain[4], double r, const litter_fracs& fr, double amount)
{
    for (int k = 0; k < 4; ++k) gain[k] += r * fr.f[k] * amount;
}

// Reads the state without changing it and sets every field of cut, so a plant_cut can be reused
// from one call to the next.
void cut_plant(const cut_shares& sh, double s, const cstate_struct* cs, const nstate_struct* ns,
               const wstate_struct* ws, plant_cut* cut)
{
    cut->leafc = cut_organ(cs->leafc, cs->leafc_storage, cs->leafc_transfer, sh.leaf, s);
    cut->frootc = cut_organ(cs->frootc, cs->frootc_storage, cs->frootc_transfer, sh.froot, s);
    cut->fruitc = cut_organ(cs->fruitc, cs->fruitc_storage, cs->fruitc_transfer, sh.fruit, s);
    cut->softstemc = cut_organ(cs->softstemc, cs->softstemc_storage, cs->softstemc_transfer, sh.softstem, s);
    cut->livestemc = cut_organ(cs->livestemc, cs->livestemc_storage, cs->livestemc_transfer, sh.wood, s);
    cut->deadstemc = cut_organ(cs->deadstemc, cs->deadstemc_storage, cs->deadstemc_transfer, sh.wood, s);
    cut->livecrootc = cut_organ(cs->livecrootc, cs->livecrootc_storage, cs->livecrootc_transfer, sh.wood, s);
    cut->deadcrootc = cut_organ(cs->deadcrootc, cs->deadcrootc_storage, cs->deadcrootc_transfer, sh.wood, s);

    // Nitrogen takes the same shares and s as carbon, so the cut leaves the C:N ratio of each
    // organ pool as it was.
    cut->leafn = cut_organ(ns->leafn, ns->leafn_storage, ns->leafn_transfer, sh.leaf, s);
    cut->frootn = cut_organ(ns->frootn, ns->frootn_storage, ns->frootn_transfer, sh.froot, s);
    cut->fruitn = cut_organ(ns->fruitn, ns->fruitn_storage, ns->fruitn_transfer, sh.fruit, s);
    cut->softstemn = cut_organ(ns->softstemn, ns->softstemn_storage, ns->softstemn_transfer, sh.softstem, s);
    cut->livestemn = cut_organ(ns->livestemn, ns->livestemn_storage, ns->livestemn_transfer, sh.wood, s);
    cut->deadstemn = cut_organ(ns->deadstemn, ns->deadstemn_storage, ns->deadstemn_transfer, sh.wood, s);
    cut->livecrootn = cut_organ(ns->livecrootn, ns->livecrootn_storage, ns->livecrootn_transfer, sh.wood, s);
    cut->deadcrootn = cut_organ(ns->deadcrootn, ns->deadcrootn_storage, ns->deadcrootn_transfer, sh.wood, s);

    // These three are scaled by their share alone: s is not applied here, so a caller that wants
    // it must include it in the share.
    cut->gresp_storage = cs->gresp_storage * sh.gresp;
    cut->gresp_transfer = cs->gresp_transfer * sh.gresp;
    cut->retransn = ns->retransn * sh.retransn;

    const double stdbc[4] = {cs->litr1c_STDB, cs->litr2c_STDB, cs->litr3c_STDB, cs->litr4c_STDB};
    const double stdbn[4] = {ns->litr1n_STDB, ns->litr2n_STDB, ns->litr3n_STDB, ns->litr4n_STDB};
    // The totals are summed from the four parts rather than taken from the state's own totals, so
    // remove_cut lowers total and parts by equal amounts.
    cut->STDBc = cut->STDBn = 0;
    for (int k = 0; k < 4; ++k) {
        cut->stdbc[k] = stdbc[k] * sh.stdb;
        cut->stdbn[k] = stdbn[k] * sh.stdb;
        cut->STDBc += cut->stdbc[k];
        cut->STDBn += cut->stdbn[k];
    }
    cut->canopyw = ws->canopyw * sh.canopyw;
}

// Takes a cut made by cut_plant from the same, still unchanged state. The sinks are added to, not
// overwritten.
void remove_cut(const plant_cut& cut, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws, double* snkC,
                double* snkN, double* canopyw_snk)
{
    remove_organ(cut.leafc, &cs->leafc, &cs->leafc_storage, &cs->leafc_transfer, snkC);
    remove_organ(cut.frootc, &cs->frootc, &cs->frootc_storage, &cs->frootc_transfer, snkC);
    remove_organ(cut.fruitc, &cs->fruitc, &cs->fruitc_storage, &cs->fruitc_transfer, snkC);
    remove_organ(cut.softstemc, &cs->softstemc, &cs->softstemc_storage, &cs->softstemc_transfer, snkC);
    remove_organ(cut.livestemc, &cs->livestemc, &cs->livestemc_storage, &cs->livestemc_transfer, snkC);
    remove_organ(cut.deadstemc, &cs->deadstemc, &cs->deadstemc_storage, &cs->deadstemc_transfer, snkC);
    remove_organ(cut.livecrootc, &cs->livecrootc, &cs->livecrootc_storage, &cs->livecrootc_transfer, snkC);
    remove_organ(cut.deadcrootc, &cs->deadcrootc, &cs->deadcrootc_storage, &cs->deadcrootc_transfer, snkC);
    cs->gresp_storage -= cut.gresp_storage;
    cs->gresp_transfer -= cut.gresp_transfer;
    *snkC += cut.gresp_storage + cut.gresp_transfer;

    remove_organ(cut.leafn, &ns->leafn, &ns->leafn_storage, &ns->leafn_transfer, snkN);
    remove_organ(cut.frootn, &ns->frootn, &ns->frootn_storage, &ns->frootn_transfer, snkN);
    remove_organ(cut.fruitn, &ns->fruitn, &ns->fruitn_storage, &ns->fruitn_transfer, snkN);
    remove_organ(cut.softstemn, &ns->softstemn, &ns->softstemn_storage, &ns->softstemn_transfer, snkN);
    remove_organ(cut.livestemn, &ns->livestemn, &ns->livestemn_storage, &ns->livestemn_transfer, snkN);
    remove_organ(cut.deadstemn, &ns->deadstemn, &ns->deadstemn_storage, &ns->deadstemn_transfer, snkN);
    remove_organ(cut.livecrootn, &ns->livecrootn, &ns->livecrootn_storage, &ns->livecrootn_transfer, snkN);
    remove_organ(cut.deadcrootn, &ns->deadcrootn, &ns->deadcrootn_storage, &ns->deadcrootn_transfer, snkN);
    // Retranslocated nitrogen has no carbon counterpart, just as the growth respiration pools
    // above have no nitrogen one.
    ns->retransn -= cut.retransn;
    *snkN += cut.retransn;

    // Standing dead biomass lies outside the balanced stores: it left them
    // through the senescence sink. Booking its cut to the senescence source
    // and to the event's sink keeps the books closed.
    cs->litr1c_STDB -= cut.stdbc[0];
    cs->litr2c_STDB -= cut.stdbc[1];
    cs->litr3c_STDB -= cut.stdbc[2];
    cs->litr4c_STDB -= cut.stdbc[3];
    cs->STDBc -= cut.STDBc;
    cs->SNSCsrc += cut.STDBc;
    *snkC += cut.STDBc;
    ns->litr1n_STDB -= cut.stdbn[0];
    ns->litr2n_STDB -= cut.stdbn[1];
    ns->litr3n_STDB -= cut.stdbn[2];
    ns->litr4n_STDB -= cut.stdbn[3];
    ns->STDBn -= cut.STDBn;
    ns->SNSCsrc += cut.STDBn;
    *snkN += cut.STDBn;

    // The canopy water cut is computed in any case; with a null sink neither the state nor a
    // counter is touched here.
    if (canopyw_snk) {
        ws->canopyw -= cut.canopyw;
        *canopyw_snk += cut.canopyw;
    }
}

void add_residue(const residue_kind& k, const residue_gain& g)
{
    for (int i = 0; i < 4; ++i) {
        *k.c[i] += g.c[i];
        *k.n[i] += g.n[i];
    }
    // The carbon pointer stands for the whole woody group, so cwdn must be set whenever cwdc is.
    // Without them, woody gains in g are ignored.
    if (k.cwdc) {
        *k.cwdc += g.cwdc;
        *k.cwdn += g.cwdn;
    }
    *k.transportC += g.transportC;
    *k.transportN += g.transportN;
}

void release_residue(const residue_kind& k, double rate, cstate_struct* cs, nstate_struct* ns)
{
    double* litrc[4] = {&cs->litr1c, &cs->litr2c, &cs->litr3c, &cs->litr4c};
    double* litrn[4] = {&ns->litr1n, &ns->litr2n, &ns->litr3n, &ns->litr4n};
    double relc[4], reln[4];
    // Amounts are taken from the pools first and booked further down, because the flush may still
    // raise them. A pool of 0.5 at rate 0.1 releases 0.05 and keeps 0.45.
    for (int i = 0; i < 4; ++i) {
        relc[i] = *k.c[i] * rate;
        reln[i] = *k.n[i] * rate;
        *k.c[i] -= relc[i];
        *k.n[i] -= reln[i];
    }
    // A negligible labile remainder ends the release: the rest of every pool
    // of the kind goes to the litter today (it must reach the litter, not
    // only the source, or the books would not close).
    double labile = *k.c[0];
    // Labile carbon alone decides for all eight pools, after the day's release: 1.05e-10 at rate
    // 0.1 leaves 0.945e-10, which triggers the flush. At exactly 0 there is no flush, and the
    // other pools go on releasing at the daily rate.
    if (labile < FLUSH_LIMIT && labile != 0) {
        for (int i = 0; i < 4; ++i) {
            relc[i] += *k.c[i];
            reln[i] += *k.n[i];
            *k.c[i] = 0;
            *k.n[i] = 0;
        }
    }
    // Litter pools and sources accumulate, while the to_litr fluxes are overwritten and hold this
    // call's release only, flush included.
    for (int i = 0; i < 4; ++i) {
        *litrc[i] += relc[i];
        *litrn[i] += reln[i];
        *k.srcC += relc[i];
        *k.srcN += reln[i];
        *k.to_litr_c[i] = relc[i];
        *k.to_litr_n[i] = reln[i];
    }

    if (!k.cwdc) return;
    // Woody residue decays a hundred times more slowly than the non-woody.
    double cwdc = *k.cwdc * rate / 100;
    // A woody pool of 2.0 at rate 0.1 releases 0.002.
    double cwdn = *k.cwdn * rate / 100;
    *k.cwdc -= cwdc;
    *k.cwdn -= cwdn;
    // The woody pools have their own flush, judged by woody carbon and independent of the labile
    // test above; the nitrogen remainder goes with the carbon.
    if (*k.cwdc < FLUSH_LIMIT && *k.cwdc != 0) {
        cwdc += *k.cwdc;
        cwdn += *k.cwdn;
        *k.cwdc = 0;
        *k.cwdn = 0;
    }
    // Woody residue goes to the coarse woody debris pools, not to the four litter pools, and is
    // booked to the same sources.
    cs->cwdc += cwdc;
    ns->cwdn += cwdn;
    *k.srcC += cwdc;
    *k.srcN += cwdn;
    *k.to_cwdc = cwdc;
    *k.to_cwdn = cwdn;
}
