// The temperature statistics of a weather series for the SITE section.
#pragma once

#include "metimport/met_file.h"

// The two temperature statistics of the SITE section.
struct site_stats_struct {
    double tair_annavg;    // mean of (tmax + tmin) / 2 over the series [degC]
    double tair_annrange;  // warmest minus coldest monthly mean of (tmax + tmin) / 2 [degC]
    int first_year;        // calendar year of the first record
    int nyears;            // whole 365-day years of the series
};

int site_stats(const met_series_struct* met, site_stats_struct* stats);
