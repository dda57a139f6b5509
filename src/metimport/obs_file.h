// The daily flux observations of a tower, as the calibration reads them.
#pragma once

#include <string>
#include <vector>

// One day of tower observations; NaN marks a value the source does not give.
struct obs_day_struct {
    int year;        // calendar year
    int yday;        // day of the year, 1-365 (the calendar of the met file), the file's doy column
    double gpp;      // gross primary production [gC m-2 d-1]
    double gpp_qc;   // share of the day's records measured, not gap-filled [0-1]
    double nee;      // net ecosystem exchange, positive to the air [gC m-2 d-1]
    double nee_qc;   // [0-1]
    double et;       // evapotranspiration [mm d-1]
    double et_qc;    // [0-1]
    double gpp_unc;  // random uncertainty of the daily sum [gC m-2 d-1]
    double nee_unc;  // [gC m-2 d-1]
    double et_unc;   // [mm d-1]
};

// The observation file: year,doy,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc.
int obs_file_text(const std::vector<obs_day_struct>& obs, std::string* text);
int obs_file_write(const std::string& path, const std::vector<obs_day_struct>& obs);
