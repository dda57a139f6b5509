// The values of a case that a run changes: EPC values by name or position,
// INI values by section, value line and token, replaced in an in-memory
// copy of the INI text.
#include "request/case_overrides.h"

#include <cstdlib>
#include <vector>

#include "base/message.h"
#include "base/text_io.h"
#include "inputs/inputs.h"

namespace {

// The keywords of the INI file's sections, in file order.
constexpr const char* kSections[] = {
    "MET_INPUT",     "RESTART",       "TIME_DEFINE", "CLIM_CHANGE",    "CO2_CONTROL",        "NDEP_CONTROL",
    "SITE",          "EPC_FILE",      "W_STATE",     "C_STATE",        "N_STATE",            "GROWING_SEASON",
    "OUTPUT_CONTROL", "DAILY_OUTPUT", "ANNUAL_OUTPUT", "MANAGEMENT_SECTION", "PLANTING",        "THINNING",
    "MOWING",        "GRAZING",       "HARVESTING",  "PLOUGHING",      "FERTILIZING",        "IRRIGATION",
    "CANOPY_EXTENSIONS", "END_INIT",
};

// The match is exact and case-sensitive. END_INIT counts as a section here, which lets it close
// the section before it in ini_value_line; param_parse has to refuse it separately.
bool is_section(const std::string& word)
{
    for (const char* s : kSections)
        if (word == s) return true;
    return false;
}

// A positive whole number written in decimal digits only.
bool positive_int(const std::string& s, int* v)
{
    // The limit of six digits keeps atoi far from overflow, so "999999" passes and "1000000" is
    // refused. A sign, a blank or a decimal point also fails, and *v is then left untouched.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *v = std::atoi(s.c_str());
    // Zero gets through the digit check and is refused here, after *v has been set to 0.
    return *v > 0;
}

// The first blank-separated token of text[b, e).
std::string first_token(const std::string& text, std::size_t b, std::size_t e)
{
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r')) ++b;
    // A carriage return ends a token just as a blank does, so keywords still match in a text with
    // CRLF line ends and a line holding only "\r" counts as empty.
    std::size_t t = b;
    while (t < e && text[t] != ' ' && text[t] != '\t' && text[t] != '\r') ++t;
    return text.substr(b, t - b);
}

// Splits at blanks and tabs only. A line break would stay inside a token, which is why
// ini_override_apply tests the value for one itself.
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

// The number of colon-separated parts decides the kind: one is an EPC name, two or three an EPC
// position or an INI value. Returns 0, or 1 after a message; *p is reset first and may be partly
// filled on failure.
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
    // Tested before the sections because EPC is not one of their keywords. "EPC:3" is taken here,
    // while "EPC:3:1" has three parts and is refused below as an unknown section.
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
        // END_INIT has no values of its own, so it is refused although is_section accepts it.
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

// Returns 0 with [*begin, *end) spanning the line without its '\n', 1 if the section is absent, 2
// if it has fewer value lines. The offsets are set only on 0. Lines count from 1 after the keyword
// line, and blank lines are not counted.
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
        // A line that ends at the end of the text has no '\n' after it, so the scan stops there.
        pos = e < text.size() ? e : std::string::npos;
    }
    return found ? 2 : 1;
}

// An empty result means that the section or the line was not found: a counted line has at least
// one token, so a found line never gives an empty string.
std::string ini_first_value(const std::string& text, const std::string& section, int line)
{
    std::size_t b = 0, e = 0;
    if (ini_value_line(text, section, line, &b, &e)) return "";
    return first_token(text, b, e);
}

// Every check comes before the single replace at the end, so *text is unchanged whenever 1 is
// returned. The value cannot hold a line break, so the line numbers of other overrides stay valid
// after this one. ini_name serves the messages only.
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
        // The first token is accepted whatever it is, for instance a file name; later ones must
        // parse as numbers. "0.3 0.4 0.5 sand" therefore gives three spans.
        if (!spans.empty() && !number_parse(text->substr(t, i - t), &x)) break;
        spans.emplace_back(t, i);
    }
    // Tokens count from 1 and spans from 0. Without a token the replacement starts at the first
    // value and covers as many values as were given.
    const std::size_t first = p.token > 0 ? static_cast<std::size_t>(p.token - 1) : 0;
    const std::size_t count = p.token > 0 ? 1 : values.size();
    // Keeps the span lookups below in range. With three values on the line, token 3 gives 2 + 1 =
    // 3 and passes; token 4 gives 4 and is refused.
    if (first + count > spans.size()) {
        msg_printf("Error: line %d of section %s of INI file %s holds %zu values; %s replaces value%s %zu%s%zu\n",
                   p.line, p.section.c_str(), ini_name.c_str(), spans.size(), p.label.c_str(), count > 1 ? "s" : "",
                   first + 1, count > 1 ? " to " : "", count > 1 ? first + count : first + 1);
        return 1;
    }
    std::string joined;
    for (std::size_t k = 0; k < values.size(); ++k) joined += (k ? " " : "") + values[k];
    // The range runs from the start of the first replaced value to the end of the last, so the
    // indentation, the remaining values and the line's comment survive. "1 2" applied to "0.3  0.4
    // 0.5 sand" gives "1 2 0.5 sand".
    const std::size_t rb = spans[first].first;
    const std::size_t re = spans[first + count - 1].second;
    text->replace(rb, re - rb, joined);
    return 0;
}
