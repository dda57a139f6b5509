// Initial water, carbon and nitrogen states of a run that does not start
// from a restart record (W_STATE, C_STATE and N_STATE sections).
#include <cstdio>
#include <cstring>

#include "inputs/inputs.h"
#include "base/message.h"

namespace {

// Fixed C:N ratios of the soil organic matter pools [kgC kgN-1].
constexpr double kCN_soil12 = 12.0;  // fast and medium pools
constexpr double kCN_soil34 = 10.0;  // slow and recalcitrant pools

// Reads one double value line; prints `message` when it cannot be read.
bool read_double(file init, double* target, const char* message)
{
    if (scan_value(init, target, 'd') == 0) return true;
    scan_failed(init, 'd', message);
    return false;
}

double n_of(double c, double cn)
{
    return cn > 0.0 ? c / cn : 0.0;
}

}  // namespace

int wstate_init(file init, const siteconst_struct* sitec, wstate_struct* ws)
{
    const char* keyword = "W_STATE";
    char key[KEYWORD_SIZE];
    if (scan_value(init, key, 's', KEYWORD_SIZE))
        return scan_failed(init, 's', "Error reading keyword, wstate_init()", KEYWORD_SIZE);
    if (std::strcmp(key, keyword) != 0) {
        msg_printf("Expexting keyword --> %s in %s\n", keyword, init.name);
        char what[KEYWORD_SIZE + 48];
        std::snprintf(what, sizeof what, "\"%s\" where the keyword %s is expected", key, keyword);
        print_place(init, file_last_line(init), what);
        return 1;
    }
    if (!read_double(init, &ws->snoww, "Error reading snowpack, wstate_init()")) return 1;

    // The proportion is checked but not used: every layer starts at field
    // capacity.
    double proportion = 0.0;
    if (!read_double(init, &proportion, "Error reading soilwater, wstate_init()")) return 1;
    if (proportion < 0.0 || proportion > 1.0) {
        print_line("Error: initial soil water proportion must be >= 0.0 and <= 1.0");
        print_place(init, file_last_line(init), "initial soil water proportion");
        return 1;
    }

    for (int l = 0; l < N_SOILLAYERS; ++l) {
        ws->soilw[l] = sitec->vwc_fc[l] * sitec->soillayer_thickness[l] * 1000.0;  // m3 m-3 x m -> kg m-2
        ws->soilw_SUM += ws->soilw[l];
    }
    return 0;
}

int cnstate_init(file init, const epconst_struct* epc, cstate_struct* cs, cinit_struct* cinit, nstate_struct* ns)
{
    bool ok = scan_keyword(init, "C_STATE", "Error reading keyword, cstate_init()", true) == 0;
    ok = ok && read_double(init, &cinit->max_leafc, "Error reading first-year maximum leaf carbon, cstate_init()");
    ok = ok && read_double(init, &cinit->max_stemc, "Error reading first-year maximum stem carbon, cstate_init()");
    ok = ok && read_double(init, &cs->cwdc, "Error reading coarse woody debris carbon, cstate_init()");
    ns->cwdn = ok ? n_of(cs->cwdc, epc->deadwood_cn) : 0.0;

    ok = ok && read_double(init, &cs->litr1c, "Error reading litter carbon in labile pool, cstate_init()");
    ok = ok && read_double(init, &cs->litr2c,
                           "Error reading litter carbon in unshielded cellulose pool, cstate_int()");
    ok = ok && read_double(init, &cs->litr3c, "Error reading litter carbon in shielded cellulose pool, cstate_int()");
    ok = ok && read_double(init, &cs->litr4c, "Error reading litter carbon in lignin pool, cstate_init()");
    // Litter other than the labile pool starts at the leaf litter C:N.
    ns->litr2n = n_of(cs->litr2c, epc->leaflitr_cn);
    ns->litr3n = n_of(cs->litr3c, epc->leaflitr_cn);
    ns->litr4n = n_of(cs->litr4c, epc->leaflitr_cn);

    ok = ok && read_double(init, &cs->soil1c, "Error reading fast microbial recycling carbon, cstate_init()");
    if (ok) ns->soil1n = cs->soil1c / kCN_soil12;
    ok = ok && read_double(init, &cs->soil2c, "Error reading medium microbial recycling carbon, cstate_init()");
    if (ok) ns->soil2n = cs->soil2c / kCN_soil12;
    ok = ok && read_double(init, &cs->soil3c, "Error reading slow microbial recycling carbon, cstate_init()");
    if (ok) ns->soil3n = cs->soil3c / kCN_soil34;
    ok = ok && read_double(init, &cs->soil4c, "Error reading recalcitrant SOM carbon, cstate_init()");
    if (ok) ns->soil4n = cs->soil4c / kCN_soil34;

    ok = ok && scan_keyword(init, "N_STATE", "Error reading keyword, nstate_init()", true) == 0;
    ok = ok && read_double(init, &ns->litr1n, "Error reading litter nitrogen in labile pool, cnstate_init()");
    ok = ok && read_double(init, &ns->sminn_RZ, "Error reading soil mineral nitrogen, nstate_init()");
    return ok ? 0 : 1;
}
