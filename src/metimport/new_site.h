// A new site's folder of run inputs: its met file, EPC file and spinup and
// normal INI files from the examples' template.
#pragma once

#include <string>

#include "metimport/site_history.h"
#include "vesk_struct.h"

// A new site's folder of run inputs.
// The opt-in canopy extensions new-site switches on (docs/decisions.md):
// the canopy-scale Penman-Monteith and the interception storage cap, the
// pair that brought every tower of the benchmark suite closer.
constexpr canopy_ext_struct DEFAULT_EXTENSIONS{0, 1, 0, 1, 0, 0};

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
    canopy_ext_struct extensions = DEFAULT_EXTENSIONS;  // switches of both INI files (all 0: no section)
};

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
    canopy_ext_struct extensions;  // the CANOPY_EXTENSIONS section of both files (all 0: none)
};
// phase: "spinup" or "normal".
int site_ini_text(const site_ini_struct* site, const std::string& phase, std::string* text);

// Writes the folder: the met file, the EPC file, <name>_spinup.ini and
// <name>_normal.ini. *summary receives what was written and the site
// statistics.
int new_site(const new_site_struct* ns, std::string* summary);
