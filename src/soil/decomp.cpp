// Potential decomposition of the litter and soil organic matter pools.
//
// Temperature and water scalars of the layers of the maximal root zone give
// a depth-weighted rate scalar that scales the base rate constants. From
// the pool sizes and C:N ratios follow the potential carbon loss of each
// pool and the mineral N each transfer would need (immobilisation, > 0) or
// release (mineralisation, < 0); allocation turns them into actual fluxes
// once the day's nitrogen competition is resolved. Coarse woody debris of
// woody plants fragments into litter here, and the day's soil N2O and CH4
// fluxes are estimated.
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

namespace {

// C:N ratios of the receiving soil organic matter pools
constexpr double CN_S1 = 12.0;
constexpr double CN_S2 = 12.0;
constexpr double CN_S3 = 10.0;
constexpr double CN_S4 = 10.0;

// Lloyd-Taylor response, 1 at 25 degC; 0 below -10 degC, capped at 1 above 25 degC.
double temperature_scalar(double tsoil)
{
    if (tsoil < -10.0) return 0.0;
    if (tsoil >= 25.0) return 1.0;
    return std::exp(308.56 * (0.014080540692762603 - 1.0 / (tsoil + 273.15 - 227.13)));
}

// Trapezoid between hygroscopic water, the two critical contents and saturation.
double water_scalar(double vwc, double minvwc, double opt1, double opt2, double maxvwc)
{
    if (vwc <= minvwc) return 0.0;
    if (vwc < opt1) return (vwc - minvwc) / (opt1 - minvwc);
    if (vwc <= opt2) return 1.0;
    if (vwc < maxvwc) return (maxvwc - vwc) / (maxvwc - opt2);
    return 0.0;
}

// Potential mineral N flux of a litter transfer: (1 - rf - cn_receiver / cn_donor) * closs / cn_receiver.
// cn_receiver / cn_donor is written as cn_receiver * N / C, so a donor without
// nitrogen acts as one of infinite C:N (the ratio term is 0).
double litter_mnf(double closs, double rf, double cn_receiver, double donor_c, double donor_n)
{
    const double ratio = (donor_n > 0) ? cn_receiver * donor_n / donor_c : 0.0;
    return (1.0 - rf - ratio) * closs / cn_receiver;
}

}  // namespace

int decomp(const metvar_struct* metv, const epconst_struct* epc, epvar_struct* epv, const siteconst_struct* sitec,
           cstate_struct* cs, cflux_struct* cf, nstate_struct* ns, nflux_struct* nf, ntemp_struct* nt, bool trace_gases)
{
    int errflag = 0;

    // 1. rate scalars of the maximal root zone, depth-weighted
    int nmax = epv->n_maxrootlayers;
    if (nmax > N_SOILLAYERS) nmax = N_SOILLAYERS;
    double rate_scalar_avg = 0.0;
    for (int l = 0; l < nmax; ++l) {
        const double ts = temperature_scalar(metv->tsoil[l]);
        const double wsc = water_scalar(epv->vwc[l], sitec->vwc_hw[l], epv->vwc_crit1[l], epv->vwc_crit2[l],
                                        sitec->vwc_sat[l]);
        if (!(wsc >= 0)) {
            msg_printf("Error in w_scalar calculation in decomp.c\n");
            errflag = 1;
        }
        epv->t_scalar[l] = ts;
        epv->w_scalar[l] = wsc;
        epv->rate_scalar[l] = wsc * ts;
        rate_scalar_avg += sitec->soillayer_thickness[l] / sitec->soillayer_depth[nmax - 1] * epv->rate_scalar[l];
    }
    epv->rate_scalar_avg = rate_scalar_avg;

    // 2. today's rate constants [d-1]
    const double kl1 = rate_scalar_avg * epc->kl1_base;
    const double kl2 = rate_scalar_avg * epc->kl2_base;
    const double kl4 = rate_scalar_avg * epc->kl4_base;
    const double ks1 = rate_scalar_avg * epc->ks1_base;
    const double ks2 = rate_scalar_avg * epc->ks2_base;
    const double ks3 = rate_scalar_avg * epc->ks3_base;
    const double ks4 = rate_scalar_avg * epc->ks4_base;
    const double kfrag = rate_scalar_avg * epc->kfrag_base;

    // 3. fragmentation of coarse woody debris (woody plants only)
    if (epc->woody) {
        const double loss = kfrag * cs->cwdc;
        cf->cwdc_to_litr2c = epc->deadwood_fucel * loss;
        cf->cwdc_to_litr3c = epc->deadwood_fscel * loss;
        cf->cwdc_to_litr4c = epc->deadwood_flig * loss;
        nf->cwdn_to_litr2n = cf->cwdc_to_litr2c / epc->deadwood_cn;
        nf->cwdn_to_litr3n = cf->cwdc_to_litr3c / epc->deadwood_cn;
        nf->cwdn_to_litr4n = cf->cwdc_to_litr4c / epc->deadwood_cn;
    } else {
        cf->cwdc_to_litr2c = cf->cwdc_to_litr3c = cf->cwdc_to_litr4c = 0.0;
        nf->cwdn_to_litr2n = nf->cwdn_to_litr3n = nf->cwdn_to_litr4n = 0.0;
    }

    // 4. potential carbon losses and mineral N fluxes of the pools that hold carbon
    double plitr1c_loss = 0, pmnf_l1s1 = 0, plitr2c_loss = 0, pmnf_l2s2 = 0, plitr4c_loss = 0, pmnf_l4s3 = 0;
    double psoil1c_loss = 0, pmnf_s1s2 = 0, psoil2c_loss = 0, pmnf_s2s3 = 0, psoil3c_loss = 0, pmnf_s3s4 = 0;
    double psoil4c_loss = 0;
    if (cs->litr1c > 0) {
        plitr1c_loss = kl1 * cs->litr1c;
        pmnf_l1s1 = litter_mnf(plitr1c_loss, epc->rfl1s1, CN_S1, cs->litr1c, ns->litr1n);
    }
    if (cs->litr2c > 0) {
        plitr2c_loss = kl2 * cs->litr2c;
        pmnf_l2s2 = litter_mnf(plitr2c_loss, epc->rfl2s2, CN_S2, cs->litr2c, ns->litr2n);
    }
    if (cs->litr4c > 0) {
        plitr4c_loss = kl4 * cs->litr4c;
        pmnf_l4s3 = litter_mnf(plitr4c_loss, epc->rfl4s3, CN_S3, cs->litr4c, ns->litr4n);
    }
    if (cs->soil1c > 0) {
        psoil1c_loss = ks1 * cs->soil1c;
        pmnf_s1s2 = (1.0 - epc->rfs1s2 - CN_S2 / CN_S1) * psoil1c_loss / CN_S2;
    }
    if (cs->soil2c > 0) {
        psoil2c_loss = ks2 * cs->soil2c;
        pmnf_s2s3 = (1.0 - epc->rfs2s3 - CN_S3 / CN_S2) * psoil2c_loss / CN_S3;
    }
    if (cs->soil3c > 0) {
        psoil3c_loss = ks3 * cs->soil3c;
        pmnf_s3s4 = (1.0 - epc->rfs3s4 - CN_S4 / CN_S3) * psoil3c_loss / CN_S4;
    }
    if (cs->soil4c > 0) psoil4c_loss = ks4 * cs->soil4c;

    // 5. gross potential immobilisation and mineralisation
    double potential_immob = 0.0;
    double mineralized = 0.0;
    for (double pmnf : {pmnf_l1s1, pmnf_l2s2, pmnf_l4s3, pmnf_s1s2, pmnf_s2s3, pmnf_s3s4}) {
        if (pmnf > 0)
            potential_immob += pmnf;
        else
            mineralized -= pmnf;
    }
    mineralized += psoil4c_loss / CN_S4;  // the last pool only mineralises

    // 6. trace gases from the top layer. Soil organic matter without nitrogen
    // has an infinite C:N ratio.
    double n2o = 0.0;
    double ch4 = 0.0;
    if (!errflag && trace_gases) {
        const double soilc = cs->soil1c + cs->soil2c + cs->soil3c + cs->soil4c;
        const double soiln = ns->soil1n + ns->soil2n + ns->soil3n + ns->soil4n;
        const double cnr = (soiln > 0) ? soilc / soiln : HUGE_VAL;
        if (otherGHGflux_estimation(epc, cnr, sitec->BD[0], epv->vwc[0], metv->tsoil[0], &n2o, &ch4)) {
            msg_printf("Error: otherGHGflux_estimation() in decomp.c\n");
            errflag = 1;
            n2o = ch4 = 0.0;
        }
    }
    nf->N2O_flux_soil = n2o;
    cf->CH4_flux_soil = ch4;

    // 7. results for allocation
    nt->mineralized = mineralized;
    nt->potential_immob = potential_immob;
    nt->plitr1c_loss = plitr1c_loss;
    nt->pmnf_l1s1 = pmnf_l1s1;
    nt->plitr2c_loss = plitr2c_loss;
    nt->pmnf_l2s2 = pmnf_l2s2;
    nt->plitr4c_loss = plitr4c_loss;
    nt->pmnf_l4s3 = pmnf_l4s3;
    nt->psoil1c_loss = psoil1c_loss;
    nt->pmnf_s1s2 = pmnf_s1s2;
    nt->psoil2c_loss = psoil2c_loss;
    nt->pmnf_s2s3 = pmnf_s2s3;
    nt->psoil3c_loss = psoil3c_loss;
    nt->pmnf_s3s4 = pmnf_s3s4;
    nt->psoil4c_loss = psoil4c_loss;
    nt->kl4 = kl4;
    epv->daily_gross_nmin = mineralized;

    return errflag;
}
