// The site table of pointvesk-sites (SITES.csv).
//
// Like the model, every function of the sites returns 0 on success and
// prints its own message (through msg_printf) before returning non-zero;
// docs/sites.md describes the tool.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ensemble/overrides.h"

// One row of the table.
struct site_row {
    int line = 0;          // line of the table
    std::string site;      // name: the folder and the files of the site
    std::string file;      // the FLUXNET file (or a pointvesk-met met file, .mtc), absolute
    std::string file_text; // the file as the table names it
    double lat = 0, lon = 0, elev = 0, utc_offset = 0;
    std::string plant;     // a bundled plant type, or the absolute path of an EPC file
    double sand = 0, silt = 0;  // texture of every soil layer [%]
    // Values of the override columns: EPC values by name or position, INI
    // values as SECTION:LINE[:TOKEN], as pointvesk-ensemble names them; an
    // empty field keeps the default.
    std::vector<std::pair<param_spec, std::string>> overrides;
    std::string fingerprint;  // the row's values, to tell whether a finished site was made from it
};

struct site_table {
    std::string path;
    std::vector<site_row> rows;
};

// Reads the table: the columns site,file,lat,lon,elev,utc_offset,plant,sand,silt
// (in any order) and override columns; file and EPC paths relative to the
// table's folder. Refuses, naming the table, the line and the value: a
// missing column or field, a number that is no plain number or lies outside
// its range, an unknown plant type, a site name that is no plain file name
// or is given twice, a column name given twice or naming no parameter.
int site_table_read(const std::string& path, site_table* t);
