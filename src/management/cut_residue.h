// The scheme shared by thinning, mowing and harvesting: a share of the plant
// is cut and booked to the event's sink; the part left on the site is held in
// residue pools of the event kind, which release a fixed fraction to the
// litter every day (booked to the event's source) until the labile pool
// becomes negligible and the rest is flushed into the litter at once.
#pragma once

#include "vesk_struct.h"

// Shares of the plant pools cut today [-]. The storage and transfer pools of
// an organ are cut by its share times storage_MGMmort.
struct cut_shares {
    double leaf, froot, fruit, softstem;
    double wood;      // live and dead stem, live and dead coarse root
    double gresp;     // factor of gresp_storage and gresp_transfer as used
    double retransn;  // factor of retransn as used
    double stdb;      // the four standing-dead pools
    double canopyw;
};

// Carbon or nitrogen cut from one organ [kg m-2].
struct organ_cut {
    double pool, storage, transfer;
};

// The storage and transfer parts of an organ's cut.
inline double reserves(const organ_cut& o)
{
    return o.storage + o.transfer;
}

// Everything cut today [kg m-2].
struct plant_cut {
    organ_cut leafc, frootc, fruitc, softstemc, livestemc, deadstemc, livecrootc, deadcrootc;
    organ_cut leafn, frootn, fruitn, softstemn, livestemn, deadstemn, livecrootn, deadcrootn;
    double gresp_storage, gresp_transfer, retransn;
    double stdbc[4], stdbn[4];  // by litter type
    double STDBc, STDBn;        // their sums
    double canopyw;             // [kg H2O m-2]
};

// Litter shares (labile, unshielded cellulose, shielded cellulose, lignin).
struct litter_fracs {
    double f[4];
};
litter_fracs leaf_fracs(const epconst_struct* epc);
litter_fracs froot_fracs(const epconst_struct* epc);
litter_fracs fruit_fracs(const epconst_struct* epc);
litter_fracs softstem_fracs(const epconst_struct* epc);

// What the split of a cut sends to the residue pools and off the site.
struct residue_gain {
    double c[4], n[4];  // litter residue pools by type
    double cwdc, cwdn;  // woody residue
    double transportC, transportN;
};
// gain[k] += r * frac[k] * amount, for the four litter types.
void add_litter(double gain[4], double r, const litter_fracs& fr, double amount);

// The residue pools, counters and release fluxes of one event kind. The
// woody fields are null for a kind without woody residue.
struct residue_kind {
    double* c[4];
    double* n[4];
    double* cwdc;
    double* cwdn;
    double* transportC;
    double* transportN;
    double* srcC;
    double* srcN;
    double* to_litr_c[4];
    double* to_litr_n[4];
    double* to_cwdc;
    double* to_cwdn;
};

// The cut of every pool with the given shares; s = storage_MGMmort.
void cut_plant(const cut_shares& sh, double s, const cstate_struct* cs, const nstate_struct* ns,
               const wstate_struct* ws, plant_cut* cut);

// Removes the cut from the state: the plant pools lose it and the event's
// sinks gain it. The standing dead biomass entered the senescence sink when
// it formed, so its cut is also booked back to the senescence source before
// it leaves again through the event's sink. With canopyw_snk null the canopy
// water is left to the caller.
void remove_cut(const plant_cut& cut, cstate_struct* cs, nstate_struct* ns, wstate_struct* ws, double* snkC,
                double* snkN, double* canopyw_snk);

// True when every value is 0: residue pools with nothing left to release.
template <typename... Pools>
bool all_zero(Pools... pool)
{
    return ((pool == 0) && ...);
}

// Adds the split of today's cut to the residue pools and off-site counters.
void add_residue(const residue_kind& k, const residue_gain& g);

// The day's release of the residue pools to the litter at the daily rate
// (the woody residue at a hundredth of it), with the flush of the remainder.
void release_residue(const residue_kind& k, double rate, cstate_struct* cs, nstate_struct* ns);
