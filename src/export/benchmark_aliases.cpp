// The benchmarking aliases of an exported table (the table of aliases is the
// core library's, run/output_aliases.h), so that benchmarking tools read an
// exported run without a converter.
#include "export/benchmark_aliases.h"

#include <string>
#include <vector>

#include "export/export_table.h"
#include "export/time_axis.h"
#include "run/output_aliases.h"

namespace {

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
    int count = 0;
    const output_alias* aliases = output_aliases(&count);
    for (int i = 0; i < count; ++i) {
        const output_alias& a = aliases[i];
        if (a.flux && !time_mean) continue;
        // The first way whose every code the file holds.
        const alias_recipe* way = alias_way(a, [&](int code) { return find_var(*table, code) >= 0; });
        if (way == nullptr) continue;
        std::vector<int> src;
        std::vector<std::string> names;
        for (int k = 0; k < alias_terms(*way); ++k) {
            src.push_back(find_var(*table, way->codes[k]));
            names.push_back(table->vars[static_cast<std::size_t>(src.back())].name);
        }
        export_variable v;
        v.name = a.name;
        v.unit = a.unit;
        v.standard_name = a.standard_name;
        v.positive = a.positive;
        v.long_name = a.long_name;
        v.source = alias_source(a, *way, names.data());
        v.alias = &a;
        v.alias_way = way;
        v.alias_of = std::move(src);
        table->vars.push_back(std::move(v));
    }
    // The values of the records held now.
    export_table_aliases(table);
}
