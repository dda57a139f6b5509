// The regression cases. A case is one row of the table below plus, when it
// needs files of its own, the folder tests/regression/inputs/<case name>/
// (copied over the shared inputs of tests/data). Its references are made by
// scripts/regen-references.
#include "regression_case.h"

namespace pvreg {

const std::vector<OutputCode>& daily_codes()
{
    static const std::vector<OutputCode> codes = {
        // weather as the run sees it, and the light absorbed
        {0, "prcp"}, {7, "vpd"}, {8, "swavgfd"}, {16, "GDD"}, {18, "co2"}, {9, "swabs"},
        // water
        {20, "soilw_SUM"}, {21, "snoww"}, {22, "canopyw"}, {24, "runoff_snk"}, {29, "deeppercolation_snk"},
        {32, "groundwater_src"}, {34, "evapotransp"}, {41, "snoww_to_soilw"},
        {42, "soilw_evap"}, {43, "soilw_trans_SUM"}, {546, "vwc[0]"}, {549, "vwc[3]"}, {515, "psi_avg"},
        // canopy and photosynthesis
        {509, "proj_lai"}, {519, "gl_t_wv_sun"}, {521, "assim_sun"}, {530, "m_soilstress"},
        {553, "n_limitation"}, {190, "psnsun_to_cpool"}, {191, "psnshade_to_cpool"},
        // carbon fluxes
        {624, "daily_mr"}, {625, "daily_gr"}, {626, "daily_hr"}, {620, "daily_npp"}, {622, "daily_nee"},
        {619, "daily_nbp"}, {640, "daily_litfallc"},
        // carbon pools
        {50, "leafc"}, {53, "frootc"}, {59, "deadstemc"}, {100, "fruitc"}, {103, "softstemc"}, {70, "cwdc"},
        {71, "litr1c"}, {78, "soil4c"}, {636, "vegc"}, {638, "soilc"},
        // nitrogen
        {280, "leafn"}, {307, "sminn_RZ"}, {309, "npool"}, {639, "soiln"}, {406, "ndep_to_sminn"},
        {407, "nfix_to_sminn"}, {312, "nleached_snk"}, {313, "nvol_snk"}, {528, "daily_net_nmin"},
        {461, "N2O_flux_soil"},
        // soil temperature and phenology
        {6, "tsoil_avg"}, {651, "tsoil[0]"}, {658, "tsoil_surface"}, {480, "remdays_curgrowth"},
    };
    return codes;
}

const std::vector<OutputCode>& annual_codes()
{
    static const std::vector<OutputCode> codes = {
        {638, "soilc"}, {636, "vegc"}, {637, "litrc"}, {639, "soiln"}, {631, "cum_gpp"},
        {650, "cum_ET"}, {545, "ytd_maxplai"}, {307, "sminn_RZ"},
    };
    return codes;
}

namespace {

// A normal run of two years from a stand that is already established: a
// full first-year canopy and wood, litter and soil organic matter.
std::vector<Edit> established(bool woody, std::vector<Edit> more = {})
{
    std::vector<Edit> e = {
        {"first-year maximum leaf carbon", woody ? "0.2" : "0.1", ""},
        {"first-year maximum stem carbon", woody ? "4.0" : "0.0", ""},
        {"coarse woody debris carbon", woody ? "0.5" : "0.0", ""},
        {"labile litter carbon", "0.02", ""},
        {"unshielded cellulose litter carbon", "0.1", ""},
        {"shielded cellulose litter carbon", "0.05", ""},
        {"lignin litter carbon", "0.1", ""},
        {"fast soil organic matter carbon", "0.02", ""},
        {"medium soil organic matter carbon", "0.2", ""},
        {"slow soil organic matter carbon", "2.0", ""},
        {"recalcitrant soil organic matter carbon", "6.0", ""},
        {"labile litter nitrogen", "0.0005", ""},
        {"mineral nitrogen of the root zone", "0.004", ""},
    };
    e.insert(e.end(), more.begin(), more.end());
    return e;
}

}  // namespace

const std::vector<RegressionCase>& regression_cases()
{
    static const std::vector<RegressionCase> cases = {
        // Deciduous forest: tipping bucket, logarithmic soil temperature
        // profile, user-defined onset and offset days.
        {"deciduous_tipping", "deciduous_forest", "deciduous_forest", {}, {{"normal", "normal", established(true)}}},

        // Deciduous forest: Richards equation, damped annual temperature
        // wave, onset and offset from the climate rule of woody plants.
        {"deciduous_richards_woody_rule",
         "deciduous_forest",
         "deciduous_forest",
         {{"soil hydrology method", "0", ""}, {"soil temperature method", "1", ""}, {"phenology flag", "1", ""}},
         {{"normal", "normal", established(true)}}},

        // Evergreen forest: tipping bucket without diffusion.
        {"evergreen_no_diffusion",
         "evergreen_forest",
         "evergreen_forest",
         {{"soil hydrology method", "2", ""}},
         {{"normal", "normal", established(true)}}},

        // C3 grassland: the growing season index, tipping bucket, damped
        // temperature wave.
        {"grassland_gsi",
         "grassland",
         "grassland",
         {{"phenology flag", "1", ""}, {"soil temperature method", "1", ""}},
         {{"normal", "normal", established(false, {{"1: onset and offset days from the growing season index", "1", ""}})}}},

        // C3 grassland: the climate rule of grasses, Richards equation.
        {"grassland_grass_rule",
         "grassland",
         "grassland",
         {{"phenology flag", "1", ""}, {"soil hydrology method", "0", ""}},
         {{"normal", "normal", established(false)}}},

        // C4 crop without management (it regrows from its reserves every
        // year), user-defined onset and offset days.
        {"c4_crop", "grassland", "c4_crop", {}, {{"normal", "normal", established(false)}}},

        // Irrigated grain maize under the crop example's calendar, three
        // years (the third on the first met year again) from an established
        // stand: ammonium nitrate in two dressings, sowing, five
        // irrigations, a grain harvest leaving the stover, autumn ploughing.
        {"managed_crop",
         "grassland",
         "c4_crop",
         {},
         {{"normal", "normal",
           established(false, {{"simulation years", "3", ""},
                               {"planting flag", "1", ""},
                               {"planting days of the year", "120", ""},
                               {"seed quantity", "2.25", ""},
                               {"seed carbon content", "45", ""},
                               {"share of the seed used by the plant", "100", ""},
                               {"harvesting flag", "1", ""},
                               {"harvest days of the year", "255", ""},
                               {"soft-stem carbon left standing", "0.02", ""},
                               {"ploughing flag", "1", ""},
                               {"ploughing days of the year", "300", ""},
                               {"depth class", "2", ""},
                               {"daily release of the ploughed material", "0.05", ""},
                               {"fertilizing flag", "1", ""},
                               {"application days of the year", "110 165", ""},
                               {"amount of fertilizer", "150 440", ""},
                               {"nitrate nitrogen content", "17 17", ""},
                               {"ammonium nitrogen content", "17 17", ""},
                               {"organic part to the labile litter", "100 100", ""},
                               {"daily dissolved fraction", "0.1 0.1", ""},
                               {"dissolved fertilizer reaching the soil", "90 90", ""},
                               {"N2O emission factor of the fertilizer", "0.01 0.01", ""},
                               {"irrigation flag", "1", ""},
                               {"irrigation days of the year", "170 185 200 215 230", ""},
                               {"irrigation water", "25 25 25 25 25", ""}})}}},

        // Deciduous forest over a seasonal water table (groundwater_normal.txt).
        // Grazed grassland: one period in the first year, two in the second,
        // trampling twice (then one and a half times) the standing dead
        // biomass's fall. Event file and EPC file of its own.
        {"grazed_grassland",
         "grassland",
         "grassland",
         {},
         {{"normal", "normal", established(false, {{"grazing flag", "grazing.txt", ""}})}}},

        // Mown grassland on event days: twice in the first year down to a
        // leaf area of 1, once in the second down to 0.5.
        {"mown_grassland",
         "grassland",
         "grassland",
         {},
         {{"normal", "normal", established(false, {{"mowing flag", "mowing.txt", ""}})}}},

        // Thinned deciduous forest: a tenth of every plant pool cut in the
        // first summer, a fifth in the second spring, most stem wood taken
        // away.
        {"thinned_forest",
         "deciduous_forest",
         "deciduous_forest",
         {},
         {{"normal", "normal", established(true, {{"thinning flag", "thinning.txt", ""}})}}},

        {"groundwater", "deciduous_forest", "deciduous_forest", {}, {{"normal", "normal", established(true)}}},

        // Evergreen forest under a climate-change scenario, with the
        // acclimation of photosynthesis and respiration and the CO2 effect
        // on stomatal conductance.
        {"climate_change",
         "evergreen_forest",
         "evergreen_forest",
         {{"acclimation flag", "3", ""}, {"CO2 effect on stomatal conductance", "1", ""}},
         {{"normal", "normal",
           established(true, {{"added to every daily maximum temperature", "2.0", ""},
                              {"added to every daily minimum temperature", "1.0", ""},
                              {"factor of the daily precipitation", "0.85", ""},
                              {"factor of the daily vapour pressure deficit", "1.1", ""},
                              {"factor of the daily shortwave radiation", "1.05", ""}})}}},

        // Deciduous forest at a southern site (the seasons half a year later).
        {"southern_site",
         "deciduous_forest",
         "deciduous_forest",
         {},
         {{"normal", "normal",
           established(true, {{"daily weather file", "southern_2yr.mtc", ""}, {"latitude", "-36.0133", ""}})}}},

        // Evergreen forest at a cold upland site: snow lies deeper than the
        // snow cover limit on some days and stops photosynthesis.
        {"snowy_site",
         "evergreen_forest",
         "evergreen_forest",
         {},
         {{"normal", "normal",
           established(true, {{"daily weather file", "snowy_2yr.mtc", ""},
                              {"elevation", "1500", ""},
                              {"mean annual air temperature", "5.5", ""}})}}},

        // Grassland restart chain: a one-year normal run writes its end
        // state; the next run continues it in the second met year.
        {"grassland_restart_chain",
         "grassland",
         "grassland",
         {},
         {{"first", "normal",
           established(false, {{"simulation years", "1", ""},
                               {"1: write the end state to the restart file below", "1", ""}})},
          {"second", "normal",
           {{"1: start from the restart file below", "1", ""},
            {"1: continue the weather years where the restart file left them", "1", ""},
            {"calendar year of the first simulation year", "2001", ""}}}}},

        // Deciduous forest: the shortest spinup the steady-state search
        // allows on two met years (one cycle of three 100-year blocks), a
        // transient run of three years with yearly CO2 and N deposition,
        // both over a seasonal water table (groundwater_spinup.txt), then a
        // normal run from its restart file with yearly CO2 and N deposition
        // of its own.
        {"spinup_transient_restart",
         "deciduous_forest",
         "deciduous_forest",
         {},
         {{"spinup", "spinup",
           {{"maximum number of spinup years", "300", ""},
            {"simulation years", "3", ""},
            {"0: constant CO2; 1: yearly values", "1", ""},
            {"yearly CO2 file", "co2_transient.txt", ""},
            {"0: constant deposition; 1: yearly values", "1", ""},
            {"yearly deposition file", "ndep_transient.txt", ""}}},
          {"normal", "normal",
           {{"1: start from the restart file below", "1", ""},
            {"calendar year of the first simulation year", "2003", ""},
            {"0: constant CO2; 1: yearly values", "1", ""},
            {"yearly CO2 file", "co2_normal.txt", ""},
            {"0: constant deposition; 1: yearly values", "1", ""},
            {"yearly deposition file", "ndep_normal.txt", ""}}}},
         true},
    };
    return cases;
}

}  // namespace pvreg
