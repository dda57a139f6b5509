// The met file of a run, written from an imported weather series and read
// back: header lines, then one record a day of year, day of the year, tmax,
// tmin, tday (degC), prcp (cm), vpd (Pa), swavgfd (W m-2) and dayl (s).
//
// Every function of the weather import returns 0 on success and 1 on
// failure, after printing its messages with msg_printf. A message about a
// file names it and, where a line is at fault, the line and the offending
// value: "FILE:LINE: ...".
#pragma once

#include <string>
#include <vector>

// One day of the met file. Years have 365 days as in Daymet: in a leap year
// 29 February is kept and 31 December dropped.
struct met_day_struct {
    int year;        // calendar year
    int yday;        // day of the year, 1-365
    double tmax;     // daily maximum air temperature [degC]
    double tmin;     // daily minimum air temperature [degC]
    double tday;     // daylight mean air temperature [degC]
    double prcp;     // precipitation [cm d-1]
    double vpd;      // daylight mean vapour pressure deficit [Pa]
    double swavgfd;  // shortwave radiation averaged over the daylight period [W m-2]
    double dayl;     // day length [s]
};

// A weather series with the site it belongs to.
struct met_series_struct {
    std::vector<met_day_struct> days;
    double lat;          // latitude [degrees, negative south]
    double lon;          // longitude [degrees, negative west]; NaN when not known
    double elev;         // elevation [m]
    std::string source;  // what the series was made from (the first header line of the met file)
};

// The met file: four header lines (source, site, calendar, column names)
// and one record a day. The series must hold whole years.
int met_file_text(const met_series_struct* met, std::string* text);
int met_file_write(const std::string& path, const met_series_struct* met);
// Reads a met file back: the header lines are the lines before the first
// record (a header line may not start with two numbers); the site comes
// from a header line "site lat .. lon .. elev .." when there is one (lat,
// lon and elev are NaN otherwise).
int met_file_read(const std::string& path, met_series_struct* met, int* nhead);

// 0 when the series holds whole 365-day years, from day 1 to day 365.
int met_whole_years(const met_series_struct* met, const std::string& name);
