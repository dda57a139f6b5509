// The daily outputs of a finished run, read as pointvesk-export reads them
// (the INI file in read-only mode, the log's status, the binary file's
// size against the INI file's codes), and the daily weather of its met file
// for the empirical benchmarks.
#include <cmath>

#include "base/message.h"
#include "ensemble/member_run.h"
#include "export/binary_reader.h"
#include "export/export_table.h"
#include "export/run_locate.h"
#include "metimport/met_file.h"
#include "score/run_series.h"

int run_series_read(const std::string& ini, model_series* model, weather_days* weather, std::string* note,
                    file_roles* run_files, const std::string& folder)
{
    *model = model_series{};
    *weather = weather_days{};
    note->clear();
    run_layout run;
    if (run_locate(ini, &run, folder)) return 1;
    if (run_files != nullptr) *run_files = run.run_files;
    if (run.spinup) {
        msg_printf("Error: %s is a spinup run, whose years are no calendar years; score the normal run that "
                   "starts from its restart file\n",
                   ini.c_str());
        return 1;
    }
    const output_file_info* daily = nullptr;
    for (const output_file_info& f : run.outputs)
        if (f.kind == output_kind::daily) daily = &f;
    if (daily == nullptr) {
        msg_printf("Error: the run %s writes no daily binary output (OUTPUT_CONTROL and DAILY_OUTPUT of the INI "
                   "file); the scores compare daily values\n",
                   ini.c_str());
        return 1;
    }
    std::vector<float> values;
    const int nvar = static_cast<int>(daily->codes.size());
    if (read_binary_output(daily->path, nvar, daily->records, &values)) return 1;
    {
        // The exporter's table refuses a value that is not finite by variable and day.
        std::vector<code_info> codes;
        export_table t;
        if (output_code_table(&codes) || make_export_table(codes, *daily, run, values, &t)) return 1;
    }
    model->first_year = run.first_year;
    model->days = daily->records;
    for (int c = 0; c < nvar; ++c) {
        const int code = daily->codes[static_cast<std::size_t>(c)];
        bool seen = false;
        for (int k : model->codes) seen = seen || k == code;
        if (seen) continue;  // a code listed twice is the same variable
        std::vector<float> v(static_cast<std::size_t>(daily->records));
        for (long i = 0; i < daily->records; ++i) {
            v[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i) * nvar + c];
            if (!std::isfinite(v[static_cast<std::size_t>(i)])) {
                msg_printf("Error: %s holds a value that is not finite for code %d on day %ld of the run\n",
                           daily->path.c_str(), code, i);
                return 1;
            }
        }
        model->codes.push_back(code);
        model->values.push_back(std::move(v));
    }

    met_series_struct met;
    int nhead = 0;
    std::string messages;
    int failed;
    {
        message_capture quiet(&messages);
        failed = met_file_read(run.met_file, &met, &nhead);
    }
    if (failed) {
        *note = "Note: the met file " + run.met_file +
                " cannot be read for the benchmarks' weather, so they are left out: " + first_message_line(messages);
        return 0;
    }
    for (const met_day_struct& d : met.days) {
        weather->year.push_back(d.year);
        weather->doy.push_back(d.yday);
        weather->sw.push_back(d.swavgfd * d.dayl / 86400.0);
        weather->ta.push_back((d.tmax + d.tmin) / 2.0);
        weather->vpd.push_back(d.vpd);
    }
    return 0;
}
