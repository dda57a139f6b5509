// Drought and maturity senescence: part of the non-woody plant dies into
// standing dead biomass (dead fine roots straight into the litter), and the
// standing dead biomass falls into the litter at a daily rate that grazing
// trampling speeds up. The states are updated here, directly. Standing dead
// biomass lies outside the balanced stores: what enters it is booked to the
// senescence sink, what leaves it for the litter to the senescence source.
#include "phenology/phenology.h"

namespace {

// Clean-up threshold of the labile standing dead carbon [kgC m-2].
constexpr double STDB_LIMIT = 1e-10;

struct Fractions {
    double lab, ucel, scel, lig;
};

}  // namespace

int senescence(const epconst_struct* epc, const grazing_struct* GRZ, cstate_struct* cs, cflux_struct* cf,
               nstate_struct* ns, nflux_struct* nf, epvar_struct* epv)
{
    // 1. Drought mortality rates of above- and below-ground biomass.
    double above = 0, below = 0;
    if (cs->leafc > 0 && ns->leafn > 0 && epv->dsws > 0) {
        const double crit = epc->m_soilstress_crit;
        const double smsi = epv->m_soilstress >= crit ? 1.0 : 1.0 - epv->m_soilstress / crit;
        const double ndays = epc->n_stressdays_crit;
        const double eA = epv->dsws >= ndays ? 1.0 : epv->dsws / ndays;
        const double eB = eA < 0.1 ? eA : 0.1;
        if (epc->mort_SNSC_abovebiom != 0)
            above = epc->mort_SNSC_abovebiom + (1 - epc->mort_SNSC_abovebiom) * smsi * eA;
        if (epc->mort_SNSC_belowbiom != 0)
            below = epc->mort_SNSC_belowbiom + (1 - epc->mort_SNSC_belowbiom) * smsi * eB;
    }

    // 2. Leaf shedding of a mature crop; never more than the leaves left.
    double leafphen = epv->maturity == 1 ? epc->mort_SNSC_leafphen : 0;
    if (above + leafphen > 1) leafphen = 1 - above;

    // Nothing dies today and no standing dead biomass is left to fall: every
    // flux keeps the day's zero and the pools stay as they are.
    if (above == 0 && below == 0 && leafphen == 0 && cs->litr1c_STDB == 0 && cs->litr2c_STDB == 0 &&
        cs->litr3c_STDB == 0 && cs->litr4c_STDB == 0 && ns->litr1n_STDB == 0 && ns->litr2n_STDB == 0 &&
        ns->litr3n_STDB == 0 && ns->litr4n_STDB == 0) {
        cs->STDBc = 0;
        ns->STDBn = 0;
        return 0;
    }

    // 3. Daily share of the standing dead biomass that falls to the litter.
    double k = epc->mort_SNSC_to_litter;
    if (cf->leafc_to_GRZ > 0 && GRZ != nullptr) {
        k = epc->mort_SNSC_to_litter * GRZ->trampleff_act;
        if (k > 1) k = 1;
    }

    // 4. Carbon leaving the plant.
    cf->m_leafc_to_SNSC = cs->leafc * (above + leafphen);
    cf->m_leafc_storage_to_SNSC = cs->leafc_storage * below;
    cf->m_leafc_transfer_to_SNSC = cs->leafc_transfer * below;
    cf->m_gresp_storage_to_SNSC = cs->gresp_storage * below;
    cf->m_gresp_transfer_to_SNSC = cs->gresp_transfer * below;
    cf->m_frootc_to_SNSC = cs->frootc * below;
    cf->m_frootc_storage_to_SNSC = cs->frootc_storage * below;
    cf->m_frootc_transfer_to_SNSC = cs->frootc_transfer * below;
    cf->m_softstemc_to_SNSC = cs->softstemc * above;
    cf->m_softstemc_storage_to_SNSC = cs->softstemc_storage * below;
    cf->m_softstemc_transfer_to_SNSC = cs->softstemc_transfer * below;
    cf->m_fruitc_to_SNSC = 0;
    cf->m_fruitc_storage_to_SNSC = 0;
    cf->m_fruitc_transfer_to_SNSC = 0;
    cs->leafc -= cf->m_leafc_to_SNSC;
    cs->leafc_storage -= cf->m_leafc_storage_to_SNSC;
    cs->leafc_transfer -= cf->m_leafc_transfer_to_SNSC;
    cs->gresp_storage -= cf->m_gresp_storage_to_SNSC;
    cs->gresp_transfer -= cf->m_gresp_transfer_to_SNSC;
    cs->frootc -= cf->m_frootc_to_SNSC;
    cs->frootc_storage -= cf->m_frootc_storage_to_SNSC;
    cs->frootc_transfer -= cf->m_frootc_transfer_to_SNSC;
    cs->softstemc -= cf->m_softstemc_to_SNSC;
    cs->softstemc_storage -= cf->m_softstemc_storage_to_SNSC;
    cs->softstemc_transfer -= cf->m_softstemc_transfer_to_SNSC;
    cs->fruitc -= cf->m_fruitc_to_SNSC;
    cs->fruitc_storage -= cf->m_fruitc_storage_to_SNSC;
    cs->fruitc_transfer -= cf->m_fruitc_transfer_to_SNSC;
    cf->m_vegc_to_SNSC += cf->m_leafc_to_SNSC + cf->m_leafc_storage_to_SNSC + cf->m_leafc_transfer_to_SNSC +
                          cf->m_gresp_storage_to_SNSC + cf->m_gresp_transfer_to_SNSC + cf->m_frootc_to_SNSC +
                          cf->m_frootc_storage_to_SNSC + cf->m_frootc_transfer_to_SNSC + cf->m_softstemc_to_SNSC +
                          cf->m_softstemc_storage_to_SNSC + cf->m_softstemc_transfer_to_SNSC +
                          cf->m_fruitc_to_SNSC + cf->m_fruitc_storage_to_SNSC + cf->m_fruitc_transfer_to_SNSC;
    cs->SNSCsnk += cf->m_vegc_to_SNSC;

    const Fractions leaf{epc->leaflitr_flab, epc->leaflitr_fucel, epc->leaflitr_fscel, epc->leaflitr_flig};
    const Fractions froot{epc->frootlitr_flab, epc->frootlitr_fucel, epc->frootlitr_fscel, epc->frootlitr_flig};
    const Fractions fruit{epc->fruitlitr_flab, epc->fruitlitr_fucel, epc->fruitlitr_fscel, epc->fruitlitr_flig};
    const Fractions stem{epc->softstemlitr_flab, epc->softstemlitr_fucel, epc->softstemlitr_fscel,
                         epc->softstemlitr_flig};

    // 5. Into standing dead biomass: tissues by their litter fractions,
    // reserves as labile material.
    cs->litr1c_STDB += cf->m_leafc_to_SNSC * leaf.lab + cf->m_fruitc_to_SNSC * fruit.lab +
                       cf->m_softstemc_to_SNSC * stem.lab + cf->m_leafc_storage_to_SNSC +
                       cf->m_leafc_transfer_to_SNSC + cf->m_fruitc_storage_to_SNSC + cf->m_fruitc_transfer_to_SNSC +
                       cf->m_softstemc_storage_to_SNSC + cf->m_softstemc_transfer_to_SNSC +
                       cf->m_gresp_storage_to_SNSC + cf->m_gresp_transfer_to_SNSC;
    cs->litr2c_STDB +=
        cf->m_leafc_to_SNSC * leaf.ucel + cf->m_fruitc_to_SNSC * fruit.ucel + cf->m_softstemc_to_SNSC * stem.ucel;
    cs->litr3c_STDB +=
        cf->m_leafc_to_SNSC * leaf.scel + cf->m_fruitc_to_SNSC * fruit.scel + cf->m_softstemc_to_SNSC * stem.scel;
    cs->litr4c_STDB +=
        cf->m_leafc_to_SNSC * leaf.lig + cf->m_fruitc_to_SNSC * fruit.lig + cf->m_softstemc_to_SNSC * stem.lig;

    // 6. Into the litter: dead fine roots directly, and the share k of the
    // standing dead biomass.
    cf->SNSC_to_litr1c = cf->m_frootc_to_SNSC * froot.lab + cf->m_frootc_storage_to_SNSC +
                         cf->m_frootc_transfer_to_SNSC + k * cs->litr1c_STDB;
    cf->SNSC_to_litr2c = cf->m_frootc_to_SNSC * froot.ucel + k * cs->litr2c_STDB;
    cf->SNSC_to_litr3c = cf->m_frootc_to_SNSC * froot.scel + k * cs->litr3c_STDB;
    cf->SNSC_to_litr4c = cf->m_frootc_to_SNSC * froot.lig + k * cs->litr4c_STDB;
    cs->litr1c += cf->SNSC_to_litr1c;
    cs->litr2c += cf->SNSC_to_litr2c;
    cs->litr3c += cf->SNSC_to_litr3c;
    cs->litr4c += cf->SNSC_to_litr4c;
    cs->SNSCsrc += cf->SNSC_to_litr1c + cf->SNSC_to_litr2c + cf->SNSC_to_litr3c + cf->SNSC_to_litr4c;

    // 7. Standing dead biomass loses what fell.
    const double c1 = k * cs->litr1c_STDB, c2 = k * cs->litr2c_STDB, c3 = k * cs->litr3c_STDB,
                 c4 = k * cs->litr4c_STDB;
    cs->litr1c_STDB -= c1;
    cs->litr2c_STDB -= c2;
    cs->litr3c_STDB -= c3;
    cs->litr4c_STDB -= c4;
    cs->STDBc = cs->litr1c_STDB + cs->litr2c_STDB + cs->litr3c_STDB + cs->litr4c_STDB;
    cf->m_STDBc_to_SNSC = c1 + c2 + c3 + c4;

    // 8. Nitrogen leaving the plant: tissues at their EPC C:N ratios.
    nf->m_leafn_to_SNSC = cf->m_leafc_to_SNSC / epc->leaf_cn;
    nf->m_frootn_to_SNSC = cf->m_frootc_to_SNSC / epc->froot_cn;
    nf->m_softstemn_to_SNSC = cf->m_softstemc_to_SNSC / epc->softstem_cn;
    nf->m_leafn_storage_to_SNSC = ns->leafn_storage * below;
    nf->m_leafn_transfer_to_SNSC = ns->leafn_transfer * below;
    nf->m_frootn_storage_to_SNSC = ns->frootn_storage * below;
    nf->m_frootn_transfer_to_SNSC = ns->frootn_transfer * below;
    nf->m_softstemn_storage_to_SNSC = ns->softstemn_storage * below;
    nf->m_softstemn_transfer_to_SNSC = ns->softstemn_transfer * below;
    nf->m_retransn_to_SNSC = ns->retransn * below;
    nf->m_fruitn_to_SNSC = 0;
    nf->m_fruitn_storage_to_SNSC = 0;
    nf->m_fruitn_transfer_to_SNSC = 0;
    ns->leafn -= nf->m_leafn_to_SNSC;
    ns->frootn -= nf->m_frootn_to_SNSC;
    ns->softstemn -= nf->m_softstemn_to_SNSC;
    ns->leafn_storage -= nf->m_leafn_storage_to_SNSC;
    ns->leafn_transfer -= nf->m_leafn_transfer_to_SNSC;
    ns->frootn_storage -= nf->m_frootn_storage_to_SNSC;
    ns->frootn_transfer -= nf->m_frootn_transfer_to_SNSC;
    ns->softstemn_storage -= nf->m_softstemn_storage_to_SNSC;
    ns->softstemn_transfer -= nf->m_softstemn_transfer_to_SNSC;
    ns->retransn -= nf->m_retransn_to_SNSC;
    ns->fruitn -= nf->m_fruitn_to_SNSC;
    ns->fruitn_storage -= nf->m_fruitn_storage_to_SNSC;
    ns->fruitn_transfer -= nf->m_fruitn_transfer_to_SNSC;
    ns->SNSCsnk += nf->m_leafn_to_SNSC + nf->m_frootn_to_SNSC + nf->m_softstemn_to_SNSC +
                   nf->m_leafn_storage_to_SNSC + nf->m_leafn_transfer_to_SNSC + nf->m_frootn_storage_to_SNSC +
                   nf->m_frootn_transfer_to_SNSC + nf->m_softstemn_storage_to_SNSC +
                   nf->m_softstemn_transfer_to_SNSC + nf->m_retransn_to_SNSC + nf->m_fruitn_to_SNSC +
                   nf->m_fruitn_storage_to_SNSC + nf->m_fruitn_transfer_to_SNSC;

    // 9. Nitrogen into standing dead biomass and the litter, as for carbon;
    // retranslocated nitrogen joins the labile part.
    ns->litr1n_STDB += nf->m_leafn_to_SNSC * leaf.lab + nf->m_fruitn_to_SNSC * fruit.lab +
                       nf->m_softstemn_to_SNSC * stem.lab + nf->m_leafn_storage_to_SNSC +
                       nf->m_leafn_transfer_to_SNSC + nf->m_fruitn_storage_to_SNSC + nf->m_fruitn_transfer_to_SNSC +
                       nf->m_softstemn_storage_to_SNSC + nf->m_softstemn_transfer_to_SNSC + nf->m_retransn_to_SNSC;
    ns->litr2n_STDB +=
        nf->m_leafn_to_SNSC * leaf.ucel + nf->m_fruitn_to_SNSC * fruit.ucel + nf->m_softstemn_to_SNSC * stem.ucel;
    ns->litr3n_STDB +=
        nf->m_leafn_to_SNSC * leaf.scel + nf->m_fruitn_to_SNSC * fruit.scel + nf->m_softstemn_to_SNSC * stem.scel;
    ns->litr4n_STDB +=
        nf->m_leafn_to_SNSC * leaf.lig + nf->m_fruitn_to_SNSC * fruit.lig + nf->m_softstemn_to_SNSC * stem.lig;
    nf->SNSC_to_litr1n = nf->m_frootn_to_SNSC * froot.lab + nf->m_frootn_storage_to_SNSC +
                         nf->m_frootn_transfer_to_SNSC + k * ns->litr1n_STDB;
    nf->SNSC_to_litr2n = nf->m_frootn_to_SNSC * froot.ucel + k * ns->litr2n_STDB;
    nf->SNSC_to_litr3n = nf->m_frootn_to_SNSC * froot.scel + k * ns->litr3n_STDB;
    nf->SNSC_to_litr4n = nf->m_frootn_to_SNSC * froot.lig + k * ns->litr4n_STDB;
    ns->litr1n += nf->SNSC_to_litr1n;
    ns->litr2n += nf->SNSC_to_litr2n;
    ns->litr3n += nf->SNSC_to_litr3n;
    ns->litr4n += nf->SNSC_to_litr4n;
    ns->SNSCsrc += nf->SNSC_to_litr1n + nf->SNSC_to_litr2n + nf->SNSC_to_litr3n + nf->SNSC_to_litr4n;
    const double n1 = k * ns->litr1n_STDB, n2 = k * ns->litr2n_STDB, n3 = k * ns->litr3n_STDB,
                 n4 = k * ns->litr4n_STDB;
    ns->litr1n_STDB -= n1;
    ns->litr2n_STDB -= n2;
    ns->litr3n_STDB -= n3;
    ns->litr4n_STDB -= n4;
    ns->STDBn = ns->litr1n_STDB + ns->litr2n_STDB + ns->litr3n_STDB + ns->litr4n_STDB;
    nf->m_STDBn_to_SNSC = n1 + n2 + n3 + n4;

    // 10. Clean-up of a vanishing standing dead biomass: the remainders join
    // their litter pools (booked as senescence source, so that carbon and
    // nitrogen stay conserved). STDBc and STDBn keep the sums above.
    if (cs->litr1c_STDB < STDB_LIMIT && cs->litr1c_STDB != 0) {
        double* cstdb[] = {&cs->litr1c_STDB, &cs->litr2c_STDB, &cs->litr3c_STDB, &cs->litr4c_STDB};
        double* clitr[] = {&cs->litr1c, &cs->litr2c, &cs->litr3c, &cs->litr4c};
        double* nstdb[] = {&ns->litr1n_STDB, &ns->litr2n_STDB, &ns->litr3n_STDB, &ns->litr4n_STDB};
        double* nlitr[] = {&ns->litr1n, &ns->litr2n, &ns->litr3n, &ns->litr4n};
        for (int i = 0; i < 4; ++i) {
            *clitr[i] += *cstdb[i];
            cs->SNSCsrc += *cstdb[i];
            *cstdb[i] = 0;
            *nlitr[i] += *nstdb[i];
            ns->SNSCsrc += *nstdb[i];
            *nstdb[i] = 0;
        }
    }
    return 0;
}
