// The historical set-up of a new site: the bundled CO2 record and
// N-deposition history, and the yearly and event files of the spinup run's
// transient phase made from them.
#pragma once

#include <map>
#include <string>

// The stand age a woody plant type gets unless one is asked for [years]:
// the towers' and managed forests' typical age (docs/decisions.md).
constexpr int DEFAULT_STAND_AGE = 60;

// The historical set-up asked for.
struct site_history_options_struct {
    int start_year = 1850;  // first year of the transient phase (0: none; the spinup ends at the first weather year)
    int stand_age = DEFAULT_STAND_AGE;  // years from the planting of the stand to the first weather year (0: none)
    // The stand age is the default one: it applies to woody plant types
    // whose historical period holds it and is left out, with a note, where
    // it does not; a stand age asked for is refused there.
    bool stand_age_default = true;
    double ndep = 0.0008;   // present nitrogen deposition of the site [kgN m-2 yr-1]
};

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
    int stand_age;         // stand age of the history written (0: none)
    std::string note;      // what the summary should add (CO2 continued past the record, a stand age left out)
};
// The CO2 of a year is the record's (continued past its last year at the
// mean growth of its last ten years); the deposition of a year is the
// present one scaled by the index of that year over the index of the first
// weather year.
int site_history(const site_history_options_struct* opt, int first_year, int metyears, bool woody, double lat,
                 site_history_struct* h);
