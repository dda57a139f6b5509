// Weather import: Daymet single-pixel and FLUXNET FULLSET files to the met
// file of a run, the site statistics the SITE section needs, the daily
// flux observations of a tower, and a new site's folder of run inputs.
//
// Every function returns 0 on success and 1 on failure, after printing its
// messages with msg_printf. A message about a file names it and, where a line
// is at fault, the line and the offending value: "FILE:LINE: ...".
#pragma once

#include <map>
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

// The historical set-up of a new site.
struct site_history_options_struct {
    int start_year = 1850;  // first year of the transient phase (0: none; the spinup ends at the first weather year)
    int stand_age = 0;      // years from the planting of the stand to the first weather year (0: no stand history)
    double ndep = 0.0008;   // present nitrogen deposition of the site [kgN m-2 yr-1]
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
    site_history_options_struct history;  // the historical set-up of the spinup INI file
};

// Daymet single-pixel CSV: the site from its header, the day records with the
// daylight temperature, vapour pressure deficit and units of the met file.
int daymet_csv_read(const std::string& path, met_series_struct* met);

// FLUXNET2015/ONEFlux FULLSET half-hourly or hourly CSV to daily weather and
// daily observations (obs may be null).
int fluxnet_read(const std::string& path, const fluxnet_options_struct* opt, met_series_struct* met,
                 std::vector<obs_day_struct>* obs);

// Day of the year under the Daymet calendar (1-365), or 0 for 31 December
// of a leap year, which has no place; -1 for a date that does not exist.
int daymet_yday(int year, int month, int day);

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

// The annual CO2 record and the N-deposition index (share of the year
// 2000's deposition) of examples/data/, as texts of year and value pairs.
const char* bundled_co2_record();
const char* bundled_ndep_index();
// Reads a text of consecutive years and values (at least 10 years; the
// values finite and not negative) into `record`; `name` names it in messages.
int parse_year_record(const std::string& text, const std::string& name, std::map<int, double>* record);

// What the historical set-up writes: the constants of the spinup, the
// texts of the yearly files and of the stand history's event files.
struct site_history_struct {
    int start_year;        // calendar year of the first transient year
    int transient_years;   // years of the transient phase (0: none)
    double co2_spinup;     // constant CO2 of the spinup [ppm]
    double ndep_spinup;    // constant N deposition of the spinup [kgN m-2 yr-1]
    double co2_first;      // CO2 of the first weather year [ppm]
    double ndep;           // present N deposition, constant in the normal run [kgN m-2 yr-1]
    std::string co2_transient, ndep_transient;  // yearly files of the transient phase
    std::string co2_normal;                     // yearly CO2 file of the weather years
    std::string thinning_events, planting_events;  // stand history (empty: none)
    int cut_year, plant_year;                   // calendar years of the clear-cut and the planting
    std::string note;      // what the summary should add (CO2 continued past the record)
};
// The CO2 of a year is the record's (continued past its last year at the
// mean growth of its last ten years); the deposition of a year is the
// present one scaled by the index of that year over the index of the first
// weather year.
int site_history(const site_history_options_struct* opt, int first_year, int metyears, bool woody, double lat,
                 site_history_struct* h);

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
    site_history_struct history;  // the historical set-up (its texts are not used here)
    std::string co2_transient_file, ndep_transient_file, co2_file;  // file names ("none": no file)
    std::string thinning_file, planting_file;  // stand history's event files of the spinup INI ("0": none)
};
// phase: "spinup" or "normal".
int site_ini_text(const site_ini_struct* site, const std::string& phase, std::string* text);

// Writes the folder: the met file, the EPC file, <name>_spinup.ini and
// <name>_normal.ini. *summary receives what was written and the site
// statistics.
int new_site(const new_site_struct* ns, std::string* summary);
