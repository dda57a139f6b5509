// The met file of a run: header lines, then one record a day of year, day
// of the year, tmax, tmin, tday (degC), prcp (cm), vpd (Pa), swavgfd (W m-2)
// and dayl (s), in the fixed columns of the bundled weather file.
#include "metimport/met_file.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/calendar.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "base/text_io.h"
#include "inputs/inputs.h"
#include "metimport/import_messages.h"

namespace {

constexpr const char* COLUMN_LINE =
    "year yday tmax(degC) tmin(degC) tday(degC) prcp(cm) vpd(Pa) swavgfd(W/m2) dayl(s)";

// Splits a line at blanks.
std::vector<std::string> tokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> t;
    std::string w;
    while (in >> w) t.push_back(w);
    return t;
}

// The site line "site lat 36.0133 lon -84.2625 elev 279": keys with their values.
void parse_site_line(const std::vector<std::string>& t, met_series_struct* met)
{
    for (std::size_t i = 1; i + 1 < t.size(); i += 2) {
        double v;
        if (!number_parse(t[i + 1], &v)) return;
        if (t[i] == "lat") met->lat = v;
        else if (t[i] == "lon") met->lon = v;
        else if (t[i] == "elev") met->elev = v;
        else return;
    }
}

// The fixed columns of a record: %4d%4d%8.2f%8.2f%8.2f%8.3f%9.2f%8.2f%10.2f.
constexpr int RECORD_WIDTH = 4 + 4 + 8 + 8 + 8 + 8 + 9 + 8 + 10;

// What the model refuses in a met record (docs/decisions.md), and what
// would not fit the record's fixed columns: a number must leave at least
// one blank before it in its column, or it runs into its neighbour and the
// model reads two numbers as one (prcp 9999.900 in %8.3f fills all eight
// characters).
struct day_bound {
    const char* name;
    double met_day_struct::*field;
    double lo, hi;
    const char* unit;
    const char* why;
};
constexpr day_bound DAY_BOUNDS[] = {
    {"tmax", &met_day_struct::tmax, -90, 70, "degC", "the air temperatures the model takes"},
    {"tmin", &met_day_struct::tmin, -90, 70, "degC", "the air temperatures the model takes"},
    {"tday", &met_day_struct::tday, -90, 70, "degC", "the air temperatures the model takes"},
    {"prcp", &met_day_struct::prcp, 0, 999.999, "cm", "what the column's 8 characters hold with a blank before"},
    {"vpd", &met_day_struct::vpd, 0, 99999.99, "Pa", "what the column's 9 characters hold with a blank before"},
    {"swavgfd", &met_day_struct::swavgfd, 0, 1500, "W m-2", "the shortwave radiation the model takes"},
    {"dayl", &met_day_struct::dayl, 0, 86400, "s", "the length of a day"},
};

int check_day(const std::string& source, const met_day_struct& d)
{
    if (d.year < 0 || d.year > 9999 || d.yday < 1 || d.yday > CALENDAR_YEAR_DAYS) {
        msg_printf("Error: %s: day %d of year %d is no day of a year 0 to 9999; nothing is written\n", source.c_str(),
                   d.yday, d.year);
        return 1;
    }
    for (const day_bound& b : DAY_BOUNDS) {
        const double v = d.*b.field;
        if (v >= b.lo && v <= b.hi) continue;
        msg_printf("Error: %s: day %d of %d: %s %g %s is outside %.10g to %.10g %s, %s; nothing is written\n",
                   source.c_str(), d.yday, d.year, b.name, v, b.unit, b.lo, b.hi, b.unit, b.why);
        return 1;
    }
    return 0;
}

}  // namespace

int met_whole_years(const met_series_struct* met, const std::string& name)
{
    const std::size_t n = met->days.size();
    // The test for n == 0 must come first, since front() and back() are undefined on an empty
    // vector. Only the count and the two end days are looked at, not the days between.
    if (n == 0 || n % 365 != 0 || met->days.front().yday != 1 || met->days.back().yday != 365) {
        msg_printf("%s: the weather runs from day %d of %d to day %d of %d (%zu days); the met file needs whole "
                   "years of 365 days, from day 1 to day 365\n",
                   name.c_str(), n ? met->days.front().yday : 0, n ? met->days.front().year : 0,
                   n ? met->days.back().yday : 0, n ? met->days.back().year : 0, n);
        return 1;
    }
    return 0;
}

int met_file_text(const met_series_struct* met, std::string* text)
{
    if (met_whole_years(met, met->source)) return 1;
    // The site line as the model's site section takes it (its elevation
    // bounds, docs/decisions.md).
    if (!(met->lat >= -90 && met->lat <= 90) || !(met->elev >= SITE_ELEV_MIN && met->elev <= SITE_ELEV_MAX) ||
        !(std::isnan(met->lon) || (met->lon >= -180 && met->lon <= 180))) {
        msg_printf("Error: %s: the site at latitude %g, longitude %g, elevation %g m is outside -90 to 90 degrees, "
                   "-180 to 180 degrees, %g to %g m; nothing is written\n",
                   met->source.c_str(), met->lat, met->lon, met->elev, SITE_ELEV_MIN, SITE_ELEV_MAX);
        return 1;
    }
    std::string s = met->source + "\n";
    s += "site lat " + metimport::short_number(met->lat);
    if (!std::isnan(met->lon)) s += " lon " + metimport::short_number(met->lon);
    s += " elev " + metimport::short_number(met->elev) + "\n";
    s += std::string(DAYMET_CALENDAR_LINE) + "\n" + COLUMN_LINE + "\n";
    char line[512];
    for (const met_day_struct& d : met->days) {
        if (check_day(met->source, d)) return 1;
        const int n = std::snprintf(line, sizeof line, "%4d%4d%8.2f%8.2f%8.2f%8.3f%9.2f%8.2f%10.2f\n", d.year, d.yday,
                                    d.tmax, d.tmin, d.tday, d.prcp, d.vpd, d.swavgfd, d.dayl);
        if (n != RECORD_WIDTH + 1) {
            msg_printf("Error: %s: day %d of %d does not fit the met file's fixed columns (%s); nothing is "
                       "written\n",
                       met->source.c_str(), d.yday, d.year, line);
            return 1;
        }
        s += line;
    }
    *text = std::move(s);
    return 0;
}

int met_file_write(const std::string& path, const met_series_struct* met)
{
    std::string text;
    // The whole text is built first, so a series that is not whole years fails before the path is
    // touched.
    if (met_file_text(met, &text)) return 1;
    return write_file_atomic(path, text);
}

int met_file_read(const std::string& path, met_series_struct* met, int* nhead)
{
    std::FILE* f = metimport::open_input(path);
    if (f == nullptr) return 1;
    met->days.clear();
    met->lat = met->lon = met->elev = NAN;
    met->source.clear();
    *nhead = 0;
    std::string line;
    long lineno = 0;
    int ok = 1;
    while (ok && read_line(f, &line)) {
        ++lineno;
        const std::vector<std::string> t = tokens(line);
        if (t.empty()) {
            // the model passes over blank lines: they are no header lines
            continue;
        }
        double v[9];
        bool record = t.size() == 9;
        for (int i = 0; i < 9 && record; ++i) record = number_parse(t[i], &v[i]);
        // a header line starts with a word; a line starting with two numbers is a broken record
        double first_two[2];
        const bool numbered = t.size() >= 2 && number_parse(t[0], &first_two[0]) &&
                              number_parse(t[1], &first_two[1]);
        if (!record && !numbered && met->days.empty()) {
            if (*nhead == 0) met->source = line;
            if (t[0] == "site") parse_site_line(t, met);
            ++*nhead;
            continue;
        }
        if (!record) {
            if (t.size() != 9) {
                metimport::line_error(path, lineno, "a day record of %zu values; expected 9", t.size());
            } else {
                for (int i = 0; i < 9; ++i)
                    if (!number_parse(t[i], &v[i]))
                        metimport::line_error(path, lineno, "malformed number %s", metimport::quoted(t[i]).c_str());
            }
            ok = 0;
            break;
        }
        if (v[5] < 0 || v[6] < 0 || v[7] < 0 || v[8] < 0) {
            metimport::line_error(path, lineno, "negative precipitation, vapour pressure deficit, radiation or day "
                                                "length");
            ok = 0;
            break;
        }
        met_day_struct d{static_cast<int>(v[0]), static_cast<int>(v[1]), v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
        met->days.push_back(d);
    }
    std::fclose(f);
    if (ok && met->days.empty()) {
        msg_printf("%s: no day records\n", path.c_str());
        ok = 0;
    }
    if (ok && met->days.size() % 365 != 0) {
        msg_printf("%s: %zu day records are not whole years of 365 days\n", path.c_str(), met->days.size());
        ok = 0;
    }
    return ok ? 0 : 1;
}
