// Inputs: meteorology, time frame, CO2, nitrogen deposition, site and soil,
// ecophysiological constants, initial states and the daily weather.
#pragma once

#include <string>
#include <vector>

#include "base/ini.h"
#include "pointvesk_struct.h"
#include "vesk_struct.h"

// The MET_INPUT section: the met file is opened and its header lines
// skipped; with open_file false only the name and the header count are
// read (the weather is given otherwise).
int met_init(file init, point_struct* point, bool open_file = true);
int scc_init(file init, climchange_struct* scc);
int metarr_init(file metf, metarr_struct* metarr, const climchange_struct* scc, const siteconst_struct* sitec,
                int nyears);

// Daily weather handed over as arrays in place of a met file: one value a
// day for 365 days a year, in the units and with the meaning of the met
// file's columns (the year and day-of-year columns are not needed).
struct met_columns {
    std::vector<double> tmax;     // maximum air temperature [degC]
    std::vector<double> tmin;     // minimum air temperature [degC]
    std::vector<double> tday;     // daylight mean air temperature [degC]
    std::vector<double> prcp;     // precipitation [cm d-1]
    std::vector<double> vpd;      // daylight vapour pressure deficit [Pa]
    std::vector<double> swavgfd;  // daylight average shortwave flux density [W m-2]
    std::vector<double> dayl;     // day length [s]
};

// The whole-run arrays from the first 365 x nyears days of the columns, as
// metarr_init makes them from the records of a met file, with the same
// checks; `name` stands for the file in messages.
int metarr_from_columns(const met_columns& cols, const char* name, metarr_struct* metarr,
                        const climchange_struct* scc, const siteconst_struct* sitec, int nyears);

// Trailing running mean over w values (w_flag != 0: linearly increasing weights).
int run_avg(const double* input, double* output, int n, int w, int w_flag);
// Centred moving average over w values (w_flag != 0: triangular weights).
int boxcar_smooth(const double* input, double* output, int n, int w, int w_flag);

int time_init(file init, control_struct* ctrl);
int co2_init(file init, co2control_struct* co2, int simyears);
int ndep_init(file init, ndep_control_struct* ndep, int simyears);

// The elevations of land [m]: from below the shore of the Dead Sea (about
// -430 m) to above the highest summit (8849 m). The air pressure of the
// standard atmosphere (atm_pres) has no value above 44 331 m, and an
// elevation far outside the range gives a pressure no site has.
constexpr double SITE_ELEV_MIN = -500.0;
constexpr double SITE_ELEV_MAX = 9000.0;

int sitec_init(file init, siteconst_struct* sitec);
int soilb_estimation(double sand, double silt, double* soil_b, double* vwc_sat, double* vwc_fc, double* vwc_wp,
                     double* BD, double* RCN);

// One EPC value replaced by an in-process run: position in the file (from 1)
// and the value taken in place of the one read.
struct epc_value_override {
    int position;
    double value;
};

// What an in-process run changes in the reading of the EPC file, without a
// file of its own: the file's text held in memory (used when the INI file
// names text_name), and values replaced right after they are read, before
// their checks and derived fields, so that those apply to the new value.
struct epc_hook {
    const std::string* text = nullptr;
    std::string text_name;
    std::vector<epc_value_override> values;
    // When set, receives the value of every line in file order as it was
    // taken (the override's where one replaced it).
    std::vector<double>* taken = nullptr;
};

// Reads the EPC file named in the EPC_FILE section; hook may be null.
int epc_init(file init, epconst_struct* epc, control_struct* ctrl, const epc_hook* hook = nullptr);

// The EPC values by name: the number of values, the position (from 1) of a
// name (0 when unknown), the name and the unit (UDUNITS syntax) of a position
// (null outside the file) and whether the value is an integer.
int epc_value_count();
int epc_value_position(const std::string& name);
const char* epc_value_name(int position);
const char* epc_value_unit(int position);
bool epc_value_is_int(int position);

int wstate_init(file init, const siteconst_struct* sitec, wstate_struct* ws);
int cnstate_init(file init, const epconst_struct* epc, cstate_struct* cs, cinit_struct* cinit, nstate_struct* ns);

int daymet(const control_struct* ctrl, const metarr_struct* metarr, const siteconst_struct* sitec,
           const epconst_struct* epc, const planting_struct* PLT, const harvesting_struct* HRV,
           const wstate_struct* ws, epvar_struct* epv, metvar_struct* metv, const double* tair_annavg_ptr,
           int metday);
int atm_pres(double elev, double* pa);
