// pointvesk-met: weather of a site for pointvesk.
//   pointvesk-met daymet FILE.csv [-o OUT.mtc]
//   pointvesk-met fluxnet FILE.csv --lat LAT --elev ELEV [--lon LON --utc-offset H] [-o OUT.mtc] [--obs OBS.csv]
//                         [--fill HOURS]
//   pointvesk-met new-site MET_FILE --plant TYPE --soil SAND,SILT[ ...] -o FOLDER [--name NAME]
// Results go to standard output, diagnostics to standard error; the exit
// status is 0 on success and 1 on any failure.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/text_io.h"
#include "metimport/bundled_epc.h"
#include "metimport/daymet_csv.h"
#include "metimport/fluxnet_csv.h"
#include "metimport/import_messages.h"
#include "metimport/met_file.h"
#include "metimport/new_site.h"
#include "metimport/obs_file.h"
#include "metimport/site_stats.h"
#include "tool_main.h"

namespace {

// Only the last extension is swapped and the folder stays, so "a/site.v2.csv" with ".mtc" becomes
// "a/site.v2.mtc". An empty ext removes the extension, which import_fluxnet uses to build the
// observation file's name.
std::string with_extension(const std::string& path, const std::string& ext)
{
    return std::filesystem::path(path).replace_extension(ext).string();
}

// Both importers call this only after their whole chain has succeeded, since st holds just zeros
// until site_stats has filled it.
void print_weather(const std::string& path, const met_series_struct& met, const site_stats_struct& st)
{
    std::printf("wrote %s: %d years from %d (%zu days)\n", path.c_str(), st.nyears, st.first_year, met.days.size());
    std::printf("latitude %s degrees, elevation %s m\n", metimport::short_number(met.lat).c_str(),
                metimport::short_number(met.elev).c_str());
    std::printf("mean annual air temperature (tair_annavg):       %.2f degC\n", st.tair_annavg);
    std::printf("annual range of air temperature (tair_annrange): %.2f degC\n", st.tair_annrange);
}

// The defaults are settled first, then the steps run as one || chain in which 0 means success: the
// first step that fails ends it, and met_file_write comes last, so a bad input never reaches the
// writing. The file name is taken by value because an empty one is replaced here.
int import_daymet(const std::string& in, std::string out)
{
    // Dropping the input's folder puts the default in the working directory: "data/site.csv" gives
    // "site.mtc" here, not in data.
    if (out.empty()) out = with_extension(std::filesystem::path(in).filename().string(), ".mtc");
    file_roles files;
    add_input(&files, "Daymet file", in);
    add_output(&files, "met file", out);
    met_series_struct met;
    site_stats_struct st{};
    // The roles are checked before the input is read or the output written. site_stats needs the
    // days that daymet_csv_read put into met, so the order of the calls matters.
    int status = messages_to_stderr([&] {
        return file_roles_check(files) || daymet_csv_read(in, &met) || site_stats(&met, &st) ||
               met_file_write(out, &met);
    });
    if (status == 0) print_weather(out, met, st);
    return status;
}

// Works as import_daymet does, with a second output. Its default name derives from the met file,
// not from the input, and so follows -o: "out/site.mtc" gives "out/site_obs.csv".
int import_fluxnet(const std::string& in, std::string out, std::string obs_path, const fluxnet_options_struct& opt)
{
    if (out.empty()) out = with_extension(std::filesystem::path(in).filename().string(), ".mtc");
    // Beside a device (-o /dev/null) the default name would make a file in
    // the device's folder: the observations go to the device too.
    if (obs_path.empty()) obs_path = is_char_device(out) ? out : with_extension(out, "").append("_obs.csv");
    file_roles files;
    add_input(&files, "FLUXNET file", in);
    add_output(&files, "met file", out);
    add_output(&files, "observation file", obs_path);
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    site_stats_struct st{};
    // met_whole_years stands between the reading and site_stats, so that the statistics and the
    // met file both describe the series it leaves. It is not handed obs, whose number of days is
    // therefore printed separately below and need not equal that of the weather.
    int status = messages_to_stderr([&] {
        return file_roles_check(files) || fluxnet_read(in, &opt, &met, &obs) || met_whole_years(&met, in) || site_stats(&met, &st) ||
               met_file_write(out, &met) || obs_file_write(obs_path, obs);
    });
    if (status == 0) {
        print_weather(out, met, st);
        std::printf("wrote %s: daily observations of %zu days\n", obs_path.c_str(), obs.size());
    }
    return status;
}

// "20,60" for every layer, or seven pairs separated by blanks or semicolons.
bool parse_soil(const std::string& text, new_site_struct* ns)
{
    // The separators are changed in a copy, which leaves text as the user typed it for the error
    // message. Once semicolons are blanks, the stream extraction skips runs of them, so "20,60;
    // 30,50" yields two pairs and no empty one.
    std::string t = text;
    for (char& c : t)
        if (c == ';') c = ' ';
    std::istringstream in(t);
    std::vector<std::string> pairs;
    std::string p;
    while (in >> p) pairs.push_back(p);
    // An empty or blank text gives no pairs and is refused here too, as is any count from two to
    // one below N_SOILLAYERS.
    if (pairs.size() != 1 && pairs.size() != N_SOILLAYERS) {
        std::fprintf(stderr, "Error: --soil '%s': give one SAND,SILT pair for all seven layers or seven pairs\n",
                     text.c_str());
        return false;
    }
    for (int l = 0; l < N_SOILLAYERS; ++l) {
        // A single pair is read again for every layer: "20,60" sets each sand[l] to 20 and each
        // silt[l] to 60. With seven pairs, pair l belongs to layer l, counted from the top.
        const std::string& pair = pairs[pairs.size() == 1 ? 0 : l];
        const std::vector<std::string> sand_silt = split_list(pair);
        // Exactly two parts are required, so "20" and "20,60,20" both fail. Layers before the
        // malformed one are already stored by then, so ns must not be used after a false return;
        // main exits at once.
        if (sand_silt.size() != 2 || !number_parse(sand_silt[0], &ns->sand[l]) ||
            !number_parse(sand_silt[1], &ns->silt[l])) {
            std::fprintf(stderr, "Error: --soil: malformed pair '%s'; expected SAND,SILT in %%, e.g. 20,60\n",
                         pair.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// The options are all registered first, then parsed, then the choices that depend on whether an
// option was given are settled, and last the one chosen job runs. The parser writes through
// references to the local variables, so these must outlive the parse.
int main(int argc, char** argv)
{
    CLI::App app{"Weather of a site for pointvesk: Daymet and FLUXNET imports, and a new site's run folder.",
                 "pointvesk-met"};
    app.set_version_flag("--version", std::string("pointvesk-met ") + PV_VERSION);
    // Exactly one subcommand is accepted. The dispatch after the parse relies on it: when neither
    // daymet nor fluxnet was parsed, new-site was. It also lets the two importers share in and
    // out.
    app.require_subcommand(1, 1);

    std::string in, out, obs;
    CLI::App* daymet = app.add_subcommand("daymet", "Daymet single-pixel CSV to a met file");
    daymet->add_option("FILE", in, "Daymet single-pixel daily CSV")->required();
    daymet->add_option("-o,--output", out, "met file to write (default: FILE's name with .mtc, here)");

    fluxnet_options_struct fopt{NAN, NAN, 0.0};
    // No option changes this, so every FLUXNET import made by this tool asks for whole years.
    fopt.whole_years = true;
    CLI::App* fluxnet = app.add_subcommand("fluxnet", "FLUXNET2015/ONEFlux FULLSET HH, HR or DD CSV to a met file "
                                                      "and a daily observation file");
    fluxnet->add_option("FILE", in, "FULLSET half-hourly, hourly or daily CSV (comma, semicolon or tab separated)")
        ->required();
    fluxnet->add_option("--lat", fopt.lat, "site latitude [degrees, negative south]")->required();
    fluxnet->add_option("--elev", fopt.elev, "site elevation [m]")->required();
    fluxnet->add_option("--lon", fopt.lon, "site longitude [degrees, negative west]: for a file without SW_IN_POT, "
                                           "and the met file's site line");
    fluxnet->add_option("--utc-offset", fopt.utc_offset,
                        "UTC offset of the file's timestamps [h] (FLUXNET: local standard time): for a file without "
                        "SW_IN_POT");
    fluxnet->add_option("-o,--output", out, "met file to write (default: FILE's name with .mtc, here)");
    fluxnet->add_option("--obs", obs, "observation file to write (default: the met file's name with _obs.csv; a device such as /dev/null: the device)");
    fluxnet->add_option("--fill", fopt.fill_hours,
                        "fill runs of missing weather records of at most HOURS by interpolation in time "
                        "(precipitation: 0); default 0, none")
        ->check(non_negative_number());

    new_site_struct ns{};
    // NaN stays in place when --lat or --elev is not given. Zero could not mark that, as the
    // equator and sea level are real sites.
    ns.lat = ns.elev = NAN;
    // Kept as text because one option takes either form; parse_soil turns it into numbers after
    // the parse.
    std::string soil;
    CLI::App* site = app.add_subcommand("new-site", "a new site's folder: met file, EPC file, spinup and normal INI");
    site->add_option("MET_FILE", ns.met_path, "met file of the site")->required();
    std::string types;
    // The help lists the names the bundled table returns, so a plant type added there appears
    // without a change here.
    for (const std::string& n : bundled_epc_names()) types += (types.empty() ? "" : ", ") + n;
    site->add_option("--plant", ns.plant, "plant type: " + types + ", or the path of an EPC file")->required();
    site->add_option("--soil", soil,
                     "sand and silt [%] as SAND,SILT for all seven layers, or seven pairs \"S,T S,T ...\" from "
                     "the top")
        ->required();
    site->add_option("-o,--output", ns.folder, "folder to write")->required();
    site->add_option("--name", ns.name, "site name for file names and titles (default: the folder's name)");
    site->add_option("--lat", ns.lat, "latitude [degrees] (default: from the met file's site line)");
    site->add_option("--elev", ns.elev, "elevation [m] (default: from the met file's site line)");
    site->add_flag("--force", ns.force, "write into a folder that holds files already");
    // The range keeps 0 out of the user's reach, which leaves it free to stand for no historical
    // period when --no-history is applied below.
    site->add_option("--history-start", ns.history.start_year,
                     "first year of the historical period that the spinup run's transient phase runs through, under "
                     "the bundled CO2 record and N-deposition history, up to the first weather year (default 1850)")
        ->check(CLI::Range(1850, 100000));
    bool no_history = false;
    // The exclusion is looked up by name, so --history-start has to be registered before this
    // flag.
    site->add_flag("--no-history", no_history,
                   "no historical period: the spinup ends at the first weather year, under its CO2")
        ->excludes("--history-start");
    // Held apart from ns.history and copied only if the option was given, so that the default age
    // already in ns survives otherwise.
    int stand_age = 0;
    CLI::Option* stand_age_opt =
        site->add_option("--stand-age", stand_age,
                         "woody plants: years from the planting of the stand to the first weather year; the "
                         "transient phase clears the stand two years before (default " +
                             std::to_string(DEFAULT_STAND_AGE) +
                             " for a woody plant type whose historical period holds it)")
            ->check(positive_number());
    bool no_stand_history = false;
    site->add_flag("--no-stand-history", no_stand_history,
                   "no stand history: the stand is as old as the spinup")
        ->excludes(stand_age_opt);
    std::string extensions;
    // A string rather than a number, because leading zeros count: "01" and "1" set different
    // switches. The check refuses an empty value, so an empty string after the parse means the
    // option was not given.
    site->add_option("--extensions", extensions,
                     "opt-in canopy extensions: up to six digits 0 or 1 in the order of the CANOPY_EXTENSIONS "
                     "section (net longwave, canopy-scale Penman-Monteith, soil surface resistance, interception "
                     "cap, shade-leaf conductance, logarithmic deficit response; missing digits 0); 0 for the "
                     "described canopy (default 0101: the canopy-scale Penman-Monteith and the interception cap)")
        ->check([](const std::string& v) {
            const bool ok = !v.empty() && v.size() <= 6 && v.find_first_not_of("01") == std::string::npos;
            return ok ? std::string() : "'" + v + "' is not one to six digits 0 or 1";
        });
    site->add_option("--ndep", ns.history.ndep,
                     "present nitrogen deposition of the site [kgN m-2 yr-1] (default 0.0008)")
        ->check(non_negative_number());

    // This call also walks all options and subcommands to attach the plain-decimal check, so an
    // option registered after it would be neither checked nor parsed.
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;

    if (daymet->parsed()) return import_daymet(in, out);
    if (fluxnet->parsed()) return import_fluxnet(in, out, obs, fopt);
    // parse_soil has printed its own message when it fails, so only the status is left to return.
    if (!parse_soil(soil, &ns)) return 1;
    if (no_history) ns.history.start_year = 0;
    // Counting the uses of the option tells an age that was asked for from the default one, even
    // when the two numbers are equal; stand_age_default passes that on to new_site.
    if (stand_age_opt->count() > 0) {
        ns.history.stand_age = stand_age;
        ns.history.stand_age_default = false;
    }
    // --stand-age accepts only numbers above 0, so 0 is unambiguous here, and the exclusion
    // between the two options means no age given by the user is overwritten.
    if (no_stand_history) ns.history.stand_age = 0;
    if (!extensions.empty()) {
        // The array's order is the meaning of the digits and has to match the order in the help
        // text of --extensions.
        int* switches[] = {&ns.extensions.longwave,         &ns.extensions.canopy_pm,
                           &ns.extensions.soil_resistance,  &ns.extensions.interception_cap,
                           &ns.extensions.shade_conductance, &ns.extensions.vpd_log};
        // Every switch is set, also those past the end of the string: "0101" turns on canopy_pm
        // and interception_cap, while "01" turns on canopy_pm alone and switches interception_cap
        // off. The length is tested first, so no missing digit is read.
        for (std::size_t k = 0; k < std::size(switches); ++k)
            *switches[k] = k < extensions.size() && extensions[k] == '1' ? 1 : 0;
    }
    std::string summary;
    // new_site hands its summary back as text, which reaches standard output only on success.
    const int status = messages_to_stderr([&] { return new_site(&ns, &summary); });
    if (status == 0) std::fputs(summary.c_str(), stdout);
    return status;
}
