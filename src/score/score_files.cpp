// The score table and the daily comparison file. Numbers are written in
// the shortest form that reads back as the same double, so that a table
// made again from the comparison file is the same to the last digit.
#include <charconv>
#include <cmath>
#include <map>

#include "base/message.h"
#include "base/text_io.h"
#include "score/score_files.h"

namespace {

// The comma goes before the field, so a row starts with its first field appended directly and
// never ends in a stray comma. The field is not quoted, so it must hold no comma itself.
void add_field(std::string* s, const std::string& field)
{
    s->push_back(',');
    s->append(field);
}

}  // namespace

std::string score_number(double x)
{
    // Infinities become empty too, not only NaN, and pairs_read takes an empty field back as NaN.
    if (!std::isfinite(x)) return "";
    char buf[40];
    // Without a precision argument to_chars picks the shortest digits that parse back to the same
    // double, so 0.1 gives "0.1". The longest such text has 24 characters, which fits in buf. No
    // terminating zero is written, hence the end taken from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string score_table_text(const std::vector<score_row>& rows)
{
    std::string s =
        "variable,unit,scale,n,obs_mean,model_mean,bias,rmse,nme,sd_ratio,r,score_bias,score_rmse,score_phase,"
        "score_iav,score,nme_1lin,nme_3lin,benchmark_fit\n";
    for (const score_row& r : rows) {
        const score_stats& t = r.stats;
        s += r.variable + "," + r.unit + "," + scale_name(r.scale) + "," + std::to_string(t.n);
        // The order of these 14 values must follow the header above, from obs_mean to nme_3lin;
        // nothing else ties a value to its column. Undefined scores leave their field empty, so
        // the columns keep their places.
        for (double v : {t.obs_mean, t.model_mean, t.bias, t.rmse, t.nme, t.sd_ratio, t.r, t.score_bias, t.score_rmse,
                         r.score_phase, r.score_iav, r.score, r.nme_1lin, r.nme_3lin})
            add_field(&s, score_number(v));
        s += ",in_sample\n";
    }
    return s;
}

std::string pairs_text(const std::vector<paired_variable>& pairs)
{
    std::string s = "year,doy,SW_IN,TA,VPD";
    for (const paired_variable& p : pairs) {
        const std::string name = p.var->name;
        s += ',';
        s += name;
        s += "_obs,";
        s += name;
        s += "_model";
    }
    s += "\n";
    // Without a pair the text is the header alone, and front() must not be called on an empty
    // vector.
    if (pairs.empty()) return s;
    // Days and weather are taken from the first pair only, and i indexes the obs and model of
    // every pair. All pairs must therefore cover the same days in the same order, as those filled
    // by pairs_read do.
    const paired_variable& first = pairs.front();
    for (std::size_t i = 0; i < first.year.size(); ++i) {
        s += std::to_string(first.year[i]);
        add_field(&s, std::to_string(first.doy[i]));
        for (double v : {first.sw[i], first.ta[i], first.vpd[i]}) add_field(&s, score_number(v));
        for (const paired_variable& p : pairs) {
            add_field(&s, score_number(p.obs[i]));
            add_field(&s, score_number(p.model[i]));
        }
        s += '\n';
    }
    return s;
}

// Reads back what pairs_text writes. The header decides which pairs exist, then each row adds one
// day to all of them. On failure *pairs may hold the part read so far, so a caller must not use
// it.
int pairs_read(const std::string& path, std::vector<paired_variable>* pairs)
{
    pairs->clear();
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    if (rows.empty() || rows[0].fields.size() < 5 || rows[0].fields[0] != "year" || rows[0].fields[1] != "doy") {
        msg_printf("Error in %s, line 1: not a daily comparison file (year,doy,SW_IN,TA,VPD,...)\n", path.c_str());
        return 1;
    }
    const std::vector<std::string>& head = rows[0].fields;
    for (std::size_t c = 5; c + 1 < head.size(); c += 2) {
        // "GPP_obs" gives "GPP". A column without "_obs" keeps its whole name, because rfind
        // returns npos, and is then refused by the comparison with name + "_obs" below.
        const std::string name = head[c].substr(0, head[c].rfind("_obs"));
        const score_variable* v = find_score_variable(name);
        if (v == nullptr || head[c] != name + "_obs" || head[c + 1] != name + "_model") {
            msg_printf("Error in %s, line 1: columns '%s' and '%s' are no pair <V>_obs,<V>_model of a scored "
                       "variable\n",
                       path.c_str(), head[c].c_str(), head[c + 1].c_str());
            return 1;
        }
        paired_variable p;
        p.var = v;
        pairs->push_back(p);
    }
    // The loop above stops before a last column that has no partner. With 8 columns it makes one
    // pair from columns 5 and 6, and 8 differs from 5 + 2 * 1.
    if (head.size() != 5 + 2 * pairs->size()) {
        msg_printf("Error in %s, line 1: an odd column after the pairs\n", path.c_str());
        return 1;
    }
    const auto number = [&](const std::string& f, int line, double* x) {
        if (f.empty()) {
            *x = NAN;
            return true;
        }
        if (decimal_parse(f, x)) return true;
        msg_printf("Error in %s, line %d: '%s' is not a number\n", path.c_str(), line, f.c_str());
        return false;
    };
    std::map<long, int> seen;  // year * 1000 + doy -> line
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const csv_row& row = rows[r];
        if (!csv_row_fits(path, row, head.size())) return 1;
        int y = 0, d = 0;
        if (!integer_parse(row.fields[0], &y) || !integer_parse(row.fields[1], &d) || d < 1 || d > 365) {
            msg_printf("Error in %s, line %d: year '%s' and day '%s' are no calendar day\n", path.c_str(), row.line,
                       row.fields[0].c_str(), row.fields[1].c_str());
            return 1;
        }
        // Day 32 of 2004 has the key 2004032; as d is at most 365, two different days never share
        // one. emplace leaves an existing entry alone, so at->second is still the line where the
        // day first stood.
        if (const auto [at, fresh] = seen.emplace(static_cast<long>(y) * 1000 + d, row.line); !fresh) {
            msg_printf("Error in %s, line %d: day %d of %d is given twice (first on line %d)\n", path.c_str(),
                       row.line, d, y, at->second);
            return 1;
        }
        double sw, ta, vpd;
        if (!number(row.fields[2], row.line, &sw) || !number(row.fields[3], row.line, &ta) ||
            !number(row.fields[4], row.line, &vpd))
            return 1;
        // The day and its weather are copied into each pair, which keeps all vectors of a pair
        // equally long. With two pairs the fields are 5 and 6, then 7 and 8, of 9.
        for (std::size_t k = 0; k < pairs->size(); ++k) {
            paired_variable& p = (*pairs)[k];
            double o, m;
            if (!number(row.fields[5 + 2 * k], row.line, &o) || !number(row.fields[6 + 2 * k], row.line, &m)) return 1;
            p.year.push_back(y);
            p.doy.push_back(d);
            p.sw.push_back(sw);
            p.ta.push_back(ta);
            p.vpd.push_back(vpd);
            p.obs.push_back(o);
            p.model.push_back(m);
        }
    }
    return 0;
}
