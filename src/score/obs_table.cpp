// The observation file of a tower: one row a day, year and a 1-based day of
// the year, then values by column name. Everything that could be read two
// ways is refused: a column name given twice, a row with more or fewer
// fields than the header, a day given twice, a number in any form but
// plain decimal or exponent notation. An empty field, or -9999 (FLUXNET's
// mark), is a day without a value.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>

#include "base/message.h"
#include "base/text_io.h"
#include "score/obs_table.h"

int obs_table_read(const std::string& path, obs_table* t)
{
    *t = obs_table{};
    t->path = path;
    std::vector<csv_row> rows;
    std::map<std::string, std::size_t> column;
    if (csv_table_read(path, "observation file", &rows, &column)) return 1;
    const csv_row& head = rows[0];
    const auto find = [&](const std::string& name) {
        const auto it = column.find(name);
        return it == column.end() ? -1 : static_cast<int>(it->second);
    };
    const int iyear = find("year");
    const int iday = find("doy") >= 0 ? find("doy") : find("yday");
    // Beside a doy, yday is the tools' 0-based day (the exported tables).
    const int iyday0 = find("doy") >= 0 ? find("yday") : -1;
    if (iyear < 0 || iday < 0) {
        msg_printf("Error in %s, line %d: no columns 'year' and 'doy' (or 'yday', 1-365) among the column names\n",
                   path.c_str(), head.line);
        return 1;
    }
    std::vector<int> ivalue, iqc;
    for (const score_variable& v : score_variables()) {
        const int i = find(v.name);
        if (i < 0) continue;
        obs_column c;
        c.var = &v;
        t->columns.push_back(c);
        ivalue.push_back(i);
        iqc.push_back(find(std::string(v.name) + "_qc"));
    }
    if (t->columns.empty()) {
        std::string names;
        for (const score_variable& v : score_variables()) names += std::string(names.empty() ? "" : ", ") + v.name;
        msg_printf("Error in %s, line %d: no column the model can be compared with (%s)\n", path.c_str(), head.line,
                   names.c_str());
        return 1;
    }

    std::map<long, int> seen;  // year * 1000 + doy -> line
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const csv_row& row = rows[r];
        if (!csv_row_fits(path, row, head.fields.size())) return 1;
        int year = 0, doy = 0;
        if (!integer_parse(row.fields[iyear], &year)) {
            msg_printf("Error in %s, line %d: the year '%s' is not a whole number\n", path.c_str(), row.line,
                       row.fields[iyear].c_str());
            return 1;
        }
        if (!integer_parse(row.fields[iday], &doy) || doy < 1 || doy > 365) {
            msg_printf("Error in %s, line %d: the day of the year '%s' is not a whole number from 1 to 365\n",
                       path.c_str(), row.line, row.fields[iday].c_str());
            return 1;
        }
        int yday0 = 0;
        if (iyday0 >= 0 && !(integer_parse(row.fields[iyday0], &yday0) && yday0 == doy - 1)) {
            msg_printf("Error in %s, line %d: the yday '%s' is not doy %d less 1 (yday counts the days from 0 beside "
                       "doy from 1)\n",
                       path.c_str(), row.line, row.fields[iyday0].c_str(), doy);
            return 1;
        }
        const long key = static_cast<long>(year) * 1000 + doy;
        if (const auto it = seen.find(key); it != seen.end()) {
            msg_printf("Error in %s, line %d: day %d of %d is given twice (first on line %d)\n", path.c_str(),
                       row.line, doy, year, it->second);
            return 1;
        }
        seen[key] = row.line;
        t->year.push_back(year);
        t->doy.push_back(doy);
        for (std::size_t c = 0; c < t->columns.size(); ++c) {
            double value = NAN, qc = NAN;
            const std::string& v = row.fields[ivalue[c]];
            if (!v.empty() && !decimal_parse(v, &value)) {
                msg_printf("Error in %s, line %d: the %s value '%s' is not a number\n", path.c_str(), row.line,
                           t->columns[c].var->name, v.c_str());
                return 1;
            }
            // Beyond the model's single-precision range a sum of squares
            // overflows and the scores are no numbers.
            if (std::fabs(value) > FLT_MAX) {
                msg_printf("Error in %s, line %d: the %s value '%s' is beyond %g in magnitude, the range of the "
                           "model's outputs\n",
                           path.c_str(), row.line, t->columns[c].var->name, v.c_str(), FLT_MAX);
                return 1;
            }
            if (value == -9999.0) value = NAN;  // FLUXNET's mark of a missing value
            if (iqc[c] >= 0 && !row.fields[iqc[c]].empty()) {
                const std::string& q = row.fields[iqc[c]];
                if (!decimal_parse(q, &qc) || qc < 0 || qc > 1) {
                    msg_printf("Error in %s, line %d: the %s_qc value '%s' is not a share from 0 to 1\n",
                               path.c_str(), row.line, t->columns[c].var->name, q.c_str());
                    return 1;
                }
            }
            t->columns[c].value.push_back(value);
            t->columns[c].qc.push_back(qc);
        }
    }
    if (t->year.empty()) {
        msg_printf("Error: the observation file %s has no day after its header\n", path.c_str());
        return 1;
    }
    return 0;
}
