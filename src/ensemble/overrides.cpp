// Parameters of an ensemble and their overrides: EPC values by name or
// position, INI values by section and value line, replaced in an in-memory
// copy of the INI text.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ensemble/overrides.h"
#include "base/message.h"

namespace {

// The keywords of the INI file's sections, in file order.
constexpr const char* kSections[] = {
    "MET_INPUT",     "RESTART",       "TIME_DEFINE", "CLIM_CHANGE",    "CO2_CONTROL",        "NDEP_CONTROL",
    "SITE",          "EPC_FILE",      "W_STATE",     "C_STATE",        "N_STATE",            "GROWING_SEASON",
    "OUTPUT_CONTROL", "DAILY_OUTPUT", "ANNUAL_OUTPUT", "MANAGEMENT_SECTION", "PLANTING",        "THINNING",
    "MOWING",        "GRAZING",       "HARVESTING",  "PLOUGHING",      "FERTILIZING",        "IRRIGATION",
    "END_INIT",
};

bool is_section(const std::string& word)
{
    for (const char* s : kSections)
        if (word == s) return true;
    return false;
}

// A positive whole number written in decimal digits only.
bool positive_int(const std::string& s, int* v)
{
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *v = std::atoi(s.c_str());
    return *v > 0;
}

// The first blank-separated token of text[b, e).
std::string first_token(const std::string& text, std::size_t b, std::size_t e)
{
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r')) ++b;
    std::size_t t = b;
    while (t < e && text[t] != ' ' && text[t] != '\t' && text[t] != '\r') ++t;
    return text.substr(b, t - b);
}

std::vector<std::string> tokens(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

}  // namespace

int param_parse(const std::string& label, param_spec* p)
{
    *p = param_spec{};
    p->label = label;
    if (label.empty()) {
        msg_printf("Error: a parameter has no name\n");
        return 1;
    }
    const std::vector<std::string> parts = split_list(label, ':');
    if (parts.size() == 1) {
        p->kind = param_kind::epc;
        p->epc_position = epc_value_position(label);
        if (p->epc_position == 0) {
            msg_printf("Error: %s is no EPC value name (nor an INI value written SECTION:LINE)\n", label.c_str());
            return 1;
        }
        p->integer = epc_value_is_int(p->epc_position);
        return 0;
    }
    if (parts.size() == 2 && parts[0] == "EPC") {
        int k = 0;
        if (!positive_int(parts[1], &k) || k > epc_value_count()) {
            msg_printf("Error: %s names no EPC value (positions 1 to %d)\n", label.c_str(), epc_value_count());
            return 1;
        }
        p->kind = param_kind::epc;
        p->epc_position = k;
        p->integer = epc_value_is_int(k);
        return 0;
    }
    if (parts.size() == 2 || parts.size() == 3) {
        p->kind = param_kind::ini;
        p->section = parts[0];
        if (!is_section(p->section) || p->section == "END_INIT") {
            msg_printf("Error: %s names no section of the INI file (%s)\n", label.c_str(), parts[0].c_str());
            return 1;
        }
        if (!positive_int(parts[1], &p->line) || (parts.size() == 3 && !positive_int(parts[2], &p->token))) {
            msg_printf("Error: %s: the line and token of an INI value are whole numbers from 1 (SECTION:LINE or "
                       "SECTION:LINE:TOKEN)\n",
                       label.c_str());
            return 1;
        }
        return 0;
    }
    msg_printf("Error: %s is no parameter name (an EPC value name, EPC:POSITION, SECTION:LINE or "
               "SECTION:LINE:TOKEN)\n",
               label.c_str());
    return 1;
}

bool same_value(const param_spec& p, const param_spec& q)
{
    if (p.kind != q.kind) return false;
    if (p.kind == param_kind::epc) return p.epc_position == q.epc_position;
    return p.section == q.section && p.line == q.line && (p.token == q.token || p.token == 0 || q.token == 0);
}

int ini_value_line(const std::string& text, const std::string& section, int line, std::size_t* begin,
                   std::size_t* end)
{
    // The first line is the free header; a keyword line is the first later
    // line whose first value is the keyword.
    std::size_t pos = text.find('\n');
    bool found = false;
    int count = 0;
    while (pos != std::string::npos && pos < text.size()) {
        const std::size_t b = pos + 1;
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        const std::string first = first_token(text, b, e);
        if (!found) {
            found = first == section;
        } else if (!first.empty()) {
            // The next keyword line ends the section: it has fewer lines
            // (a later section's line is never taken for one of its own).
            if (is_section(first)) return 2;
            if (++count == line) {
                *begin = b;
                *end = e;
                return 0;
            }
        }
        pos = e < text.size() ? e : std::string::npos;
    }
    return found ? 2 : 1;
}

std::string ini_first_value(const std::string& text, const std::string& section, int line)
{
    std::size_t b = 0, e = 0;
    if (ini_value_line(text, section, line, &b, &e)) return "";
    return first_token(text, b, e);
}

int ini_override_apply(const std::string& ini_name, const ini_override& o, std::string* text)
{
    const param_spec& p = *o.param;
    const std::vector<std::string> values = tokens(o.value);
    if (values.empty() || o.value.find_first_of("\n\r") != std::string::npos) {
        msg_printf("Error: the value of %s must be one or more values on one line, not \"%s\"\n", p.label.c_str(),
                   o.value.c_str());
        return 1;
    }
    if (p.token > 0 && values.size() != 1) {
        msg_printf("Error: %s replaces one value, not \"%s\"\n", p.label.c_str(), o.value.c_str());
        return 1;
    }
    std::size_t b = 0, e = 0;
    const int rc = ini_value_line(*text, p.section, p.line, &b, &e);
    if (rc == 1) {
        msg_printf("Error: INI file %s has no section %s (parameter %s)\n", ini_name.c_str(), p.section.c_str(),
                   p.label.c_str());
        return 1;
    }
    if (rc == 2) {
        msg_printf("Error: section %s of INI file %s has no value line %d (parameter %s)\n", p.section.c_str(),
                   ini_name.c_str(), p.line, p.label.c_str());
        return 1;
    }

    // The line's values: its first token and the numbers right after it
    // (the layered soil values); the rest of the line is its comment.
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) of each value of the line
    std::size_t i = b;
    while (i < e) {
        while (i < e && (text->at(i) == ' ' || text->at(i) == '\t' || text->at(i) == '\r')) ++i;
        const std::size_t t = i;
        while (i < e && text->at(i) != ' ' && text->at(i) != '\t' && text->at(i) != '\r') ++i;
        if (i == t) break;
        double x = 0;
        if (!spans.empty() && !number_parse(text->substr(t, i - t), &x)) break;
        spans.emplace_back(t, i);
    }
    const std::size_t first = p.token > 0 ? static_cast<std::size_t>(p.token - 1) : 0;
    const std::size_t count = p.token > 0 ? 1 : values.size();
    if (first + count > spans.size()) {
        msg_printf("Error: line %d of section %s of INI file %s holds %zu values; %s replaces value%s %zu%s%zu\n",
                   p.line, p.section.c_str(), ini_name.c_str(), spans.size(), p.label.c_str(), count > 1 ? "s" : "",
                   first + 1, count > 1 ? " to " : "", count > 1 ? first + count : first + 1);
        return 1;
    }
    std::string joined;
    for (std::size_t k = 0; k < values.size(); ++k) joined += (k ? " " : "") + values[k];
    const std::size_t rb = spans[first].first;
    const std::size_t re = spans[first + count - 1].second;
    text->replace(rb, re - rb, joined);
    return 0;
}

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

int epc_text_with_values(const std::string& name, const std::string& epc,
                         const std::vector<epc_value_override>& values, std::string* out)
{
    std::vector<std::string> lines;
    std::istringstream in(epc);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::size_t> value_line;  // index in lines of value k (from 1) at k - 1
    bool keyword = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!keyword) keyword = true;
        else value_line.push_back(i);
    }
    for (const epc_value_override& v : values) {
        if (v.position < 1 || static_cast<std::size_t>(v.position) > value_line.size()) {
            msg_printf("Error: EPC file %s has no value %d\n", name.c_str(), v.position);
            return 1;
        }
        std::string& l = lines[value_line[static_cast<std::size_t>(v.position) - 1]];
        const std::size_t b = l.find_first_not_of(" \t");
        const std::size_t e = l.find_first_of(" \t\r", b);
        const std::string text = epc_value_is_int(v.position) ? std::to_string(static_cast<long>(v.value))
                                                                : format_number(v.value);
        l.replace(b, (e == std::string::npos ? l.size() : e) - b, text);
    }
    out->clear();
    for (const std::string& l : lines) *out += l + "\n";
    return 0;
}
