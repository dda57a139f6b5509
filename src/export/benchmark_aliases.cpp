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
    int count = 0;
    const output_alias* aliases = output_aliases(&count);
    for (int i = 0; i < count; ++i) {
        const output_alias& a = aliases[i];
        if (a.flux && !time_mean) continue;
        // The first way whose every code the file holds.
        const alias_recipe* way = alias_way(a, [&](int code) { return find_var(*table, code) != nullptr; });
        if (way == nullptr) continue;
        std::vector<const export_variable*> src;
        std::vector<std::string> names;
        for (int k = 0; k < alias_terms(*way); ++k) {
            src.push_back(find_var(*table, way->codes[k]));
            names.push_back(src.back()->name);
        }
        export_variable v;
        v.name = a.name;
        v.unit = a.unit;
        v.standard_name = a.standard_name;
        v.positive = a.positive;
        v.long_name = a.long_name;
        v.source = alias_source(a, *way, names.data());
        v.values.resize(static_cast<std::size_t>(table->records));
        double x[4];
        for (std::size_t i = 0; i < v.values.size(); ++i) {
            for (std::size_t k = 0; k < src.size(); ++k) x[k] = src[k]->values[i];
            v.values[i] = static_cast<float>(alias_value(a, *way, x));
        }
        table->vars.push_back(std::move(v));
    }
}
