// The historical set-up of a new site: the yearly CO2 and N-deposition files
// of the transient phase that carries the spun-up ecosystem from the first
// historical year to the first weather year, the yearly CO2 file of the
// normal run, and an optional stand history (a clear-cut and a planting)
// given as the event files of that transient phase.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "base/message.h"
#include "metimport/site_history.h"

namespace {

constexpr int TREND_YEARS = 10;  // the record is continued at its mean growth over its last ten years

// Stand history: a clear-cut of the whole stand on a winter day, the
// site left fallow for two years, then planting in spring. The evergreen
// canopy's litterfall follows the largest leaf carbon of the year before
// (annual rates), so a stand planted in the year after the cut would shed
// the felled stand's litter; two years clear that memory.
constexpr int FALLOW_YEARS = 2;
constexpr int CUT_DAY_NORTH = 15, PLANT_DAY_NORTH = 120;   // 16 January, 1 May (0-based days)
constexpr int CUT_DAY_SOUTH = 197, PLANT_DAY_SOUTH = 303;  // 17 July, 31 October
constexpr double CUT_SHARE = 1.0;        // every plant pool is cut
constexpr double STEM_WOOD_AWAY = 90.0;  // % of the felled stem wood taken off the site, the rest left as residue
// Planting stock: about 2500 seedlings ha-1 of 40 g dry matter, 50 % carbon.
constexpr double SEED_QUANTITY = 10.0;   // [g m-2]
constexpr double SEED_CARBON = 50.0;     // [%]

std::string pair_line(int year, double value, const char* format)
{
    char v[64];
    std::snprintf(v, sizeof v, format, value);
    return std::to_string(year) + " " + v + "\n";
}

// Seven event slots of one simulation year: the first holds `value` in
// the event's year, every other slot (and every other year) `unused`.
std::string event_block(const char* header, int years, int event_year, double value, double unused)
{
    std::string s = std::string(header) + ", one line of 7 event slots a simulation year\n";
    char slot[32], rest[32];
    std::snprintf(rest, sizeof rest, "%g", unused);
    for (int y = 0; y < years; ++y) {
        std::snprintf(slot, sizeof slot, "%g", y == event_year ? value : unused);
        s += slot;
        for (int k = 1; k < 7; ++k) s += std::string(" ") + rest;
        s += "\n";
    }
    return s;
}

}  // namespace

int parse_year_record(const std::string& text, const std::string& name, std::map<int, double>* record)
{
    std::istringstream in(text);
    std::string line;
    int n = 0, previous = 0;
    record->clear();
    while (std::getline(in, line)) {
        ++n;
        std::istringstream l(line);
        std::string ytok, vtok, extra;
        if (!(l >> ytok)) continue;
        char* end = nullptr;
        errno = 0;
        const long year = std::strtol(ytok.c_str(), &end, 10);
        bool ok = end != ytok.c_str() && *end == '\0' && errno == 0 && year > 0 && year < 100000;
        double value = 0;
        if (ok && (l >> vtok)) {
            value = std::strtod(vtok.c_str(), &end);
            ok = end != vtok.c_str() && *end == '\0' && std::isfinite(value) && value >= 0 && !(l >> extra);
        } else {
            ok = false;
        }
        if (!ok || (!record->empty() && year != previous + 1)) {
            msg_printf("Error in %s, line %d: '%s' is not a pair of the next year and a value\n", name.c_str(), n,
                       line.c_str());
            return 1;
        }
        (*record)[static_cast<int>(year)] = value;
        previous = static_cast<int>(year);
    }
    if (record->size() < static_cast<std::size_t>(TREND_YEARS)) {
        msg_printf("Error in %s: fewer than %d years\n", name.c_str(), TREND_YEARS);
        return 1;
    }
    return 0;
}

int site_history(const site_history_options_struct* opt, int first_year, int metyears, bool woody, double lat,
                 site_history_struct* h)
{
    std::map<int, double> co2, index;
    if (parse_year_record(bundled_co2_record(), "the bundled CO2 record", &co2) ||
        parse_year_record(bundled_ndep_index(), "the bundled N-deposition history", &index))
        return 1;
    const int first_record = co2.begin()->first, last_record = co2.rbegin()->first;
    const double trend = (co2.at(last_record) - co2.at(last_record - TREND_YEARS + 1)) / (TREND_YEARS - 1);
    auto co2_of = [&](int y) {
        if (y < first_record) return co2.at(first_record);
        if (y > last_record) return co2.at(last_record) + trend * (y - last_record);
        return co2.at(y);
    };
    auto index_of = [&](int y) {
        if (y < index.begin()->first) return index.begin()->second;
        if (y > index.rbegin()->first) return index.rbegin()->second;
        return index.at(y);
    };

    *h = site_history_struct{};
    if (!(opt->ndep >= 0) || !std::isfinite(opt->ndep)) {
        msg_printf("Error: the present nitrogen deposition %g kgN m-2 yr-1 must be a number of at least 0\n",
                   opt->ndep);
        return 1;
    }
    const bool history = opt->start_year != 0;
    if (history && opt->start_year < first_record) {
        msg_printf("Error: the historical period cannot start in %d: the bundled CO2 record starts in %d\n",
                   opt->start_year, first_record);
        return 1;
    }
    h->start_year = history ? opt->start_year : first_year;
    h->transient_years = history ? std::max(0, first_year - opt->start_year) : 0;
    int stand_age = opt->stand_age;
    if (stand_age != 0 && opt->stand_age_default) {
        // The default stand history where it fits; otherwise none, and a
        // woody stand says why.
        if (!woody) {
            stand_age = 0;
        } else if (stand_age + FALLOW_YEARS > h->transient_years) {
            char note[256];
            std::snprintf(note, sizeof note,
                          "no stand history: the default stand age of %d years needs a historical period of at "
                          "least %d years; it has %d\n",
                          stand_age, stand_age + FALLOW_YEARS, h->transient_years);
            h->note += note;
            stand_age = 0;
        }
    }
    h->stand_age = stand_age;
    if (stand_age != 0) {
        if (!woody) {
            msg_printf("Error: --stand-age applies to woody plant types; this plant type is not woody\n");
            return 1;
        }
        if (stand_age < 1 || stand_age + FALLOW_YEARS > h->transient_years) {
            msg_printf("Error: a stand age of %d years needs a historical period of at least %d years (the "
                       "clear-cut lies %d years before the planting); it has %d (%d to %d)\n",
                       stand_age, stand_age + FALLOW_YEARS, FALLOW_YEARS, h->transient_years,
                       h->start_year, first_year - 1);
            return 1;
        }
    }

    // The spinup runs under the constant values of the first historical
    // year (of the first weather year without a historical period).
    h->co2_spinup = co2_of(h->start_year);
    h->ndep_spinup = opt->ndep * index_of(h->start_year) / index_of(first_year);
    h->co2_first = co2_of(first_year);
    h->ndep = opt->ndep;
    for (int y = h->start_year; y < first_year && h->transient_years > 0; ++y) {
        h->co2_transient += pair_line(y, co2_of(y), "%.2f");
        h->ndep_transient += pair_line(y, opt->ndep * index_of(y) / index_of(first_year), "%.7f");
    }
    for (int y = first_year; y < first_year + metyears; ++y) h->co2_normal += pair_line(y, co2_of(y), "%.2f");
    const int last_year = std::max(first_year + metyears - 1, h->start_year);
    if (last_year > last_record) {
        char note[256];
        std::snprintf(note, sizeof note,
                      "CO2 of %d-%d continued past the bundled record (to %d) at its mean growth of %.2f ppm a "
                      "year\n",
                      std::max(last_record + 1, h->start_year), last_year, last_record, trend);
        h->note += note;
    }

    if (stand_age != 0) {
        const int plant_year = h->transient_years - stand_age;
        const int cut_year = plant_year - FALLOW_YEARS;
        const bool south = lat < 0;
        h->thinning_events = event_block("thinning_days  thinning days of the year", h->transient_years, cut_year,
                                         south ? CUT_DAY_SOUTH : CUT_DAY_NORTH, -1) +
                             event_block("thinning_rate  share of every plant pool cut [0-1]", h->transient_years,
                                         cut_year, CUT_SHARE, 0) +
                             event_block("thinning_wood_away  cut stem wood taken off the site [%]",
                                         h->transient_years, cut_year, STEM_WOOD_AWAY, 0) +
                             event_block("thinning_leaves_away  cut leaves and fruit taken off the site [%]",
                                         h->transient_years, cut_year, 0, 0);
        h->planting_events =
            event_block("planting_days  planting days of the year", h->transient_years, plant_year,
                        south ? PLANT_DAY_SOUTH : PLANT_DAY_NORTH, -1) +
            event_block("planting_seed  seed quantity [g m-2]", h->transient_years, plant_year, SEED_QUANTITY, 0) +
            event_block("planting_seedc  seed carbon content [%]", h->transient_years, plant_year, SEED_CARBON, 0) +
            event_block("planting_used  share of the seed used by the plant [%]", h->transient_years, plant_year,
                        100, 0);
        h->cut_year = h->start_year + cut_year;
        h->plant_year = h->start_year + plant_year;
    }
    return 0;
}
