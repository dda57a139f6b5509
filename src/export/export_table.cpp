// The values of one binary output arranged by variable, with the names,
// units and descriptions of the output code table.
#include "export/export_table.h"

#include <cmath>
#include <set>

#include "base/message.h"
#include "base/text_io.h"
#include "export/run_locate.h"
#include "export/time_axis.h"

// Rearranges the record-by-record floats of a binary output into one column per variable and
// refuses values that are not finite. The layout step comes first: it resolves the codes and notes
// each variable's column, which the fill step then uses to pick values out of a block. Aliases are
// computed at the end of each fill from the columns just stored, so a finite check made after a
// fill covers them too.
int check_finite_values(const export_table& t, const std::string& file)
{
    // The first record of the held block with a value that is not finite,
    // and the first such variable in it.
    const export_variable* bad = nullptr;
    std::size_t at = 0;
    for (const export_variable& v : t.vars) {
        // Once a bad value is found, later variables are searched only before its record, so a new
        // hit is strictly earlier and a tie keeps the variable listed first. With bad values at
        // record 5 of the first variable and record 3 of the second and third, the second variable
        // at record 3 is reported.
        const std::size_t n = bad ? at : v.values.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (std::isfinite(v.values[i])) continue;
            bad = &v;
            at = i;
            break;
        }
    }
    if (bad == nullptr) return 0;
    // The index in the block becomes the record of the whole output: index 2 of a block starting
    // at 16384 is record 16386, printed as 16387 because the message counts from 1.
    const long record = t.first + static_cast<long>(at);
    const record_date d = output_record_date(t.kind, t.first_year, record);
    char when[96];
    if (t.kind == output_kind::daily)
        std::snprintf(when, sizeof when, "%s %d, day %d (yday %d)", t.spinup ? "spinup year" : "year", d.year,
                      d.yday + 1, d.yday);
    else if (t.kind == output_kind::monthly)
        std::snprintf(when, sizeof when, "%s %d, month %d", t.spinup ? "spinup year" : "year", d.year, d.month);
    else
        std::snprintf(when, sizeof when, "%s %d", t.spinup ? "spinup year" : "year", d.year);
    msg_printf("Error: %s holds the value %s for %s%s in record %ld, %s; the file is damaged: the model "
               "writes finite values only\n",
               file.c_str(), format_number(bad->values[at]).c_str(), bad->name.c_str(),
               bad->code >= 0 ? (" (code " + std::to_string(bad->code) + ")").c_str() : "", record + 1, when);
    return 1;
}

int make_export_table_layout(const std::vector<code_info>& codes, const output_file_info& file,
                             const run_layout& run, export_table* table)
{
    *table = export_table{};
    table->kind = file.kind;
    table->first_year = run.first_year;
    table->spinup = run.spinup;
    table->calendar = run.calendar;
    table->records = file.records;
    const std::size_t nvar = file.codes.size();
    // The stride of a binary record counts repeated codes too, since the file holds a float for
    // each listed code.
    table->nvar = static_cast<int>(nvar);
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
        // The column is the position in the code list, not in vars, and the two differ after a
        // repeated code: codes 10, 20, 10, 30 give three variables with columns 0, 1 and 3.
        v.column = static_cast<int>(k);
        table->vars.push_back(std::move(v));
    }
    return 0;
}

// The block must hold at least count * nvar floats. Values held before are replaced, and the
// columns shrink for a shorter last block.
void export_table_fill(export_table* table, const std::vector<float>& block, long first, long count)
{
    table->first = first;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t nvar = static_cast<std::size_t>(table->nvar);
    for (export_variable& v : table->vars) {
        if (v.column < 0) continue;
        v.values.resize(n);
        const std::size_t k = static_cast<std::size_t>(v.column);
        // With nvar 4, record 2 of the block and column 3 is float 2 * 4 + 3 = 11.
        for (std::size_t i = 0; i < n; ++i) v.values[i] = block[i * nvar + k];
    }
    // This has to follow the loop above, because aliases read the values just stored there.
    export_table_aliases(table);
}

void export_table_aliases(export_table* table)
{
    for (export_variable& v : table->vars) {
        // An empty alias_of marks a variable read from the file, which already has its values.
        if (v.alias_of.empty()) continue;
        const std::size_t n = table->vars[static_cast<std::size_t>(v.alias_of[0])].values.size();
        v.values.resize(n);
        double x[4];
        for (std::size_t i = 0; i < n; ++i) {
            // The sources of one record are gathered in the order of alias_of and widened to
            // double, so the alias is rounded to float only once, at the end.
            for (std::size_t k = 0; k < v.alias_of.size(); ++k)
                x[k] = table->vars[static_cast<std::size_t>(v.alias_of[k])].values[i];
            v.values[i] = static_cast<float>(alias_value(*v.alias, *v.alias_way, x));
        }
    }
}

int make_export_table(const std::vector<code_info>& codes, const output_file_info& file, const run_layout& run,
                      const std::vector<float>& values, export_table* table)
{
    if (make_export_table_layout(codes, file, run, table)) return 1;
    const std::size_t nvar = file.codes.size();
    // Checked before the fill, which indexes the values without testing their number; repeated
    // codes count here as well.
    if (values.size() != nvar * static_cast<std::size_t>(file.records)) {
        msg_printf("Error: %s: %zu values for %zu variables and %ld records\n", file.path.c_str(), values.size(), nvar,
                   file.records);
        *table = export_table{};
        return 1;
    }
    export_table_fill(table, values, 0, file.records);
    return check_finite_values(*table, file.path);
}
