// A new site's folder of run inputs: the met file, the EPC file of the plant
// type, and a spinup and a normal INI file consistent with the weather
// (years, latitude, elevation, the two temperature statistics), with the
// layout and comments of the bundled examples' INI files.
#include "metimport/new_site.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/temp_file.h"
#include "base/text_io.h"
#include "canopy/canopy.h"
#include "inputs/inputs.h"
#include "metimport/bundled_epc.h"
#include "metimport/import_messages.h"
#include "metimport/met_file.h"
#include "metimport/site_stats.h"

namespace fs = std::filesystem;
using metimport::short_number;

namespace {

// The examples' INI template: {key} is replaced by a value, {key:<35} by the
// value padded with blanks to 35 characters. Keep it line for line equal to
// the template of scripts/make-example-ini (a test compares the comments).
constexpr const char* TEMPLATE = R"pvini(
{title}
MET_INPUT                           meteorological input
{metfile:<35} daily weather file
{nhead:<35} number of header lines of the weather file

RESTART                             restart files
{read_restart:<35} 1: start from the restart file below
{write_restart:<35} 1: write the end state to the restart file below
{keep_metyr:<35} 1: continue the weather years where the restart file left them
{restart_in:<35} input restart file
{restart_out:<35} output restart file

TIME_DEFINE                         time frame
{metyears:<35} years of the weather file
{simyears:<35} simulation years
{startyear:<35} calendar year of the first simulation year
{spinup:<35} 0: normal run; 1: spinup run (then a transient run with yearly CO2 or N deposition)
{maxspinyears:<35} maximum number of spinup years

CLIM_CHANGE                         climate-change scenario applied to the weather file
0                                   added to every daily maximum temperature [degC]
0                                   added to every daily minimum temperature [degC]
1                                   factor of the daily precipitation [-]
1                                   factor of the daily vapour pressure deficit [-]
1                                   factor of the daily shortwave radiation [-]

CO2_CONTROL                         atmospheric CO2
{varco2:<35} 0: constant CO2; 1: yearly values from the file below
{co2ppm:<35} constant CO2 concentration [ppm]
{co2file:<35} yearly CO2 file (pairs of year and ppm; new sites: global annual means, CMIP6 to 1958, Mauna Loa from 1959)

NDEP_CONTROL                        nitrogen deposition
{varndep:<35} 0: constant deposition; 1: yearly values from the file below
{ndep:<35} constant nitrogen deposition [kgN m-2 yr-1]
{ndepfile:<35} yearly deposition file (pairs of year and kgN m-2 yr-1; new sites: the present value scaled by a global history)

SITE                                site and soil of the seven layers (0-10, 10-30, 30-60, 60-100, 100-200, 200-300, 300-1000 cm)
{sand:<35} sand content of the layers [%]
{silt:<35} silt content of the layers [%]
{elev:<35} elevation [m]
{lat:<35} latitude [degrees, negative south]
{albedo:<35} shortwave albedo of the surface [-]
{tair_annavg:<35} mean annual air temperature [degC]
{tair_annrange:<35} annual range of the air temperature [degC]
-9999                               measured runoff curve number (-9999: estimated from texture)
-9999 -9999 -9999 -9999 -9999 -9999 -9999   measured bulk density [g cm-3] (-9999: estimated)
-9999 -9999 -9999 -9999 -9999 -9999 -9999   measured water content at saturation [m3 m-3]
-9999 -9999 -9999 -9999 -9999 -9999 -9999   measured water content at field capacity [m3 m-3]
-9999 -9999 -9999 -9999 -9999 -9999 -9999   measured water content at wilting point [m3 m-3]
-9999 -9999 -9999 -9999 -9999 -9999 -9999   measured hygroscopic water content [m3 m-3]

EPC_FILE                            ecophysiological constants
{epcfile:<35} constants file of the plant type

W_STATE                             initial water state
0.0                                 snow water [kg m-2]
1.0                                 initial soil water as a share of field capacity [0-1]

C_STATE                             initial carbon state
{max_leafc:<35} first-year maximum leaf carbon [kgC m-2]
{max_stemc:<35} first-year maximum stem carbon [kgC m-2]
0.0                                 coarse woody debris carbon [kgC m-2]
0.0                                 labile litter carbon [kgC m-2]
0.0                                 unshielded cellulose litter carbon [kgC m-2]
0.0                                 shielded cellulose litter carbon [kgC m-2]
0.0                                 lignin litter carbon [kgC m-2]
0.0                                 fast soil organic matter carbon [kgC m-2]
0.0                                 medium soil organic matter carbon [kgC m-2]
0.0                                 slow soil organic matter carbon [kgC m-2]
0.0                                 recalcitrant soil organic matter carbon [kgC m-2]

N_STATE                             initial nitrogen state
0.0                                 labile litter nitrogen [kgN m-2]
0.001                               mineral nitrogen of the root zone [kgN m-2]

GROWING_SEASON                      growing season index
5.0                                 largest snow cover under which the season can start [kg m-2]
0                                   1: onset and offset days from the growing season index
10                                  heat sum below which the heat-sum index is 0 [degC d]
100                                 heat sum at and above which the heat-sum index is 1 [degC d]
-2                                  minimum temperature below which its index is 0 [degC]
5                                   minimum temperature at and above which its index is 1 [degC]
4100                                vapour pressure deficit above which its index is 0 [Pa]
900                                 vapour pressure deficit at and below which its index is 1 [Pa]
36000                               day length below which its index is 0 [s]
39600                               day length at and above which its index is 1 [s]
10                                  moving window of the index [d]
0.05                                index above which the season starts [-]
0.01                                index below which the season ends [-]
{gsifile:<35} daily index file (written with screen output on)

OUTPUT_CONTROL                      outputs
{prefix:<35} prefix of the output file names
{controlfile:<35} daily control file (written with screen output on)
{dodaily:<35} 1: daily binary output
{domonavg:<35} 1: monthly averages of the daily variables
{doannavg:<35} 1: annual averages of the daily variables
{doannual:<35} 1: annual binary output
{onscreen:<35} 1: screen messages and the control file

DAILY_OUTPUT                        daily output variables (codes)
10                                  number of variables
20                                  total soil water [kg m-2]
3                                   mean air temperature [degC]
509                                 projected leaf area index [m2 m-2]
623                                 gross primary production [kgC m-2 d-1]
620                                 net primary production [kgC m-2 d-1]
622                                 net ecosystem exchange [kgC m-2 d-1]
34                                  evapotranspiration [kg m-2 d-1]
638                                 soil carbon [kgC m-2]
636                                 vegetation carbon [kgC m-2]
651                                 temperature of the top soil layer [degC]

ANNUAL_OUTPUT                       annual output variables (codes)
5                                   number of variables
638                                 soil carbon [kgC m-2]
636                                 vegetation carbon [kgC m-2]
637                                 litter carbon [kgC m-2]
631                                 cumulative gross primary production [kgC m-2]
650                                 cumulative evapotranspiration [kg m-2]

-------------------                 management part of the INI file
MANAGEMENT_SECTION
-------------------
PLANTING                            planting
{planting_flag:<35} planting flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                planting days of the year (0-364; -1: none) of the 7 event slots
0 0 0 0 0 0 0                       seed quantity [g m-2]
0 0 0 0 0 0 0                       seed carbon content [%]
0 0 0 0 0 0 0                       share of the seed used by the plant [%]
THINNING                            thinning
{thinning_flag:<35} thinning flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                thinning days of the year
0 0 0 0 0 0 0                       share of every plant pool cut [0-1]
0 0 0 0 0 0 0                       cut stem wood taken off the site [%]
0 0 0 0 0 0 0                       cut leaves and fruit taken off the site [%]
MOWING                              mowing
0                                   mowing flag: 0 none, 1 the events below every year, or an event file name
0                                   0: mow on the event days; 1: mow whenever LAI exceeds the next value
4.0                                 LAI that triggers mowing in LAI mode [m2 m-2]
1.5                                 LAI left after mowing in LAI mode [m2 m-2]
-1 -1 -1 -1 -1 -1 -1                mowing days of the year
0 0 0 0 0 0 0                       LAI left after mowing [m2 m-2]
0 0 0 0 0 0 0                       cut material taken off the site [%]
GRAZING                             grazing
0                                   grazing flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                first day of each grazing period
-1 -1 -1 -1 -1 -1 -1                last day of each grazing period
0 0 0 0 0 0 0                       weight of one livestock unit [kg]
0 0 0 0 0 0 0                       stocking rate [livestock units ha-1]
0 0 0 0 0 0 0                       dry-matter intake [kg LSU-1 d-1]
1 1 1 1 1 1 1                       trampling effect on standing dead biomass [-]
0 0 0 0 0 0 0                       eaten dry matter excreted [%]
0 0 0 0 0 0 0                       excrement returned to the litter [%]
0 0 0 0 0 0 0                       carbon content of the dry matter [%]
0 0 0 0 0 0 0                       nitrogen content of the excrement [%]
0 0 0 0 0 0 0                       carbon content of the excrement [%]
0 0 0 0 0 0 0                       N2O emission factor of manure
0 0 0 0 0 0 0                       nitrogen excretion rate
0 0 0 0 0 0 0                       CH4 emission factor of manure [per year]
0 0 0 0 0 0 0                       CH4 emission factor of enteric fermentation [per year]
HARVESTING                          harvesting
0                                   harvesting flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                harvest days of the year
0 0 0 0 0 0 0                       soft-stem carbon left standing [kgC m-2]
0 0 0 0 0 0 0                       cut material taken off the site [%]
PLOUGHING                           ploughing
0                                   ploughing flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                ploughing days of the year
1 1 1 1 1 1 1                       depth class: 1 (0-10 cm), 2 (0-30 cm), 3 (0-60 cm)
0 0 0 0 0 0 0                       daily release of the ploughed material to litter [d-1]
FERTILIZING                         fertilizing
0                                   fertilizing flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                application days of the year
0 0 0 0 0 0 0                       amount of fertilizer [kg ha-1]
0 0 0 0 0 0 0                       nitrate nitrogen content [%]
0 0 0 0 0 0 0                       ammonium nitrogen content [%]
0 0 0 0 0 0 0                       carbon content [%]
0 0 0 0 0 0 0                       organic part to the labile litter [%]
0 0 0 0 0 0 0                       organic part to the unshielded cellulose litter [%]
0 0 0 0 0 0 0                       organic part to the shielded cellulose litter [%]
0 0 0 0 0 0 0                       organic part to the lignin litter [%]
0 0 0 0 0 0 0                       daily dissolved fraction of the fertilizer pool [d-1]
0 0 0 0 0 0 0                       dissolved fertilizer reaching the soil [%]
0 0 0 0 0 0 0                       N2O emission factor of the fertilizer [per year]
IRRIGATION                          irrigation
0                                   irrigation flag: 0 none, 1 the events below every year, or an event file name
-1 -1 -1 -1 -1 -1 -1                irrigation days of the year
0 0 0 0 0 0 0                       irrigation water [kg m-2 = mm]

{extensions}END_INIT
)pvini";

// The CANOPY_EXTENSIONS section's switch lines, in their order.
constexpr const char* EXTENSION_LINES[] = {
    "1: net longwave loss in the energy of evaporation, transpiration and sublimation",
    "1: canopy-scale Penman-Monteith with an aerodynamic conductance",
    "1: soil surface resistance on bare-soil evaporation",
    "1: interception limited by a storage capacity of the canopy",
    "1: shaded leaves' stomatal conductance in proportion to their nitrogen per area",
    "1: stomatal closure with the logarithm of the vapour pressure deficit",
};

constexpr int MAX_TITLE = 99;  // the program reads at most 99 characters of the title line
constexpr int MAX_NAME = 60;   // site names make file names of at most 127 and prefixes of at most 99 characters

using values = std::map<std::string, std::string>;

// Copies the template in one pass from left to right, so an inserted value is not searched for
// placeholders again: a brace in a title or file name reaches the INI file as it stands. The
// result goes to *text at the very end, so on a missing key *text keeps its former content and the
// return value is 1.
int render(const values& v, std::string* text)
{
    const std::string t = std::string(TEMPLATE).substr(1);  // without the raw string's first line end
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t open = t.find('{', i);
        // No placeholder is left, so the rest of the template is copied as it is and the loop
        // ends.
        if (open == std::string::npos) {
            out += t.substr(i);
            break;
        }
        out += t.substr(i, open - i);
        // Each opening brace in the template needs its closing brace, because the search does not
        // handle a missing one. Literal braces therefore cannot be used in the template text.
        const std::size_t close = t.find('}', open);
        std::string key = t.substr(open + 1, close - open - 1);
        std::size_t width = 0;
        // For {metfile:<35} the key text is "metfile:<35" with the colon at index 7; the number is
        // read from index 9, which gives a width of 35, and the key is cut to "metfile". A
        // placeholder without ":<", such as {title}, keeps width 0 and gets no padding.
        if (const std::size_t colon = key.find(":<"); colon != std::string::npos) {
            width = std::strtoul(key.c_str() + colon + 2, nullptr, 10);
            key.resize(colon);
        }
        // A key without a value stops the rendering, so a placeholder added to the template needs
        // an entry in the map of site_ini_text. The reverse is not noticed: a map entry that the
        // template does not use is ignored.
        const auto it = v.find(key);
        if (it == v.end()) {
            msg_printf("Error: no value for {%s} of the INI template\n", key.c_str());
            return 1;
        }
        out += it->second;
        // Padding only fills up and never cuts. A value of 40 characters in a 35-character column
        // moves its description to the right, and the blank that follows the placeholder in the
        // template still separates the two. The width is counted in bytes.
        if (it->second.size() < width) out.append(width - it->second.size(), ' ');
        i = close + 1;
    }
    *text = std::move(out);
    return 0;
}

// Joins the layer values with single blanks, top layer first, into the one line that the INI file
// has for sand or for silt. There is no blank before the first or after the last value, so the
// padding of render starts right after the last number.
std::string layers(const double* v)
{
    std::string s;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        if (l > 0) s += ' ';
        s += short_number(v[l]);
    }
    return s;
}

// Rounds to two decimals, for example 9.876 to "9.88", and keeps trailing zeros, so 10 becomes
// "10.00". snprintf limits the text to the buffer.
std::string two_decimals(double v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

// A name is written to the INI file without quotes and is followed there by blanks and a
// description, so a blank inside it could not be told from the end of the value. Refusing the
// slash keeps the file directly in the site's folder. The names "." and ".." pass here; new_site
// tests the site name for them itself.
bool valid_file_name(const std::string& s)
{
    if (s.empty() || s.size() > 127) return false;
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127, as in UTF-8 names.
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/') return false;
    return true;
}

// The EPC text, its description (after ECOPHYS on the first line) and the
// woody flag (the first value).
int plant_epc(const std::string& plant, std::string* text, std::string* description, std::string* file_name,
              bool* woody)
{
    // Bundled types are tried first, so a plant type's name takes precedence over a file of the
    // same name in the current folder. To use such a file, give it with a slash, as in ./name.
    if (bundled_epc(plant, text, description) == 0) {
        *file_name = plant + ".epc";
    } else if (plant.find('/') == std::string::npos && plant.find(".epc") == std::string::npos) {
        // Text with neither a slash nor ".epc" is taken for a mistyped plant type, so the message
        // lists the valid names instead of complaining about a file that cannot be opened.
        std::string names;
        for (const std::string& n : bundled_epc_names()) names += " " + n;
        msg_printf("Error: '%s' is no bundled plant type (those are:%s) and no EPC file path\n", plant.c_str(),
                   names.c_str());
        return 1;
    } else {
        if (text_file_read(plant, text)) return 1;
        *file_name = base_name(plant);
        // Takes the first line alone. If the text has no line end, find returns npos and substr
        // yields the whole text, so a one-line file also works here.
        std::istringstream first(text->substr(0, text->find('\n')));
        std::string keyword;
        first >> keyword;
        // Skips the blanks after the keyword and takes the rest of the line, inner blanks
        // included, as the description.
        std::getline(first >> std::ws, *description);
        // A file without a description is described by its name without folder and extension:
        // data/oak.epc gives "oak". This keeps the site's title from starting with nothing.
        if (description->empty()) *description = fs::path(plant).stem().string();
        if (keyword != "ECOPHYS") {
            msg_printf("%s:1: the EPC file starts with %s, not the keyword ECOPHYS\n", plant.c_str(),
                       metimport::quoted(keyword).c_str());
            return 1;
        }
        // The file is copied into the site's folder under this name and the INI files refer to it,
        // so the name has to meet the same rules as the met file's.
        if (!valid_file_name(*file_name)) {
            msg_printf("%s: the EPC file name may not hold blanks or exceed 127 characters\n", plant.c_str());
            return 1;
        }
    }
    // Bundled texts and files from disk both pass through this check. The first line, with the
    // keyword, is dropped, and the loop then stops at the first line that holds a word, so blank
    // lines before the value do no harm.
    std::istringstream in(*text);
    std::string line, flag;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (l >> flag) break;
    }
    // The comparison is on text, so "1.0" or "01" is refused although its value is 1. If the file
    // ends before a value is found, flag is still empty and is refused here too.
    if (flag != "0" && flag != "1") {
        msg_printf("%s: the first value of the EPC file, the woody flag, is %s; expected 0 or 1\n", plant.c_str(),
                   metimport::quoted(flag).c_str());
        return 1;
    }
    *woody = flag == "1";
    // The description opens the title, as in "Oak forest at site" for "oak forest", hence the
    // capital. The test is needed because an empty string has no first character to change.
    if (!description->empty()) {
        char& first = (*description)[0];
        first = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
    }
    return 0;
}

// Goes on after a bad layer, so that one run reports the problems of the whole profile. Returns 0
// when the layers are usable and 1 otherwise.
int check_soil(const new_site_struct* ns)
{
    int ok = 1;
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        const double sand = ns->sand[l], silt = ns->silt[l];
        // Written as a negated condition so that NaN is refused as well, since comparisons with
        // NaN are false. Sand 60 and silt 30 leave 10 % clay and pass; sand 60 and silt 50 add up
        // to 110 and fail.
        if (!(sand >= 0 && silt >= 0 && sand + silt <= 100)) {
            msg_printf("Error: soil layer %d: sand %g %% and silt %g %% must be at least 0 and add up to at most "
                       "100 %% (the rest is clay)\n",
                       l + 1, sand, silt);
            ok = 0;
            // A layer with impossible shares is not handed to the texture estimate, so it gets one
            // message and not two.
            continue;
        }
        double b, sat, fc, wp, bd, rcn;
        std::string ignored;
        int found;
        {
            // Just the return value of the estimate matters here; its results and its own messages
            // are dropped. The inner block ends the life of the capture before the next message is
            // printed, so that message is not caught with the others.
            message_capture quiet(&ignored);
            found = soilb_estimation(sand, silt, &b, &sat, &fc, &wp, &bd, &rcn);
        }
        // An example of the line named in the message: sand 90 and silt 0 leave 10 % clay, and 0 +
        // 1.5 * 10 = 15. Changing the sand or silt content slightly moves the layer off the line.
        if (found != 0) {
            msg_printf("Error: soil layer %d: sand %g %% and silt %g %% fall in no texture class (the line silt + "
                       "1.5 clay = 15 between sand and loamy sand)\n",
                       l + 1, sand, silt);
            ok = 0;
        }
    }
    return ok ? 0 : 1;
}

// Writes every file: into a fresh folder made beside the target and renamed
// to it at the end, or one file after another into an existing folder.
int write_folder(const std::string& folder, const std::map<std::string, std::string>& files, bool force)
{
    // The calls with an error code do not throw. If the folder's state cannot be read, exists
    // yields false and the creation below reports the trouble, while is_empty yields false, so the
    // folder counts as filled and is not written to without force.
    std::error_code ec;
    const bool exists = fs::exists(folder, ec);
    if (exists && !fs::is_directory(folder, ec)) {
        msg_printf("%s: exists and is not a folder\n", folder.c_str());
        return 1;
    }
    const bool empty = exists && fs::is_empty(folder, ec);
    // Without force a folder with any content is refused, even when none of its files has the name
    // of a site file.
    if (exists && !empty && !force) {
        msg_printf("%s: the folder holds files already; choose a new folder, or --force to replace the site's "
                   "files in it\n",
                   folder.c_str());
        return 1;
    }
    // Replaces file by file in the order of the names and stops at the first failure, so files
    // written before it stay replaced. Other files in the folder are left alone. The folder itself
    // is not swapped here, because that would lose those other files.
    if (exists && !empty) {
        for (const auto& [name, text] : files)
            if (write_file_atomic((fs::path(folder) / name).string(), text)) return 1;
        return 0;
    }
    // The temporary folder stands beside the target so that the final rename stays within one file
    // system. For sites/oak the pattern is sites/oak.tmpXXXXXX; for plain oak the parent is empty
    // and "." is used in its place.
    std::string parent = fs::path(folder).parent_path().string();
    std::string tmp = (fs::path(parent.empty() ? "." : parent) / (fs::path(folder).filename().string() + ".tmpXXXXXX"))
                          .string();
    // mkdtemp overwrites the six X characters in place, which is why it gets the writable data().
    // From here on tmp holds the real name of the new folder.
    if (::mkdtemp(tmp.data()) == nullptr) {
        msg_printf("%s: cannot create a folder there (%s)\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    int ok = 1;
    for (const auto& [name, text] : files) {
        // Binary mode keeps the bytes of the met and EPC files unchanged on every platform.
        std::FILE* f = std::fopen((fs::path(tmp) / name).c_str(), "wb");
        bool written = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered data may reach the disk as late as the close, so a full disk can show up here
        // first. fclose stands before the && so that the file is also closed after a failed write.
        if (f != nullptr) written = (std::fclose(f) == 0) && written;
        if (!written) {
            msg_printf("%s: cannot write %s (%s)\n", folder.c_str(), name.c_str(), std::strerror(errno));
            ok = 0;
            break;
        }
    }
    if (ok) {
        // mkdtemp makes a folder for its owner alone. To give it the usual permissions the umask
        // is needed, and that can be read only by setting it; the next statement puts it back at
        // once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a umask of 022 this gives 0777 & ~022 = 0755. A failure is not treated as an error:
        // the site is then complete but stays accessible to its owner alone.
        fs::permissions(tmp, static_cast<fs::perms>(0777 & ~mask), ec);
    }
    // rename puts the finished folder in place in one step, so the target never holds half of the
    // files. POSIX lets it replace an empty directory, which is why an existing empty folder takes
    // this way too.
    if (ok && std::rename(tmp.c_str(), folder.c_str()) != 0) {
        msg_printf("%s: cannot put the folder in place (%s)\n", folder.c_str(), std::strerror(errno));
        ok = 0;
    }
    // Runs after a failed write as well as after a failed rename, so no temporary folder is left
    // beside the target. The error code keeps trouble in the removal from throwing.
    if (!ok) fs::remove_all(tmp, ec);
    return ok ? 0 : 1;
}

// The CANOPY_EXTENSIONS section of the switches (empty when all are off).
std::string extension_section(const canopy_ext_struct& x)
{
    // With an empty string the template's last line becomes a plain END_INIT, so an INI file
    // without extensions does not mention them.
    if (!canopy_ext_any(&x)) return "";
    // The order must match that of EXTENSION_LINES, because the loop pairs value and description
    // by index alone. A new switch needs an entry at the same position in both arrays.
    const int on[] = {x.longwave, x.canopy_pm, x.soil_resistance, x.interception_cap, x.shade_conductance, x.vpd_log};
    std::string out = "CANOPY_EXTENSIONS                   opt-in canopy extensions\n";
    for (std::size_t k = 0; k < std::size(on); ++k) {
        // The value column takes 35 characters, the same as in the template, followed by a blank
        // and a description of about 80 characters. Much longer descriptions need a larger buffer,
        // as snprintf would cut off the line end.
        char line[160];
        std::snprintf(line, sizeof line, "%-35d %s\n", on[k], EXTENSION_LINES[k]);
        out += line;
    }
    // The extra line end makes a blank line between this section and END_INIT.
    return out + "\n";
}

}  // namespace

// Renders one of the two INI files from the same site data; a phase other than "spinup" gives the
// normal one. The two runs are linked by the restart file: the spinup INI writes it and the normal
// INI reads it under the same name, so the spinup has to run first.
int site_ini_text(const site_ini_struct* s, const std::string& phase, std::string* text)
{
    const bool spinup = phase == "spinup";
    const std::string run = spinup ? " - spinup run" : " - normal run";
    std::string title = s->title + run;
    // The description and site name are shortened, not the ending, so the two runs stay
    // distinguishable. Both endings have 13 characters, which leaves 99 - 13 = 86 for the rest.
    if (title.size() > MAX_TITLE) title = s->title.substr(0, MAX_TITLE - run.size()) + run;
    const std::string& n = s->name;
    const site_history_struct& h = s->history;
    // Decides most of the spinup INI. With history from 1850 and weather from 1991 it asks for the
    // 141 years 1850 to 1990 with yearly CO2 and deposition files. Without a history it takes the
    // weather's own years and constant values. For the normal INI it is false in either case.
    const bool transient = spinup && h.transient_years > 0;
    // An empty value would leave the line with just its description, which could be read as the
    // value. File lines therefore get the word "none", and the planting and thinning flags get
    // "0", their code for no events.
    auto file_or = [](const std::string& f, const char* none) { return f.empty() ? std::string(none) : f; };
    // Holds a value for each placeholder of the template; render fails on a missing one. The
    // conditions below follow from spinup and transient, so a change to either affects several
    // lines of the INI file at once.
    values v = {
        {"title", title},
        {"metfile", s->metfile},
        {"nhead", std::to_string(s->nhead)},
        {"read_restart", spinup ? "0" : "1"},
        {"write_restart", spinup ? "1" : "0"},
        {"keep_metyr", "0"},
        {"restart_in", n + ".restart"},
        {"restart_out", n + ".restart"},
        {"metyears", std::to_string(s->metyears)},
        // The spinup INI's simulation years are those of its transient phase,
        // from the first historical year to the year before the weather.
        {"simyears", std::to_string(transient ? h.transient_years : s->metyears)},
        {"startyear", std::to_string(transient ? h.start_year : s->first_year)},
        {"spinup", spinup ? "1" : "0"},
        {"maxspinyears", "6000"},
        {"varco2", transient || (!spinup && !s->co2_file.empty()) ? "1" : "0"},
        {"co2ppm", two_decimals(spinup ? h.co2_spinup : h.co2_first)},
        {"co2file", file_or(transient ? s->co2_transient_file : spinup ? "" : s->co2_file, "none")},
        {"varndep", transient ? "1" : "0"},
        {"ndep", short_number(spinup ? h.ndep_spinup : h.ndep)},
        {"ndepfile", file_or(transient ? s->ndep_transient_file : "", "none")},
        {"sand", layers(s->sand)},
        {"silt", layers(s->silt)},
        {"elev", short_number(s->elev)},
        {"lat", short_number(s->lat)},
        {"albedo", "0.15"},
        {"tair_annavg", two_decimals(s->tair_annavg)},
        {"tair_annrange", two_decimals(s->tair_annrange)},
        {"epcfile", s->epcfile},
        {"max_leafc", "0.001"},
        {"max_stemc", s->woody ? "0.001" : "0.0"},
        {"gsifile", n + "_gsi.txt"},
        {"prefix", n + (spinup ? "_spinup" : "_normal")},
        {"controlfile", n + "_control.txt"},
        {"dodaily", spinup ? "0" : "1"},
        {"domonavg", spinup ? "0" : "1"},
        {"doannavg", spinup ? "0" : "1"},
        {"doannual", "1"},
        {"onscreen", "0"},
        // a stand history only in the transient phase of the spinup run
        {"thinning_flag", file_or(transient ? s->thinning_file : "", "0")},
        {"planting_flag", file_or(transient ? s->planting_file : "", "0")},
        {"extensions", extension_section(s->extensions)},
    };
    return render(v, text);
}

// Reads and checks the input, builds the files' contents in memory, checks their names against
// each other and the inputs, and writes last. An error before write_folder therefore leaves the
// disk untouched. Returns 0 with *summary filled, or 1 after a message, with *summary unchanged.
int new_site(const new_site_struct* ns, std::string* summary)
{
    met_series_struct met;
    int nhead = 0;
    // Without the weather there are no coordinates or statistics to check, so this error ends the
    // function at once. The checks that follow collect their errors in ok instead, so the user
    // sees several problems in one run.
    if (met_file_read(ns->met_path, &met, &nhead)) return 1;
    // NaN stands for a value that was not given. A given latitude or elevation takes precedence
    // over the one from the met file's header, and each is chosen separately, so one can come from
    // the user and the other from the file.
    const double lat = std::isnan(ns->lat) ? met.lat : ns->lat;
    const double elev = std::isnan(ns->elev) ? met.elev : ns->elev;
    int ok = 1;
    // If both are missing, the message names the latitude but asks for both options. This test
    // comes first because NaN would also fail the range test that follows and be reported as out
    // of range.
    if (std::isnan(lat) || std::isnan(elev)) {
        msg_printf("%s: no header line 'site lat LAT elev ELEV' gives the %s; give --lat and --elev\n",
                   ns->met_path.c_str(), std::isnan(lat) ? "latitude" : "elevation");
        ok = 0;
    } else if (!(lat >= -90 && lat <= 90)) {
        msg_printf("Error: latitude %g is outside -90 to 90 degrees\n", lat);
        ok = 0;
    }
    // A missing elevation has been reported above, so NaN is left out here to avoid a second
    // message.
    if (!(elev >= SITE_ELEV_MIN && elev <= SITE_ELEV_MAX) && !std::isnan(elev)) {
        msg_printf("Error: elevation %.10g m is outside %g to %g m\n", elev, SITE_ELEV_MIN, SITE_ELEV_MAX);
        ok = 0;
    }
    const std::string met_name = base_name(ns->met_path);
    if (!valid_file_name(met_name)) {
        msg_printf("%s: the met file name may not hold blanks or exceed 127 characters\n", ns->met_path.c_str());
        ok = 0;
    }
    std::string name = ns->name;
    // The site is named after the last part of the folder's path. A path that ends in a slash has
    // an empty filename, so for sites/oak/ the loop steps up once to sites/oak and the name
    // becomes "oak".
    if (name.empty()) {
        fs::path p(ns->folder);
        while (!p.empty() && p.filename().empty()) p = p.parent_path();
        name = p.filename().string();
    }
    // The name starts the names of the INI, restart, control and output files, which explains the
    // tighter limit. The longest ending used for a site file, _ndep_historical.txt, has 20
    // characters, so 60 + 20 = 80 stays below 127.
    if (!valid_file_name(name) || name.size() > MAX_NAME || name == "." || name == "..") {
        msg_printf("Error: site name '%s': give a name of 1 to %d characters without blanks or slashes\n",
                   name.c_str(), MAX_NAME);
        ok = 0;
    }
    if (check_soil(ns)) ok = 0;
    std::string epc_text, description, epc_name;
    bool woody = false;
    if (plant_epc(ns->plant, &epc_text, &description, &epc_name, &woody)) ok = 0;
    bool epc_is_path = true;
    // A bundled plant type has no file on disk to protect, so this result decides whether the EPC
    // file is registered as an input further down.
    for (const std::string& n : bundled_epc_names())
        if (n == ns->plant) epc_is_path = false;
    // The contents are kept in a map by file name, so with equal names one file would silently
    // take the place of the other. The test waits for ok because the EPC name may be unset after
    // an error.
    if (ok && epc_name == met_name) {
        msg_printf("Error: the met file and the EPC file have one name, %s\n", met_name.c_str());
        ok = 0;
    }
    site_stats_struct stats{};
    // The statistics and the history build on each other and on the checked latitude and woody
    // flag, so each step runs only if ok still holds. The functions return 0 on success, and the
    // comparison turns that into the 1 that ok uses.
    if (ok) ok = site_stats(&met, &stats) == 0;
    site_history_struct history{};
    if (ok) ok = site_history(&ns->history, stats.first_year, stats.nyears, woody, lat, &history) == 0;
    if (!ok) return 1;

    // The file is read a second time as plain text because met holds parsed values, from which the
    // original bytes could not be restored.
    std::string met_text;
    if (text_file_read(ns->met_path, &met_text)) return 1;
    // The braces matter: names of files that this site does not get stay empty, and site_ini_text
    // turns them into "none" or "0".
    site_ini_struct s{};
    s.name = name;
    s.title = description + " at " + name;
    s.metfile = met_name;
    s.nhead = nhead;
    s.metyears = stats.nyears;
    s.first_year = stats.first_year;
    s.epcfile = epc_name;
    s.woody = woody;
    std::copy(ns->sand, ns->sand + N_SOILLAYERS, s.sand);
    std::copy(ns->silt, ns->silt + N_SOILLAYERS, s.silt);
    s.lat = lat;
    s.elev = elev;
    s.tair_annavg = stats.tair_annavg;
    s.tair_annrange = stats.tair_annrange;
    s.history = history;
    s.extensions = ns->extensions;
    // Maps each file name in the folder to its content. What is entered here is written by
    // write_folder, so a new kind of site file also needs a line among the roles and a place in
    // the count below.
    std::map<std::string, std::string> files;
    files[met_name] = met_text;
    files[epc_name] = epc_text;
    // The yearly CO2 file belongs to the normal run and is made for every site. The historical
    // files serve the transient phase of the spinup and exist only with it.
    s.co2_file = name + "_co2.txt";
    files[s.co2_file] = history.co2_normal;
    if (history.transient_years > 0) {
        s.co2_transient_file = name + "_co2_historical.txt";
        s.ndep_transient_file = name + "_ndep_historical.txt";
        files[s.co2_transient_file] = history.co2_transient;
        files[s.ndep_transient_file] = history.ndep_transient;
    }
    // The thinning events stand for the whole stand history: if there are any, the planting file
    // is written too. The file roles and the summary use the same test.
    if (!history.thinning_events.empty()) {
        s.thinning_file = name + "_stand_thinning.txt";
        s.planting_file = name + "_stand_planting.txt";
        files[s.thinning_file] = history.thinning_events;
        files[s.planting_file] = history.planting_events;
    }
    // The site's files must replace no input and none another; the met and
    // EPC files are copied byte for byte, so a copy over itself loses nothing.
    file_roles roles;
    add_input(&roles, "met file", ns->met_path);
    // A bundled type is left out, since its plant name is not a path.
    if (epc_is_path) add_input(&roles, "EPC file", ns->plant);
    const fs::path folder(ns->folder);
    // The yearly and event files are written only when the history has them.
    auto site_file = [&](const char* role, const std::string& name_in_folder, bool written = true) {
        if (written) add_output(&roles, role, (folder / name_in_folder).string());
    };
    site_file("met file of the site", met_name);
    site_file("EPC file of the site", epc_name);
    site_file("yearly CO2 file of the site", s.co2_file);
    site_file("historical CO2 file of the site", s.co2_transient_file, history.transient_years > 0);
    site_file("historical N-deposition file of the site", s.ndep_transient_file, history.transient_years > 0);
    site_file("stand thinning file of the site", s.thinning_file, !history.thinning_events.empty());
    site_file("stand planting file of the site", s.planting_file, !history.thinning_events.empty());
    site_file("spinup INI file", name + "_spinup.ini");
    site_file("normal INI file", name + "_normal.ini");
    // Lets the site's copies of the met and EPC files fall on their own sources, as happens when
    // the site is made in the folder that holds them. The strings must equal the role names used
    // above, so rename them together.
    roles.may_share = {{"met file of the site", "met file"}, {"EPC file of the site", "EPC file"}};
    if (file_roles_check(roles)) return 1;
    // a met or EPC file named like one of the site's own files would be lost
    const std::size_t own = 1 + (history.transient_years > 0 ? 2 : 0) + (history.thinning_events.empty() ? 0 : 2);
    // A shared name leaves the map one entry short. With a transient phase and no stand history, 2
    // + 3 = 5 files are expected; a met file called oak_co2.txt at site oak leaves 4. The count
    // has to come before the INI texts are added, as it does not include them.
    if (files.size() != 2 + own) {
        msg_printf("Error: the met file %s or the EPC file %s has the name of one of the site's yearly or event "
                   "files; rename it\n",
                   met_name.c_str(), epc_name.c_str());
        return 1;
    }
    // The index operator creates the map entry and site_ini_text fills it through the pointer. If
    // one of them fails, the function returns before anything is written.
    if (site_ini_text(&s, "spinup", &files[name + "_spinup.ini"]) ||
        site_ini_text(&s, "normal", &files[name + "_normal.ini"]))
        return 1;
    if (write_folder(ns->folder, files, ns->force)) return 1;

    // Collects the yearly and event files, which differ from site to site; the other four are
    // named in the fixed part of the message. Each name brings its own leading comma, so the list
    // can follow the last INI name directly.
    std::string written;
    for (const auto& [file, text] : files)
        if (file != met_name && file != epc_name && file != name + "_spinup.ini" && file != name + "_normal.ini")
            written += ", " + file;
    // One buffer serves the messages below in turn. Each is copied into *summary before the next
    // overwrites it, and snprintf cuts a text that would be too long.
    char text[2048];
    std::snprintf(text, sizeof text,
                  "wrote %s: %s, %s, %s_spinup.ini, %s_normal.ini%s\n"
                  "weather: %d years from %d, latitude %s, elevation %s m\n"
                  "mean annual air temperature %.2f degC, annual range of air temperature %.2f degC\n",
                  ns->folder.c_str(), met_name.c_str(), epc_name.c_str(), name.c_str(), name.c_str(), written.c_str(),
                  stats.nyears, stats.first_year, short_number(lat).c_str(), short_number(elev).c_str(),
                  stats.tair_annavg, stats.tair_annrange);
    *summary = text;
    // The transient phase ends in the year before the weather begins: with weather from 1991 the
    // range printed ends in 1990.
    if (history.transient_years > 0) {
        std::snprintf(text, sizeof text,
                      "spinup under %.2f ppm CO2 and %s kgN m-2 yr-1 deposition of %d, then a transient phase of "
                      "%d historical years (%d-%d)\n",
                      history.co2_spinup, short_number(history.ndep_spinup).c_str(), history.start_year,
                      history.transient_years, history.start_year, stats.first_year - 1);
        *summary += text;
    }
    if (!history.thinning_events.empty()) {
        std::snprintf(text, sizeof text, "stand history: clear-cut in %d, planted in %d\n", history.cut_year,
                      history.plant_year);
        *summary += text;
    }
    *summary += history.note;
    const canopy_ext_struct& x = ns->extensions;
    if (canopy_ext_any(&x)) {
        std::string on;
        // Pairs each switch with a short name for the summary. The names are separate from
        // EXTENSION_LINES, so a new extension has to be added here as well, or it would be on
        // without being listed.
        const std::pair<int, const char*> names[] = {
            {x.longwave, "net longwave"},
            {x.canopy_pm, "canopy-scale Penman-Monteith"},
            {x.soil_resistance, "soil surface resistance"},
            {x.interception_cap, "interception storage cap"},
            {x.shade_conductance, "shade-leaf conductance"},
            {x.vpd_log, "logarithmic deficit response"},
        };
        for (const auto& [flag, what] : names)
            if (flag) on += std::string(on.empty() ? "" : ", ") + what;
        *summary += "canopy extensions on: " + on + "\n";
    } else {
        *summary += "the described canopy: no canopy extensions\n";
    }
    // The commands are in the order they must run, because the normal run starts from the restart
    // file that the spinup writes. The cd comes first because the INI files name the site's files
    // without a folder.
    std::snprintf(text, sizeof text, "next: cd %s && pointvesk %s_spinup.ini && pointvesk %s_normal.ini\n",
                  ns->folder.c_str(), name.c_str(), name.c_str());
    *summary += text;
    return 0;
}
