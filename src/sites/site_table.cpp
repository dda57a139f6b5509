// The site table of pointvesk-sites: one row per site with the tower's file,
// its place and time zone, the plant type and the soil texture, and any
// override columns.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "sites/site_table.h"

#include "base/message.h"
#include "base/text_io.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "inputs/inputs.h"
#include "metimport/bundled_epc.h"

namespace fs = std::filesystem;

namespace {

// Serves three checks in site_table_read: a header name found here is not parsed as a parameter,
// each name must be in the header, and each must have a value in every row.
constexpr const char* kRequired[] = {"site", "file", "lat", "lon", "elev", "utc_offset", "plant", "sand", "silt"};

struct range {
    const char* column;
    double lo, hi;
    const char* what;
};
// Both bounds are inclusive. The order is tied to the targets array in site_table_read: the value
// checked against entry k is stored through pointer k, so a column added or moved here must be
// added or moved there too.
constexpr range kRanges[] = {
    {"lat", -90, 90, "a latitude from -90 to 90 degrees"},
    {"lon", -180, 180, "a longitude from -180 to 180 degrees"},
    {"elev", SITE_ELEV_MIN, SITE_ELEV_MAX, "an elevation from -500 to 9000 m"},
    {"utc_offset", -12, 14, "a UTC offset from -12 to 14 hours"},
    {"sand", 0, 100, "a share from 0 to 100 %"},
    {"silt", 0, 100, "a share from 0 to 100 %"},
};

// A site name makes a folder and file names: 1 to 60 characters of letters,
// digits and - _ . + (not starting with a dot).
bool valid_site_name(const std::string& s)
{
    // The length counts bytes. Refusing a leading dot also rules out "." and "..", and the
    // character set below leaves out path separators, so a name cannot lead out of the output
    // folder.
    if (s.empty() || s.size() > 60 || s[0] == '.') return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char holds
    // for non-ASCII bytes on many platforms.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '+'))
            return false;
    return true;
}

}  // namespace

// Settles the header first, then takes the rows in order and stops at the first error. Rows
// accepted before that error stay in *t, so its content is only complete when 0 is returned.
int site_table_read(const std::string& path, site_table* t)
{
    *t = site_table{};
    t->path = path;
    std::vector<csv_row> rows;
    std::map<std::string, std::size_t> column;
    if (csv_table_read(path, "site table", &rows, &column)) return 1;
    // Made absolute here so that the paths built from it no longer depend on the working
    // directory.
    const fs::path folder = fs::absolute(fs::path(path)).parent_path();
    const csv_row& head = rows[0];
    std::vector<std::pair<std::size_t, param_spec>> override_columns;
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
        const std::string& name = head.fields[i];
        bool required = false;
        for (const char* r : kRequired) required = required || name == r;
        if (required) continue;
        param_spec p;
        std::string messages;
        // The parser's own message is caught so that its first line can be quoted behind the
        // table's name and line. The inner block ends the capture before that error is printed.
        int bad;
        {
            message_capture quiet(&messages);
            bad = param_parse(name, &p);
        }
        if (bad) {
            msg_printf("Error in %s, line %d: the column '%s' is neither a site column (site,file,lat,lon,elev,"
                       "utc_offset,plant,sand,silt) nor a parameter to override: %s\n",
                       path.c_str(), head.line, name.c_str(), first_message_line(messages).c_str());
            return 1;
        }
        // Compares the parsed parameters, not the header texts, since an EPC value can be named in
        // two ways, by name or by position.
        for (const auto& [j, q] : override_columns)
            if (same_value(p, q)) {
                msg_printf("Error in %s, line %d: the columns '%s' and '%s' override the same value\n", path.c_str(),
                           head.line, head.fields[j].c_str(), name.c_str());
                return 1;
            }
        override_columns.emplace_back(i, p);
    }
    // The field lambda below relies on this check: column[name] would insert index 0 for an absent
    // name and so read the first column instead.
    for (const char* r : kRequired)
        if (!column.count(r)) {
            msg_printf("Error in %s, line %d: no column '%s'; the table needs site,file,lat,lon,elev,utc_offset,"
                       "plant,sand,silt\n",
                       path.c_str(), head.line, r);
            return 1;
        }

    const std::vector<std::string> plants = bundled_epc_names();
    std::set<std::string> names;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const csv_row& row = rows[r];
        if (!csv_row_fits(path, row, head.fields.size())) return 1;
        const auto field = [&](const char* name) -> const std::string& { return row.fields[column[name]]; };
        for (const char* c : kRequired)
            if (field(c).empty()) {
                msg_printf("Error in %s, line %d: no value in the column '%s'\n", path.c_str(), row.line, c);
                return 1;
            }
        site_row s;
        s.line = row.line;
        s.site = field("site");
        if (!valid_site_name(s.site)) {
            msg_printf("Error in %s, line %d: the site name '%s' must be 1 to 60 letters, digits or - _ . + (not "
                       "starting with a dot): it names the site's folder and files\n",
                       path.c_str(), row.line, s.site.c_str());
            return 1;
        }
        if (!names.insert(s.site).second) {
            msg_printf("Error in %s, line %d: the site '%s' is given twice\n", path.c_str(), row.line,
                       s.site.c_str());
            return 1;
        }
        // Same order as kRanges.
        double* targets[] = {&s.lat, &s.lon, &s.elev, &s.utc_offset, &s.sand, &s.silt};
        for (std::size_t k = 0; k < std::size(kRanges); ++k) {
            const std::string& v = field(kRanges[k].column);
            if (!decimal_parse(v, targets[k]) || *targets[k] < kRanges[k].lo || *targets[k] > kRanges[k].hi) {
                msg_printf("Error in %s, line %d: %s '%s' is not %s\n", path.c_str(), row.line, kRanges[k].column,
                           v.c_str(), kRanges[k].what);
                return 1;
            }
        }
        // Each share may be within its own range and the sum still impossible: 60 and 50 give 110
        // and are refused, while 60 and 40 pass.
        if (s.sand + s.silt > 100) {
            msg_printf("Error in %s, line %d: sand %s %% and silt %s %% add up to more than 100 %%\n", path.c_str(),
                       row.line, field("sand").c_str(), field("silt").c_str());
            return 1;
        }
        s.file_text = field("file");
        // An absolute path in the table replaces the folder. Normalising works on the text alone,
        // so "../met/a.csv" in a table in /data/run becomes /data/met/a.csv, and a file that
        // doesn't exist goes unnoticed here.
        s.file = (folder / s.file_text).lexically_normal().string();
        s.plant = field("plant");
        bool bundled = false;
        for (const std::string& p : plants) bundled = bundled || p == s.plant;
        if (!bundled) {
            // A bundled name wins over a path. The size test demands a character before ".epc" and
            // keeps size() - 4 from wrapping round; the ending is case-sensitive.
            if (s.plant.size() < 5 || s.plant.compare(s.plant.size() - 4, 4, ".epc") != 0) {
                std::string list;
                for (const std::string& p : plants) {
                    if (!list.empty()) list.append(", ");
                    list.append(p);
                }
                msg_printf("Error in %s, line %d: unknown plant type '%s' (the bundled types are %s; or give the "
                           "path of an EPC file, *.epc)\n",
                           path.c_str(), row.line, s.plant.c_str(), list.c_str());
                return 1;
            }
            s.plant = (folder / s.plant).lexically_normal().string();
        }
        for (const auto& [c, p] : override_columns) {
            const std::string& v = row.fields[c];
            if (v.empty()) continue;
            double x = 0;
            // Only EPC values are checked as numbers here; others are passed on as text. For an
            // integer parameter 2.5 is refused.
            if (p.kind == param_kind::epc && (!decimal_parse(v, &x) || (p.integer && x != std::floor(x)))) {
                msg_printf("Error in %s, line %d: the EPC value %s '%s' is not %s\n", path.c_str(), row.line,
                           p.label.c_str(), v.c_str(), p.integer ? "a whole number" : "a number");
                return 1;
            }
            s.overrides.emplace_back(p, v);
        }
        // Joins column=value pairs in table order, such as "site=A,lat=50". It uses the table's
        // text, so 50 rewritten as 50.0, a renamed or moved column or a new empty one changes the
        // fingerprint, but new content in the named file does not.
        for (std::size_t i = 0; i < head.fields.size(); ++i) {
            if (i) s.fingerprint.push_back(',');
            s.fingerprint.append(csv_field(head.fields[i]));
            s.fingerprint.push_back('=');
            s.fingerprint.append(csv_field(row.fields[i]));
        }
        t->rows.push_back(std::move(s));
    }
    // Reached with no rows when the table holds only its header.
    if (t->rows.empty()) {
        msg_printf("Error: the site table %s has no site after its header\n", path.c_str());
        return 1;
    }
    return 0;
}
