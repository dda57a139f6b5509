// FLUXNET FULLSET half-hourly and hourly CSV files.
#pragma once

#include <string>
#include <vector>

#include "metimport/met_file.h"
#include "metimport/obs_file.h"

// Options of the FLUXNET import.
struct fluxnet_options_struct {
    double lat;         // site latitude [degrees]
    double elev;        // site elevation [m]
    double fill_hours;  // longest run of missing weather records filled by interpolation [h]; 0: none
};

// FLUXNET2015/ONEFlux FULLSET half-hourly or hourly CSV to daily weather and
// daily observations (obs may be null).
int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs);
