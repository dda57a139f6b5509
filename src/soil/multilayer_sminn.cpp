// Mineral nitrogen of the soil layers: the day's net withdrawal spread over
// the rooted layers, deposition and fixation, transport of dissolved N with
// the percolating and diffusing water, the fixed boundary layer and the new
// root-zone content.
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

namespace {

constexpr double SMINN_BOUNDARY = 0.0001;  // fixed content of the boundary layer [kgN m-2]
constexpr double TINY = 1e-10;             // rounding tolerance [kgN m-2]

// N moved with `water` [kg m-2 d-1] out of a layer holding sminn [kgN m-2]
// and soilw [kg m-2] after the day's water movement: the mobile share of the
// layer's N at its concentration in the remaining water. A layer left
// without water has given all its water away, so its whole mobile N moves
// with it (none when no water moved).
double dissolved_flux(double mobilen_prop, double sminn, double soilw, double water)
{
    if (soilw > 0) return mobilen_prop * sminn / soilw * water;
    if (water > 0) return mobilen_prop * sminn;
    if (water < 0) return -mobilen_prop * sminn;
    return 0.0;
}

// Mineral N of the root zone held by the layers now: the full rooted layers
// and the rooted fraction of the last one (at most the whole layer).
double rootzone_sminn(const siteconst_struct* sitec, const epvar_struct* epv, const nstate_struct* ns, int nrl)
{
    if (nrl <= 0) return 0.0;
    if (nrl == 1) return ns->sminn[0];
    double rz = 0.0;
    for (int l = 0; l < nrl - 1; ++l) rz += ns->sminn[l];
    double frac = (epv->rooting_depth - sitec->soillayer_depth[nrl - 2]) / sitec->soillayer_thickness[nrl - 1];
    if (frac > 1.0) frac = 1.0;
    return rz + ns->sminn[nrl - 1] * frac;
}

}  // namespace

int multilayer_sminn(const epconst_struct* epc, const siteconst_struct* sitec, const epvar_struct* epv,
                     nstate_struct* ns, nflux_struct* nf, const wstate_struct* ws, const wflux_struct* wf)
{
    int errflag = 0;
    int nrl = epv->n_rootlayers;
    if (nrl < 0) nrl = 0;
    if (nrl > N_SOILLAYERS) nrl = N_SOILLAYERS;

    for (int l = 0; l < N_SOILLAYERS; ++l) {
        nf->sminn_to_soil[l] = 0.0;
        nf->sminn_leached[l] = 0.0;
        nf->sminn_diffused[l] = 0.0;
    }

    // 1. the day's net withdrawal (organic-matter exchanges with their
    // volatilisation, plant uptake, bulk denitrification), spread over the
    // rooted layers in proportion to their mineral N, the last rooted layer
    // taking the remainder. The shares are taken of the root zone's present
    // content: fertilizer and ploughing change the layers after the day's
    // root-zone content was set, and shares of that earlier content would
    // not add up to one. An empty root zone cannot supply a withdrawal; a
    // net release into it is spread by root share instead of being lost.
    const double flux = nf->sminn_to_soil_SUM + nf->sminn_to_npool + nf->sminn_to_denitrif;
    const double rz_now = rootzone_sminn(sitec, epv, ns, nrl);
    double target = 0.0;
    if (ns->sminn_RZ > 0 || flux < 0) {
        target = flux;
        double sum = 0.0;
        for (int l = 0; l < nrl - 1; ++l) {
            const double share = (rz_now > 0) ? ns->sminn[l] / rz_now : epv->rootlength_prop[l];
            nf->sminn_to_soil[l] = flux * share;
            sum += nf->sminn_to_soil[l];
        }
        if (nrl > 0) nf->sminn_to_soil[nrl - 1] = flux - sum;
    }
    double distributed = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) distributed += nf->sminn_to_soil[l];
    if (std::fabs(distributed - target) > TINY) {
        msg_printf("Error in sminn change calculation in multilayer_sminn.c\n");
        errflag = 1;
    }

    // 2. withdrawal, never more than a layer holds; fixation by root share
    for (int l = 0; l < nrl; ++l) {
        const double rest = ns->sminn[l] - nf->sminn_to_soil[l];
        if (rest >= 0 || std::fabs(rest) <= TINY) {
            ns->sminn[l] = rest;
        } else if (nf->sminn_to_soil[l] > std::fabs(rest)) {
            msg_printf("WARNING: limited sminn_to_soil (multilayer_sminn.c)\n");
            nf->sminn_to_soil[l] -= std::fabs(rest);
            nf->sminn_to_soil_SUM -= std::fabs(rest);
            ns->sminn[l] = 0.0;
        } else {
            msg_printf("Fatal error: negative N content (multilayer_sminn.c)\n");
            errflag = 1;
        }
        ns->sminn[l] += nf->nfix_to_sminn * epv->rootlength_prop[l];
    }
    ns->sminn[0] += nf->ndep_to_sminn;

    // 3. plant uptake and the boundary sources
    ns->npool += nf->sminn_to_npool;
    ns->nfix_src += nf->nfix_to_sminn;
    ns->ndep_src += nf->ndep_to_sminn;

    // 4. transport between each layer and the one below, all from the
    // contents after the withdrawal. Downward diffusion adds to percolation;
    // upward diffusion (<= 0) carries N of the lower layer.
    const double mob = epc->mobilen_prop;
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) {
        const double perc = wf->soilw_percolated[l];
        const double diff = wf->soilw_diffused[l];
        if (diff > 0) {
            nf->sminn_leached[l] = dissolved_flux(mob, ns->sminn[l], ws->soilw[l], perc + diff);
            nf->sminn_diffused[l] = 0.0;
        } else {
            nf->sminn_leached[l] = dissolved_flux(mob, ns->sminn[l], ws->soilw[l], perc);
            nf->sminn_diffused[l] = dissolved_flux(mob, ns->sminn[l + 1], ws->soilw[l + 1], diff);
        }
    }

    // 5. apply from the top down, never emptying a layer below zero
    for (int l = 0; l < N_SOILLAYERS - 1; ++l) {
        const double moved = nf->sminn_diffused[l] + nf->sminn_leached[l];
        const double left = ns->sminn[l] - moved;
        const double below = ns->sminn[l + 1] + moved;
        if (left < 0) nf->sminn_leached[l] += left;
        if (below < 0) nf->sminn_diffused[l] -= below;
        const double net = nf->sminn_diffused[l] + nf->sminn_leached[l];
        ns->sminn[l] -= net;
        ns->sminn[l + 1] += net;
        if (ns->sminn[l] < 0) {
            if (std::fabs(ns->sminn[l]) <= TINY) {
                ns->nvol_snk += ns->sminn[l];
                ns->sminn[l] = 0.0;
            } else {
                msg_printf("FATAL ERROR: negative sminn pool (multilayer_sminn.c)\n");
                errflag = 1;
            }
        }
    }

    // 6. what leaves the profile (reported only)
    ns->nleached_snk += nf->sminn_leached[N_SOILLAYERS - 2];
    ns->ndiffused_snk += nf->sminn_diffused[N_SOILLAYERS - 2];

    // 7. the boundary layer is held fixed; the difference is its source
    ns->BNDRYsrc += SMINN_BOUNDARY - ns->sminn[N_SOILLAYERS - 1];
    ns->sminn[N_SOILLAYERS - 1] = SMINN_BOUNDARY;

    // 8. mineral N of the root zone for the next day: the full rooted layers
    // and the rooted fraction of the last one
    if (nrl == 0) {
        ns->sminn_RZ = 0.0;
    } else if (nrl == 1) {
        ns->sminn_RZ = ns->sminn[0];
    } else {
        double rz = 0.0;
        for (int l = 0; l < nrl - 1; ++l) rz += ns->sminn[l];
        rz += ns->sminn[nrl - 1] * (epv->rooting_depth - sitec->soillayer_depth[nrl - 2]) /
              sitec->soillayer_thickness[nrl - 1];
        ns->sminn_RZ = rz;
    }
    return errflag;
}
