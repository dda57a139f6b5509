// The members of an ensemble (MEMBERS.csv) and the overrides each gives
// its run.
#include <cmath>
#include <sstream>

#include "ensemble/overrides.h"
#include "base/message.h"

// Token 0 matches every token of its line, so tokens 0 and 2 agree while 1 and 2 differ. The
// relation is therefore not transitive, and callers have to compare parameters pair by pair.
bool same_value(const param_spec& p, const param_spec& q)
{
    if (p.kind != q.kind) return false;
    if (p.kind == param_kind::epc) return p.epc_position == q.epc_position;
    return p.section == q.section && p.line == q.line && (p.token == q.token || p.token == 0 || q.token == 0);
}

// Takes the parameters from the header first, then adds each row to text and value together, so
// params[k], text[m][k] and value[m][k] belong to each other. A header without rows succeeds and
// gives no members. After an error the table keeps what was accepted before it.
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
            if (same_value(p, q)) {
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
            const bool num = decimal_parse(v, &x);
            // Text that only number_parse accepts is refused for INI parameters too, before the
            // NaN fallback below could treat it as plain text.
            if (!num && number_parse(v, &x)) {
                msg_printf("Error in %s, line %d: value \"%s\" of %s has a leading zero, which could be meant as "
                           "octal; write it without\n",
                           name.c_str(), row.line, v.c_str(), p.label.c_str());
                return 1;
            }
            nums[k] = num ? x : std::nan("");
            if (p.kind != param_kind::epc) continue;
            if (!num) {
                msg_printf("Error in %s, line %d: value \"%s\" of %s is no number\n", name.c_str(), row.line, v.c_str(),
                           p.label.c_str());
                return 1;
            }
            // The bound also refuses infinity, and keeps the later conversion to a whole number in
            // range: 3.0 passes, 3.5 does not.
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

// Clears both lists first, so one object can serve member after member. The INI entries are given
// the address of the table's own param_spec, so the table must stay in place while they are used;
// m must be a row of the table.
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

// Finds the value lines, then swaps the first word of each one named and leaves the rest of the
// line alone. `out` is written only after every position has been found.
int epc_text_with_values(const std::string& name, const std::string& epc,
                         const std::vector<epc_value_override>& values, std::string* out)
{
    std::vector<std::string> lines;
    std::istringstream in(epc);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::size_t> value_line;  // index in lines of value k (from 1) at k - 1
    bool keyword = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blank lines count for nothing, before the keyword or after it. With the lines "ECOPHYS",
        // "", "1 a", "0.5 b", value_line is {2, 3} and value 2 is on the last line.
        if (lines[i].find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!keyword) keyword = true;
        else value_line.push_back(i);
    }
    for (const epc_value_override& v : values) {
        // Position 0 would pass the upper test, and the subtraction below would then index before
        // the first entry.
        if (v.position < 1 || static_cast<std::size_t>(v.position) > value_line.size()) {
            msg_printf("Error: EPC file %s has no value %d\n", name.c_str(), v.position);
            return 1;
        }
        std::string& l = lines[value_line[static_cast<std::size_t>(v.position) - 1]];
        const std::size_t b = l.find_first_not_of(" \t");
        // Stopping at \r as well keeps a Windows line end out of the replaced word. npos means
        // that the value runs to the end of the line.
        const std::size_t e = l.find_first_of(" \t\r", b);
        const std::string text = epc_value_is_int(v.position) ? std::to_string(static_cast<long>(v.value))
                                                                : format_number(v.value);
        l.replace(b, (e == std::string::npos ? l.size() : e) - b, text);
    }
    out->clear();
    // getline removed the line ends, so each is put back; a last line that had none gains one.
    for (const std::string& l : lines) *out += l + "\n";
    return 0;
}
