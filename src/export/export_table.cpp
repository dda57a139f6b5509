// The values of one binary output arranged by variable, with the names,
// units and descriptions of the output code table.
#include "export/export_table.h"

#include <cmath>
#include <set>

#include "base/message.h"
#include "base/text_io.h"
#include "export/run_locate.h"
#include "export/time_axis.h"

int check_finite_values(const export_table& t, const std::string& file)
{
    for (const export_variable& v : t.vars) {
        for (long i = 0; i < t.records; ++i) {
            const float x = v.values[static_cast<std::size_t>(i)];
            if (std::isfinite(x)) continue;
            const record_date d = output_record_date(t.kind, t.first_year, i);
            char when[96];
            if (t.kind == output_kind::daily)
                std::snprintf(when, sizeof when, "%s %d, day %d (yday %d)", t.spinup ? "spinup year" : "year", d.year,
                              d.yday + 1, d.yday);
            else if (t.kind == output_kind::monthly)
                std::snprintf(when, sizeof when, "%s %d, month %d", t.spinup ? "spinup year" : "year", d.year,
                              d.month);
            else
                std::snprintf(when, sizeof when, "%s %d", t.spinup ? "spinup year" : "year", d.year);
            msg_printf("Error: %s holds the value %s for %s%s in record %ld, %s; the file is damaged: the model "
                       "writes finite values only\n",
                       file.c_str(), format_number(x).c_str(), v.name.c_str(),
                       v.code >= 0 ? (" (code " + std::to_string(v.code) + ")").c_str() : "", i + 1, when);
            return 1;
        }
    }
    return 0;
}

int make_export_table(const std::vector<code_info>& codes, const output_file_info& file, const run_layout& run,
                      const std::vector<float>& values, export_table* table)
{
    *table = export_table{};
    table->kind = file.kind;
    table->first_year = run.first_year;
    table->spinup = run.spinup;
    table->calendar = run.calendar;
    table->records = file.records;
    const std::size_t nvar = file.codes.size();
    if (values.size() != nvar * static_cast<std::size_t>(file.records)) {
        msg_printf("Error: %s: %zu values for %zu variables and %ld records\n", file.path.c_str(), values.size(), nvar,
                   file.records);
        return 1;
    }
    std::set<int> seen;
    for (std::size_t k = 0; k < nvar; ++k) {
        const int code = file.codes[k];
        if (!seen.insert(code).second) continue;  // listed twice: the same values
        const code_info* info = find_code(codes, code);
        if (info == nullptr) {
            msg_printf("Error: output code %d of %s is not in the output code table\n", code, file.path.c_str());
            return 1;
        }
        export_variable v;
        v.name = info->name;
        v.unit = info->unit;
        v.long_name = info->description;
        v.source = info->record + "." + info->variable;
        v.code = code;
        v.values.resize(static_cast<std::size_t>(file.records));
        for (long i = 0; i < file.records; ++i)
            v.values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i) * nvar + k];
        table->vars.push_back(std::move(v));
    }
    return check_finite_values(*table, file.path);
}
