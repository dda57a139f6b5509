// Whole-plant mortality into the litter and coarse woody debris, then fire
// out of the system. Fluxes are computed from the pools as they stand and
// applied at once.
#include <cstddef>
#include <cstdio>

#include "growth/growth.h"
#include "base/message.h"

namespace {

// Both halves of this split must stay tied to the one constant. Step 2 sends 1 - DSCP of the fire
// kill to debris, and step 5 burns the DSCP part out of what is left, for carbon and nitrogen
// alike.
constexpr double DSCP = 0.2;           // share of fire-killed dead wood that burns; the rest becomes debris
// Applied to the debris carbon flux and to the nitrogen share handed to litter_fire_n(), so both
// use the same reduced rate. A fire rate of 0.02 gives 0.006 for debris.
constexpr double CWD_FIRE_SHARE = 0.3; // debris burns at this share of the fire rate

// Carbon of a tissue killed into the four litter pools by its litter fractions.
void to_litter(double flux, double flab, double fucel, double fscel, double flig, double* l1, double* l2, double* l3,
               double* l4)
{
    *l1 = flux * flab;
    *l2 = flux * fucel;
    *l3 = flux * fscel;
    *l4 = flux * flig;
}

// Fire nitrogen flux of a litter or debris pool: its share of the nitrogen,
// at most the carbon flux times the pool's C:N ratio.
double litter_fire_n(double n, double share, double cflux, double c)
{
    // The caller passes the rate that suits the pool: the plain fire rate for litter, the reduced
    // one for debris.
    double flux = n * share;
    // Keeps the division below away from a zero pool. With n at 0 the result is simply the 0
    // computed above.
    if (n > 0) {
        double from_carbon = cflux * c / n;
        if (from_carbon < flux) flux = from_carbon;
    }
    return flux;
}

}  // namespace

// Runs one day of mortality and fire for one plant type. The order matters: all mortality fluxes
// are worked out from untouched pools, then applied, and only then are the fire fluxes taken from
// the reduced plant pools and the enlarged litter and debris pools. With leafc 100, mort 0.01 and
// fire 0.02, 1 goes to litter, 99 * 0.02 = 1.98 burns and 97.02 remains. Returns 0 on success,
// including days with nothing to do, and 1 when the yearly mortality has no value for simyr.
int mortality(const control_struct* ctrl, const epconst_struct* epc, cstate_struct* cs, cflux_struct* cf,
              nstate_struct* ns, nflux_struct* nf, int simyr)
{
    // Selects between two exclusive sets of stem pools: woody types use live and dead stem and
    // coarse root, the others use soft stem. The set not in use gets zero fluxes, so the sums in
    // step 4 and the tables in step 8 need no branch.
    const bool woody = epc->woody != 0;

    // 1. Daily whole-plant mortality: the yearly values outside spinup.
    double mort = epc->daily_mortality_turnover;
    // Only a spinup value of exactly 1 keeps the constant daily rate. With the flag set, any other
    // value switches to the yearly series.
    if (ctrl->varWPM_flag && ctrl->spinup != 1) {
        // simyr is a zero-based index: with 10 yearly values, 0 to 9 pass and 10 fails, and an
        // empty series fails for every year. Testing for a negative first keeps the cast to an
        // unsigned type meaningful.
        if (simyr < 0 || static_cast<std::size_t>(simyr) >= epc->wpm_array.size()) {
            msg_printf("Error in mortality(): no yearly whole-plant mortality for simulation year %d (%zu years "
                        "given)\n",
                        simyr, epc->wpm_array.size());
            // Leaves before any flux or pool has been written, so a failed call changes no state.
            return 1;
        }
        // Spreads the yearly fraction evenly over a fixed 365 days and replaces the constant rate:
        // a yearly 0.0365 becomes 0.0001 a day.
        mort = epc->wpm_array[static_cast<std::size_t>(simyr)] / 365.0;
    }
    // Fire has no yearly series here; the constant daily rate holds in every year and also during
    // spinup.
    const double fire = epc->daily_fire_turnover;
    // Nothing dies today: every flux keeps the day's zero and no pool changes.
    if (mort == 0 && fire == 0) return 0;

    // 2. Whole-plant mortality, carbon.
    to_litter(mort * cs->leafc, epc->leaflitr_flab, epc->leaflitr_fucel, epc->leaflitr_fscel, epc->leaflitr_flig,
              &cf->m_leafc_to_litr1c, &cf->m_leafc_to_litr2c, &cf->m_leafc_to_litr3c, &cf->m_leafc_to_litr4c);
    // The four fractions split one killed amount. With frootc 200, mort 0.01 and fractions 0.3,
    // 0.2, 0.25 and 0.25, the 2 units killed become 0.6, 0.4, 0.5 and 0.5. The fractions have to
    // add up to 1 for the tissue to lose exactly its mortality share.
    to_litter(mort * cs->frootc, epc->frootlitr_flab, epc->frootlitr_fucel, epc->frootlitr_fscel,
              epc->frootlitr_flig, &cf->m_frootc_to_litr1c, &cf->m_frootc_to_litr2c, &cf->m_frootc_to_litr3c,
              &cf->m_frootc_to_litr4c);
    to_litter(mort * cs->fruitc, epc->fruitlitr_flab, epc->fruitlitr_fucel, epc->fruitlitr_fscel,
              epc->fruitlitr_flig, &cf->m_fruitc_to_litr1c, &cf->m_fruitc_to_litr2c, &cf->m_fruitc_to_litr3c,
              &cf->m_fruitc_to_litr4c);
    // Storage and transfer reserves are not split by litter fractions; they go whole into the
    // first, labile pool. The woody reserves are handled here for both plant types, outside the
    // branch below.
    cf->m_leafc_storage_to_litr1c = mort * cs->leafc_storage;
    cf->m_frootc_storage_to_litr1c = mort * cs->frootc_storage;
    cf->m_livestemc_storage_to_litr1c = mort * cs->livestemc_storage;
    cf->m_deadstemc_storage_to_litr1c = mort * cs->deadstemc_storage;
    cf->m_livecrootc_storage_to_litr1c = mort * cs->livecrootc_storage;
    cf->m_deadcrootc_storage_to_litr1c = mort * cs->deadcrootc_storage;
    cf->m_leafc_transfer_to_litr1c = mort * cs->leafc_transfer;
    cf->m_frootc_transfer_to_litr1c = mort * cs->frootc_transfer;
    cf->m_livestemc_transfer_to_litr1c = mort * cs->livestemc_transfer;
    cf->m_deadstemc_transfer_to_litr1c = mort * cs->deadstemc_transfer;
    cf->m_livecrootc_transfer_to_litr1c = mort * cs->livecrootc_transfer;
    cf->m_deadcrootc_transfer_to_litr1c = mort * cs->deadcrootc_transfer;
    // The growth respiration reserves exist as carbon only, so step 3 has no nitrogen flux to
    // match these two.
    cf->m_gresp_storage_to_litr1c = mort * cs->gresp_storage;
    cf->m_gresp_transfer_to_litr1c = mort * cs->gresp_transfer;
    cf->m_fruitc_storage_to_litr1c = mort * cs->fruitc_storage;
    cf->m_fruitc_transfer_to_litr1c = mort * cs->fruitc_transfer;
    if (!woody) {
        to_litter(mort * cs->softstemc, epc->softstemlitr_flab, epc->softstemlitr_fucel, epc->softstemlitr_fscel,
                  epc->softstemlitr_flig, &cf->m_softstemc_to_litr1c, &cf->m_softstemc_to_litr2c,
                  &cf->m_softstemc_to_litr3c, &cf->m_softstemc_to_litr4c);
        cf->m_softstemc_storage_to_litr1c = mort * cs->softstemc_storage;
        cf->m_softstemc_transfer_to_litr1c = mort * cs->softstemc_transfer;
        // Without wood nothing feeds the debris. Writing the zeros explicitly lets the cwdc sum
        // and the wood subtractions in step 4 run unconditionally.
        cf->m_livestemc_to_cwdc = 0;
        cf->m_deadstemc_to_cwdc = 0;
        cf->m_livecrootc_to_cwdc = 0;
        cf->m_deadcrootc_to_cwdc = 0;
    } else {
        // For woody types the soft stem pools neither lose carbon nor feed litter. The zeros also
        // carry over into the soft stem nitrogen fluxes, which are derived from these in step 3.
        cf->m_softstemc_to_litr1c = cf->m_softstemc_to_litr2c = cf->m_softstemc_to_litr3c = 0;
        cf->m_softstemc_to_litr4c = cf->m_softstemc_storage_to_litr1c = cf->m_softstemc_transfer_to_litr1c = 0;
        // The unburnt share of fire-killed dead wood joins the debris here.
        cf->m_livestemc_to_cwdc = mort * cs->livestemc;
        // Two causes share this flux: ordinary mortality and the fire-killed wood that does not
        // burn. With deadstemc 1000, mort 0.01 and fire 0.02 it is 1000 * (0.01 + 0.8 * 0.02) =
        // 26. It is therefore nonzero on a fire day even when mort is 0. Live wood has no such
        // term, because step 5 burns it at the full fire rate.
        cf->m_deadstemc_to_cwdc = cs->deadstemc * (mort + (1 - DSCP) * fire);
        cf->m_livecrootc_to_cwdc = mort * cs->livecrootc;
        cf->m_deadcrootc_to_cwdc = cs->deadcrootc * (mort + (1 - DSCP) * fire);
    }

    // 3. Whole-plant mortality, nitrogen: tissues at their EPC C:N ratios,
    // reserves at the mortality rate.
    nf->m_leafn_to_litr1n = cf->m_leafc_to_litr1c / epc->leaf_cn;
    // Dividing the carbon flux by the fixed ratio keeps a tissue at that ratio if it starts there.
    // With leafc 100, leafn 4 and leaf_cn 25, losing 1 C takes 0.04 N and leaves 99 / 3.96 = 25.
    nf->m_leafn_to_litr2n = cf->m_leafc_to_litr2c / epc->leaf_cn;
    nf->m_leafn_to_litr3n = cf->m_leafc_to_litr3c / epc->leaf_cn;
    nf->m_leafn_to_litr4n = cf->m_leafc_to_litr4c / epc->leaf_cn;
    nf->m_frootn_to_litr1n = cf->m_frootc_to_litr1c / epc->froot_cn;
    nf->m_frootn_to_litr2n = cf->m_frootc_to_litr2c / epc->froot_cn;
    nf->m_frootn_to_litr3n = cf->m_frootc_to_litr3c / epc->froot_cn;
    nf->m_frootn_to_litr4n = cf->m_frootc_to_litr4c / epc->froot_cn;
    nf->m_fruitn_to_litr1n = cf->m_fruitc_to_litr1c / epc->fruit_cn;
    nf->m_fruitn_to_litr2n = cf->m_fruitc_to_litr2c / epc->fruit_cn;
    nf->m_fruitn_to_litr3n = cf->m_fruitc_to_litr3c / epc->fruit_cn;
    nf->m_fruitn_to_litr4n = cf->m_fruitc_to_litr4c / epc->fruit_cn;
    // This runs for woody types too, where the carbon fluxes are 0. softstem_cn must still be
    // nonzero, since 0 / 0 would give a NaN that spreads into the litter nitrogen.
    nf->m_softstemn_to_litr1n = cf->m_softstemc_to_litr1c / epc->softstem_cn;
    nf->m_softstemn_to_litr2n = cf->m_softstemc_to_litr2c / epc->softstem_cn;
    nf->m_softstemn_to_litr3n = cf->m_softstemc_to_litr3c / epc->softstem_cn;
    nf->m_softstemn_to_litr4n = cf->m_softstemc_to_litr4c / epc->softstem_cn;
    // Reserves carry no fixed C:N ratio here. Taking the same share from the nitrogen pool as from
    // its carbon pool leaves the ratio of each reserve as it was.
    nf->m_leafn_storage_to_litr1n = mort * ns->leafn_storage;
    nf->m_frootn_storage_to_litr1n = mort * ns->frootn_storage;
    nf->m_livestemn_storage_to_litr1n = mort * ns->livestemn_storage;
    nf->m_deadstemn_storage_to_litr1n = mort * ns->deadstemn_storage;
    nf->m_livecrootn_storage_to_litr1n = mort * ns->livecrootn_storage;
    nf->m_deadcrootn_storage_to_litr1n = mort * ns->deadcrootn_storage;
    nf->m_leafn_transfer_to_litr1n = mort * ns->leafn_transfer;
    nf->m_frootn_transfer_to_litr1n = mort * ns->frootn_transfer;
    nf->m_livestemn_transfer_to_litr1n = mort * ns->livestemn_transfer;
    nf->m_deadstemn_transfer_to_litr1n = mort * ns->deadstemn_transfer;
    nf->m_livecrootn_transfer_to_litr1n = mort * ns->livecrootn_transfer;
    nf->m_deadcrootn_transfer_to_litr1n = mort * ns->deadcrootn_transfer;
    nf->m_fruitn_storage_to_litr1n = mort * ns->fruitn_storage;
    nf->m_fruitn_transfer_to_litr1n = mort * ns->fruitn_transfer;
    // Retranslocated nitrogen has no carbon partner, so it enriches the labile litter without
    // adding carbon to it.
    nf->m_retransn_to_litr1n = mort * ns->retransn;
    if (!woody) {
        nf->m_softstemn_storage_to_litr1n = mort * ns->softstemn_storage;
        nf->m_softstemn_transfer_to_litr1n = mort * ns->softstemn_transfer;
        nf->m_livestemn_to_cwdn = nf->m_livestemn_to_litr1n = nf->m_deadstemn_to_cwdn = 0;
        nf->m_livecrootn_to_cwdn = nf->m_livecrootn_to_litr1n = nf->m_deadcrootn_to_cwdn = 0;
    } else {
        // The soft stem tissue nitrogen is already 0 from the divisions above; only its two
        // reserve fluxes still need clearing.
        nf->m_softstemn_storage_to_litr1n = nf->m_softstemn_transfer_to_litr1n = 0;
        // Wood enters the debris at the dead-wood C:N; the surplus N of live
        // wood goes to the labile litter.
        nf->m_livestemn_to_cwdn = cf->m_livestemc_to_cwdc / epc->deadwood_cn;
        // Must follow the debris flux, which it subtracts. With livestemc 100, livestemn 2, mort
        // 0.01 and deadwood_cn 500, the killed nitrogen is 0.02, of which 1 / 500 = 0.002 goes to
        // debris and 0.018 to litter. The surplus stays positive only while live wood is richer in
        // nitrogen than the dead-wood ratio.
        nf->m_livestemn_to_litr1n = mort * ns->livestemn - nf->m_livestemn_to_cwdn;
        // The carbon flux already holds the unburnt fire share, so the matching nitrogen comes
        // along without a separate fire term.
        nf->m_deadstemn_to_cwdn = cf->m_deadstemc_to_cwdc / epc->deadwood_cn;
        nf->m_livecrootn_to_cwdn = cf->m_livecrootc_to_cwdc / epc->deadwood_cn;
        nf->m_livecrootn_to_litr1n = mort * ns->livecrootn - nf->m_livecrootn_to_cwdn;
        nf->m_deadcrootn_to_cwdn = cf->m_deadcrootc_to_cwdc / epc->deadwood_cn;
    }

    // 4. Apply the mortality fluxes, carbon then nitrogen.
    cs->litr1c += cf->m_leafc_to_litr1c + cf->m_frootc_to_litr1c + cf->m_fruitc_to_litr1c +
                  cf->m_softstemc_to_litr1c + cf->m_leafc_storage_to_litr1c + cf->m_frootc_storage_to_litr1c +
                  cf->m_livestemc_storage_to_litr1c + cf->m_deadstemc_storage_to_litr1c +
                  cf->m_livecrootc_storage_to_litr1c + cf->m_deadcrootc_storage_to_litr1c +
                  cf->m_leafc_transfer_to_litr1c + cf->m_frootc_transfer_to_litr1c +
                  cf->m_livestemc_transfer_to_litr1c + cf->m_deadstemc_transfer_to_litr1c +
                  cf->m_livecrootc_transfer_to_litr1c + cf->m_deadcrootc_transfer_to_litr1c +
                  cf->m_gresp_storage_to_litr1c + cf->m_gresp_transfer_to_litr1c + cf->m_fruitc_storage_to_litr1c +
                  cf->m_fruitc_transfer_to_litr1c + cf->m_softstemc_storage_to_litr1c +
                  cf->m_softstemc_transfer_to_litr1c;
    // The other three litter pools receive tissue only, since the reserves all went to the first
    // one.
    cs->litr2c += cf->m_leafc_to_litr2c + cf->m_frootc_to_litr2c + cf->m_fruitc_to_litr2c + cf->m_softstemc_to_litr2c;
    cs->litr3c += cf->m_leafc_to_litr3c + cf->m_frootc_to_litr3c + cf->m_fruitc_to_litr3c + cf->m_softstemc_to_litr3c;
    cs->litr4c += cf->m_leafc_to_litr4c + cf->m_frootc_to_litr4c + cf->m_fruitc_to_litr4c + cf->m_softstemc_to_litr4c;
    // Includes the unburnt fire-killed dead wood, which is then part of the debris that step 5
    // exposes to fire on the same day.
    cs->cwdc += cf->m_livestemc_to_cwdc + cf->m_deadstemc_to_cwdc + cf->m_livecrootc_to_cwdc + cf->m_deadcrootc_to_cwdc;
    // Each tissue loses the sum of what the litter pools gained, not mort times the pool, so
    // carbon is conserved whatever the fractions add up to.
    cs->leafc -= cf->m_leafc_to_litr1c + cf->m_leafc_to_litr2c + cf->m_leafc_to_litr3c + cf->m_leafc_to_litr4c;
    cs->frootc -= cf->m_frootc_to_litr1c + cf->m_frootc_to_litr2c + cf->m_frootc_to_litr3c + cf->m_frootc_to_litr4c;
    cs->fruitc -= cf->m_fruitc_to_litr1c + cf->m_fruitc_to_litr2c + cf->m_fruitc_to_litr3c + cf->m_fruitc_to_litr4c;
    cs->softstemc -= cf->m_softstemc_to_litr1c + cf->m_softstemc_to_litr2c + cf->m_softstemc_to_litr3c +
                     cf->m_softstemc_to_litr4c;
    cs->leafc_storage -= cf->m_leafc_storage_to_litr1c;
    cs->frootc_storage -= cf->m_frootc_storage_to_litr1c;
    cs->livestemc_storage -= cf->m_livestemc_storage_to_litr1c;
    cs->deadstemc_storage -= cf->m_deadstemc_storage_to_litr1c;
    cs->livecrootc_storage -= cf->m_livecrootc_storage_to_litr1c;
    cs->deadcrootc_storage -= cf->m_deadcrootc_storage_to_litr1c;
    cs->leafc_transfer -= cf->m_leafc_transfer_to_litr1c;
    cs->frootc_transfer -= cf->m_frootc_transfer_to_litr1c;
    cs->livestemc_transfer -= cf->m_livestemc_transfer_to_litr1c;
    cs->deadstemc_transfer -= cf->m_deadstemc_transfer_to_litr1c;
    cs->livecrootc_transfer -= cf->m_livecrootc_transfer_to_litr1c;
    cs->deadcrootc_transfer -= cf->m_deadcrootc_transfer_to_litr1c;
    cs->gresp_storage -= cf->m_gresp_storage_to_litr1c;
    cs->gresp_transfer -= cf->m_gresp_transfer_to_litr1c;
    cs->fruitc_storage -= cf->m_fruitc_storage_to_litr1c;
    cs->fruitc_transfer -= cf->m_fruitc_transfer_to_litr1c;
    cs->softstemc_storage -= cf->m_softstemc_storage_to_litr1c;
    cs->softstemc_transfer -= cf->m_softstemc_transfer_to_litr1c;
    // Live wood loses only its mortality share here. The dead wood lines below also remove the
    // unburnt fire kill, which must be gone before step 5 reads those pools.
    cs->livestemc -= cf->m_livestemc_to_cwdc;
    cs->deadstemc -= cf->m_deadstemc_to_cwdc;
    cs->livecrootc -= cf->m_livecrootc_to_cwdc;
    cs->deadcrootc -= cf->m_deadcrootc_to_cwdc;

    // Mirrors the litr1c sum with two differences: the growth respiration terms are missing, and
    // retranslocated nitrogen and the surplus of live wood are added. A new flux into this pool
    // needs a term here and a matching subtraction below.
    ns->litr1n += nf->m_leafn_to_litr1n + nf->m_frootn_to_litr1n + nf->m_fruitn_to_litr1n +
                  nf->m_softstemn_to_litr1n + nf->m_leafn_storage_to_litr1n + nf->m_frootn_storage_to_litr1n +
                  nf->m_livestemn_storage_to_litr1n + nf->m_deadstemn_storage_to_litr1n +
                  nf->m_livecrootn_storage_to_litr1n + nf->m_deadcrootn_storage_to_litr1n +
                  nf->m_leafn_transfer_to_litr1n + nf->m_frootn_transfer_to_litr1n +
                  nf->m_livestemn_transfer_to_litr1n + nf->m_deadstemn_transfer_to_litr1n +
                  nf->m_livecrootn_transfer_to_litr1n + nf->m_deadcrootn_transfer_to_litr1n +
                  nf->m_fruitn_storage_to_litr1n + nf->m_fruitn_transfer_to_litr1n +
                  nf->m_softstemn_storage_to_litr1n + nf->m_softstemn_transfer_to_litr1n + nf->m_retransn_to_litr1n +
                  nf->m_livestemn_to_litr1n + nf->m_livecrootn_to_litr1n;
    ns->litr2n += nf->m_leafn_to_litr2n + nf->m_frootn_to_litr2n + nf->m_fruitn_to_litr2n + nf->m_softstemn_to_litr2n;
    ns->litr3n += nf->m_leafn_to_litr3n + nf->m_frootn_to_litr3n + nf->m_fruitn_to_litr3n + nf->m_softstemn_to_litr3n;
    ns->litr4n += nf->m_leafn_to_litr4n + nf->m_frootn_to_litr4n + nf->m_fruitn_to_litr4n + nf->m_softstemn_to_litr4n;
    ns->cwdn += nf->m_livestemn_to_cwdn + nf->m_deadstemn_to_cwdn + nf->m_livecrootn_to_cwdn + nf->m_deadcrootn_to_cwdn;
    ns->leafn -= nf->m_leafn_to_litr1n + nf->m_leafn_to_litr2n + nf->m_leafn_to_litr3n + nf->m_leafn_to_litr4n;
    ns->frootn -= nf->m_frootn_to_litr1n + nf->m_frootn_to_litr2n + nf->m_frootn_to_litr3n + nf->m_frootn_to_litr4n;
    ns->fruitn -= nf->m_fruitn_to_litr1n + nf->m_fruitn_to_litr2n + nf->m_fruitn_to_litr3n + nf->m_fruitn_to_litr4n;
    ns->softstemn -= nf->m_softstemn_to_litr1n + nf->m_softstemn_to_litr2n + nf->m_softstemn_to_litr3n +
                     nf->m_softstemn_to_litr4n;
    ns->leafn_storage -= nf->m_leafn_storage_to_litr1n;
    ns->frootn_storage -= nf->m_frootn_storage_to_litr1n;
    ns->livestemn_storage -= nf->m_livestemn_storage_to_litr1n;
    ns->deadstemn_storage -= nf->m_deadstemn_storage_to_litr1n;
    ns->livecrootn_storage -= nf->m_livecrootn_storage_to_litr1n;
    ns->deadcrootn_storage -= nf->m_deadcrootn_storage_to_litr1n;
    ns->leafn_transfer -= nf->m_leafn_transfer_to_litr1n;
    ns->frootn_transfer -= nf->m_frootn_transfer_to_litr1n;
    ns->livestemn_transfer -= nf->m_livestemn_transfer_to_litr1n;
    ns->deadstemn_transfer -= nf->m_deadstemn_transfer_to_litr1n;
    ns->livecrootn_transfer -= nf->m_livecrootn_transfer_to_litr1n;
    ns->deadcrootn_transfer -= nf->m_deadcrootn_transfer_to_litr1n;
    ns->fruitn_storage -= nf->m_fruitn_storage_to_litr1n;
    ns->fruitn_transfer -= nf->m_fruitn_transfer_to_litr1n;
    ns->softstemn_storage -= nf->m_softstemn_storage_to_litr1n;
    ns->softstemn_transfer -= nf->m_softstemn_transfer_to_litr1n;
    ns->retransn -= nf->m_retransn_to_litr1n;
    // The two routes add up to mort * livestemn, so live wood nitrogen falls at the same rate as
    // its carbon although the debris takes only part of it: 0.002 + 0.018 = 0.02 in the example
    // above.
    ns->livestemn -= nf->m_livestemn_to_cwdn + nf->m_livestemn_to_litr1n;
    // Dead wood has a single route. Its nitrogen pool stays in step with its carbon as long as it
    // stands at deadwood_cn.
    ns->deadstemn -= nf->m_deadstemn_to_cwdn;
    ns->livecrootn -= nf->m_livecrootn_to_cwdn + nf->m_livecrootn_to_litr1n;
    ns->deadcrootn -= nf->m_deadcrootn_to_cwdn;

    // Without fire the fire fluxes keep the day's zero and nothing burns.
    if (fire == 0) return 0;

    // 5-6. Fire, carbon, on the pools left by mortality.
    cf->m_leafc_to_fire = cs->leafc * fire;
    // From here on the fluxes are only recorded; no pool changes until step 8, so the order of
    // these lines does not affect the result.
    cf->m_frootc_to_fire = cs->frootc * fire;
    cf->m_fruitc_to_fire = cs->fruitc * fire;
    cf->m_leafc_storage_to_fire = cs->leafc_storage * fire;
    cf->m_frootc_storage_to_fire = cs->frootc_storage * fire;
    cf->m_livestemc_storage_to_fire = cs->livestemc_storage * fire;
    cf->m_deadstemc_storage_to_fire = cs->deadstemc_storage * fire;
    cf->m_livecrootc_storage_to_fire = cs->livecrootc_storage * fire;
    cf->m_deadcrootc_storage_to_fire = cs->deadcrootc_storage * fire;
    cf->m_leafc_transfer_to_fire = cs->leafc_transfer * fire;
    cf->m_frootc_transfer_to_fire = cs->frootc_transfer * fire;
    cf->m_livestemc_transfer_to_fire = cs->livestemc_transfer * fire;
    cf->m_deadstemc_transfer_to_fire = cs->deadstemc_transfer * fire;
    cf->m_livecrootc_transfer_to_fire = cs->livecrootc_transfer * fire;
    cf->m_deadcrootc_transfer_to_fire = cs->deadcrootc_transfer * fire;
    cf->m_gresp_storage_to_fire = cs->gresp_storage * fire;
    cf->m_gresp_transfer_to_fire = cs->gresp_transfer * fire;
    cf->m_fruitc_storage_to_fire = cs->fruitc_storage * fire;
    cf->m_fruitc_transfer_to_fire = cs->fruitc_transfer * fire;
    if (!woody) {
        cf->m_softstemc_to_fire = cs->softstemc * fire;
        cf->m_softstemc_storage_to_fire = cs->softstemc_storage * fire;
        cf->m_softstemc_transfer_to_fire = cs->softstemc_transfer * fire;
        // Only the wood tissues are cleared. The wood reserves were given their fire flux above
        // for both plant types.
        cf->m_livestemc_to_fire = cf->m_deadstemc_to_fire = 0;
        cf->m_livecrootc_to_fire = cf->m_deadcrootc_to_fire = 0;
    } else {
        cf->m_softstemc_to_fire = cf->m_softstemc_storage_to_fire = cf->m_softstemc_transfer_to_fire = 0;
        cf->m_livestemc_to_fire = cs->livestemc * fire;
        // Only the burning share is taken, from the pool that step 4 has already reduced. With
        // 1000 cut to 974 and fire 0.02, this is 974 * 0.02 * 0.2 = 3.896. The live wood beside it
        // burns at the full rate and leaves no debris.
        cf->m_deadstemc_to_fire = cs->deadstemc * fire * DSCP;
        cf->m_livecrootc_to_fire = cs->livecrootc * fire;
        cf->m_deadcrootc_to_fire = cs->deadcrootc * fire * DSCP;
    }
    // Litter is read after today's mortality was added, so tissue that died today can burn today:
    // of 0.3 newly added to litr1c, a fire rate of 0.02 takes 0.006.
    cf->m_litr1c_to_fire = cs->litr1c * fire;
    cf->m_litr2c_to_fire = cs->litr2c * fire;
    cf->m_litr3c_to_fire = cs->litr3c * fire;
    cf->m_litr4c_to_fire = cs->litr4c * fire;
    cf->m_cwdc_to_fire = cs->cwdc * fire * CWD_FIRE_SHARE;

    // 7. Fire, nitrogen.
    nf->m_leafn_to_fire = cf->m_leafc_to_fire / epc->leaf_cn;
    // Tissues use the same C:N ratios as in step 3, so mortality and fire draw nitrogen in the
    // same proportion to carbon.
    nf->m_frootn_to_fire = cf->m_frootc_to_fire / epc->froot_cn;
    nf->m_fruitn_to_fire = cf->m_fruitc_to_fire / epc->fruit_cn;
    // As with mortality, reserves lose the fire share of their own nitrogen pool instead of going
    // through a C:N ratio.
    nf->m_leafn_storage_to_fire = ns->leafn_storage * fire;
    nf->m_frootn_storage_to_fire = ns->frootn_storage * fire;
    nf->m_livestemn_storage_to_fire = ns->livestemn_storage * fire;
    nf->m_deadstemn_storage_to_fire = ns->deadstemn_storage * fire;
    nf->m_livecrootn_storage_to_fire = ns->livecrootn_storage * fire;
    nf->m_deadcrootn_storage_to_fire = ns->deadcrootn_storage * fire;
    nf->m_leafn_transfer_to_fire = ns->leafn_transfer * fire;
    nf->m_frootn_transfer_to_fire = ns->frootn_transfer * fire;
    nf->m_livestemn_transfer_to_fire = ns->livestemn_transfer * fire;
    nf->m_deadstemn_transfer_to_fire = ns->deadstemn_transfer * fire;
    nf->m_livecrootn_transfer_to_fire = ns->livecrootn_transfer * fire;
    nf->m_deadcrootn_transfer_to_fire = ns->deadcrootn_transfer * fire;
    nf->m_fruitn_storage_to_fire = ns->fruitn_storage * fire;
    nf->m_fruitn_transfer_to_fire = ns->fruitn_transfer * fire;
    nf->m_retransn_to_fire = ns->retransn * fire;
    if (!woody) {
        nf->m_softstemn_to_fire = cf->m_softstemc_to_fire / epc->softstem_cn;
        nf->m_softstemn_storage_to_fire = ns->softstemn_storage * fire;
        nf->m_softstemn_transfer_to_fire = ns->softstemn_transfer * fire;
        nf->m_livestemn_to_fire = nf->m_deadstemn_to_fire = 0;
        nf->m_livecrootn_to_fire = nf->m_deadcrootn_to_fire = 0;
    } else {
        nf->m_softstemn_to_fire = nf->m_softstemn_storage_to_fire = nf->m_softstemn_transfer_to_fire = 0;
        // Wood nitrogen is taken from its own pool, not through deadwood_cn. No surplus has to be
        // split off for live wood, because whatever burns leaves the system whole.
        nf->m_livestemn_to_fire = ns->livestemn * fire;
        nf->m_deadstemn_to_fire = ns->deadstemn * fire * DSCP;
        nf->m_livecrootn_to_fire = ns->livecrootn * fire;
        nf->m_deadcrootn_to_fire = ns->deadcrootn * fire * DSCP;
    }
    // These calls need the carbon pool and its fire flux to belong to the same moment, so they
    // have to come before step 8 lowers the pools.
    nf->m_litr1n_to_fire = litter_fire_n(ns->litr1n, fire, cf->m_litr1c_to_fire, cs->litr1c);
    nf->m_litr2n_to_fire = litter_fire_n(ns->litr2n, fire, cf->m_litr2c_to_fire, cs->litr2c);
    nf->m_litr3n_to_fire = litter_fire_n(ns->litr3n, fire, cf->m_litr3c_to_fire, cs->litr3c);
    nf->m_litr4n_to_fire = litter_fire_n(ns->litr4n, fire, cf->m_litr4c_to_fire, cs->litr4c);
    nf->m_cwdn_to_fire = litter_fire_n(ns->cwdn, fire * CWD_FIRE_SHARE, cf->m_cwdc_to_fire, cs->cwdc);

    // 8. Apply the fire fluxes: each pool loses its flux to the fire sink.
    struct Burn {
        // Points at the live pool in cs or ns, so the loops below change the caller's state
        // directly.
        double* pool;
        // Copied when the table is built. A flux changed after that would not reach the pool or
        // the sink.
        double flux;
    };
    // A pool with a carbon fire flux must have a row here; otherwise its flux would be reported
    // while the pool and the sink stay unchanged. Rows of the unused stem set carry a flux of 0
    // and do nothing.
    const Burn cburn[] = {
        {&cs->leafc, cf->m_leafc_to_fire},
        {&cs->frootc, cf->m_frootc_to_fire},
        {&cs->fruitc, cf->m_fruitc_to_fire},
        {&cs->softstemc, cf->m_softstemc_to_fire},
        {&cs->leafc_storage, cf->m_leafc_storage_to_fire},
        {&cs->frootc_storage, cf->m_frootc_storage_to_fire},
        {&cs->fruitc_storage, cf->m_fruitc_storage_to_fire},
        {&cs->softstemc_storage, cf->m_softstemc_storage_to_fire},
        {&cs->livestemc_storage, cf->m_livestemc_storage_to_fire},
        {&cs->deadstemc_storage, cf->m_deadstemc_storage_to_fire},
        {&cs->livecrootc_storage, cf->m_livecrootc_storage_to_fire},
        {&cs->deadcrootc_storage, cf->m_deadcrootc_storage_to_fire},
        {&cs->leafc_transfer, cf->m_leafc_transfer_to_fire},
        {&cs->frootc_transfer, cf->m_frootc_transfer_to_fire},
        {&cs->fruitc_transfer, cf->m_fruitc_transfer_to_fire},
        {&cs->softstemc_transfer, cf->m_softstemc_transfer_to_fire},
        {&cs->livestemc_transfer, cf->m_livestemc_transfer_to_fire},
        {&cs->deadstemc_transfer, cf->m_deadstemc_transfer_to_fire},
        {&cs->livecrootc_transfer, cf->m_livecrootc_transfer_to_fire},
        {&cs->deadcrootc_transfer, cf->m_deadcrootc_transfer_to_fire},
        {&cs->livestemc, cf->m_livestemc_to_fire},
        {&cs->deadstemc, cf->m_deadstemc_to_fire},
        {&cs->livecrootc, cf->m_livecrootc_to_fire},
        {&cs->deadcrootc, cf->m_deadcrootc_to_fire},
        {&cs->gresp_storage, cf->m_gresp_storage_to_fire},
        {&cs->gresp_transfer, cf->m_gresp_transfer_to_fire},
        {&cs->litr1c, cf->m_litr1c_to_fire},
        {&cs->litr2c, cf->m_litr2c_to_fire},
        {&cs->litr3c, cf->m_litr3c_to_fire},
        {&cs->litr4c, cf->m_litr4c_to_fire},
        {&cs->cwdc, cf->m_cwdc_to_fire},
    };
    for (const Burn& b : cburn) {
        *b.pool -= b.flux;
        // The sink gains exactly what the pool lost, which keeps total carbon constant across the
        // step. It is a running total and is not reset here.
        cs->fire_snk += b.flux;
    }
    // The nitrogen table differs from the carbon one in its plant reserves: it has retransn and no
    // growth respiration rows.
    const Burn nburn[] = {
        {&ns->leafn, nf->m_leafn_to_fire},
        {&ns->frootn, nf->m_frootn_to_fire},
        {&ns->fruitn, nf->m_fruitn_to_fire},
        {&ns->softstemn, nf->m_softstemn_to_fire},
        {&ns->leafn_storage, nf->m_leafn_storage_to_fire},
        {&ns->frootn_storage, nf->m_frootn_storage_to_fire},
        {&ns->fruitn_storage, nf->m_fruitn_storage_to_fire},
        {&ns->softstemn_storage, nf->m_softstemn_storage_to_fire},
        {&ns->livestemn_storage, nf->m_livestemn_storage_to_fire},
        {&ns->deadstemn_storage, nf->m_deadstemn_storage_to_fire},
        {&ns->livecrootn_storage, nf->m_livecrootn_storage_to_fire},
        {&ns->deadcrootn_storage, nf->m_deadcrootn_storage_to_fire},
        {&ns->leafn_transfer, nf->m_leafn_transfer_to_fire},
        {&ns->frootn_transfer, nf->m_frootn_transfer_to_fire},
        {&ns->fruitn_transfer, nf->m_fruitn_transfer_to_fire},
        {&ns->softstemn_transfer, nf->m_softstemn_transfer_to_fire},
        {&ns->livestemn_transfer, nf->m_livestemn_transfer_to_fire},
        {&ns->deadstemn_transfer, nf->m_deadstemn_transfer_to_fire},
        {&ns->livecrootn_transfer, nf->m_livecrootn_transfer_to_fire},
        {&ns->deadcrootn_transfer, nf->m_deadcrootn_transfer_to_fire},
        {&ns->livestemn, nf->m_livestemn_to_fire},
        {&ns->deadstemn, nf->m_deadstemn_to_fire},
        {&ns->livecrootn, nf->m_livecrootn_to_fire},
        {&ns->deadcrootn, nf->m_deadcrootn_to_fire},
        {&ns->retransn, nf->m_retransn_to_fire},
        {&ns->litr1n, nf->m_litr1n_to_fire},
        {&ns->litr2n, nf->m_litr2n_to_fire},
        {&ns->litr3n, nf->m_litr3n_to_fire},
        {&ns->litr4n, nf->m_litr4n_to_fire},
        {&ns->cwdn, nf->m_cwdn_to_fire},
    };
    for (const Burn& b : nburn) {
        *b.pool -= b.flux;
        // Nitrogen has its own sink in ns, so the two balances can be checked separately.
        ns->fire_snk += b.flux;
    }
    return 0;
}
