// The results table of an ensemble: one row per member in member order,
// with its parameters, its status, the first message line of a failed
// member, its summaries and its calibration scores. Numbers are written in
// the shortest form that reads back as the same double.
#include <cmath>

#include "ensemble/calibration.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "ensemble/results_csv.h"
#include "ensemble/summaries.h"

namespace {

std::string number_or_empty(double x)
{
    return std::isnan(x) ? "" : format_number(x);
}

}  // namespace

std::string results_text(const member_table& members, const std::vector<output_spec>& outputs,
                         const calibration* calib, const std::vector<member_outcome>& outcomes)
{
    std::string s = "member";
    for (const param_spec& p : members.params) s.append(",").append(csv_field(p.label));
    s += ",status,message";
    for (const output_spec& o : outputs) s.append(",").append(csv_field(o.label));
    std::vector<std::string> score_names;
    if (calib != nullptr) score_names = calibration_columns(*calib);
    for (const std::string& n : score_names) s.append(",").append(csv_field(n));
    s += "\n";

    for (std::size_t m = 0; m < outcomes.size(); ++m) {
        const member_outcome& o = outcomes[m];
        s += std::to_string(m + 1);
        for (const std::string& v : members.text[m]) s.append(",").append(csv_field(v));
        const bool ok = o.status == 0;
        if (ok) s.append(",ok,");
        else s.append(",failed,").append(csv_field(first_message_line(o.messages)));
        for (std::size_t i = 0; i < outputs.size(); ++i)
            s.append(",").append(ok && i < o.summaries.size() ? number_or_empty(o.summaries[i]) : std::string());
        for (std::size_t i = 0; i < score_names.size(); ++i)
            s.append(",").append(ok && i < o.scores.size() ? number_or_empty(o.scores[i]) : std::string());
        s += "\n";
    }
    return s;
}

std::string messages_text(const std::vector<member_outcome>& outcomes)
{
    std::string s;
    for (std::size_t m = 0; m < outcomes.size(); ++m) {
        if (outcomes[m].messages.empty()) continue;
        s.append("== member ").append(std::to_string(m + 1)).append(outcomes[m].status == 0 ? "" : " (failed)");
        s.append("\n");
        s += outcomes[m].messages;
        if (s.back() != '\n') s += '\n';
    }
    return s;
}
