// The members of an ensemble (MEMBERS.csv) and the overrides each gives
// its run.
#include <cmath>

#include "ensemble/overrides.h"
#include "base/message.h"

int member_table_parse(const std::vector<csv_row>& rows, const std::string& name, member_table* t)
{
    *t = member_table{};
    if (rows.empty()) {
        msg_printf("Error: %s has no header line of parameter names\n", name.c_str());
        return 1;
    }
    const csv_row& head = rows[0];
    for (const std::string& label : head.fields) {
        param_spec p;
        if (param_parse(label, &p)) {
            msg_printf("Error in the header of %s (line %d)\n", name.c_str(), head.line);
            return 1;
        }
        for (const param_spec& q : t->params) {
            const bool same_epc = p.kind == param_kind::epc && q.kind == param_kind::epc &&
                                  p.epc_position == q.epc_position;
            const bool same_ini = p.kind == param_kind::ini && q.kind == param_kind::ini && p.section == q.section &&
                                  p.line == q.line && (p.token == q.token || p.token == 0 || q.token == 0);
            if (same_epc || same_ini) {
                msg_printf("Error in %s, line %d: parameters %s and %s name the same value\n", name.c_str(),
                           head.line, q.label.c_str(), label.c_str());
                return 1;
            }
        }
        t->params.push_back(p);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const csv_row& row = rows[r];
        if (row.fields.size() != t->params.size()) {
            msg_printf("Error in %s, line %d: %zu values for %zu parameters\n", name.c_str(), row.line,
                       row.fields.size(), t->params.size());
            return 1;
        }
        std::vector<double> nums(row.fields.size());
        for (std::size_t k = 0; k < row.fields.size(); ++k) {
            const param_spec& p = t->params[k];
            const std::string& v = row.fields[k];
            double x = 0;
            const bool num = number_parse(v, &x);
            nums[k] = num ? x : std::nan("");
            if (p.kind != param_kind::epc) continue;
            if (!num) {
                msg_printf("Error in %s, line %d: value \"%s\" of %s is no number\n", name.c_str(), row.line, v.c_str(),
                           p.label.c_str());
                return 1;
            }
            if (p.integer && !(x == std::trunc(x) && std::fabs(x) <= 2147483647.0)) {
                msg_printf("Error in %s, line %d: %s is an integer value, not %s\n", name.c_str(), row.line,
                           p.label.c_str(), v.c_str());
                return 1;
            }
        }
        t->text.push_back(row.fields);
        t->value.push_back(std::move(nums));
    }
    return 0;
}

int member_table_read(const std::string& path, member_table* t)
{
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    return member_table_parse(rows, path, t);
}

void member_overrides_make(const member_table& t, std::size_t m, member_overrides* o)
{
    o->epc.clear();
    o->ini.clear();
    for (std::size_t k = 0; k < t.params.size(); ++k) {
        const param_spec& p = t.params[k];
        if (p.kind == param_kind::epc)
            o->epc.push_back({p.epc_position, t.value[m][k]});
        else
            o->ini.push_back({&p, t.text[m][k]});
    }
}
