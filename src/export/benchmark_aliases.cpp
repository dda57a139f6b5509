// Aliases of the common fluxes and states under the variable names and units
// of the land-model benchmarking conventions (the CMIP land tables), so that
// benchmarking tools read an exported run without a converter.
#include "export/benchmark_aliases.h"

#include "export/export_table.h"
#include "export/time_axis.h"

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

struct alias_def {
    const char* name;
    const char* unit;
    const char* standard_name;
    const char* long_name;
    int codes[2];  // summed; 0 ends the list (code 0 is precipitation, never an alias source)
    double scale;  // model unit -> alias unit
    bool flux;     // a rate: only meaningful for time means
};

// Carbon fluxes of the model are kgC m-2 d-1 and water fluxes kg m-2 d-1:
// the conventions want kg m-2 s-1.
constexpr alias_def ALIASES[] = {
    {"gpp", "kg m-2 s-1", "gross_primary_productivity_of_biomass_expressed_as_carbon",
     "gross primary production (carbon)", {623, 0}, 1 / SECONDS_PER_DAY, true},
    {"npp", "kg m-2 s-1", "net_primary_productivity_of_biomass_expressed_as_carbon",
     "net primary production (carbon)", {620, 0}, 1 / SECONDS_PER_DAY, true},
    {"nee", "kg m-2 s-1", "",
     "net ecosystem exchange of carbon, positive upward (from the ecosystem to the atmosphere)", {622, 0},
     1 / SECONDS_PER_DAY, true},
    {"ra", "kg m-2 s-1", "plant_respiration_carbon_flux",
     "autotrophic respiration: maintenance and growth respiration (carbon)", {624, 625}, 1 / SECONDS_PER_DAY, true},
    {"rh", "kg m-2 s-1", "heterotrophic_respiration_carbon_flux", "heterotrophic respiration (carbon)", {626, 0},
     1 / SECONDS_PER_DAY, true},
    {"evspsbl", "kg m-2 s-1", "water_evapotranspiration_flux", "evapotranspiration (water)", {34, 0},
     1 / SECONDS_PER_DAY, true},
    {"tran", "kg m-2 s-1", "transpiration_flux", "transpiration (water)", {43, 0}, 1 / SECONDS_PER_DAY, true},
    {"lai", "1", "leaf_area_index", "projected leaf area index", {509, 0}, 1.0, false},
    {"mrso", "kg m-2", "mass_content_of_water_in_soil", "total soil water of the seven layers (water)", {20, 0},
     1.0, false},
    {"cSoil", "kg m-2", "soil_mass_content_of_carbon", "soil organic matter carbon", {638, 0}, 1.0, false},
    {"cVeg", "kg m-2", "vegetation_carbon_content", "vegetation carbon", {636, 0}, 1.0, false},
    {"cLitter", "kg m-2", "litter_mass_content_of_carbon", "litter and coarse woody debris carbon", {637, 0}, 1.0,
     false},
};

int find_var(const export_table& t, int code)
{
    for (std::size_t k = 0; k < t.vars.size(); ++k)
        if (t.vars[k].code == code) return static_cast<int>(k);
    return -1;
}

}  // namespace

void add_benchmark_aliases(export_table* table)
{
    const bool time_mean = table->kind != output_kind::annual;
    for (const alias_def& a : ALIASES) {
        if (a.flux && !time_mean) continue;
        int src[2] = {-1, -1};
        bool complete = true;
        std::string source;
        for (int k = 0; k < 2 && a.codes[k] != 0; ++k) {
            src[k] = find_var(*table, a.codes[k]);
            if (src[k] < 0) {
                complete = false;
                break;
            }
            source += (k ? " + " : "") + table->vars[static_cast<std::size_t>(src[k])].name + " (code " +
                      std::to_string(a.codes[k]) + ")";
        }
        if (!complete) continue;
        export_variable v;
        v.name = a.name;
        v.unit = a.unit;
        v.standard_name = a.standard_name;
        v.long_name = a.long_name;
        if (a.scale != 1.0) v.source = (src[1] >= 0 ? "(" + source + ")" : source) + " / 86400 s d-1";
        else v.source = source;
        v.alias_of[0] = src[0];
        v.alias_of[1] = src[1];
        v.alias_scale = a.scale;
        // The values of the records held now.
        const export_variable& x = table->vars[static_cast<std::size_t>(src[0])];
        const export_variable* y = src[1] >= 0 ? &table->vars[static_cast<std::size_t>(src[1])] : nullptr;
        v.values.resize(x.values.size());
        for (std::size_t i = 0; i < v.values.size(); ++i) {
            double s = x.values[i];
            if (y) s += y->values[i];
            v.values[i] = static_cast<float>(s * a.scale);
        }
        table->vars.push_back(std::move(v));
    }
}
