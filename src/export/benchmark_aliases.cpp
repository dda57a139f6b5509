// Aliases of the common fluxes and states under the variable names and units
// of the land-model benchmarking conventions (the CMIP land tables), so that
// benchmarking tools read an exported run without a converter.
#include "export/benchmark_aliases.h"

#include <algorithm>
#include <string>
#include <vector>

#include "export/export_table.h"
#include "export/time_axis.h"

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

// One way of forming an alias: the codes summed, each with its sign (a
// code of 0 ends the list; code 0 is precipitation, never an alias source).
struct recipe {
    int codes[4];
    int signs[4];
};

struct alias_def {
    const char* name;
    const char* unit;
    const char* standard_name;
    const char* positive;  // CMIP's direction of a flux, where CMIP sets one ("up", "down"), else ""
    const char* long_name;
    recipe ways[2];  // the first whose codes the file has; an empty second way is none
    double scale;    // model unit -> alias unit
    bool flux;       // a rate: only meaningful for time means
};

// Names, standard names and directions of the CMIP6 land tables (Lmon,
// Amon and Emon of the CMIP6 data request; Juckes et al. 2020). Carbon
// fluxes of the model are kgC m-2 d-1 and water fluxes kg m-2 d-1: the
// conventions want kg m-2 s-1.
constexpr alias_def ALIASES[] = {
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

const export_variable* find_var(const export_table& t, int code)
{
    for (const export_variable& v : t.vars)
        if (v.code == code) return &v;
    return nullptr;
}

}  // namespace

void add_benchmark_aliases(export_table* table)
{
    const bool time_mean = table->kind != output_kind::annual;
    for (const alias_def& a : ALIASES) {
        if (a.flux && !time_mean) continue;
        // The first way whose every code the file holds.
        const recipe* way = nullptr;
        std::vector<const export_variable*> src;
        for (const recipe& w : a.ways) {
            if (w.codes[0] == 0) break;
            src.clear();
            for (int k = 0; k < 4 && w.codes[k] != 0; ++k) src.push_back(find_var(*table, w.codes[k]));
            if (std::find(src.begin(), src.end(), nullptr) == src.end()) {
                way = &w;
                break;
            }
        }
        if (way == nullptr) continue;
        std::string source;
        for (std::size_t k = 0; k < src.size(); ++k)
            source += std::string(k == 0 ? "" : way->signs[k] > 0 ? " + " : " - ") + src[k]->name + " (code " +
                      std::to_string(way->codes[k]) + ")";
        export_variable v;
        v.name = a.name;
        v.unit = a.unit;
        v.standard_name = a.standard_name;
        v.positive = a.positive;
        v.long_name = a.long_name;
        if (a.scale != 1.0) v.source = (src.size() > 1 ? "(" + source + ")" : source) + " / 86400 s d-1";
        else v.source = source;
        v.values.resize(static_cast<std::size_t>(table->records));
        for (std::size_t i = 0; i < v.values.size(); ++i) {
            double x = 0;
            for (std::size_t k = 0; k < src.size(); ++k) x += way->signs[k] * static_cast<double>(src[k]->values[i]);
            v.values[i] = static_cast<float>(x * a.scale);
        }
        table->vars.push_back(std::move(v));
    }
}
