// Weather import: Daymet single-pixel and FLUXNET FULLSET files to the met
// file of a run, the site statistics the SITE section needs, the daily
// flux observations of a tower, and a new site's folder of run inputs.
//
// Every function returns 0 on success and 1 on failure, after printing its
// messages with msg_printf. A message about a file names it and, where a line
// is at fault, the line and the offending value: "FILE:LINE: ...".
#pragma once

#include <string>
#include <vector>

#include "vesk_struct.h"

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

// One day of tower observations; NaN marks a value the source does not give.
struct obs_day_struct {
    int year;        // calendar year
    int yday;        // day of the year, 1-365 (the calendar of the met file)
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

// The two temperature statistics of the SITE section.
struct site_stats_struct {
    double tair_annavg;    // mean of (tmax + tmin) / 2 over the series [degC]
    double tair_annrange;  // warmest minus coldest monthly mean of (tmax + tmin) / 2 [degC]
    int first_year;        // calendar year of the first record
    int nyears;            // whole 365-day years of the series
};

// Options of the FLUXNET import.
struct fluxnet_options_struct {
    double lat;         // site latitude [degrees]
    double elev;        // site elevation [m]
    double fill_hours;  // longest run of missing weather records filled by interpolation [h]; 0: none
};

// A new site's folder of run inputs.
struct new_site_struct {
    std::string met_path;   // met file of the site
    std::string plant;      // a bundled plant type (deciduous_forest, ...) or the path of an EPC file
    double sand[N_SOILLAYERS];  // sand content of the layers [%]
    double silt[N_SOILLAYERS];  // silt content of the layers [%]
    std::string folder;     // folder to write
    std::string name;       // name of the site: file names and titles; empty: the folder's name
    double lat;             // latitude [degrees]; NaN: from the met file's site line
    double elev;            // elevation [m]; NaN: from the met file's site line
    bool force;             // write into a folder that holds files already
};

// Daymet single-pixel CSV: the site from its header, the day records with the
// daylight temperature, vapour pressure deficit and units of the met file.
int daymet_csv_read(const std::string& path, met_series_struct* met);

// FLUXNET2015/ONEFlux FULLSET half-hourly or hourly CSV to daily weather and
// daily observations (obs may be null).
int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs);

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

// The observation file: year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc.
int obs_file_text(const std::vector<obs_day_struct>& obs, std::string* text);
int obs_file_write(const std::string& path, const std::vector<obs_day_struct>& obs);

int site_stats(const met_series_struct* met, site_stats_struct* stats);


// The EPC text of a bundled plant type and its description ("Deciduous
// broadleaf forest"); 1 for an unknown name. names() lists them.
int bundled_epc(const std::string& name, std::string* text, std::string* description);
std::vector<std::string> bundled_epc_names();

// The spinup and normal INI files of a site, from the examples' template.
struct site_ini_struct {
    std::string name;         // site name
    std::string title;        // title line without the phase
    std::string metfile;      // met file name, relative to the folder
    int nhead;                // header lines of the met file
    int metyears;             // years of the met file
    int first_year;           // calendar year of its first record
    std::string epcfile;      // EPC file name, relative to the folder
    bool woody;               // woody plant: a first-year stem carbon
    double sand[N_SOILLAYERS];
    double silt[N_SOILLAYERS];
    double lat;
    double elev;
    double tair_annavg;
    double tair_annrange;
};
// phase: "spinup" or "normal".
int site_ini_text(const site_ini_struct* site, const std::string& phase, std::string* text);

// Writes the folder: the met file, the EPC file, <name>_spinup.ini and
// <name>_normal.ini. *summary receives what was written and the site
// statistics.
int new_site(const new_site_struct* ns, std::string* summary);
