// Records owned by the program entry while the INI file is read, and the
// growing season index parameters.
#pragma once

#include <vector>

#include "base/ini.h"

constexpr std::size_t HEADER_SIZE = 100;  // INI header line: 99 characters + terminator
constexpr std::size_t PREFIX_SIZE = 100;  // output prefix: 99 characters + terminator

struct point_struct {
    char header[HEADER_SIZE];   // first line of the INI file (not interpreted)
    char systime[HEADER_SIZE];  // local start time of the run, as asctime text
    file metf;                  // the met file
    int metf_header_lines;      // header lines of the met file
};

struct restart_ctrl_struct {
    int read_restart;   // non-zero: start from the record in in_restart
    int write_restart;  // non-zero: write the end state to out_restart
    int keep_metyr;     // non-zero: continue with the met year of the record
    file in_restart;    // input restart file
    file out_restart;   // output restart file
};

// Climate-change scenario applied to the met file while it is read.
struct climchange_struct {
    double s_tmax;     // offset added to every daily maximum temperature [degC]
    double s_tmin;     // offset added to every daily minimum temperature [degC]
    double s_prcp;     // factor applied to every daily precipitation [-]
    double s_vpd;      // factor applied to every daily vapour pressure deficit [-]
    double s_swavgfd;  // factor applied to every daily shortwave radiation and PAR [-]
};

// Output flags, codes and files (OUTPUT_CONTROL, DAILY_OUTPUT, ANNUAL_OUTPUT).
struct output_struct {
    int onscreen;                // flag: screen messages and the control file
    char outprefix[PREFIX_SIZE]; // prefix of every output file name
    int dodaily;                 // flag: daily binary output
    int domonavg;                // flag: monthly-average binary output
    int doannavg;                // flag: annual-average binary output
    int doannual;                // flag: annual binary output
    int ndayout;                 // number of daily output variables
    int nannout;                 // number of annual output variables
    std::vector<int> daycodes;   // output codes of the daily variables
    std::vector<int> anncodes;   // output codes of the annual variables
    file dayout;                 // daily binary output
    file monavgout;              // monthly-average binary output
    file annavgout;              // annual-average binary output
    file annout;                 // annual binary output
    file anntext;                // annual summary text file
    file control_file;           // daily control text file
    file log_file;               // log file
};

// Growing season index parameters (GROWING_SEASON section).
struct GSI_struct {
    int GSI_flag;            // non-zero: onset and offset from the growing season index
    double snowcover_limit;  // onset only while the snow cover is at most this [kg m-2]
    double heatsum_limit1;   // heat sum below which the heat-sum index is 0 [degC d]
    double heatsum_limit2;   // heat sum at and above which it is 1 [degC d]
    double tmin_limit1;      // minimum temperature below which its index is 0 [degC]
    double tmin_limit2;      // minimum temperature at and above which it is 1 [degC]
    double vpd_limit1;       // VPD above which the humidity index is 0 [Pa]
    double vpd_limit2;       // VPD at and below which it is 1 [Pa]
    double dayl_limit1;      // day length below which its index is 0 [s]
    double dayl_limit2;      // day length at and above which it is 1 [s]
    int n_moving_avg;        // length of the moving window [d], at least 1
    double GSI_limit_SGS;    // onset when the index rises above this [-]
    double GSI_limit_EGS;    // offset when the index falls below this [-]
    file GSI_file;           // growing-season-index output file
};
