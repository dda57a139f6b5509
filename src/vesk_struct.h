// Simulation records and input constants of one model run.
//
// Plain data: fixed fields, no behaviour. Carbon and nitrogen are in
// kgC m-2 and kgN m-2, water in kg m-2 (= mm), fluxes per day; temperature
// degC, pressure and vapour pressure deficit Pa, radiation W m-2, photon
// flux umol m-2 s-1, conductance m s-1, soil water potential MPa, depth m.
// Per-layer fields hold the seven soil layers, index 0 at the top.
#pragma once

#include <string>
#include <vector>

constexpr int N_SOILLAYERS = 7;   // soil layers; 0-5 form the profile, 6 is the boundary layer
constexpr int NDAYS_OF_YEAR = 365;
constexpr int N_MGMDAYS = 7;      // event slots of a management kind per year
constexpr double NODATA = -9999;  // marks a value as not given; compared exactly

// One management event quantity: N_MGMDAYS rows (event slots), each with one
// value per year (one value when the events are the same every year).
using mgm_array = std::vector<std::vector<double>>;

// Run control (each driver works on its own copy).
struct control_struct {
    int metyears;      // years of the met file
    int simyears;      // simulation years of the normal (or transient) run
    int simstartyear;  // calendar year of simulation year 0
    int spinup;        // 0 normal run, 1 spinup phase, 2 transient phase
    int maxspinyears;  // upper limit of spinup years
    int dodaily;       // flag: daily binary output
    int domonavg;      // flag: monthly averages of the daily variables
    int doannavg;      // flag: annual averages of the daily variables
    int doannual;      // flag: annual binary output
    int ndayout;       // number of daily output variables
    int nannout;       // number of annual output variables
    std::vector<int> daycodes;  // output codes of the daily variables
    std::vector<int> anncodes;  // output codes of the annual variables
    int read_restart;   // flag: start from a restart record
    int write_restart;  // flag: write a restart record at the end
    int keep_metyr;     // flag: continue the met-year counter of the restart record
    int onscreen;       // flag: screen messages and the control file
    int GSI_flag;       // flag: growing season from the growing season index
    int THN_flag;       // thinning managed (0, 1 INI events, 2 event file)
    int MOW_flag;       // mowing managed
    int GRZ_flag;       // grazing managed
    int HRV_flag;       // harvesting managed
    int PLG_flag;       // ploughing managed
    int PLT_flag;       // planting managed
    int FRZ_flag;       // fertilizing managed
    int IRG_flag;       // irrigation managed
    int simyr;          // current simulation year (0-based)
    int yday;           // current day of the year, 0-364
    int spinyears;      // spinup years completed (spinup driver); 0 otherwise
    int varWPM_flag;    // flag: yearly whole-plant mortality data in use
    int varMSC_flag;    // flag: yearly maximum stomatal conductance data in use
    int varSGS_flag;    // flag: yearly onset-day data in use
    int varEGS_flag;    // flag: yearly offset-day data in use
    int GWD_flag;       // flag: groundwater depth data in use
    // Spinup method: 0 the standard one, 1 the accelerated one
    // (run/spinup_accelerated.h). No INI line sets it: only the library's
    // callers (the ensemble tool's --spinup-mode) choose it.
    int spinup_mode;
    std::string yearly_folder;  // folder of the yearly files of fixed name; empty: the working directory
    std::string run_folder;     // folder of the run's relative file names; empty: the working directory
};

// Whole-run daily weather, each array 365 x metyears values indexed by
// metday = metyr * 365 + yday.
struct metarr_struct {
    std::vector<double> tmax;          // daily maximum air temperature [degC]
    std::vector<double> tmin;          // daily minimum air temperature [degC]
    std::vector<double> prcp;          // precipitation [cm d-1]
    std::vector<double> vpd;           // daylight vapour pressure deficit [Pa]
    std::vector<double> swavgfd;       // daylight average shortwave flux density [W m-2]
    std::vector<double> par;           // photosynthetically active radiation [W m-2]
    std::vector<double> dayl;          // day length [s]
    std::vector<double> tday;          // daylight mean air temperature [degC]
    std::vector<double> tavg;          // daily mean air temperature [degC]
    std::vector<double> tavg11_ra;     // 11-day weighted trailing mean of tavg [degC]
    std::vector<double> tavg10_ra;     // 10-day trailing mean of tavg [degC]
    std::vector<double> tavg30_ra;     // 30-day trailing mean of tavg [degC]
    std::vector<double> F_temprad;     // surface temperature-radiation term [degC]
    std::vector<double> F_temprad_ra;  // 5-day trailing mean of F_temprad [degC]
};

// Weather and soil temperature of the current day.
struct metvar_struct {
    double prcp;                 // precipitation [kg m-2 d-1]
    double tmax;                 // maximum air temperature [degC]
    double tmin;                 // minimum air temperature [degC]
    double tavg;                 // mean air temperature [degC]
    double tday;                 // daylight air temperature [degC]
    double tnight;               // night air temperature [degC]
    double tavg11_ra;            // 11-day running mean of tavg [degC]
    double tavg10_ra;            // 10-day running mean of tavg [degC]
    double tavg30_ra;            // 30-day running mean of tavg [degC]
    double F_temprad;            // surface temperature-radiation term [degC]
    double F_temprad_ra;         // its 5-day running mean [degC]
    double tday_pre;             // daylight air temperature of the previous day [degC]
    double tsoil_surface;        // soil surface temperature [degC]
    double tsoil[N_SOILLAYERS];  // soil layer temperatures [degC]
    double tsoil_avg;            // mean temperature of layers 0-5 [degC]
    double tsoil_surface_pre;    // soil surface temperature of the previous day [degC]
    double vpd;                  // vapour pressure deficit [Pa]
    double swavgfd;              // daylight average shortwave flux density [W m-2]
    double swabs;                // shortwave absorbed by the canopy [W m-2]
    double swtrans;              // shortwave transmitted to the ground [W m-2]
    double swabs_per_plaisun;    // absorbed shortwave per sunlit projected leaf area [W m-2]
    double swabs_per_plaishade;  // absorbed shortwave per shaded projected leaf area [W m-2]
    double ppfd_per_plaisun;     // absorbed PPFD per sunlit projected leaf area [umol m-2 s-1]
    double ppfd_per_plaishade;   // absorbed PPFD per shaded projected leaf area [umol m-2 s-1]
    double par;                  // photosynthetically active radiation [W m-2]
    double parabs;               // PAR absorbed by the canopy [W m-2]
    double pa;                   // air pressure [Pa], set once per run
    double co2;                  // atmospheric CO2 of the current year [ppm]
    double dayl;                 // day length [s]
    double GDD;                  // growing degree-day sum [degC d]
};

// Opt-in canopy extensions beyond the described canopy, chosen in the
// optional INI section CANOPY_EXTENSIONS (all off without it). Each switch
// is 0 (off) or 1 (on); src/canopy/canopy_extensions.cpp has the physics.
struct canopy_ext_struct {
    int longwave;          // net longwave loss in the energy of evaporation, transpiration and snow
    int canopy_pm;         // canopy-scale Penman-Monteith with an aerodynamic conductance for the canopy's fluxes
    int soil_resistance;   // a surface resistance of the drying top soil on bare-soil evaporation
    int interception_cap;  // interception limited by a canopy storage capacity proportional to leaf area
    int shade_conductance; // shaded leaves' maximum stomatal conductance in proportion to their nitrogen per area
    int vpd_log;           // stomatal closure with the logarithm of the vapour pressure deficit
};

// Water state: stores, running source and sink totals, balance tracker.
struct wstate_struct {
    // stores [kg m-2]
    double soilw[N_SOILLAYERS];
    double soilw_SUM;
    double pond_water;
    double snoww;
    double canopyw;
    // sources and sinks [kg m-2]
    double prcp_src;
    double soilevap_snk;
    double snowsubl_snk;
    double canopyevap_snk;
    double pondwevap_snk;
    double trans_snk;
    double runoff_snk;
    double deeppercolation_snk;
    double deepdiffusion_snk;
    double deeptrans_src;
    double groundwater_src;
    double pondwater_src;
    double canopyw_THNsnk;
    double canopyw_MOWsnk;
    double canopyw_HRVsnk;
    double canopyw_PLGsnk;
    double canopyw_GRZsnk;
    double IRGsrc;
    // balance [kg m-2]
    double balance;
};

// Water fluxes of one day.
struct wflux_struct {
    // precipitation routing, evaporation and snow [kg m-2 d-1]
    double prcp_to_canopyw;
    double prcp_to_soilw;
    double prcp_to_snoww;
    double prcp_to_runoff;
    double canopyw_evap;
    double canopyw_to_soilw;
    double pondw_evap;
    double snoww_subl;
    double snoww_to_soilw;
    double soilw_evap;
    // transpiration [kg m-2 d-1]
    double soilw_trans[N_SOILLAYERS];
    double soilw_trans_SUM;
    // evapotranspiration [kg m-2 d-1]
    double evapotransp;
    // pond water [kg m-2 d-1]
    double prcp_to_pondw;
    double pondw_to_soilw;
    double soilw_to_pondw;
    // vertical soil water movement [kg m-2 d-1]
    double soilw_percolated[N_SOILLAYERS];
    double soilw_diffused[N_SOILLAYERS];
    double soilw_from_GW[N_SOILLAYERS];
    // canopy water removed by management [kg m-2 d-1]
    double canopyw_to_THN;
    double canopyw_to_MOW;
    double canopyw_to_HRV;
    double canopyw_to_PLG;
    double canopyw_to_GRZ;
    // irrigation [kg m-2 d-1]
    double IRG_to_prcp;
    // potential evaporation [kg m-2 d-1]
    double pot_evap;
};

// First-year maxima read from the C_STATE section.
struct cinit_struct {
    double max_leafc;  // first-year maximum leaf carbon [kgC m-2]
    double max_stemc;  // first-year maximum stem carbon [kgC m-2]
};

// Carbon state: plant, litter and soil pools, running source and sink totals.
struct cstate_struct {
    // plant pools [kgC m-2]
    double leafc;
    double leafc_storage;
    double leafc_transfer;
    double frootc;
    double frootc_storage;
    double frootc_transfer;
    double livestemc;
    double livestemc_storage;
    double livestemc_transfer;
    double deadstemc;
    double deadstemc_storage;
    double deadstemc_transfer;
    double livecrootc;
    double livecrootc_storage;
    double livecrootc_transfer;
    double deadcrootc;
    double deadcrootc_storage;
    double deadcrootc_transfer;
    // growth respiration pools [kgC m-2]
    double gresp_storage;
    double gresp_transfer;
    // litter and coarse woody debris [kgC m-2]
    double cwdc;
    double litr1c;
    double litr2c;
    double litr3c;
    double litr4c;
    double litr_aboveground;
    double litr_belowground;
    // wilted standing and cut-down dead biomass [kgC m-2]
    double litr1c_STDB;
    double litr2c_STDB;
    double litr3c_STDB;
    double litr4c_STDB;
    double STDBc;
    double CTDBc;
    // soil organic matter [kgC m-2]
    double soil1c;
    double soil2c;
    double soil3c;
    double soil4c;
    // available carbon [kgC m-2]
    double cpool;
    // sources and sinks, with the cut-down biomass held back by each management event [kgC m-2]
    double psnsun_src;
    double psnshade_src;
    double leaf_mr_snk;
    double leaf_gr_snk;
    double froot_mr_snk;
    double froot_gr_snk;
    double livestem_mr_snk;
    double livestem_gr_snk;
    double deadstem_gr_snk;
    double livecroot_mr_snk;
    double livecroot_gr_snk;
    double deadcroot_gr_snk;
    double litr1_hr_snk;
    double litr2_hr_snk;
    double litr4_hr_snk;
    double soil1_hr_snk;
    double soil2_hr_snk;
    double soil3_hr_snk;
    double soil4_hr_snk;
    double fire_snk;
    double SNSCsnk;
    double SNSCsrc;
    double PLTsrc;
    double THNsnk;
    double THNsrc;
    double THN_transportC;
    double litr1c_strg_THN;
    double litr2c_strg_THN;
    double litr3c_strg_THN;
    double litr4c_strg_THN;
    double cwdc_strg_THN;
    double MOWsnk;
    double MOWsrc;
    double MOW_transportC;
    double litr1c_strg_MOW;
    double litr2c_strg_MOW;
    double litr3c_strg_MOW;
    double litr4c_strg_MOW;
    double HRVsnk;
    double HRVsrc;
    double HRV_transportC;
    double litr1c_strg_HRV;
    double litr2c_strg_HRV;
    double litr3c_strg_HRV;
    double litr4c_strg_HRV;
    double PLGsnk;
    double PLGsrc;
    double PLG_cpool;
    double GRZsnk;
    double GRZsrc;
    double FRZsrc;
    // fruit and soft stem pools, with their respiration sinks [kgC m-2]
    double fruitc;
    double fruitc_storage;
    double fruitc_transfer;
    double fruit_gr_snk;
    double fruit_mr_snk;
    double softstemc;
    double softstemc_storage;
    double softstemc_transfer;
    double softstem_gr_snk;
    double softstem_mr_snk;
    // balance [kgC m-2]
    double balance;
};

// Carbon fluxes of one day, named source_to_target.
struct cflux_struct {
    // whole-plant mortality to litter and coarse woody debris [kgC m-2 d-1]
    double m_leafc_to_litr1c;
    double m_leafc_to_litr2c;
    double m_leafc_to_litr3c;
    double m_leafc_to_litr4c;
    double m_frootc_to_litr1c;
    double m_frootc_to_litr2c;
    double m_frootc_to_litr3c;
    double m_frootc_to_litr4c;
    double m_leafc_storage_to_litr1c;
    double m_frootc_storage_to_litr1c;
    double m_livestemc_storage_to_litr1c;
    double m_deadstemc_storage_to_litr1c;
    double m_livecrootc_storage_to_litr1c;
    double m_deadcrootc_storage_to_litr1c;
    double m_leafc_transfer_to_litr1c;
    double m_frootc_transfer_to_litr1c;
    double m_livestemc_transfer_to_litr1c;
    double m_deadstemc_transfer_to_litr1c;
    double m_livecrootc_transfer_to_litr1c;
    double m_deadcrootc_transfer_to_litr1c;
    double m_livestemc_to_cwdc;
    double m_deadstemc_to_cwdc;
    double m_livecrootc_to_cwdc;
    double m_deadcrootc_to_cwdc;
    double m_gresp_storage_to_litr1c;
    double m_gresp_transfer_to_litr1c;
    double m_softstemc_to_litr1c;
    double m_softstemc_to_litr2c;
    double m_softstemc_to_litr3c;
    double m_softstemc_to_litr4c;
    double m_softstemc_storage_to_litr1c;
    double m_softstemc_transfer_to_litr1c;
    double m_fruitc_to_litr1c;
    double m_fruitc_to_litr2c;
    double m_fruitc_to_litr3c;
    double m_fruitc_to_litr4c;
    double m_fruitc_storage_to_litr1c;
    double m_fruitc_transfer_to_litr1c;
    // fire mortality [kgC m-2 d-1]
    double m_leafc_to_fire;
    double m_frootc_to_fire;
    double m_leafc_storage_to_fire;
    double m_frootc_storage_to_fire;
    double m_livestemc_storage_to_fire;
    double m_deadstemc_storage_to_fire;
    double m_livecrootc_storage_to_fire;
    double m_deadcrootc_storage_to_fire;
    double m_leafc_transfer_to_fire;
    double m_frootc_transfer_to_fire;
    double m_livestemc_transfer_to_fire;
    double m_deadstemc_transfer_to_fire;
    double m_livecrootc_transfer_to_fire;
    double m_deadcrootc_transfer_to_fire;
    double m_livestemc_to_fire;
    double m_deadstemc_to_fire;
    double m_livecrootc_to_fire;
    double m_deadcrootc_to_fire;
    double m_gresp_storage_to_fire;
    double m_gresp_transfer_to_fire;
    double m_litr1c_to_fire;
    double m_litr2c_to_fire;
    double m_litr3c_to_fire;
    double m_litr4c_to_fire;
    double m_cwdc_to_fire;
    double m_fruitc_to_fire;
    double m_fruitc_storage_to_fire;
    double m_fruitc_transfer_to_fire;
    double m_softstemc_to_fire;
    double m_softstemc_storage_to_fire;
    double m_softstemc_transfer_to_fire;
    // senescence mortality [kgC m-2 d-1]
    double m_vegc_to_SNSC;
    double m_leafc_to_SNSC;
    double m_frootc_to_SNSC;
    double m_leafc_storage_to_SNSC;
    double m_frootc_storage_to_SNSC;
    double m_leafc_transfer_to_SNSC;
    double m_frootc_transfer_to_SNSC;
    double m_gresp_storage_to_SNSC;
    double m_gresp_transfer_to_SNSC;
    double m_STDBc_to_SNSC;
    double SNSC_to_litr1c;
    double SNSC_to_litr2c;
    double SNSC_to_litr3c;
    double SNSC_to_litr4c;
    double m_fruitc_to_SNSC;
    double m_fruitc_storage_to_SNSC;
    double m_fruitc_transfer_to_SNSC;
    double m_softstemc_to_SNSC;
    double m_softstemc_storage_to_SNSC;
    double m_softstemc_transfer_to_SNSC;
    // transfer growth [kgC m-2 d-1]
    double leafc_transfer_to_leafc;
    double frootc_transfer_to_frootc;
    double livestemc_transfer_to_livestemc;
    double deadstemc_transfer_to_deadstemc;
    double livecrootc_transfer_to_livecrootc;
    double deadcrootc_transfer_to_deadcrootc;
    double fruitc_transfer_to_fruitc;
    double softstemc_transfer_to_softstemc;
    // litterfall [kgC m-2 d-1]
    double leafc_to_litr1c;
    double leafc_to_litr2c;
    double leafc_to_litr3c;
    double leafc_to_litr4c;
    double frootc_to_litr1c;
    double frootc_to_litr2c;
    double frootc_to_litr3c;
    double frootc_to_litr4c;
    double fruitc_to_litr1c;
    double fruitc_to_litr2c;
    double fruitc_to_litr3c;
    double fruitc_to_litr4c;
    double softstemc_to_litr1c;
    double softstemc_to_litr2c;
    double softstemc_to_litr3c;
    double softstemc_to_litr4c;
    // maintenance respiration [kgC m-2 d-1]
    double leaf_day_mr;
    double leaf_night_mr;
    double froot_mr;
    double livestem_mr;
    double livecroot_mr;
    double fruit_mr;
    double softstem_mr;
    // photosynthesis [kgC m-2 d-1]
    double psnsun_to_cpool;
    double psnshade_to_cpool;
    // decomposition and heterotrophic respiration [kgC m-2 d-1]
    double cwdc_to_litr2c;
    double cwdc_to_litr3c;
    double cwdc_to_litr4c;
    double litr1_hr;
    double litr1c_to_soil1c;
    double litr2_hr;
    double litr2c_to_soil2c;
    double litr3c_to_litr2c;
    double litr4_hr;
    double litr4c_to_soil3c;
    double soil1_hr;
    double soil1c_to_soil2c;
    double soil2_hr;
    double soil2c_to_soil3c;
    double soil3_hr;
    double soil3c_to_soil4c;
    double soil4_hr;
    // allocation [kgC m-2 d-1]
    double cpool_to_leafc;
    double cpool_to_leafc_storage;
    double cpool_to_frootc;
    double cpool_to_frootc_storage;
    double cpool_to_livestemc;
    double cpool_to_livestemc_storage;
    double cpool_to_deadstemc;
    double cpool_to_deadstemc_storage;
    double cpool_to_livecrootc;
    double cpool_to_livecrootc_storage;
    double cpool_to_deadcrootc;
    double cpool_to_deadcrootc_storage;
    double cpool_to_gresp_storage;
    double cpool_to_fruitc;
    double cpool_to_fruitc_storage;
    double cpool_to_softstemc;
    double cpool_to_softstemc_storage;
    // growth respiration [kgC m-2 d-1]
    double cpool_leaf_gr;
    double cpool_leaf_storage_gr;
    double transfer_leaf_gr;
    double cpool_froot_gr;
    double cpool_froot_storage_gr;
    double transfer_froot_gr;
    double cpool_livestem_gr;
    double cpool_livestem_storage_gr;
    double transfer_livestem_gr;
    double cpool_deadstem_gr;
    double cpool_deadstem_storage_gr;
    double transfer_deadstem_gr;
    double cpool_livecroot_gr;
    double cpool_livecroot_storage_gr;
    double transfer_livecroot_gr;
    double cpool_deadcroot_gr;
    double cpool_deadcroot_storage_gr;
    double transfer_deadcroot_gr;
    double cpool_fruit_gr;
    double cpool_fruit_storage_gr;
    double transfer_fruit_gr;
    double cpool_softstem_gr;
    double cpool_softstem_storage_gr;
    double transfer_softstem_gr;
    // storage to transfer [kgC m-2 d-1]
    double leafc_storage_to_leafc_transfer;
    double frootc_storage_to_frootc_transfer;
    double livestemc_storage_to_livestemc_transfer;
    double deadstemc_storage_to_deadstemc_transfer;
    double livecrootc_storage_to_livecrootc_transfer;
    double deadcrootc_storage_to_deadcrootc_transfer;
    double gresp_storage_to_gresp_transfer;
    double fruitc_storage_to_fruitc_transfer;
    double softstemc_storage_to_softstemc_transfer;
    // live to dead wood [kgC m-2 d-1]
    double livestemc_to_deadstemc;
    double livecrootc_to_deadcrootc;
    // planting [kgC m-2 d-1]
    double leafc_transfer_from_PLT;
    double frootc_transfer_from_PLT;
    double fruitc_transfer_from_PLT;
    double softstemc_transfer_from_PLT;
    // thinning [kgC m-2 d-1]
    double leafc_to_THN;
    double leafc_storage_to_THN;
    double leafc_transfer_to_THN;
    double frootc_to_THN;
    double frootc_storage_to_THN;
    double frootc_transfer_to_THN;
    double livecrootc_to_THN;
    double livecrootc_storage_to_THN;
    double livecrootc_transfer_to_THN;
    double deadcrootc_to_THN;
    double deadcrootc_storage_to_THN;
    double deadcrootc_transfer_to_THN;
    double livestemc_to_THN;
    double livestemc_storage_to_THN;
    double livestemc_transfer_to_THN;
    double deadstemc_to_THN;
    double deadstemc_storage_to_THN;
    double deadstemc_transfer_to_THN;
    double gresp_storage_to_THN;
    double gresp_transfer_to_THN;
    double THN_to_litr1c;
    double THN_to_litr2c;
    double THN_to_litr3c;
    double THN_to_litr4c;
    double THN_to_cwdc;
    double STDBc_to_THN;
    double fruitc_to_THN;
    double fruitc_storage_to_THN;
    double fruitc_transfer_to_THN;
    // mowing [kgC m-2 d-1]
    double leafc_to_MOW;
    double leafc_storage_to_MOW;
    double leafc_transfer_to_MOW;
    double STDBc_to_MOW;
    double gresp_storage_to_MOW;
    double gresp_transfer_to_MOW;
    double MOW_to_litr1c;
    double MOW_to_litr2c;
    double MOW_to_litr3c;
    double MOW_to_litr4c;
    double fruitc_to_MOW;
    double fruitc_storage_to_MOW;
    double fruitc_transfer_to_MOW;
    double softstemc_to_MOW;
    double softstemc_storage_to_MOW;
    double softstemc_transfer_to_MOW;
    // harvesting [kgC m-2 d-1]
    double leafc_to_HRV;
    double leafc_storage_to_HRV;
    double leafc_transfer_to_HRV;
    double STDBc_to_HRV;
    double gresp_storage_to_HRV;
    double gresp_transfer_to_HRV;
    double HRV_to_litr1c;
    double HRV_to_litr2c;
    double HRV_to_litr3c;
    double HRV_to_litr4c;
    double fruitc_to_HRV;
    double fruitc_storage_to_HRV;
    double fruitc_transfer_to_HRV;
    double softstemc_to_HRV;
    double softstemc_storage_to_HRV;
    double softstemc_transfer_to_HRV;
    // ploughing [kgC m-2 d-1]
    double leafc_to_PLG;
    double leafc_storage_to_PLG;
    double leafc_transfer_to_PLG;
    double STDBc_to_PLG;
    double CTDBc_to_PLG;
    double gresp_storage_to_PLG;
    double gresp_transfer_to_PLG;
    double frootc_to_PLG;
    double frootc_storage_to_PLG;
    double frootc_transfer_to_PLG;
    double PLG_to_litr1c;
    double PLG_to_litr2c;
    double PLG_to_litr3c;
    double PLG_to_litr4c;
    double fruitc_to_PLG;
    double fruitc_storage_to_PLG;
    double fruitc_transfer_to_PLG;
    double softstemc_to_PLG;
    double softstemc_storage_to_PLG;
    double softstemc_transfer_to_PLG;
    // grazing [kgC m-2 d-1]
    double leafc_to_GRZ;
    double leafc_storage_to_GRZ;
    double leafc_transfer_to_GRZ;
    double gresp_storage_to_GRZ;
    double gresp_transfer_to_GRZ;
    double STDBc_to_GRZ;
    double GRZ_to_litr1c;
    double GRZ_to_litr2c;
    double GRZ_to_litr3c;
    double GRZ_to_litr4c;
    double fruitc_to_GRZ;
    double fruitc_storage_to_GRZ;
    double fruitc_transfer_to_GRZ;
    double softstemc_to_GRZ;
    double softstemc_storage_to_GRZ;
    double softstemc_transfer_to_GRZ;
    // fertilizing [kgC m-2 d-1]
    double FRZ_to_litr1c;
    double FRZ_to_litr2c;
    double FRZ_to_litr3c;
    double FRZ_to_litr4c;
    // methane [kgC m-2 d-1]
    double CH4_flux_soil;
    double CH4_flux_MANURE;
    double CH4_flux_FERMENT;
};

// Nitrogen state: plant, litter, soil and mineral pools, running totals.
struct nstate_struct {
    // plant pools [kgN m-2]
    double leafn;
    double leafn_storage;
    double leafn_transfer;
    double frootn;
    double frootn_storage;
    double frootn_transfer;
    double livestemn;
    double livestemn_storage;
    double livestemn_transfer;
    double deadstemn;
    double deadstemn_storage;
    double deadstemn_transfer;
    double livecrootn;
    double livecrootn_storage;
    double livecrootn_transfer;
    double deadcrootn;
    double deadcrootn_storage;
    double deadcrootn_transfer;
    // litter and coarse woody debris [kgN m-2]
    double cwdn;
    double litr1n;
    double litr2n;
    double litr3n;
    double litr4n;
    // fruit and soft stem pools [kgN m-2]
    double fruitn;
    double fruitn_storage;
    double fruitn_transfer;
    double softstemn;
    double softstemn_storage;
    double softstemn_transfer;
    // wilted standing dead biomass [kgN m-2]
    double litr1n_STDB;
    double litr2n_STDB;
    double litr3n_STDB;
    double litr4n_STDB;
    double STDBn;
    // soil organic matter [kgN m-2]
    double soil1n;
    double soil2n;
    double soil3n;
    double soil4n;
    // soil mineral nitrogen [kgN m-2]
    double sminn[N_SOILLAYERS];
    double sminn_RZ;
    // retranslocated and available nitrogen [kgN m-2]
    double retransn;
    double npool;
    // sources and sinks, with the cut-down biomass held back by each management event [kgN m-2]
    double nfix_src;
    double ndep_src;
    double nleached_snk;
    double nvol_snk;
    double fire_snk;
    double ndiffused_snk;
    double SNSCsnk;
    double SNSCsrc;
    double FRZsrc;
    double PLTsrc;
    double THNsnk;
    double THNsrc;
    double THN_transportN;
    double litr1n_strg_THN;
    double litr2n_strg_THN;
    double litr3n_strg_THN;
    double litr4n_strg_THN;
    double cwdn_strg_THN;
    double MOWsnk;
    double MOWsrc;
    double MOW_transportN;
    double litr1n_strg_MOW;
    double litr2n_strg_MOW;
    double litr3n_strg_MOW;
    double litr4n_strg_MOW;
    double HRVsnk;
    double HRVsrc;
    double HRV_transportN;
    double litr1n_strg_HRV;
    double litr2n_strg_HRV;
    double litr3n_strg_HRV;
    double litr4n_strg_HRV;
    double PLGsnk;
    double PLGsrc;
    double PLG_npool;
    double GRZsnk;
    double GRZsrc;
    double BNDRYsrc;
    // demand and balance [kgN m-2]
    double sum_ndemand;
    double balance;
};

// Nitrogen fluxes of one day, named source_to_target.
struct nflux_struct {
    // whole-plant mortality to litter and coarse woody debris [kgN m-2 d-1]
    double m_leafn_to_litr1n;
    double m_leafn_to_litr2n;
    double m_leafn_to_litr3n;
    double m_leafn_to_litr4n;
    double m_frootn_to_litr1n;
    double m_frootn_to_litr2n;
    double m_frootn_to_litr3n;
    double m_frootn_to_litr4n;
    double m_leafn_storage_to_litr1n;
    double m_frootn_storage_to_litr1n;
    double m_livestemn_storage_to_litr1n;
    double m_deadstemn_storage_to_litr1n;
    double m_livecrootn_storage_to_litr1n;
    double m_deadcrootn_storage_to_litr1n;
    double m_leafn_transfer_to_litr1n;
    double m_frootn_transfer_to_litr1n;
    double m_livestemn_transfer_to_litr1n;
    double m_deadstemn_transfer_to_litr1n;
    double m_livecrootn_transfer_to_litr1n;
    double m_deadcrootn_transfer_to_litr1n;
    double m_livestemn_to_litr1n;
    double m_livestemn_to_cwdn;
    double m_deadstemn_to_cwdn;
    double m_livecrootn_to_litr1n;
    double m_livecrootn_to_cwdn;
    double m_deadcrootn_to_cwdn;
    double m_retransn_to_litr1n;
    double m_fruitn_to_litr1n;
    double m_fruitn_to_litr2n;
    double m_fruitn_to_litr3n;
    double m_fruitn_to_litr4n;
    double m_fruitn_storage_to_litr1n;
    double m_fruitn_transfer_to_litr1n;
    double m_softstemn_to_litr1n;
    double m_softstemn_to_litr2n;
    double m_softstemn_to_litr3n;
    double m_softstemn_to_litr4n;
    double m_softstemn_storage_to_litr1n;
    double m_softstemn_transfer_to_litr1n;
    // senescence mortality [kgN m-2 d-1]
    double m_leafn_to_SNSC;
    double m_frootn_to_SNSC;
    double m_leafn_storage_to_SNSC;
    double m_frootn_storage_to_SNSC;
    double m_leafn_transfer_to_SNSC;
    double m_frootn_transfer_to_SNSC;
    double m_retransn_to_SNSC;
    double m_STDBn_to_SNSC;
    double SNSC_to_litr1n;
    double SNSC_to_litr2n;
    double SNSC_to_litr3n;
    double SNSC_to_litr4n;
    double m_fruitn_to_SNSC;
    double m_fruitn_storage_to_SNSC;
    double m_fruitn_transfer_to_SNSC;
    double m_softstemn_to_SNSC;
    double m_softstemn_storage_to_SNSC;
    double m_softstemn_transfer_to_SNSC;
    // fire mortality [kgN m-2 d-1]
    double m_leafn_to_fire;
    double m_frootn_to_fire;
    double m_leafn_storage_to_fire;
    double m_frootn_storage_to_fire;
    double m_livestemn_storage_to_fire;
    double m_deadstemn_storage_to_fire;
    double m_livecrootn_storage_to_fire;
    double m_deadcrootn_storage_to_fire;
    double m_leafn_transfer_to_fire;
    double m_frootn_transfer_to_fire;
    double m_livestemn_transfer_to_fire;
    double m_deadstemn_transfer_to_fire;
    double m_livecrootn_transfer_to_fire;
    double m_deadcrootn_transfer_to_fire;
    double m_livestemn_to_fire;
    double m_deadstemn_to_fire;
    double m_livecrootn_to_fire;
    double m_deadcrootn_to_fire;
    double m_retransn_to_fire;
    double m_litr1n_to_fire;
    double m_litr2n_to_fire;
    double m_litr3n_to_fire;
    double m_litr4n_to_fire;
    double m_cwdn_to_fire;
    double m_fruitn_to_fire;
    double m_fruitn_storage_to_fire;
    double m_fruitn_transfer_to_fire;
    double m_softstemn_to_fire;
    double m_softstemn_storage_to_fire;
    double m_softstemn_transfer_to_fire;
    // transfer growth [kgN m-2 d-1]
    double leafn_transfer_to_leafn;
    double frootn_transfer_to_frootn;
    double livestemn_transfer_to_livestemn;
    double deadstemn_transfer_to_deadstemn;
    double livecrootn_transfer_to_livecrootn;
    double deadcrootn_transfer_to_deadcrootn;
    double fruitn_transfer_to_fruitn;
    double softstemn_transfer_to_softstemn;
    // litterfall and retranslocation [kgN m-2 d-1]
    double leafn_to_litr1n;
    double leafn_to_litr2n;
    double leafn_to_litr3n;
    double leafn_to_litr4n;
    double leafn_to_retransn;
    double frootn_to_litr1n;
    double frootn_to_litr2n;
    double frootn_to_litr3n;
    double frootn_to_litr4n;
    double fruitn_to_litr1n;
    double fruitn_to_litr2n;
    double fruitn_to_litr3n;
    double fruitn_to_litr4n;
    double softstemn_to_litr1n;
    double softstemn_to_litr2n;
    double softstemn_to_litr3n;
    double softstemn_to_litr4n;
    // deposition and fixation [kgN m-2 d-1]
    double ndep_to_sminn;
    double nfix_to_sminn;
    // decomposition, immobilisation and mineralisation [kgN m-2 d-1]
    double cwdn_to_litr2n;
    double cwdn_to_litr3n;
    double cwdn_to_litr4n;
    double litr1n_to_soil1n;
    double sminn_to_soil1n_l1;
    double litr2n_to_soil2n;
    double sminn_to_soil2n_l2;
    double litr3n_to_litr2n;
    double litr4n_to_soil3n;
    double sminn_to_soil3n_l4;
    double soil1n_to_soil2n;
    double sminn_to_soil2n_s1;
    double soil2n_to_soil3n;
    double sminn_to_soil3n_s2;
    double soil3n_to_soil4n;
    double sminn_to_soil4n_s3;
    double soil4n_to_sminn;
    // volatilisation, denitrification, uptake, leaching and diffusion [kgN m-2 d-1]
    double sminn_to_nvol_l1s1;
    double sminn_to_nvol_l2s2;
    double sminn_to_nvol_l4s3;
    double sminn_to_nvol_s1s2;
    double sminn_to_nvol_s2s3;
    double sminn_to_nvol_s3s4;
    double sminn_to_nvol_s4;
    double sminn_to_denitrif;
    double sminn_to_soil_SUM;
    double sminn_to_soil[N_SOILLAYERS];
    double sminn_leached[N_SOILLAYERS];
    double sminn_diffused[N_SOILLAYERS];
    // allocation [kgN m-2 d-1]
    double retransn_to_npool;
    double sminn_to_npool;
    double npool_to_leafn;
    double npool_to_leafn_storage;
    double nplus;
    double npool_to_fruitn;
    double npool_to_fruitn_storage;
    double npool_to_softstemn;
    double npool_to_softstemn_storage;
    double npool_to_frootn;
    double npool_to_frootn_storage;
    double npool_to_livestemn;
    double npool_to_livestemn_storage;
    double npool_to_deadstemn;
    double npool_to_deadstemn_storage;
    double npool_to_livecrootn;
    double npool_to_livecrootn_storage;
    double npool_to_deadcrootn;
    double npool_to_deadcrootn_storage;
    // storage to transfer [kgN m-2 d-1]
    double leafn_storage_to_leafn_transfer;
    double frootn_storage_to_frootn_transfer;
    double livestemn_storage_to_livestemn_transfer;
    double deadstemn_storage_to_deadstemn_transfer;
    double livecrootn_storage_to_livecrootn_transfer;
    double deadcrootn_storage_to_deadcrootn_transfer;
    double fruitn_storage_to_fruitn_transfer;
    double softstemn_storage_to_softstemn_transfer;
    // live to dead wood and retranslocation [kgN m-2 d-1]
    double livestemn_to_deadstemn;
    double livestemn_to_retransn;
    double livecrootn_to_deadcrootn;
    double livecrootn_to_retransn;
    // planting [kgN m-2 d-1]
    double leafn_transfer_from_PLT;
    double frootn_transfer_from_PLT;
    double fruitn_transfer_from_PLT;
    double softstemn_transfer_from_PLT;
    // thinning [kgN m-2 d-1]
    double leafn_to_THN;
    double leafn_storage_to_THN;
    double leafn_transfer_to_THN;
    double frootn_to_THN;
    double frootn_storage_to_THN;
    double frootn_transfer_to_THN;
    double livecrootn_to_THN;
    double livecrootn_storage_to_THN;
    double livecrootn_transfer_to_THN;
    double deadcrootn_to_THN;
    double deadcrootn_storage_to_THN;
    double deadcrootn_transfer_to_THN;
    double livestemn_to_THN;
    double livestemn_storage_to_THN;
    double livestemn_transfer_to_THN;
    double deadstemn_to_THN;
    double deadstemn_storage_to_THN;
    double deadstemn_transfer_to_THN;
    double retransn_to_THN;
    double THN_to_litr1n;
    double THN_to_litr2n;
    double THN_to_litr3n;
    double THN_to_litr4n;
    double THN_to_cwdn;
    double STDBn_to_THN;
    double fruitn_to_THN;
    double fruitn_storage_to_THN;
    double fruitn_transfer_to_THN;
    // mowing [kgN m-2 d-1]
    double leafn_to_MOW;
    double leafn_storage_to_MOW;
    double leafn_transfer_to_MOW;
    double STDBn_to_MOW;
    double retransn_to_MOW;
    double MOW_to_litr1n;
    double MOW_to_litr2n;
    double MOW_to_litr3n;
    double MOW_to_litr4n;
    double fruitn_to_MOW;
    double fruitn_storage_to_MOW;
    double fruitn_transfer_to_MOW;
    double softstemn_to_MOW;
    double softstemn_storage_to_MOW;
    double softstemn_transfer_to_MOW;
    // harvesting [kgN m-2 d-1]
    double leafn_to_HRV;
    double leafn_storage_to_HRV;
    double leafn_transfer_to_HRV;
    double STDBn_to_HRV;
    double retransn_to_HRV;
    double HRV_to_litr1n;
    double HRV_to_litr2n;
    double HRV_to_litr3n;
    double HRV_to_litr4n;
    double fruitn_to_HRV;
    double fruitn_storage_to_HRV;
    double fruitn_transfer_to_HRV;
    double softstemn_to_HRV;
    double softstemn_storage_to_HRV;
    double softstemn_transfer_to_HRV;
    // ploughing [kgN m-2 d-1]
    double leafn_to_PLG;
    double leafn_storage_to_PLG;
    double leafn_transfer_to_PLG;
    double STDBn_to_PLG;
    double CTDBn_to_PLG;
    double frootn_to_PLG;
    double frootn_storage_to_PLG;
    double frootn_transfer_to_PLG;
    double retransn_to_PLG;
    double PLG_to_litr1n;
    double PLG_to_litr2n;
    double PLG_to_litr3n;
    double PLG_to_litr4n;
    double fruitn_to_PLG;
    double fruitn_storage_to_PLG;
    double fruitn_transfer_to_PLG;
    double softstemn_to_PLG;
    double softstemn_storage_to_PLG;
    double softstemn_transfer_to_PLG;
    // grazing [kgN m-2 d-1]
    double leafn_to_GRZ;
    double leafn_storage_to_GRZ;
    double leafn_transfer_to_GRZ;
    double STDBn_to_GRZ;
    double retransn_to_GRZ;
    double GRZ_to_litr1n;
    double GRZ_to_litr2n;
    double GRZ_to_litr3n;
    double GRZ_to_litr4n;
    double fruitn_to_GRZ;
    double fruitn_storage_to_GRZ;
    double fruitn_transfer_to_GRZ;
    double softstemn_to_GRZ;
    double softstemn_storage_to_GRZ;
    double softstemn_transfer_to_GRZ;
    // fertilizing [kgN m-2 d-1]
    double FRZ_to_sminn;
    double FRZ_to_litr1n;
    double FRZ_to_litr2n;
    double FRZ_to_litr3n;
    double FRZ_to_litr4n;
    // nitrous oxide [kgN m-2 d-1]
    double N2O_flux_soil;
    double N2O_flux_GRZ;
    double N2O_flux_FRZ;
};

// Decomposition and allocation intermediates of one day (kgC m-2 d-1,
// kgN m-2 d-1; pmnf > 0 is immobilisation, < 0 mineralisation).
struct ntemp_struct {
    double mineralized;      // gross potential mineralisation
    double potential_immob;  // potential immobilisation
    double plant_ndemand;    // plant nitrogen demand
    double excess_c;         // carbon that the nitrogen supply cannot support
    double day_gpp;          // gross photosynthesis of the day
    double plitr1c_loss;     // potential carbon loss of litter pool 1
    double pmnf_l1s1;        // potential mineral N flux, litter 1 -> soil 1
    double plitr2c_loss;     // potential carbon loss of litter pool 2
    double pmnf_l2s2;        // potential mineral N flux, litter 2 -> soil 2
    double plitr4c_loss;     // potential carbon loss of litter pool 4
    double pmnf_l4s3;        // potential mineral N flux, litter 4 -> soil 3
    double psoil1c_loss;     // potential carbon loss of soil pool 1
    double pmnf_s1s2;        // potential mineral N flux, soil 1 -> soil 2
    double psoil2c_loss;     // potential carbon loss of soil pool 2
    double pmnf_s2s3;        // potential mineral N flux, soil 2 -> soil 3
    double psoil3c_loss;     // potential carbon loss of soil pool 3
    double pmnf_s3s4;        // potential mineral N flux, soil 3 -> soil 4
    double psoil4c_loss;     // potential carbon loss of soil pool 4
    double kl4;              // rate constant of litter pool 4 [d-1]
};

// Ecophysiological variables shared by the daily processes.
struct epvar_struct {
    // daily litterfall and turnover increments [kgC m-2 d-1]
    double day_leafc_litfall_increment;
    double day_fruitc_litfall_increment;
    double day_softstemc_litfall_increment;
    double day_frootc_litfall_increment;
    double day_livestemc_turnover_increment;
    double day_livecrootc_turnover_increment;
    // annual maxima of pools [kgC m-2]
    double annmax_leafc;
    double annmax_fruitc;
    double annmax_softstemc;
    double annmax_frootc;
    double annmax_livestemc;
    double annmax_livecrootc;
    // drought counters: days since rain, days of water stress [d]
    double dsr;
    double dsws;
    double dsws_FULL;
    // leaf area index [m2 m-2]; specific leaf areas [m2 kgC-1]
    double proj_lai;
    double all_lai;
    double plaisun;
    double plaishade;
    double sun_proj_sla;
    double shade_proj_sla;
    // per-layer root share [-], psi [MPa], pF [log10 cm], conductivity [m s-1], diffusivity [m2 s-1], vwc [m3 m-3]
    double rootlength_prop[N_SOILLAYERS];
    double psi[N_SOILLAYERS];
    double pF[N_SOILLAYERS];
    double hydr_conduct_S[N_SOILLAYERS];
    double hydr_diffus_S[N_SOILLAYERS];
    double hydr_conduct_E[N_SOILLAYERS];
    double hydr_diffus_E[N_SOILLAYERS];
    double vwc[N_SOILLAYERS];
    // rooted layers [-] and rooting depth [m]
    int n_rootlayers;
    int n_maxrootlayers;
    double rooting_depth;
    // root-zone averages: psi [MPa], vwc [m3 m-3]
    double psi_avg;
    double vwc_avg;
    // critical soil water limits of conductance: ratios [-], vwc [m3 m-3], psi [MPa]
    double vwc_ratio_crit1[N_SOILLAYERS];
    double vwc_ratio_crit2[N_SOILLAYERS];
    double vwc_crit1[N_SOILLAYERS];
    double vwc_crit2[N_SOILLAYERS];
    double psi_crit1[N_SOILLAYERS];
    double psi_crit2[N_SOILLAYERS];
    // crop development switches (0/1)
    int flowering;
    int maturity;
    // leaf respiration [umol m-2 s-1], leaf conductance [m s-1], assimilation [umol m-2 s-1]
    double dlmr_area_sun;
    double dlmr_area_shade;
    double gl_t_wv_sun;
    double gl_t_wv_shade;
    double assim_sun;
    double assim_shade;
    // decomposition rate scalars [-]
    double t_scalar[N_SOILLAYERS];
    double w_scalar[N_SOILLAYERS];
    double rate_scalar[N_SOILLAYERS];
    double rate_scalar_avg;
    // mineralisation and immobilisation [kgN m-2 d-1]
    double daily_gross_nmin;
    double daily_gross_nimmob;
    double daily_net_nmin;
    // conductance: maximum [m s-1] and its multipliers [-]
    double max_conduct;
    double m_tmin;
    double m_soilstress_layer[N_SOILLAYERS];
    double m_soilstress;
    double m_ppfd_sun;
    double m_ppfd_shade;
    double m_vpd;
    double m_final_sun;
    double m_final_shade;
    // leaf and canopy conductances [m s-1]
    double gl_bl;
    double gl_c;
    double gl_s_sun;
    double gl_s_shade;
    double gl_e_wv;
    double gl_sh;
    double gc_e_wv;
    double gc_sh;
    // year-to-date maximum projected LAI [m2 m-2]; nitrogen limitation (0, 1 or 2)
    double ytd_maxplai;
    double n_limitation;
    // tipping-bucket diagnostics: drainage coefficient [-], conductivity [cm d-1], water [cm]
    double drcoeff_tipping[N_SOILLAYERS];
    double conduct_tipping[N_SOILLAYERS];
    double INFILT_tipping[N_SOILLAYERS];
    double DRAIN_tipping[N_SOILLAYERS];
    double DRN_tipping[N_SOILLAYERS];
    double HOLD_tipping[N_SOILLAYERS];
};

// Yearly phenology arrays: five daily counter series indexed by met day and
// the onset and offset day of each phenology year (-1: no growing season).
struct phenarray_struct {
    std::vector<int> remdays_curgrowth;  // days left of current growth
    std::vector<int> remdays_transfer;   // days left of transfer growth
    std::vector<int> remdays_litfall;    // days left of litterfall
    std::vector<int> predays_transfer;   // days since transfer growth started
    std::vector<int> predays_litfall;    // days since litterfall started
    std::vector<int> onday_arr;          // onset day of each phenology year
    std::vector<int> offday_arr;         // offset day of each phenology year
    int south = 0;                       // 1: phenology years of a southern site (shifted by half a year)
};

// At a southern site (latitude below 0) a phenology year starts half a year
// after the calendar year, on calendar day 183.
constexpr int SOUTH_PHENOLOGY_SHIFT = 182;  // [d]

// Day of the phenology year (0-364) of calendar day yday (0-364).
inline int phenology_yday(int yday, bool south)
{
    return south ? (yday + SOUTH_PHENOLOGY_SHIFT) % 365 : yday;
}

// Phenology of the current day.
struct phenology_struct {
    double remdays_curgrowth;  // days left of current growth [d]
    double remdays_transfer;   // days left of transfer growth [d]
    double remdays_litfall;    // days left of litterfall [d]; 1 on the last day
    double predays_transfer;   // days since transfer growth started [d]
    double predays_litfall;    // days since litterfall started [d]
    int onday;                 // onset day of the phenology year holding the day (0-364)
    int offday;                // offset day of the phenology year holding the day (0-364)
    int yday;                  // day of that phenology year (0-364): the day onday and offday are compared with
    int south;                 // 1: southern site, whose phenology years are shifted by half a year
};

// Input and output of one photosynthesis call (one leaf class).
struct psn_struct {
    int c3;         // 1 C3, 0 C4 pathway
    double pa;      // air pressure [Pa]
    double co2;     // atmospheric CO2 [ppm]
    double t;       // leaf (daylight air) temperature [degC]
    double lnc;     // leaf nitrogen per projected leaf area [kgN m-2]
    double flnr;    // fraction of leaf N in Rubisco [-]
    double flnp;    // fraction of leaf N in PEP carboxylase [-]
    double ppfd;    // absorbed photon flux density [umol m-2 s-1]
    double g;       // leaf conductance to CO2 [umol m-2 s-1 Pa-1]
    double dlmr;    // day leaf maintenance respiration [umol m-2 s-1]
    double Ci;      // intercellular CO2 partial pressure [Pa]
    double O2;      // atmospheric O2 partial pressure [Pa]
    double Ca;      // atmospheric CO2 partial pressure [Pa]
    double gamma;   // CO2 compensation point without dark respiration [Pa]
    double Kc;      // Michaelis-Menten constant of Rubisco for CO2 [Pa]
    double Ko;      // Michaelis-Menten constant of Rubisco for O2 [Pa]
    double Vmax;    // maximum carboxylation rate [umol m-2 s-1]
    double Jmax;    // maximum electron transport rate [umol m-2 s-1]
    double J;       // electron transport rate [umol m-2 s-1]
    double Av;      // Rubisco-limited net assimilation [umol m-2 s-1]
    double Aj;      // electron-transport-limited net assimilation [umol m-2 s-1]
    double A;       // net assimilation [umol m-2 s-1]
};

// Input of the Penman-Monteith routine.
struct pmet_struct {
    double ta;    // air temperature [degC]
    double pa;    // air pressure [Pa]
    double vpd;   // vapour pressure deficit [Pa]
    double irad;  // incident (absorbed) radiation [W m-2]
    double rv;    // resistance to water vapour [s m-1]
    double rh;    // resistance to sensible heat [s m-1]
};

// Daily summary of the ecosystem fluxes and pools.
struct summary_struct {
    // daily fluxes [kgC m-2, kgC m-2 d-1; N in kgN]
    double daily_nep;
    double daily_npp;
    double daily_nee;
    double daily_nbp;
    double daily_gpp;
    double daily_mr;
    double daily_gr;
    double daily_hr;
    double daily_sr;
    double daily_tr;
    double daily_fire;
    double daily_litfallc;
    double daily_litfallc_above;
    double daily_litfallc_below;
    double daily_litter;
    double daily_litdecomp;
    double daily_litfire;
    // cumulative fluxes [kgC m-2, kgC m-2 d-1; N in kgN]
    double cum_npp_ann;
    double cum_npp;
    double cum_nep;
    double cum_nee;
    double cum_gpp;
    double cum_mr;
    double cum_gr;
    double cum_hr;
    double cum_fire;
    double cum_nplus;
    double vwc_annavg;
    // pools [kgC m-2, kgC m-2 d-1; N in kgN]
    double vegc;
    double agc;
    double litrc;
    double soilc;
    double soiln;
    double totalc;
    double sminn;
    // carbon changes caused by management and senescence, and nitrogen added by grazing and fertilizing, of the day [kgC m-2, kgC m-2 d-1; N in kgN]
    double Cchange_THN;
    double Cchange_MOW;
    double Cchange_HRV;
    double Cchange_PLG;
    double Cchange_GRZ;
    double Cchange_PLT;
    double Cchange_FRZ;
    double Cchange_SNSC;
    double Nplus_GRZ;
    double Nplus_FRZ;
    // cumulative evapotranspiration [kgC m-2, kgC m-2 d-1; N in kgN]
    double cum_ET;
};

// Site and soil constants (SITE section and the hydraulic constants derived
// from texture or measurements). -9999 marks a measured value not given.
struct siteconst_struct {
    double sand[N_SOILLAYERS];                 // sand content [%]
    double silt[N_SOILLAYERS];                 // silt content [%]
    double clay[N_SOILLAYERS];                 // clay content, 100 - sand - silt [%]
    double soillayer_depth[N_SOILLAYERS];      // depth of the layer bottom [m]
    double soillayer_thickness[N_SOILLAYERS];  // layer thickness [m]
    double soillayer_midpoint[N_SOILLAYERS];   // depth of the layer middle [m]
    double soil_b[N_SOILLAYERS];               // Clapp-Hornberger exponent b [-]
    double BD[N_SOILLAYERS];                   // bulk density [g cm-3]
    double RCN;                                // runoff curve number of the site [-]
    double vwc_sat[N_SOILLAYERS];              // water content at saturation [m3 m-3]
    double vwc_fc[N_SOILLAYERS];               // water content at field capacity [m3 m-3]
    double vwc_wp[N_SOILLAYERS];               // water content at wilting point [m3 m-3]
    double vwc_hw[N_SOILLAYERS];               // hygroscopic water content [m3 m-3]
    double psi_sat[N_SOILLAYERS];              // water potential at saturation [MPa]
    double psi_fc[N_SOILLAYERS];               // water potential at field capacity [MPa]
    double psi_wp[N_SOILLAYERS];               // water potential at wilting point [MPa]
    double psi_hw;                             // water potential of hygroscopic water [MPa]
    double hydr_conduct_sat[N_SOILLAYERS];     // saturated hydraulic conductivity [m s-1]
    double hydr_diffus_sat[N_SOILLAYERS];      // hydraulic diffusivity at saturation [m2 s-1]
    double hydr_conduct_fc[N_SOILLAYERS];      // hydraulic conductivity at field capacity [m s-1]
    double hydr_diffus_fc[N_SOILLAYERS];       // hydraulic diffusivity at field capacity [m2 s-1]
    double tair_annavg;                        // mean annual air temperature [degC]
    double tair_annrange;                      // annual range of air temperature [degC]
    double elev;                               // site elevation [m]
    double lat;                                // site latitude [degrees]
    double sw_alb;                             // shortwave albedo of the surface [-]
    double RCN_mes;                            // measured runoff curve number, or -9999
    double BD_mes[N_SOILLAYERS];               // measured bulk density [g cm-3], or -9999
    double vwc_sat_mes[N_SOILLAYERS];          // measured saturation content [m3 m-3], or -9999
    double vwc_fc_mes[N_SOILLAYERS];           // measured field capacity [m3 m-3], or -9999
    double vwc_wp_mes[N_SOILLAYERS];           // measured wilting point [m3 m-3], or -9999
    double vwc_hw_mes[N_SOILLAYERS];           // measured hygroscopic water [m3 m-3], or -9999
    double gwd_act;                            // today's groundwater depth [m], -9999: none
    std::vector<double> gwd_array;             // groundwater depth of each simulated day [m]; empty: none
    std::string gwd_file;                      // the path of the groundwater file read; empty when none
};

// Ecophysiological constants of the plant type (the EPC file).
struct epconst_struct {
    int woody;                  // 1 woody, 0 non-woody plant
    int evergreen;              // 1 evergreen, 0 deciduous
    int c3_flag;                // 1 C3, 0 C4 photosynthesis
    int phenology_flag;         // 0 user-defined onset/offset days, otherwise model-estimated
    int q10depend_flag;         // non-zero: temperature-dependent Q10 of maintenance respiration
    int acclimation_flag;       // 1 respiration, 2 photosynthesis, 3 both acclimate; other: none
    int CO2conduct_flag;        // non-zero: CO2 effect on stomatal conductance
    int SHCM_flag;              // soil hydrology: 0 Richards, 1 tipping bucket, 2 without diffusion
    int discretlevel_Richards;  // discretization level of the Richards solver
    int STCM_flag;              // soil temperature: 0 logarithmic profile, other damped wave
    int onday;                  // user-defined onset day (0-364)
    int offday;                 // user-defined offset day (0-364)
    int base_temp;              // base temperature of growing degree-days [degC]
    int GDD_fruitalloc;         // degree-day sum that starts fruit allocation [degC d]
    int GDD_maturity;           // degree-day sum of maturity [degC d]
    double transfer_pdays;      // fraction of the growing season used for transfer growth [-]
    double litfall_pdays;       // fraction of the growing season used for litterfall [-]
    double leaf_turnover;       // annual leaf turnover fraction [yr-1] (1 for deciduous)
    double froot_turnover;      // = leaf_turnover [yr-1]
    double livewood_turnover;   // annual live-wood turnover fraction [yr-1]
    double daily_mortality_turnover;  // whole-plant mortality [d-1]
    double daily_fire_turnover;       // fire mortality [d-1]
    double alloc_frootc_leafc;           // new fine root C : new leaf C [-]
    double alloc_newstemc_newleafc;      // new stem C : new leaf C [-]
    double alloc_newlivewoodc_newwoodc;  // new live wood C : new total wood C [-]
    double alloc_crootc_stemc;           // new coarse root C : new stem C [-]
    double alloc_prop_curgrowth;         // share of new growth displayed at once [-]
    double avg_proj_sla;        // canopy average projected specific leaf area [m2 kgC-1]
    double sla_ratio;           // shaded to sunlit SLA ratio [-]
    double lai_ratio;           // all-sided to projected LAI ratio [-]
    double int_coef;            // canopy water interception coefficient [LAI-1 d-1]
    double ext_coef;            // canopy light extinction coefficient [-]
    double flnr;                // fraction of leaf N in Rubisco [-]
    double flnp;                // fraction of leaf N in PEP carboxylase [-]
    double relVWC_crit1;        // limit 1 as a fraction of field capacity [-], or -9999
    double relVWC_crit2;        // limit 2 as a fraction of saturation [-], or -9999
    double PSI_crit1;           // limit 1 as soil water potential [MPa], or -9999
    double PSI_crit2;           // limit 2 as soil water potential [MPa], or -9999
    double vpd_open;            // VPD above which conductance starts to decrease [Pa]
    double vpd_close;           // VPD at and above which conductance is zero [Pa]
    double gl_smax;             // maximum stomatal conductance [m s-1]
    double gl_c;                // cuticular conductance [m s-1]
    double gl_bl;               // leaf boundary layer conductance [m s-1]
    double froot_cn;            // fine root C:N [kgC kgN-1]
    double leaf_cn;             // leaf C:N [kgC kgN-1]
    double livewood_cn;         // live wood C:N [kgC kgN-1]
    double deadwood_cn;         // dead wood C:N [kgC kgN-1]
    double leaflitr_cn;         // leaf litter C:N [kgC kgN-1]
    double leaflitr_flab;       // leaf litter labile fraction [-]
    double leaflitr_fucel;      // leaf litter unshielded cellulose fraction [-]
    double leaflitr_fscel;      // leaf litter shielded cellulose fraction [-]
    double leaflitr_flig;       // leaf litter lignin fraction [-]
    double frootlitr_flab;      // fine root litter labile fraction [-]
    double frootlitr_fucel;     // fine root litter unshielded cellulose fraction [-]
    double frootlitr_fscel;     // fine root litter shielded cellulose fraction [-]
    double frootlitr_flig;      // fine root litter lignin fraction [-]
    double deadwood_fucel;      // dead wood unshielded cellulose fraction [-]
    double deadwood_fscel;      // dead wood shielded cellulose fraction [-]
    double deadwood_flig;       // dead wood lignin fraction [-]
    double mort_SNSC_abovebiom;   // senescence mortality parameter, above-ground biomass [d-1]
    double mort_SNSC_belowbiom;   // senescence mortality parameter, below-ground biomass [d-1]
    double mort_SNSC_leafphen;    // phenological leaf senescence [d-1]
    double mort_SNSC_to_litter;   // turnover of standing dead biomass to litter [d-1]
    double mort_CnW_to_litter;    // turnover of cut-down non-woody biomass to litter [d-1]
    double GR_ratio;              // growth respiration per unit new carbon [-]
    double denitrif_prop;         // volatilised share of mineralised N [-]
    double bulkN_denitrif_prop_WET;  // denitrified share of surplus mineral N, wet soil [d-1]
    double bulkN_denitrif_prop_DRY;  // denitrified share of surplus mineral N, dry soil [d-1]
    double mobilen_prop;          // dissolved (mobile) share of soil mineral N [-]
    double nfix;                  // nitrogen fixation [kgN m-2 yr-1]
    double maturity_coeff;        // fraction of the season at which roots reach full depth [-]
    std::vector<double> wpm_array;  // yearly whole-plant mortality [yr-1]; empty: none
    std::vector<double> msc_array;  // yearly maximum stomatal conductance [m s-1]; empty: none
    std::vector<double> sgs_array;  // yearly onset day; empty: none
    std::vector<double> egs_array;  // yearly offset day; empty: none
    std::string file_name;          // the path of the EPC file the constants were read from
    double fruit_turnover;        // = leaf_turnover [yr-1]
    double alloc_fruitc_leafc;    // new fruit C : new leaf C [-]
    double fruit_cn;              // fruit C:N [kgC kgN-1]
    double fruitlitr_flab;        // fruit litter labile fraction [-]
    double fruitlitr_fucel;       // fruit litter unshielded cellulose fraction [-]
    double fruitlitr_fscel;       // fruit litter shielded cellulose fraction [-]
    double fruitlitr_flig;        // fruit litter lignin fraction [-]
    double softstem_turnover;     // = leaf_turnover [yr-1]
    double alloc_softstemc_leafc; // new soft stem C : new leaf C [-]
    double softstem_cn;           // soft stem C:N [kgC kgN-1]
    double softstemlitr_flab;     // soft stem litter labile fraction [-]
    double softstemlitr_fucel;    // soft stem litter unshielded cellulose fraction [-]
    double softstemlitr_fscel;    // soft stem litter shielded cellulose fraction [-]
    double softstemlitr_flig;     // soft stem litter lignin fraction [-]
    double storage_MGMmort;       // share of cut storage and transfer pools that dies with them [-]
    double m_soilstress_crit;     // critical soil stress multiplier [-]
    int n_stressdays_crit;        // critical number of water-stress days [d]
    double max_rootzone_depth;    // maximum rooting depth [m]
    double rootdistrib_param;     // shape of the exponential root profile [-]
    double c_param_tsoil;         // depth scaling of the damped soil temperature wave [-]
    double mrpern;                // maintenance respiration per unit N at 20 degC [kgC kgN-1 d-1]
    double rfl1s1;                // respired fraction, litter 1 -> soil 1 [-]
    double rfl2s2;                // respired fraction, litter 2 -> soil 2 [-]
    double rfl4s3;                // respired fraction, litter 4 -> soil 3 [-]
    double rfs1s2;                // respired fraction, soil 1 -> soil 2 [-]
    double rfs2s3;                // respired fraction, soil 2 -> soil 3 [-]
    double rfs3s4;                // respired fraction, soil 3 -> soil 4 [-]
    double kl1_base;              // base decomposition rate, labile litter [d-1]
    double kl2_base;              // base decomposition rate, cellulose litter [d-1]
    double kl4_base;              // base decomposition rate, lignin litter [d-1]
    double ks1_base;              // base decomposition rate, fast soil pool [d-1]
    double ks2_base;              // base decomposition rate, medium soil pool [d-1]
    double ks3_base;              // base decomposition rate, slow soil pool [d-1]
    double ks4_base;              // base decomposition rate, recalcitrant soil pool [d-1]
    double kfrag_base;            // base fragmentation rate of coarse woody debris [d-1]
    double N_pCNR1;               // N2O estimation: C:N term parameter 1
    double N_pCNR2;               // N2O estimation: C:N term parameter 2
    double N_pVWC1;               // N2O estimation: soil water parameter 1
    double N_pVWC2;               // N2O estimation: soil water parameter 2
    double N_pVWC3;               // N2O estimation: soil water parameter 3
    double N_pVWC4;               // N2O estimation: soil water parameter 4
    double N_pTS;                 // N2O estimation: soil temperature parameter
    double C_pBD1;                // CH4 estimation: bulk density parameter 1
    double C_pBD2;                // CH4 estimation: bulk density parameter 2
    double C_pVWC1;               // CH4 estimation: soil water parameter 1
    double C_pVWC2;               // CH4 estimation: soil water parameter 2
    double C_pVWC3;               // CH4 estimation: soil water parameter 3
    double C_pVWC4;               // CH4 estimation: soil water parameter 4
    double C_pTS;                 // CH4 estimation: soil temperature parameter
    std::vector<std::string> yearly_files;  // yearly parameter files found and opened
};

// Atmospheric CO2 (CO2_CONTROL section).
struct co2control_struct {
    int varco2;                        // 0 constant CO2, otherwise yearly values
    double co2ppm;                     // constant CO2 concentration [ppm]
    std::vector<double> co2ppm_array;  // CO2 of each simulation year [ppm]
    std::string file_name;             // the path of the yearly CO2 file read; empty when none
};

// Nitrogen deposition (NDEP_CONTROL section).
struct ndep_control_struct {
    int varndep;                     // 0 constant deposition, otherwise yearly values
    double ndep;                     // constant deposition [kgN m-2 yr-1]
    std::vector<double> ndep_array;  // deposition of each simulation year [kgN m-2 yr-1]
    std::string file_name;           // the path of the yearly deposition file read; empty when none
};

// Management records. Every event quantity is an mgm_array [slot][year].
struct planting_struct {
    int PLT_flag;                  // 0 none, 1 INI events every year, 2 events per year from file
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                      // today's event slot, -1 when none
    int afterPLT;                  // 1 from a planting day until the next harvest day
    mgm_array PLTdays_array;       // planting year days
    mgm_array seed_quantity_array; // seed quantity (divided by 1000 when used)
    mgm_array seed_carbon_array;   // carbon content of the seed [%]
    mgm_array utiliz_coeff_array;  // share of the seed used by the plant [%]
};

struct thinning_struct {
    int THN_flag;                       // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                           // today's event slot, -1 when none
    mgm_array THNdays_array;            // thinning year days
    mgm_array thinning_rate_array;      // share of every plant pool cut [-]
    mgm_array transpcoeff_woody_array;  // cut stem wood and standing dead taken off site [%]
    mgm_array transpcoeff_nwoody_array; // cut leaves and fruit taken off site [%]
};

struct mowing_struct {
    int MOW_flag;                     // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                         // today's event slot, -1 when none
    int fixday_or_fixLAI_flag;        // 0 mow on event days; otherwise whenever LAI > fixLAI_befMOW
    double fixLAI_befMOW;             // LAI that triggers mowing [m2 m-2]
    double fixLAI_aftMOW;             // LAI left after mowing [m2 m-2]
    mgm_array MOWdays_array;          // mowing year days
    mgm_array LAI_limit_array;        // LAI left after mowing on an event day [m2 m-2]
    mgm_array transport_coeff_array;  // cut material taken off site [%]
};

struct grazing_struct {
    int GRZ_flag;                        // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                            // today's grazing period slot, -1 when none
    mgm_array trampling_effect;          // trampling multiplier of the period [-]
    mgm_array GRZ_start_array;           // first year day of each grazing period
    mgm_array GRZ_end_array;             // last year day of each grazing period
    mgm_array weight_LSU;                // weight of one livestock unit [kg]
    mgm_array stocking_rate_array;       // livestock units per hectare
    mgm_array DMintake_array;            // daily dry-matter intake of one livestock unit [kg d-1]
    mgm_array prop_DMintake2excr_array;  // eaten dry matter excreted [%]
    mgm_array prop_excr2litter_array;    // excrement entering the litter [%]
    mgm_array DM_Ccontent_array;         // carbon content of the dry matter [%]
    mgm_array EXCR_Ncontent_array;       // nitrogen content of the excrement [%]
    mgm_array EXCR_Ccontent_array;       // carbon content of the excrement [%]
    double trampleff_act;                // trampling multiplier of the current period [-]
    mgm_array Nexrate;                   // nitrogen excretion rate
    mgm_array EFman_N2O;                 // N2O emission factor of manure
    mgm_array EFman_CH4;                 // yearly CH4 emission factor of manure
    mgm_array EFfer_CH4;                 // yearly CH4 emission factor of enteric fermentation
};

struct harvesting_struct {
    int HRV_flag;                     // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                         // today's event slot, -1 when none
    mgm_array HRVdays_array;          // harvest year days
    mgm_array snag_array;             // soft-stem carbon left standing [kgC m-2]
    mgm_array transport_coeff_array;  // cut leaves, soft stem and standing dead taken off site [%]
    int afterHRV;                     // 1 from a harvest day until the next planting day
};

struct ploughing_struct {
    int PLG_flag;                   // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                       // today's event slot, -1 when none
    mgm_array PLGdays_array;        // ploughing year days
    mgm_array PLGdepths_array;      // depth class: 1 layer 0, 2 layers 0-1, 3 layers 0-2
    mgm_array dissolv_coeff_array;  // daily fraction of the ploughing pool released [d-1]
    double PLG_pool_litr1c;         // ploughed carbon waiting for litter pool 1 [kgC m-2]
    double PLG_pool_litr2c;         // ... litter pool 2 [kgC m-2]
    double PLG_pool_litr3c;         // ... litter pool 3 [kgC m-2]
    double PLG_pool_litr4c;         // ... litter pool 4 [kgC m-2]
    double PLG_pool_litr1n;         // ploughed nitrogen waiting for litter pool 1 [kgN m-2]
    double PLG_pool_litr2n;         // ... litter pool 2 [kgN m-2]
    double PLG_pool_litr3n;         // ... litter pool 3 [kgN m-2]
    double PLG_pool_litr4n;         // ... litter pool 4 [kgN m-2]
    double DC_act;                  // release fraction of the latest ploughing [d-1]
};

struct fertilizing_struct {
    int FRZ_flag;                   // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                       // today's event slot, -1 when none
    double FRZ_pool_act;            // fertilizer on the surface, not yet dissolved [kg m-2]
    mgm_array FRZdays_array;        // application year days
    mgm_array fertilizer_array;     // amount applied [kg ha-1]
    mgm_array Ncontent_array;       // nitrate nitrogen content [%]
    mgm_array NH3content_array;     // ammonium nitrogen content [%]
    mgm_array Ccontent_array;       // carbon content [%]
    mgm_array litr_flab_array;      // organic part to litter pool 1 [%]
    mgm_array litr_fucel_array;     // organic part to litter pool 2 [%]
    mgm_array litr_fscel_array;     // organic part to litter pool 3 [%]
    mgm_array litr_flig_array;      // organic part to litter pool 4 [%]
    mgm_array dissolv_coeff_array;  // daily dissolved fraction of the pool [d-1]
    mgm_array utiliz_coeff_array;   // dissolved fertilizer reaching the soil [%]
    mgm_array EFfert_N2O;           // yearly N2O emission factor
    double DC_act;                  // dissolved fraction of the latest application [d-1]
    double UC_act;                  // utilised fraction [-]
    double Ncontent_act;            // nitrate fraction [-]
    double NH3content_act;          // ammonium fraction [-]
    double Ccontent_act;            // carbon fraction [-]
    double flab_act;                // litter pool 1 fraction [-]
    double fucel_act;               // litter pool 2 fraction [-]
    double fscel_act;               // litter pool 3 fraction [-]
    double flig_act;                // litter pool 4 fraction [-]
    double EFf_N2O_act;             // N2O emission factor per day
};

struct irrigation_struct {
    int IRG_flag;                 // event flag
    std::string event_file;        // the path of the event file read (flag 2); empty otherwise
    int mgmd;                     // today's event slot, -1 when none
    mgm_array IRGdays_array;      // irrigation year days
    mgm_array IRGquantity_array;  // irrigation water [kg m-2]
};

// End state of a run carried into the next one (the restart file). Every
// field has the meaning of the same-named state or ecophysiological
// variable; the file layout is fixed (RESTART_RECORD_SIZE bytes,
// little-endian, written field by field).
struct restart_data_struct {
    double soilw[N_SOILLAYERS];
    double snoww;
    double canopyw;
    double leafc, leafc_storage, leafc_transfer;
    double frootc, frootc_storage, frootc_transfer;
    double livestemc, livestemc_storage, livestemc_transfer;
    double deadstemc, deadstemc_storage, deadstemc_transfer;
    double livecrootc, livecrootc_storage, livecrootc_transfer;
    double deadcrootc, deadcrootc_storage, deadcrootc_transfer;
    double gresp_storage, gresp_transfer;
    double cwdc;
    double litr1c, litr2c, litr3c, litr4c;
    double litr1c_STDB, litr2c_STDB, litr3c_STDB, litr4c_STDB;
    double litr1c_strg_HRV, litr2c_strg_HRV, litr3c_strg_HRV, litr4c_strg_HRV;
    double litr1c_strg_MOW, litr2c_strg_MOW, litr3c_strg_MOW, litr4c_strg_MOW;
    double litr1c_strg_THN, litr2c_strg_THN, litr3c_strg_THN, litr4c_strg_THN;
    double litr_aboveground, litr_belowground;
    double soil1c, soil2c, soil3c, soil4c;
    double cpool;
    double leafn, leafn_storage, leafn_transfer;
    double frootn, frootn_storage, frootn_transfer;
    double livestemn, livestemn_storage, livestemn_transfer;
    double deadstemn, deadstemn_storage, deadstemn_transfer;
    double livecrootn, livecrootn_storage, livecrootn_transfer;
    double deadcrootn, deadcrootn_storage, deadcrootn_transfer;
    double cwdn;
    double litr1n, litr2n, litr3n, litr4n;
    double litr1n_STDB, litr2n_STDB, litr3n_STDB, litr4n_STDB;
    double litr1n_strg_HRV, litr2n_strg_HRV, litr3n_strg_HRV, litr4n_strg_HRV;
    double litr1n_strg_MOW, litr2n_strg_MOW, litr3n_strg_MOW, litr4n_strg_MOW;
    double litr1n_strg_THN, litr2n_strg_THN, litr3n_strg_THN, litr4n_strg_THN;
    double CTDBc;
    double soil1n, soil2n, soil3n, soil4n;
    double retransn;
    double npool;
    double day_leafc_litfall_increment, day_frootc_litfall_increment;
    double day_livestemc_turnover_increment, day_livecrootc_turnover_increment;
    double annmax_leafc, annmax_frootc, annmax_livestemc, annmax_livecrootc;
    double dsr;
    int metyr;  // met year at which the next run continues (4 bytes of padding follow in the file)
    double sminn[N_SOILLAYERS];
    double fruitc, fruitc_storage, fruitc_transfer;
    double fruitn, fruitn_storage, fruitn_transfer;
    double day_fruitc_litfall_increment;
    double annmax_fruitc;
    double softstemc, softstemc_storage, softstemc_transfer;
    double softstemn, softstemn_storage, softstemn_transfer;
    double day_softstemc_litfall_increment;
    double annmax_softstemc;
    // Not part of the stored record: the file it was read from, for messages.
    char source_name[128];
};

constexpr int RESTART_RECORD_SIZE = 1088;  // bytes of the restart file
