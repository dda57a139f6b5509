// Names, units and recipes of the benchmarking aliases.
#include "run/output_aliases.h"

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// Names, standard names and directions of the CMIP6 land tables (Lmon,
// Amon and Emon of the CMIP6 data request; Juckes et al. 2020). Carbon
// fluxes of the model are kgC m-2 d-1 and water fluxes kg m-2 d-1: the
// conventions want kg m-2 s-1.
constexpr output_alias ALIASES[] = {
    {"gpp", "kg m-2 s-1", "gross_primary_productivity_of_biomass_expressed_as_carbon", "",
     "gross primary production (carbon)", {{{623}, {1}}}, 1 / SECONDS_PER_DAY, true},
    {"npp", "kg m-2 s-1", "net_primary_productivity_of_biomass_expressed_as_carbon", "down",
     "net primary production (carbon)", {{{620}, {1}}}, 1 / SECONDS_PER_DAY, true},
    {"nee", "kg m-2 s-1", "", "",
     "net ecosystem exchange of carbon, positive upward (from the ecosystem to the atmosphere)", {{{622}, {1}}},
     1 / SECONDS_PER_DAY, true},
    {"ra", "kg m-2 s-1", "surface_upward_mass_flux_of_carbon_dioxide_expressed_as_carbon_due_to_plant_respiration",
     "up", "autotrophic respiration: maintenance and growth respiration (carbon)", {{{624, 625}, {1, 1}}},
     1 / SECONDS_PER_DAY, true},
    {"rh", "kg m-2 s-1",
     "surface_upward_mass_flux_of_carbon_dioxide_expressed_as_carbon_due_to_heterotrophic_respiration", "up",
     "heterotrophic respiration (carbon)", {{{626}, {1}}}, 1 / SECONDS_PER_DAY, true},
    {"evspsbl", "kg m-2 s-1", "water_evapotranspiration_flux", "", "evapotranspiration (water)", {{{34}, {1}}},
     1 / SECONDS_PER_DAY, true},
    {"tran", "kg m-2 s-1", "transpiration_flux", "up", "transpiration (water)", {{{43}, {1}}}, 1 / SECONDS_PER_DAY,
     true},
    {"lai", "1", "leaf_area_index", "", "projected leaf area index", {{{509}, {1}}}, 1.0, false},
    {"mrso", "kg m-2", "mass_content_of_water_in_soil", "", "total soil water of the seven layers (water)",
     {{{20}, {1}}}, 1.0, false},
    {"cSoil", "kg m-2", "soil_mass_content_of_carbon", "", "soil organic matter carbon", {{{638}, {1}}}, 1.0, false},
    {"cVeg", "kg m-2", "vegetation_carbon_content", "", "vegetation carbon", {{{636}, {1}}}, 1.0, false},
    // CMIP keeps coarse woody debris out of the litter: the four litter
    // pools, or the model's litter total less its coarse woody debris.
    {"cLitter", "kg m-2", "litter_mass_content_of_carbon", "",
     "litter carbon: labile, cellulose and lignin litter, without coarse woody debris",
     {{{71, 72, 73, 74}, {1, 1, 1, 1}}, {{637, 70}, {1, -1}}}, 1.0, false},
    {"cCwd", "kg m-2", "wood_debris_mass_content_of_carbon", "", "coarse woody debris carbon", {{{70}, {1}}}, 1.0,
     false},
};

constexpr int N_ALIASES = static_cast<int>(sizeof ALIASES / sizeof ALIASES[0]);

}  // namespace

const output_alias* output_aliases(int* count)
{
    *count = N_ALIASES;
    return ALIASES;
}

const output_alias* output_alias_named(const std::string& name)
{
    for (const output_alias& a : ALIASES)
        if (name == a.name) return &a;
    return nullptr;
}

int alias_terms(const alias_recipe& w)
{
    int n = 0;
    while (n < 4 && w.codes[n] != 0) ++n;
    return n;
}

double alias_value(const output_alias& a, const alias_recipe& w, const double* values)
{
    double x = 0;
    for (int k = 0; k < alias_terms(w); ++k) x += w.signs[k] * values[k];
    return x * a.scale;
}

std::string alias_source(const output_alias& a, const alias_recipe& w, const std::string* names)
{
    const int n = alias_terms(w);
    std::string source;
    for (int k = 0; k < n; ++k)
        source += std::string(k == 0 ? "" : w.signs[k] > 0 ? " + " : " - ") + names[k] + " (code " +
                  std::to_string(w.codes[k]) + ")";
    if (a.scale == 1.0) return source;
    return (n > 1 ? "(" + source + ")" : source) + " / 86400 s d-1";
}
