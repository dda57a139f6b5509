// Daymet single-pixel daily CSV files.
#pragma once

#include <string>

#include "metimport/met_file.h"

// Daymet single-pixel CSV: the site from its header, the day records with the
// daylight temperature, vapour pressure deficit and units of the met file.
int daymet_csv_read(const std::string& path, met_series_struct* met);
