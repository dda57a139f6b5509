// FLUXNET FULLSET half-hourly, hourly and daily CSV files.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "metimport/met_file.h"
#include "metimport/obs_file.h"

// Options of the FLUXNET import.
struct fluxnet_options_struct {
    double lat;         // site latitude [degrees]
    double elev;        // site elevation [m]
    double fill_hours;  // longest run of missing weather records filled by interpolation [h]; 0: none
    // Longitude [degrees east] and the UTC offset of the timestamps [h], for
    // the potential radiation of a half-hourly or hourly file without
    // SW_IN_POT; NaN: not given.
    double lon = NAN;
    double utc_offset = NAN;
    // Keep the whole calendar years only (a message names the days dropped
    // before and after them); otherwise the records must run from 00:00 of
    // the first day to 24:00 of the last.
    bool whole_years = false;
};

// A FLUXNET2015/ONEFlux FULLSET file of half-hourly (HH), hourly (HR) or
// daily (DD) records to daily weather and daily observations (obs may be
// null). The separator of the fields (comma, semicolon or tab) is that of
// the column names' line.
int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs);
