// The observed days paired with the model's days of the same calendar year
// and day of the year (both in the met file's 365-day calendar).
#include <algorithm>
#include <cmath>
#include <map>

#include "base/message.h"
#include "score/pairing.h"
#include "score/score_files.h"

// Places each observed day on the run's day count, then builds one paired_variable per column from
// the model's codes, the quality filter and the day's weather. The kept rows and their model days
// are worked out once and shared by the columns, so the series of every pair line up. A run
// without some code costs only that column and a note; the call fails only when no observed day
// lies in the run.
int pair_observations(const obs_table& obs, const model_series& model, const weather_days& weather, double min_qc,
                      std::vector<paired_variable>* pairs, std::string* notes)
{
    pairs->clear();
    notes->clear();
    std::map<long, std::size_t> weather_day;
    // emplace keeps the first entry when a day occurs twice.
    for (std::size_t i = 0; i < weather.year.size(); ++i)
        weather_day.emplace(static_cast<long>(weather.year[i]) * 1000 + weather.doy[i], i);

    // The observed days that lie in the run, and the model day of each.
    std::vector<std::size_t> rows;
    std::vector<long> model_day;
    for (std::size_t i = 0; i < obs.year.size(); ++i) {
        // Years are 365 days long here: with first_year 2000, doy 10 of 2002 gives 2 * 365 + 9 =
        // 739. Days before the run come out negative.
        const long d = static_cast<long>(obs.year[i] - model.first_year) * 365 + (obs.doy[i] - 1);
        if (d < 0 || d >= model.days) continue;
        rows.push_back(i);
        model_day.push_back(d);
    }
    if (rows.empty()) {
        const auto [lo, hi] = std::minmax_element(obs.year.begin(), obs.year.end());
        msg_printf("Error: no day of the observation file %s (%d to %d) lies in the run (%d to %ld)\n",
                   obs.path.c_str(), *lo, *hi, model.first_year, model.first_year + model.days / 365 - 1);
        return 1;
    }

    for (const obs_column& c : obs.columns) {
        // The model's codes of the variable, all of which the run must write.
        std::vector<const std::vector<float>*> series;
        std::string missing;
        for (int code : c.var->codes) {
            // A code of 0 ends the variable's list.
            if (code == 0) break;
            const std::vector<float>* s = nullptr;
            for (std::size_t k = 0; k < model.codes.size(); ++k)
                if (model.codes[k] == code) s = &model.values[k];
            if (s == nullptr) missing += (missing.empty() ? "" : ", ") + std::to_string(code);
            // A null can enter here, but then missing is not empty and the column is skipped
            // before series is read.
            series.push_back(s);
        }
        if (!missing.empty()) {
            *notes += std::string("Note: ") + c.var->name + " is not scored: the run's daily output lacks code " +
                      missing + " (" + c.var->description + ")\n";
            continue;
        }
        paired_variable p;
        p.var = c.var;
        std::size_t compared = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::size_t i = rows[k];
            double m = 0;
            for (const std::vector<float>* s : series) m += (*s)[static_cast<std::size_t>(model_day[k])];
            double o = c.value[i];
            const double q = c.qc[i];
            // Written as !(q >= min_qc) so that a NaN share is rejected too; q < min_qc would let
            // it through.
            if (min_qc > 0 && !(q >= min_qc)) o = NAN;
            if (!std::isnan(o)) ++compared;
            p.year.push_back(obs.year[i]);
            p.doy.push_back(obs.doy[i]);
            p.obs.push_back(o);
            // The codes are summed first, then converted by one factor.
            p.model.push_back(m * c.var->factor);
            const auto w = weather_day.find(static_cast<long>(obs.year[i]) * 1000 + obs.doy[i]);
            const bool have = w != weather_day.end();
            p.sw.push_back(have ? weather.sw[w->second] : NAN);
            p.ta.push_back(have ? weather.ta[w->second] : NAN);
            p.vpd.push_back(have ? weather.vpd[w->second] : NAN);
        }
        if (compared == 0)
            *notes += std::string("Note: ") + c.var->name + " has no observed day in the run" +
                      (min_qc > 0 ? " with a quality share of at least " + score_number(min_qc) : "") + "\n";
        // A variable without a compared day is still handed on, its obs all NaN.
        pairs->push_back(std::move(p));
    }
    return 0;
}
