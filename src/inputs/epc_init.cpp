// Ecophysiological constants of the simulated plant type (the EPC file named
// in the EPC_FILE section), with the fields derived from them and the four
// optional yearly parameter files found by fixed names in the working
// directory.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "inputs/epc_domain.h"
#include "inputs/inputs.h"
#include "inputs/number_tokens.h"
#include "base/message.h"

namespace {

// What is done right after a value has been read, before the next one.
enum class Then : unsigned char {
    none,
    onday,              // range test, then the yearly onset-day file
    offday,             // range test, then the yearly offset-day file
    leaf_turnover,      // deciduous plants shed every leaf; other tissues copy it
    livewood_turnover,  // woody plants need live wood that turns over
    mortality,          // daily rate, then the yearly mortality file
    fire,               // daily rate
    leaflitr_cn,        // C:N ordering tests
    froot_cn,
    fruit_cn,
    softstem_cn,
    deadwood_cn,
    leaf_litter,  // litter composition from the labile and cellulose fractions
    froot_litter,
    fruit_litter,
    softstem_litter,
    deadwood_litter,
    conductance,  // the yearly maximum-conductance file
};

// One value line of the EPC file. A value without a target field is kept
// for its follow-up step only. The name is the field's (or, for a value
// without a field, a name in the same style); overrides address values by it.
struct EpcValue {
    const char* name;
    int epconst_struct::*ival;
    double epconst_struct::*dval;
    const char* message;  // printed when the value cannot be read
    Then then;
};

using E = epconst_struct;

constexpr EpcValue int_value(const char* name, int E::*target, const char* message, Then then = Then::none)
{
    return {name, target, nullptr, message, then};
}
constexpr EpcValue double_value(const char* name, double E::*target, const char* message, Then then = Then::none)
{
    return {name, nullptr, target, message, then};
}
constexpr EpcValue raw_value(const char* name, const char* message, Then then)
{
    return {name, nullptr, nullptr, message, then};
}
#define I(field, ...) int_value(#field, &E::field, __VA_ARGS__)
#define D(field, ...) double_value(#field, &E::field, __VA_ARGS__)

// The 107 value lines in file order.
constexpr EpcValue kValues[] = {
    I(woody, "Error reading woody/non-woody flag, epc_init()"),
    I(evergreen, "Error reading evergreen/deciduous flag, epc_init()"),
    I(c3_flag, "Error reading C3/C4 flag, epc_init()"),
    I(phenology_flag, "Error reading phenology flag, epc_init()"),
    I(q10depend_flag, "Error reading q10depend_flag, epc_init()"),
    I(acclimation_flag, "Error reading acclimation_flag, epc_init()"),
    I(CO2conduct_flag, "Error reading CO2conduct_flag, epc_init()"),
    I(SHCM_flag, "Error reading soil hydrological calculation method flag: epc_init()"),
    I(discretlevel_Richards, "Error reading discretitaion level of SWC calculation: epc_init.c"),
    I(STCM_flag, "Error reading soil temperature calculation flag: epc_init()"),
    I(onday, "Error reading onday, epc_init()", Then::onday),
    I(offday, "Error reading offday, epc_init()", Then::offday),
    D(transfer_pdays, "Error reading transfer_pdays, epc_init()"),
    D(litfall_pdays, "Error reading litfall_pdays, epc_init()"),
    I(base_temp, "Error reading base_temp parameter: epc_init()"),
    I(GDD_fruitalloc, "Error reading GDD_fruitalloc, epc_init()"),
    I(GDD_maturity, "Error reading GDD_maturity, epc_init()"),
    D(leaf_turnover, "Error reading leaf turnover, epc_init()", Then::leaf_turnover),
    D(livewood_turnover, "Error reading livewood turnover, epc_init()", Then::livewood_turnover),
    raw_value("annual_mortality", "Error reading whole-plant mortality, epc_init()", Then::mortality),
    raw_value("annual_fire_mortality", "Error reading fire mortality, epc_init()", Then::fire),
    D(alloc_frootc_leafc, "Error reading froot C:leaf C, epc_init()"),
    D(alloc_fruitc_leafc, "Error reading fruit C: leaf c, epc_init()"),
    D(alloc_softstemc_leafc, "Error reading sofstem C: leaf c, epc_init()"),
    D(alloc_newstemc_newleafc, "Error reading new stemC:new leaf C, epc_init()"),
    D(alloc_newlivewoodc_newwoodc, "Error reading new livewood C:new wood C, epc_init()"),
    D(alloc_crootc_stemc, "Error reading croot C:stem C, epc_init()"),
    D(alloc_prop_curgrowth, "Error reading new growth:storage growth, epc_init()"),
    D(leaf_cn, "Error reading average leaf C:N, epc_init()"),
    D(leaflitr_cn, "Error reading leaf litter C:N, epc_init()", Then::leaflitr_cn),
    D(froot_cn, "Error reading initial fine root C:N, epc_init()", Then::froot_cn),
    D(fruit_cn, "Error reading initial fruit C:N, epc_init()", Then::fruit_cn),
    D(softstem_cn, "Error reading initial softstem C:N, epc_init()", Then::softstem_cn),
    D(livewood_cn, "Error reading initial livewood C:N, epc_init()"),
    D(deadwood_cn, "Error reading initial deadwood C:N, epc_init()", Then::deadwood_cn),
    D(leaflitr_flab, "Error reading leaf litter labile proportion, epc_init()"),
    raw_value("leaflitr_fcel", "Error reading leaf litter cellulose proportion, epc_init()", Then::leaf_litter),
    D(frootlitr_flab, "Error reading froot litter labile proportion, epc_init()"),
    raw_value("frootlitr_fcel", "Error reading froot litter cellulose proportion, epc_init()", Then::froot_litter),
    D(fruitlitr_flab, "Error reading fruit litter labile proportion, epc_init()"),
    raw_value("fruitlitr_fcel", "Error reading fruit litter cellulose proportion, epc_init()", Then::fruit_litter),
    D(softstemlitr_flab, "Error reading soft stem litter labile proportion, epc_init()"),
    raw_value("softstemlitr_fcel", "Error reading soft stem  litter cellulose proportion, epc_init()", Then::softstem_litter),
    raw_value("deadwood_fcel", "Error reading dead wood % cellulose, epc_init()", Then::deadwood_litter),
    D(int_coef, "Error reading canopy water int coef, epc_init()"),
    D(ext_coef, "Error reading canopy light ext.coef, epc_init()"),
    D(lai_ratio, "Error reading all to projected LAI ratio, epc_init()"),
    D(avg_proj_sla, "Error reading canopy average projected specific leaf area, epc_init()"),
    D(sla_ratio, "Error reading shaded to sunlit SLA ratio, epc_init()"),
    D(flnr, "Error reading Rubisco N fraction, epc_init()"),
    D(flnp, "Error reading PeP N fraction, epc_init()"),
    D(gl_smax, "Error reading gl_smax, epc_init()", Then::conductance),
    D(gl_c, "Error reading gl_c, epc_init()"),
    D(gl_bl, "Error reading gl_bl, epc_init()"),
    D(relVWC_crit1, "Error reading relVWC_crit1, epc_init()"),
    D(relVWC_crit2, "Error reading relVWC_crit2, epc_init()"),
    D(PSI_crit1, "Error reading PSI_crit1, epc_init()"),
    D(PSI_crit2, "Error reading PSI_crit2, epc_init()"),
    D(vpd_open, "Error reading vpd_max, epc_init()"),
    D(vpd_close, "Error reading vpd_min, epc_init()"),
    D(mort_SNSC_abovebiom, "Error reading senescence mortality parameter of aboveground biomass: epc_init()"),
    D(mort_SNSC_belowbiom, "Error reading senescence mortality parameter of belowground biomass: epc_init()"),
    D(mort_SNSC_leafphen, "Error reading leaf phenology mortality parameter: epc_init()"),
    D(mort_SNSC_to_litter, "Error reading turnover rate of wilted standing biomass to litter parameter: epc_init()"),
    D(mort_CnW_to_litter, "Error reading turnover rate of cut-down non-woody biomass to litter parameter: epc_init()"),
    D(denitrif_prop, "Error reading denitrif_prop: epc_init()"),
    D(bulkN_denitrif_prop_WET, "Error reading denitrif_prop: epc_init()"),
    D(bulkN_denitrif_prop_DRY, "Error reading bulkN_denitrif_prop: epc_init()"),
    D(mobilen_prop, "Error reading mobilen_prop: epc_init()"),
    D(nfix, "Error reading N fixation, epc_init()"),
    D(storage_MGMmort, "Error reading storage_MGMmort: epc_init()"),
    D(m_soilstress_crit, "Error reading m_soilstress_crit: epc_init()"),
    I(n_stressdays_crit, "Error reading n_stressdays_crit: epc_init()"),
    D(max_rootzone_depth, "Error reading number of max_rootzone_depth"),
    D(rootdistrib_param, "Error reading rootdistrib_param: epc_init()"),
    D(maturity_coeff, "Error reading maturity_coeff: epc_init()"),
    D(GR_ratio, "Error reading growth resp.ratio: epc_init()"),
    D(c_param_tsoil, "Error reading c_param_tsoil: epc_init()"),
    D(mrpern, "Error reading mrpern: epc_init()"),
    D(rfl1s1, "Error reading rfl1s1: epc_init()"),
    D(rfl2s2, "Error reading rfl2s2: epc_init()"),
    D(rfl4s3, "Error reading rfl4s3: epc_init()"),
    D(rfs1s2, "Error reading rfs1s2: epc_init()"),
    D(rfs2s3, "Error reading rfs2s3: epc_init()"),
    D(rfs3s4, "Error reading rfs3s4: epc_init()"),
    D(kl1_base, "Error reading kl1_base: epc_init()"),
    D(kl2_base, "Error reading kl2_base: epc_init()"),
    D(kl4_base, "Error reading kl4_base: epc_init()"),
    D(ks1_base, "Error reading ks1_base: epc_init()"),
    D(ks2_base, "Error reading ks2_base: epc_init()"),
    D(ks3_base, "Error reading ks3_base: epc_init()"),
    D(ks4_base, "Error reading ks4_base: epc_init()"),
    D(kfrag_base, "Error reading kfrag_base: epc_init()"),
    D(N_pCNR1, "Error reading N_pCNR1: epc_init()"),
    D(N_pCNR2, "Error reading N_pCNR2: epc_init()"),
    D(N_pVWC1, "Error reading N_pVWC1: epc_init()"),
    D(N_pVWC2, "Error reading N_pVWC2: epc_init()"),
    D(N_pVWC3, "Error reading N_pVWC3: epc_init()"),
    D(N_pVWC4, "Error reading N_pVWC4: epc_init()"),
    D(N_pTS, "Error reading N_pTS: epc_init()"),
    D(C_pBD1, "Error reading C_pBD1: epc_init()"),
    D(C_pBD2, "Error reading C_pBD2: epc_init()"),
    D(C_pVWC1, "Error reading C_pVWC1: epc_init()"),
    D(C_pVWC2, "Error reading C_pVWC2: epc_init()"),
    D(C_pVWC3, "Error reading C_pVWC3: epc_init()"),
    D(C_pVWC4, "Error reading C_pVWC4: epc_init()"),
    D(C_pTS, "Error reading C_pTS: epc_init()"),
};
#undef I
#undef D
constexpr int kNValues = static_cast<int>(sizeof kValues / sizeof kValues[0]);
// The unit of each value in UDUNITS syntax, in file order (the element of a
// mass is in the value's meaning: kgC kgN-1 is "kg kg-1"; a sum of degree
// days is "K d", a difference of temperatures; flags, fractions and days of
// the year are "1").
constexpr const char* kUnits[] = {
    "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "degC", "K d", "K d", "yr-1",
    "yr-1", "yr-1", "yr-1", "1", "1", "1", "1", "1", "1", "1", "kg kg-1", "kg kg-1", "kg kg-1", "kg kg-1",
    "kg kg-1", "kg kg-1", "kg kg-1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "m2 kg-1",
    "1", "1", "1", "m s-1", "m s-1", "m s-1", "1", "1", "MPa", "MPa", "Pa", "Pa", "d-1", "d-1", "d-1", "d-1",
    "d-1", "1", "d-1", "d-1", "1", "kg m-2 yr-1", "1", "1", "d", "m", "1", "1", "1", "1", "kg kg-1 d-1", "1",
    "1", "1", "1", "1", "1", "d-1", "d-1", "d-1", "d-1", "d-1", "d-1", "d-1", "d-1", "ug m-2 h-1", "1", "1",
    "1", "1", "1", "K-1", "ug m-2 h-1", "cm3 g-1", "1", "1", "1", "1", "K-1",
};
static_assert(sizeof kUnits / sizeof kUnits[0] == sizeof kValues / sizeof kValues[0], "a unit for every EPC value");

static_assert(kNValues == 107, "the EPC file holds 107 values");

constexpr int kRootzoneValue = 74;  // position of max_rootzone_depth in the file (from 1)
static_assert(&E::max_rootzone_depth == kValues[kRootzoneValue - 1].dval);

// A yearly parameter file: its two names and the words of its messages.
struct YearlyFile {
    const char* normal_name;  // looked up in a normal run
    const char* spinup_name;  // looked up in a spinup run (serves its transient phase)
    const char* tag;          // "SGS", "EGS", "WPM", "MSC"
    const char* lower;        // the same in lower case
    const char* day_name;     // "onset", "offset"; null for files not holding days
    int epc_position;         // the EPC value a year's value replaces, whose domain it keeps; 0: none
};

constexpr YearlyFile kSGS = {"onday_normal.txt", "onday_transient.txt", "SGS", "sgs", "onset", 0};
constexpr YearlyFile kEGS = {"offday_normal.txt", "offday_transient.txt", "EGS", "egs", "offset", 0};
constexpr YearlyFile kWPM = {"mortality_normal.txt", "mortality_transient.txt", "WPM", "wpm", nullptr, 20};
constexpr YearlyFile kMSC = {"conductance_normal.txt", "conductance_transient.txt", "MSC", "msc", nullptr, 52};

// Line of the k-th whitespace-separated token (from 0) of f, for a message;
// the stream position is kept.
long token_line(const file& f, long k)
{
    const long here = std::ftell(f.ptr);
    std::fseek(f.ptr, 0, SEEK_SET);
    long line = 1, n = -1;
    bool in_token = false;
    int c;
    while ((c = std::getc(f.ptr)) != EOF) {
        if (c == '\n') ++line;
        const bool white = std::isspace(c) != 0;
        if (!white && !in_token && ++n == k) break;
        in_token = !white;
    }
    std::fseek(f.ptr, here, SEEK_SET);
    return line;
}

// Looks up a yearly file in the working directory. Absent, or present but
// not wanted: flag 0 and no array. Otherwise flag 1 and one value per
// simulation year, in the layout of the yearly CO2 file. Days of the year
// that will be used (check_days) are truncated to whole days, so such a day
// must lie in [0, 365). The name of a file found goes to *found.
int read_yearly(const YearlyFile& y, const control_struct* ctrl, bool wanted, std::vector<double>* arr, int* flag,
                std::vector<std::string>* found, bool check_days = false)
{
    *flag = 0;
    arr->clear();

    file f{};
    if (yearly_file_name(ctrl, ctrl->spinup == 0 ? y.normal_name : y.spinup_name, &f)) return 1;
    if (file_open(&f, 'j')) return 0;
    found->push_back(file_path(f));
    if (!wanted) {
        file_close(&f);
        return 0;
    }

    char what[32], alloc[64], read_error[64], note_tail[32], negative[64];
    std::snprintf(what, sizeof what, "annual %s", y.tag);
    std::snprintf(alloc, sizeof alloc, "Error allocating for annual %s array, epc_init()", y.tag);
    std::snprintf(read_error, sizeof read_error, "Error reading annual %s array, epc_init()", y.tag);
    std::snprintf(note_tail, sizeof note_tail, "simyear: year and %s.", y.tag);
    std::snprintf(negative, sizeof negative, "Error in epc_init(): %s must be positive", y.lower);
    const yearly_file_messages msg{what, alloc, read_error, note_tail, negative};

    int rc = read_yearly_values(f, ctrl->simyears, arr, msg);
    for (std::size_t i = 0; rc == 0 && check_days && y.day_name != nullptr && i < arr->size(); ++i) {
        const double day = (*arr)[i];
        if (day >= 365.0) {
            msg_printf("Error in epc_init(): %s day %g of simulation year %zu (record %zu, line %ld) in %s is "
                       "outside the year (0 to 364)\n",
                       y.day_name, day, i, i + 1, token_line(f, 2 * static_cast<long>(i) + 1), f.name);
            rc = 1;
        }
    }
    // A year's value replaces the EPC value: it keeps its domain (a
    // whole-plant mortality of 5 yr-1 ran).
    const epc_domain* dom = y.epc_position > 0 ? epc_domain_of(y.epc_position) : nullptr;
    for (std::size_t i = 0; rc == 0 && dom != nullptr && i < arr->size(); ++i) {
        if (epc_domain_contains(*dom, (*arr)[i])) continue;
        msg_printf("Error in epc_init(): %s %g of simulation year %zu (record %zu, line %ld) in %s is outside the "
                   "domain of EPC value %d, which it replaces: %s\n",
                   y.lower, (*arr)[i], i, i + 1, token_line(f, 2 * static_cast<long>(i) + 1), f.name,
                   y.epc_position, epc_domain_text(*dom).c_str());
        rc = 1;
    }
    file_close(&f);

    if (rc) {
        arr->clear();
        return 1;
    }
    *flag = arr->empty() ? 0 : 1;  // a run without simulation years has no yearly value to use
    return 0;
}

// The user-defined onset and offset days (and their yearly files) serve
// only a deciduous plant with user-defined phenology: an evergreen plant
// grows all year and the other sources find their own days.
bool user_days(const epconst_struct* epc) { return epc->evergreen == 0 && epc->phenology_flag == 0; }

// A user-defined onset or offset day must be a day of the 365-day year.
int check_day(const char* what, int day, const file& epcfile)
{
    if (day >= 0 && day <= 364) return 0;
    msg_printf("Error in epc_init(): %s = %d in EPC file %s is outside the year (0 to 364)\n", what, day,
                epcfile.name);
    return 1;
}

// An ordering test of two C:N ratios; prints the given first line (if any)
// and the common second line.
int cn_error(const char* first)
{
    if (first != nullptr) print_line(first);
    print_line("change the values in ECOPHYS block of initialization file");
    return 1;
}

// Splits the cellulose fraction into an unshielded and a lignin-shielded
// part: the more lignin per unit cellulose, the more of it is shielded.
void cellulose_split(double fcel, double flig, double* fucel, double* fscel)
{
    // Without cellulose every branch gives 0; the last one avoids dividing by 0.
    const double r = fcel > 0.0 ? flig / fcel : 1.0;
    if (r <= 0.45) {
        *fscel = 0.0;
        *fucel = fcel;
    } else if (r < 0.7) {
        const double t = 3.2 * (r - 0.45);
        *fscel = t * fcel;
        *fucel = (1.0 - t) * fcel;
    } else {
        *fscel = 0.8 * fcel;
        *fucel = 0.2 * fcel;
    }
}

// Litter of a soft tissue: labile fraction flab and cellulose fraction fcel
// read, lignin the rest. Each fraction must lie in [0, 1] (a labile plus
// cellulose fraction above 1 would leave a negative lignin pool).
int tissue_litter(const char* tissue, double flab, double fcel, double* fucel, double* fscel, double* flig_out)
{
    double flig = 1.0 - fcel - flab;
    const double sum = flab + fcel + flig;
    const bool in_range = flab >= 0.0 && fcel >= 0.0 && flig > -1e-6;
    if (std::fabs(1.0 - sum) > 1e-06 || !in_range) {
        msg_printf("Error in fractions: %.2f %.2f %.2f %.3f\n", flab, fcel, flig, sum);
        msg_printf("%s proportions of labile, cellulose, and lignin\n", tissue);
        if (!in_range)
            print_line("must each be between 0.0 and 1.0 (labile + cellulose at most 1.0). Check initialization file "
                       "and try again.");
        else
            print_line("must sum to 1.0. Check initialization file and try again.");
        return 1;
    }
    if (flig < 0.0) flig = 0.0;  // rounding residue of fractions summing to 1
    *flig_out = flig;
    cellulose_split(fcel, flig, fucel, fscel);
    return 0;
}

// Dead wood holds cellulose and lignin only.
int deadwood_litter(double fcel, epconst_struct* epc)
{
    const double flig = 1.0 - fcel;
    const double sum = fcel + flig;
    const bool in_range = fcel >= 0.0 && fcel <= 1.0;
    if (std::fabs(1.0 - sum) > 1e-06 || !in_range) {
        msg_printf("Error in fractions: %.2f %.2f %.3f\n", fcel, flig, sum);
        print_line("leaf litter proportions of cellulose, and lignin");
        if (!in_range)
            print_line("must each be between 0.0 and 1.0. Check initialization file and try again.");
        else
            print_line("must sum to 1.0. Check initialization file and try again.");
        return 1;
    }
    epc->deadwood_flig = flig;
    cellulose_split(fcel, flig, &epc->deadwood_fucel, &epc->deadwood_fscel);
    return 0;
}

// after_value: a yearly parameter file failed (its reader has named it),
// rather than the EPC value itself.
constexpr int YEARLY_FILE_FAILED = 2;

// The step made right after a value; `value` is the number just read.
// Returns 0, 1 when the value is refused, or YEARLY_FILE_FAILED.
int after_value(Then then, double value, const file& epcfile, epconst_struct* epc, control_struct* ctrl)
{
    switch (then) {
    case Then::none:
        return 0;
    case Then::onday:
        if (user_days(epc) && check_day("onday", epc->onday, epcfile)) return 1;
        return read_yearly(kSGS, ctrl, epc->phenology_flag == 0, &epc->sgs_array, &ctrl->varSGS_flag,
                           &epc->yearly_files, user_days(epc))
                   ? YEARLY_FILE_FAILED
                   : 0;
    case Then::offday:
        if (user_days(epc) && check_day("offday", epc->offday, epcfile)) return 1;
        return read_yearly(kEGS, ctrl, epc->phenology_flag == 0, &epc->egs_array, &ctrl->varEGS_flag,
                           &epc->yearly_files, user_days(epc))
                   ? YEARLY_FILE_FAILED
                   : 0;
    case Then::leaf_turnover:
        if (epc->evergreen == 0) epc->leaf_turnover = 1.0;
        epc->froot_turnover = epc->leaf_turnover;
        epc->fruit_turnover = epc->leaf_turnover;
        epc->softstem_turnover = epc->leaf_turnover;
        return 0;
    case Then::livewood_turnover:
        // The first day's live wood is the new live wood divided by this
        // fraction: zero would put an infinite or undefined pool in place.
        if (epc->woody != 0 && !(epc->livewood_turnover > 0.0)) {
            msg_printf("Error in epc_init(): livewood turnover must be above 0 for a woody plant (EPC file %s)\n",
                        epcfile.name);
            return 1;
        }
        return 0;
    case Then::mortality:
        epc->daily_mortality_turnover = value / 365.0;
        return read_yearly(kWPM, ctrl, true, &epc->wpm_array, &ctrl->varWPM_flag, &epc->yearly_files)
                   ? YEARLY_FILE_FAILED
                   : 0;
    case Then::fire:
        epc->daily_fire_turnover = value / 365.0;
        return 0;
    case Then::leaflitr_cn:
        if (epc->leaf_cn > epc->leaflitr_cn) return cn_error("Error: leaf litter C:N must be >= leaf C:N");
        return 0;
    case Then::froot_cn:
        if (epc->leaf_cn > epc->froot_cn) return cn_error("Error: fine root C:N must be >= leaf C:N");
        return 0;
    case Then::fruit_cn:
        // A plant that grows no fruit needs no fruit C:N.
        if (epc->leaf_cn > epc->fruit_cn && epc->alloc_fruitc_leafc > 0.0)
            return cn_error("Error: fruit C:N must be >= leaf C:N");
        return 0;
    case Then::softstem_cn:
        // Woody plants grow no soft stem.
        if (epc->leaf_cn > epc->softstem_cn && epc->alloc_softstemc_leafc > 0.0 && epc->woody == 0)
            return cn_error("Error: softstem C:N must be >= leaf C:N");
        return 0;
    case Then::deadwood_cn:
        if (epc->livewood_cn > epc->deadwood_cn) return cn_error(nullptr);
        return 0;
    case Then::leaf_litter:
        return tissue_litter("leaf litter", epc->leaflitr_flab, value, &epc->leaflitr_fucel, &epc->leaflitr_fscel,
                             &epc->leaflitr_flig);
    case Then::froot_litter:
        return tissue_litter("froot", epc->frootlitr_flab, value, &epc->frootlitr_fucel, &epc->frootlitr_fscel,
                             &epc->frootlitr_flig);
    case Then::fruit_litter:
        return tissue_litter("fruit", epc->fruitlitr_flab, value, &epc->fruitlitr_fucel, &epc->fruitlitr_fscel,
                             &epc->fruitlitr_flig);
    case Then::softstem_litter:
        return tissue_litter("soft stem", epc->softstemlitr_flab, value, &epc->softstemlitr_fucel,
                             &epc->softstemlitr_fscel, &epc->softstemlitr_flig);
    case Then::deadwood_litter:
        return deadwood_litter(value, epc);
    case Then::conductance:
        return read_yearly(kMSC, ctrl, true, &epc->msc_array, &ctrl->varMSC_flag, &epc->yearly_files)
                   ? YEARLY_FILE_FAILED
                   : 0;
    }
    return 0;
}

// A C:N ratio of 0 marks a pool that carries no nitrogen; the large ratio
// keeps every N = C / C:N division defined.
void replace_zero_cn(epconst_struct* epc)
{
    double* ratios[] = {&epc->leaf_cn,     &epc->leaflitr_cn, &epc->froot_cn,   &epc->fruit_cn,
                        &epc->softstem_cn, &epc->livewood_cn, &epc->deadwood_cn};
    for (double* cn : ratios)
        if (*cn == 0.0) *cn = 9999.0;
}


// Opens the EPC file named on the INI line: from the text of the hook when
// it holds that file, otherwise from disk.
int open_epc(file init, file* epcfile, const epc_hook* hook)
{
    if (hook == nullptr || hook->text == nullptr) return scan_open(init, epcfile, 'i');
    epcfile->folder = init.folder;
    if (scan_value(init, epcfile->name, 's')) {
        msg_printf("Error reading filename from %s... Exiting\n", init.name);
        return 1;
    }
    if (hook->text_name != epcfile->name) return file_open(epcfile, 'i');
    // A read-only stream over the text; the text itself is never written.
    epcfile->ptr = hook->text->empty() ? std::fopen("/dev/null", "r")
                                       : fmemopen(const_cast<char*>(hook->text->data()), hook->text->size(), "r");
    if (epcfile->ptr == nullptr) {
        msg_printf("Can't open %s for ascii read\n", epcfile->name);
        return 1;
    }
    return 0;
}

// A value outside its domain (epc_domain.h) is refused, naming the value,
// the file and, for a value read from the file, its line. A deciduous
// plant's leaf turnover is not tested: it is 1 whatever the file says.
int check_domain(int k, double value, bool overridden, const file& epcfile, const epconst_struct* epc)
{
    const epc_domain* d = epc_domain_of(k);
    if (d == nullptr || d->own_check || epc_domain_contains(*d, value)) return 0;
    if (k == 18 && epc->evergreen == 0) return 0;
    msg_printf("Error in epc_init(): %s must be %s, not %g (%svalue %d of EPC file %s)\n", epc_value_name(k),
               epc_domain_text(*d).c_str(), value, overridden ? "override of " : "", k, epcfile.name);
    if (!overridden) {
        char what[32];
        std::snprintf(what, sizeof what, "value %d of the file", k);
        print_place(epcfile, file_last_line(epcfile), what);
    }
    return 1;
}

// The value of position k (from 1) replaced by the hook, if it replaces it.
const double* replacement(const epc_hook* hook, int k)
{
    if (hook == nullptr) return nullptr;
    for (const epc_value_override& o : hook->values)
        if (o.position == k) return &o.value;
    return nullptr;
}

}  // namespace

int epc_value_count()
{
    return kNValues;
}

int epc_value_position(const std::string& name)
{
    for (int k = 0; k < kNValues; ++k)
        if (name == kValues[k].name) return k + 1;
    return 0;
}

const char* epc_value_name(int position)
{
    return position >= 1 && position <= kNValues ? kValues[position - 1].name : nullptr;
}

const char* epc_value_unit(int position)
{
    return position >= 1 && position <= kNValues ? kUnits[position - 1] : nullptr;
}

bool epc_value_is_int(int position)
{
    return position >= 1 && position <= kNValues && kValues[position - 1].ival != nullptr;
}

int epc_init(file init, epconst_struct* epc, control_struct* ctrl, const epc_hook* hook)
{
    ctrl->varSGS_flag = ctrl->varEGS_flag = ctrl->varWPM_flag = ctrl->varMSC_flag = 0;
    epc->sgs_array.clear();
    epc->egs_array.clear();
    epc->wpm_array.clear();
    epc->msc_array.clear();
    epc->file_name.clear();
    epc->yearly_files.clear();

    bool ok = scan_keyword(init, "EPC_FILE", "Error reading keyword for control data") == 0;

    file epcfile{};
    if (ok && open_epc(init, &epcfile, hook)) {
        print_line("Error opening epconst file, epc_init()");
        ok = false;
    }
    epc->file_name = file_path(epcfile);
    if (ok && scan_keyword(epcfile, "ECOPHYS", "Error reading keyword, epc_init()", true)) ok = false;

    int nread = 0;          // values read so far
    long rootzone_at = -1;  // end of the rooting depth's line, to name it if refused
    char what[64];
    for (int k = 0; ok && k < kNValues; ++k) {
        const EpcValue& v = kValues[k];
        double value = 0.0;
        int rc;
        const char type = v.ival != nullptr ? 'i' : 'd';
        if (v.ival != nullptr) {
            rc = scan_value(epcfile, &(epc->*v.ival), 'i');
            if (rc == 0) value = epc->*v.ival;
        } else {
            double* target = v.dval != nullptr ? &(epc->*v.dval) : &value;
            rc = scan_value(epcfile, target, 'd');
            if (rc == 0) value = *target;
        }
        if (rc) {
            scan_failed(epcfile, type, v.message);
            ok = false;
            break;
        }
        // An override takes the place of the value read, before the value's
        // own checks and derived fields.
        const double* r = replacement(hook, k + 1);
        if (r != nullptr) {
            value = *r;
            if (v.ival != nullptr) {
                if (!(value == std::trunc(value) && std::fabs(value) <= 2147483647.0)) {
                    msg_printf("Error in epc_init(): %s must be a whole number, not %g (override of value %d of EPC "
                               "file %s)\n",
                               v.name, value, k + 1, epcfile.name);
                    ok = false;
                    break;
                }
                epc->*v.ival = static_cast<int>(value);
            } else if (v.dval != nullptr) {
                epc->*v.dval = value;
            }
        }
        if (hook != nullptr && hook->taken != nullptr) {
            hook->taken->resize(kNValues);
            (*hook->taken)[static_cast<std::size_t>(k)] = value;
        }
        nread = k + 1;
        if (nread == kRootzoneValue) rootzone_at = std::ftell(epcfile.ptr);
        if (check_domain(k + 1, value, r != nullptr, epcfile, epc)) {
            ok = false;
            break;
        }
        const int refused = after_value(v.then, value, epcfile, epc, ctrl);
        if (refused == 1) {
            std::snprintf(what, sizeof what, "value %d of the file", k + 1);
            print_place(epcfile, file_last_line(epcfile), what);
        }
        if (refused) ok = false;
    }

    // A further value line after the last one is a line too many (a
    // doubled line shifts every later value down and drops the last);
    // blank lines and text lines may follow.
    if (ok) {
        std::FILE* fp = epcfile.ptr;
        while (skip_space(fp)) {
            const long start = std::ftell(fp);
            const std::string tok = read_token(fp);
            if (double_prefix(tok) > 0) {
                msg_printf("Error in EPC file %s: a value line after the last of the %d values, epc_init()\n",
                           epcfile.name, kNValues);
                std::snprintf(what, sizeof what, "\"%s\" after the last value", shown_token(tok).c_str());
                print_place(epcfile, file_line_at(epcfile, start), what);
                ok = false;
                break;
            }
            int c;
            while ((c = std::getc(fp)) != EOF && c != '\n') {}
        }
    }

    // Made also after a failure further on; a value never read is not tested.
    replace_zero_cn(epc);
    if (nread >= kRootzoneValue && epc->max_rootzone_depth <= 0.0) {
        print_line("Error in epc data in EPC file: negative or zero rootzone_depth, epc_init()");
        std::snprintf(what, sizeof what, "value %d of the file", kRootzoneValue);
        print_place(epcfile, file_line_before(epcfile, rootzone_at), what);
        ok = false;
    }

    file_close(&epcfile);
    return ok ? 0 : 1;
}
