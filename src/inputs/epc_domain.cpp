// The table of EPC value domains. Each bound is the edge of what the
// quantity can physically be: a fraction or a share of a pool lies in
// [0, 1], a rate, conductance, ratio of new carbon or C:N ratio is not
// negative (a C:N of 0 marks a pool without nitrogen), a specific leaf area
// and the leaf area and boundary-layer ratios are above 0 (they divide).
// The switches, days, degree-day sums, temperatures, soil water potentials
// and the shape and trace-gas coefficients are left free: their sign is
// the user's.
#include "inputs/epc_domain.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNotGiven = -9999.0;

// A share of a pool or of a period: [0, 1].
constexpr epc_domain fraction(int k, bool own = false) { return {k, 0.0, 1.0, false, false, false, own}; }
// A rate, conductance, ratio or C:N: [0, inf).
constexpr epc_domain non_negative(int k) { return {k, 0.0, kInf, false, false, false, false}; }
// A quantity something is divided by: (0, inf).
constexpr epc_domain positive(int k, bool own = false) { return {k, 0.0, kInf, true, false, false, own}; }

constexpr epc_domain kTable[] = {
    fraction(13),      // transfer_pdays: share of the growing season
    fraction(14),      // litfall_pdays
    fraction(18),      // leaf_turnover (yr-1 share of the pool)
    fraction(19),      // livewood_turnover (a woody plant's must also be above 0: its own test)
    fraction(20),      // annual_mortality
    fraction(21),      // annual_fire_mortality
    non_negative(22),  // alloc_frootc_leafc
    non_negative(23),  // alloc_fruitc_leafc
    non_negative(24),  // alloc_softstemc_leafc
    non_negative(25),  // alloc_newstemc_newleafc
    fraction(26),      // alloc_newlivewoodc_newwoodc: share of new wood
    non_negative(27),  // alloc_crootc_stemc
    fraction(28),      // alloc_prop_curgrowth: share of new growth
    non_negative(29),  // leaf_cn (0: no nitrogen, read as 9999)
    non_negative(30),  // leaflitr_cn
    non_negative(31),  // froot_cn
    non_negative(32),  // fruit_cn
    non_negative(33),  // softstem_cn
    non_negative(34),  // livewood_cn
    non_negative(35),  // deadwood_cn
    // Litter composition: the reader's sum test refuses a labile or
    // cellulose fraction below 0 or with the other above 1.
    fraction(36, true), fraction(37, true), fraction(38, true), fraction(39, true), fraction(40, true),
    fraction(41, true), fraction(42, true), fraction(43, true), fraction(44, true),
    non_negative(45),  // int_coef
    non_negative(46),  // ext_coef
    positive(47),      // lai_ratio: all-sided per projected leaf area
    positive(48),      // avg_proj_sla: leaf area per leaf carbon; leaf N per area divides by it
    positive(49),      // sla_ratio: shaded per sunlit SLA, divides the shaded leaf area
    fraction(50),      // flnr: share of leaf N in Rubisco
    fraction(51),      // flnp: share of leaf N in PEP carboxylase
    non_negative(52),  // gl_smax
    non_negative(53),  // gl_c
    positive(54),      // gl_bl: the leaf's resistance to heat is its inverse
    {55, 0.0, kInf, false, false, true, false},   // relVWC_crit1: share of field capacity, or not given
    {56, 0.0, 1.0, false, false, true, false},    // relVWC_crit2: share of saturation, or not given
    non_negative(59),  // vpd_open (Pa)
    non_negative(60),  // vpd_close (Pa)
    fraction(61),      // mort_SNSC_abovebiom: daily share of the pool
    fraction(62),      // mort_SNSC_belowbiom
    fraction(63),      // mort_SNSC_leafphen
    fraction(64),      // mort_SNSC_to_litter
    fraction(65),      // mort_CnW_to_litter
    fraction(66),      // denitrif_prop
    fraction(67),      // bulkN_denitrif_prop_WET
    fraction(68),      // bulkN_denitrif_prop_DRY
    fraction(69),      // mobilen_prop
    non_negative(70),  // nfix (kgN m-2 yr-1)
    fraction(71),      // storage_MGMmort: share of the removal fraction
    fraction(72),      // m_soilstress_crit: a multiplier of conductance
    positive(74, true),  // max_rootzone_depth: the reader's own test, with its message
    fraction(76),      // maturity_coeff: share of the onset-to-offset period
    non_negative(77),  // GR_ratio
    non_negative(79),  // mrpern
    fraction(80), fraction(81), fraction(82), fraction(83), fraction(84), fraction(85),  // respired fractions
    non_negative(86), non_negative(87), non_negative(88), non_negative(89),  // base decomposition rates (d-1)
    non_negative(90), non_negative(91), non_negative(92), non_negative(93),
};
constexpr int kCount = static_cast<int>(sizeof kTable / sizeof kTable[0]);

constexpr bool table_in_order()
{
    for (int i = 1; i < kCount; ++i)
        if (kTable[i].position <= kTable[i - 1].position) return false;
    return true;
}
static_assert(table_in_order(), "one entry per value, in file order");

std::string number_text(double x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

bool above_lower(const epc_domain& d, double x) { return d.lower_open ? x > d.lower : x >= d.lower; }
bool below_upper(const epc_domain& d, double x) { return d.upper_open ? x < d.upper : x <= d.upper; }

}  // namespace

const epc_domain* epc_domain_of(int position)
{
    for (const epc_domain& d : kTable)
        if (d.position == position) return &d;
    return nullptr;
}

const epc_domain* epc_domain_table(int* count)
{
    *count = kCount;
    return kTable;
}

bool epc_domain_contains(const epc_domain& d, double x)
{
    if (d.not_given && x == kNotGiven) return true;
    return above_lower(d, x) && below_upper(d, x);
}

bool epc_domain_contains_interval(const epc_domain& d, double lo, double hi)
{
    if (std::isnan(lo) || std::isnan(hi) || lo > hi) return false;
    const bool lo_ok = std::isinf(lo) && lo < 0 ? std::isinf(d.lower) : above_lower(d, lo);
    const bool hi_ok = std::isinf(hi) && hi > 0 ? std::isinf(d.upper) : below_upper(d, hi);
    return lo_ok && hi_ok;
}

std::string epc_domain_text(const epc_domain& d)
{
    std::string s;
    const std::string lo = number_text(d.lower), hi = number_text(d.upper);
    if (std::isinf(d.upper))
        s = (d.lower_open ? "above " : "at least ") + lo;
    else if (std::isinf(d.lower))
        s = (d.upper_open ? "below " : "at most ") + hi;
    else if (!d.lower_open && !d.upper_open)
        s = "between " + lo + " and " + hi;
    else
        s = std::string(d.lower_open ? "above " : "at least ") + lo + " and " + (d.upper_open ? "below " : "at most ") +
            hi;
    if (d.not_given) s += ", or -9999 (not given)";
    return s;
}
