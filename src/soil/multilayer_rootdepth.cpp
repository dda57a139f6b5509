// Rooting depth of the day, the rooted layers, the share of root length in
// each layer and the mineral nitrogen of the root zone.
//
// Woody plants root to their maximal depth all year. Herbaceous roots grow
// along a logistic curve from the planting (or onset) day to about 99 % of
// the maximal depth on the maturity day, and die back linearly after the
// offset day; after a harvest there are no roots until the next planting.
#include <cmath>
#include <cstdio>

#include "base/message.h"
#include "soil/soil.h"

namespace {

constexpr double no_roots = 1e-10;  // rooting depth of a field without plants [m]

// Number of layers reached by a depth: 1 + the first layer whose bottom is
// at or below it, all seven below the last bottom. 0 for a depth that is not
// positive (or not a number).
int layers_reached(const siteconst_struct* sitec, double depth)
{
    if (!(depth > 0.0)) return 0;
    for (int l = 0; l < N_SOILLAYERS; ++l)
        if (sitec->soillayer_depth[l] >= depth) return l + 1;
    return N_SOILLAYERS;
}

// Shares of root length of the layers rooted at `depth` (epv->n_rootlayers
// of them) for the profile parameter p. Returns 1 when they do not add up to 1.
int root_shares(const siteconst_struct* sitec, double depth, double p, epvar_struct* epv)
{
    int status = 0;
    double sum1 = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        epv->rootlength_prop[l] = 0.0;
        if (l < epv->n_rootlayers) {
            epv->rootlength_prop[l] = p * (sitec->soillayer_thickness[l] / depth) *
                                      std::exp(-p * sitec->soillayer_midpoint[l] / depth);
            sum1 += epv->rootlength_prop[l];
        }
    }
    if (sum1 > 0.0) {
        for (int l = 0; l < N_SOILLAYERS; ++l) epv->rootlength_prop[l] /= sum1;
    } else {
        // roots too shallow for the profile (or no profile): all in the top layer
        for (int l = 0; l < N_SOILLAYERS; ++l) epv->rootlength_prop[l] = 0.0;
        epv->rootlength_prop[0] = 1.0;
    }
    double sum = 0.0;
    for (int l = 0; l < N_SOILLAYERS; ++l) sum += epv->rootlength_prop[l];
    if (!(std::fabs(1.0 - sum) <= 1e-8)) {
        msg_printf("Error in multilayer_rootdepth: sum of soillayer_RZportion is not equal to 1.0\n");
        status = 1;
    }
    return status;
}

}  // namespace

int multilayer_rootdepth(const control_struct* ctrl, const epconst_struct* epc, const siteconst_struct* sitec,
                         const phenology_struct* phen, planting_struct* PLT, harvesting_struct* HRV, epvar_struct* epv,
                         nstate_struct* ns, root_profile* profile)
{
    int status = 0;

    // 1. Harvest removes the roots until the next planting.
    const int ny = PLT->PLT_flag == 2 ? ctrl->simyr : 0;
    if (HRV->HRV_flag && HRV->mgmd >= 0) {
        HRV->afterHRV = 1;
        PLT->afterPLT = 0;
    }
    if (PLT->mgmd >= 0) {
        PLT->afterPLT = 1;
        HRV->afterHRV = 0;
    }
    if (ctrl->spinup != 0 || (ctrl->simyears == 0 && ctrl->yday == 0)) {
        HRV->afterHRV = 0;
        PLT->afterPLT = 0;
    }

    // 2. Root growth starts on the year's first planting day; a year without
    // a planting value (a spinup year past the event file) starts at onset.
    // Days count in the phenology year, as the onset and offset days do; a
    // planting day is a calendar day and is moved into that year.
    double plant_day = phen->onday;
    if (PLT->PLT_flag && !PLT->PLTdays_array.empty() &&
        static_cast<std::size_t>(ny) < PLT->PLTdays_array[0].size() && ny >= 0) {
        const double day = PLT->PLTdays_array[0][static_cast<std::size_t>(ny)];
        plant_day = phen->south && day >= 0 && day < 365 ? std::fmod(day + SOUTH_PHENOLOGY_SHIFT, 365.0) : day;
    }
    const double matur_day = phen->onday + epc->maturity_coeff * (phen->offday - phen->onday);

    // 3.
    const double maxdepth = epc->max_rootzone_depth;
    const double yday = phen->yday;
    double depth;
    if (epc->woody) {
        depth = maxdepth;
    } else if (yday < phen->offday) {
        if (yday < plant_day || HRV->afterHRV == 1)
            depth = no_roots;
        else if (matur_day <= plant_day)
            depth = maxdepth;  // no growth period left: the roots are mature from planting on
        else
            depth = maxdepth / (1.0 + 44.2 * std::exp(-8.5 * (yday - plant_day) / (matur_day - plant_day)));
    } else {
        if (HRV->afterHRV == 1)
            depth = no_roots;
        else
            depth = maxdepth - (yday - phen->offday) / (365.0 - phen->offday) * maxdepth;
    }
    epv->rooting_depth = depth;

    // 4.
    epv->n_rootlayers = layers_reached(sitec, depth);
    if (epv->n_rootlayers == 0) {
        msg_printf("Error in multilayer_rootdepth: maximum of rooting depth is 0\n");
        status = 1;
    }
    epv->n_maxrootlayers = layers_reached(sitec, maxdepth);
    if (epv->n_maxrootlayers == 0) {
        msg_printf("Error in multilayer_rootdepth: maximum of rooting depth is 0\n");
        status = 1;
    }

    // 5. Exponential root profile over the rooted layers (full thickness and
    // midpoint also for the partly rooted last layer), normalised to 1.
    const double p = epc->rootdistrib_param;
    if (profile != nullptr && profile->depth == depth && profile->param == p) {
        for (int l = 0; l < N_SOILLAYERS; ++l) epv->rootlength_prop[l] = profile->prop[l];
    } else {
        status |= root_shares(sitec, depth, p, epv);
        if (status == 0 && profile != nullptr) {
            profile->depth = depth;
            profile->param = p;
            for (int l = 0; l < N_SOILLAYERS; ++l) profile->prop[l] = epv->rootlength_prop[l];
        }
    }

    // 6. Mineral N of the rooted layers, the last one by its rooted fraction
    // (at most the whole layer when the roots reach below the profile).
    const int n = epv->n_rootlayers;
    if (n <= 0) {
        ns->sminn_RZ = 0.0;
    } else if (n == 1) {
        ns->sminn_RZ = ns->sminn[0];
    } else {
        double rz = 0.0;
        for (int l = 0; l < n - 1; ++l) rz += ns->sminn[l];
        double frac = (depth - sitec->soillayer_depth[n - 2]) / sitec->soillayer_thickness[n - 1];
        if (frac > 1.0) frac = 1.0;
        ns->sminn_RZ = rz + ns->sminn[n - 1] * frac;
    }
    return status;
}
