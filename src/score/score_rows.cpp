// The score rows of one variable at the three scales, with the benchmarks'
// normalised mean errors beside the model's.
#include <cmath>

#include "score/benchmarks.h"
#include "score/score_rows.h"

void score_variable_rows(const paired_variable& p, const std::vector<double>* bench1, const std::vector<double>* bench3,
                         std::vector<score_row>* rows)
{
    // The order fixes the indices used below: aggregate puts the observations in series[0], so the
    // model becomes series[1] and the benchmarks follow from 2.
    std::vector<const std::vector<double>*> others = {&p.model};
    if (bench1) others.push_back(bench1);
    if (bench3) others.push_back(bench3);
    for (score_scale scale : SCORE_SCALES) {
        aggregated a;
        aggregate(p.year, p.doy, p.obs, others, scale, &a);
        score_row row;
        row.variable = p.var->name;
        row.unit = p.var->unit;
        row.scale = scale;
        score_statistics(a.series[0], a.series[1], &row.stats);
        // Only monthly values carry a month of the year. At the other scales phase and IAV stay
        // NaN and drop out of the overall score: a bias score of 0.6 and an RMSE score of 0.3 give
        // (0.6 + 2 * 0.3) / 3 = 0.4.
        if (scale == score_scale::monthly) seasonal_scores(a.month, a.series[0], a.series[1], &row.score_phase, &row.score_iav);
        row.score = overall_score(row.stats.score_bias, row.stats.score_rmse, row.score_phase, row.score_iav);
        // Counts only the benchmarks present: with bench3 alone, its series is 2, not 3.
        std::size_t next = 2;
        if (bench1) row.nme_1lin = nme_of(a.series[0], a.series[next++]);
        if (bench3) row.nme_3lin = nme_of(a.series[0], a.series[next++]);
        rows->push_back(row);
    }
}

void score_in_sample(const std::vector<paired_variable>& pairs, std::vector<score_row>* rows)
{
    rows->clear();
    for (const paired_variable& p : pairs) {
        std::vector<double> b1, b3;
        linear_fit f1, f3;
        // The two fits succeed or fail independently. A failed one is passed on as null, which
        // leaves its error NaN without stopping the scoring.
        const bool have1 = benchmark_fit(benchmark_kind::lin1, {&p}, &f1) == 0;
        const bool have3 = benchmark_fit(benchmark_kind::lin3, {&p}, &f3) == 0;
        if (have1) benchmark_predict(f1, p, &b1);
        if (have3) benchmark_predict(f3, p, &b3);
        score_variable_rows(p, have1 ? &b1 : nullptr, have3 ? &b3 : nullptr, rows);
    }
}
