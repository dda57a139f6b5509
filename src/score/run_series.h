// A finished run's daily outputs and the weather of its met file.
#pragma once

#include "base/file_guard.h"

#include <string>
#include <vector>

// Daily model values of output codes, day i of the run being year
// first_year + i / 365, day of the year i % 365 + 1.
struct model_series {
    int first_year = 0;
    long days = 0;
    std::vector<int> codes;
    std::vector<std::vector<float>> values;  // per code, one value a day
};

// The daily weather of the empirical benchmarks, by calendar day.
struct weather_days {
    std::vector<int> year, doy;
    std::vector<double> sw;   // daily mean shortwave radiation [W m-2]: swavgfd x dayl / 86400
    std::vector<double> ta;   // daily mean air temperature [degC]: (tmax + tmin) / 2
    std::vector<double> vpd;  // daylight mean vapour pressure deficit [Pa]
};

// A finished normal run's daily outputs (through the exporter's run locator
// and binary reader: the INI file read in read-only mode, the log's status
// checked) and the weather of its met file. `weather` is left empty, with a
// note in *note, when the met file cannot be read as pointvesk-met writes
// it (the benchmarks are then not computed). A daily value that is not
// finite (a damaged file) is refused naming the variable and the day.
// With run_files given, it gets every file of the run as an input of the
// file-role guard (base/file_guard.h). The run's names are taken in
// `folder` (empty: the working directory), as run_locate takes them.
int run_series_read(const std::string& ini, model_series* model, weather_days* weather, std::string* note,
                    file_roles* run_files = nullptr, const std::string& folder = "");
