// The score table over every site of the table, from the sites' folders:
// the statistics of each site's compared days and the empirical benchmarks
// fitted out of sample, on the compared days of every other site that has
// the variable (PLUMBER's cross-validation: a regression never sees the site
// it predicts). The same table whether the sites ran in one process or in
// chunks.
#include <cmath>
#include <filesystem>
#include <map>

#include "sites/sites_merge.h"

#include "base/message.h"
#include "base/text_io.h"
#include "ensemble/member_run.h"
#include "score/benchmarks.h"
#include "score/score_files.h"
#include "score/score_rows.h"

namespace {

struct site_data {
    std::string status;
    std::vector<paired_variable> pairs;
};

std::string row_text(const std::string& site, const score_row& r, const std::string& status)
{
    const score_stats& t = r.stats;
    std::string s = csv_field(site) + "," + r.variable + "," + scale_name(r.scale) + "," + std::to_string(t.n);
    for (double v : {t.obs_mean, t.model_mean, t.bias, t.rmse, t.nme, t.sd_ratio, t.r, r.score, r.nme_1lin, r.nme_3lin}) {
        s.push_back(',');
        s.append(score_number(v));
    }
    s.push_back(',');
    s.append(csv_field(status));
    s.push_back('\n');
    return s;
}

}  // namespace

int sites_merge(const site_table& t, const sites_options& opt, std::string* csv, std::string* summary)
{
    std::vector<site_data> data(t.rows.size());
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const site_row& row = t.rows[i];
        std::string status, fingerprint;
        if (site_status_read(site_status_file(opt, row), &status, &fingerprint)) {
            // A file under the site's name (its weather file, with --out .)
            // is no folder a site could be made in.
            std::error_code ec;
            const std::string folder = site_folder(opt, row);
            data[i].status = std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)
                                 ? "not run: " + folder + " is a file, not a site's folder"
                                 : "not run: no complete folder " + folder;
            continue;
        }
        if (fingerprint != row.fingerprint) {
            data[i].status = "not run: the folder " + site_folder(opt, row) +
                             " was made from another row of the site table (line " + std::to_string(row.line) + ")";
            continue;
        }
        data[i].status = status;
        if (status != "ok") continue;
        std::string messages;
        int bad;
        {
            message_capture capture(&messages);
            bad = pairs_read(site_pairs_file(opt, row), &data[i].pairs);
        }
        if (bad) data[i].status = first_message_line(messages);
    }

    std::string out = std::string(SITES_SCORES_HEADER) + "\n";
    int ok = 0, failed = 0, missing = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const site_data& d = data[i];
        if (d.status != "ok") {
            out += csv_field(t.rows[i].site) + ",,,,,,,,,,,,,," + csv_field(d.status) + "\n";
            (d.status.rfind("not run", 0) == 0 ? missing : failed)++;
            continue;
        }
        ++ok;
        for (const paired_variable& p : d.pairs) {
            // The same variable at every other site that has it.
            std::vector<const paired_variable*> training;
            for (std::size_t j = 0; j < t.rows.size(); ++j) {
                if (j == i || data[j].status != "ok") continue;
                for (const paired_variable& q : data[j].pairs)
                    if (q.var == p.var) training.push_back(&q);
            }
            std::vector<double> b1, b3;
            linear_fit f1, f3;
            const bool have1 = !training.empty() && benchmark_fit(benchmark_kind::lin1, training, &f1) == 0;
            const bool have3 = !training.empty() && benchmark_fit(benchmark_kind::lin3, training, &f3) == 0;
            if (have1) benchmark_predict(f1, p, &b1);
            if (have3) benchmark_predict(f3, p, &b3);
            std::vector<score_row> rows;
            score_variable_rows(p, have1 ? &b1 : nullptr, have3 ? &b3 : nullptr, &rows);
            for (const score_row& r : rows) out += row_text(t.rows[i].site, r, "ok");
        }
    }
    *csv = std::move(out);
    char line[200];
    std::snprintf(line, sizeof line, "%zu sites: %d scored, %d failed, %d not run\n", t.rows.size(), ok, failed,
                  missing);
    *summary = line;
    return 0;
}
