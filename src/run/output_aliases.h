// The benchmarking aliases of the outputs: the common fluxes and states under
// the variable names, units and standard names of the land-model
// benchmarking conventions (the CMIP land tables), formed from output codes.
// The exporter writes them into its NetCDF files; the C interface gives
// them from the outputs a run collected.
#pragma once

#include <string>

// One way of forming an alias: the codes summed, each with its sign (a code
// of 0 ends the list; code 0 is precipitation, never an alias source).
struct alias_recipe {
    int codes[4];
    int signs[4];
};

struct output_alias {
    const char* name;
    const char* unit;           // UDUNITS syntax
    const char* standard_name;  // CF standard name, or ""
    const char* positive;       // CMIP's direction of a flux, where CMIP sets one ("up", "down"), else ""
    const char* long_name;
    alias_recipe ways[2];  // the first whose codes are at hand; an empty second way is none
    double scale;          // model unit -> alias unit
    bool flux;             // a rate: only meaningful for time means
};

// The aliases in their fixed order; *count gets their number.
const output_alias* output_aliases(int* count);

// The alias of that name, or null.
const output_alias* output_alias_named(const std::string& name);

// The first way of `a` whose every code `has(code)` finds, or null.
template <class Has>
const alias_recipe* alias_way(const output_alias& a, Has has)
{
    for (const alias_recipe& w : a.ways) {
        if (w.codes[0] == 0) break;
        bool all = true;
        for (int k = 0; k < 4 && w.codes[k] != 0; ++k) all = all && has(w.codes[k]);
        if (all) return &w;
    }
    return nullptr;
}

// The number of codes of a way.
int alias_terms(const alias_recipe& w);

// One value of an alias from the values of its way's codes (in the way's
// order): their signed sum in double precision times the alias's scale.
double alias_value(const output_alias& a, const alias_recipe& w, const double* values);

// How an alias is formed from its way's codes, named by `names` (in the
// way's order): "daily_gpp (code 623) / 86400 s d-1".
std::string alias_source(const output_alias& a, const alias_recipe& w, const std::string* names);
