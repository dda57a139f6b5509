// pointvesk-export [options] RUN.ini
//
// Writes the binary outputs of a finished run as CSV and CF-NetCDF files
// with named, unit-carrying variables on a dated time axis. The run's INI
// file is read without opening, truncating or rewriting any of its files.
#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "base/message.h"
#include "export/export_run.h"
#include "export/run_description.h"
#include "export/run_locate.h"
#include "tool_main.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    CLI::App app{"Exports the binary outputs of a finished pointvesk run as CSV and NetCDF (CF-1.8) files,\n"
                 "one of each for the daily, monthly-average, annual-average and annual outputs the run wrote.",
                 "pointvesk-export"};
    std::string ini;
    app.add_option("ini", ini, "INI file of the finished run")->required();
    std::string format = "all";
    app.add_option("-f,--format", format, "files to write: csv, netcdf or all")
        ->check(CLI::IsMember({"csv", "netcdf", "all"}))
        ->capture_default_str();
    std::string outdir;
    app.add_option("-o,--output-dir", outdir, "folder of the exported files (default: beside the binary outputs)");
    std::string rundir;
    app.add_option("-C,--run-dir", rundir,
                   "folder the run was made in, which its file names are relative to (default: the INI file's "
                   "folder)");
    double lon = 0;
    CLI::Option* lon_opt =
        app.add_option("--lon", lon,
                       "longitude of the site in degrees east (the INI file has none; default: the one of the weather "
                       "file's site line, when it has one)")
            ->check(CLI::Range(-180.0, 360.0));
    bool grid = false;
    app.add_flag("--grid", grid,
                 "NetCDF variables on (time, lat, lon) of size 1 x 1 rather than on (time); needs a longitude");
    bool no_aliases = false;
    app.add_flag("--no-aliases", no_aliases, "NetCDF files without the benchmarking aliases (gpp, nee, lai, ...)");
    bool describe = false;
    app.add_flag("--describe", describe,
                 "print the run's files, variables and units as JSON on standard output; write nothing");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "do not list the files written on standard output");
    app.set_version_flag("--version", std::string("pointvesk-export ") + export_version());
    if (const int end = parse_command_line(app, argc, argv); end >= 0) return end;

    // The run's file names are taken in the folder it was made in (the
    // working directory stays as it is).
    std::error_code ec;
    const fs::path ini_path(ini);
    const fs::path run_dir = rundir.empty() ? ini_path.parent_path() : fs::path(rundir);
    // The INI file as seen from the run's folder (its name must fit the
    // model's 127 characters, so a short relative name is best).
    std::string ini_name = ini_path.filename().string();
    if (!rundir.empty()) {
        const fs::path rel = fs::relative(fs::absolute(ini_path, ec), fs::absolute(run_dir, ec), ec);
        ini_name = (ec || rel.empty()) ? fs::absolute(ini_path, ec).string() : rel.string();
    }
    if (!outdir.empty()) outdir = fs::absolute(outdir, ec).string();
    if (!run_dir.empty() && !fs::is_directory(fs::status(run_dir, ec))) {
        std::cerr << "pointvesk-export: cannot enter the run's folder " << run_dir.string() << ": "
                  << (ec ? ec.message() : std::string("not a folder")) << "\n";
        return 1;
    }

    std::string messages;
    int rc = 0;
    run_layout run;
    std::vector<std::string> written;
    {
        message_capture capture(&messages);
        rc = run_locate(ini_name, &run, run_dir.string());
        if (rc == 0 && describe) {
            std::vector<code_info> codes;
            rc = output_code_table(&codes);
            if (rc == 0) write_run_description(std::cout, run, codes);
        } else if (rc == 0 && grid && lon_opt->count() == 0 && !std::isfinite(run.lon)) {
            msg_printf("Error: --grid needs the site's longitude: give --lon\n");
            rc = 1;
        } else if (rc == 0) {
            export_options opt;
            opt.csv = format != "netcdf";
            opt.netcdf = format != "csv";
            opt.aliases = !no_aliases;
            opt.grid = grid;
            opt.has_lon = lon_opt->count() > 0 || std::isfinite(run.lon);
            opt.lon = lon_opt->count() > 0 ? lon : run.lon;
            opt.output_dir = outdir;
            rc = export_run(run, opt, &written);
        }
    }
    if (rc != 0) {
        // Only a failure shows what the readers printed; on success their
        // information lines repeat those of the run.
        std::cerr << messages << "pointvesk-export: export of " << ini << " failed\n";
        return 1;
    }
    if (!describe && format != "csv" && lon_opt->count() == 0 && !std::isfinite(run.lon))
        std::cerr << "pointvesk-export: note: no --lon given and the weather file names no longitude: the NetCDF "
                     "files carry none\n";
    if (!quiet && !describe)
        for (const std::string& w : written) std::cout << fs::absolute(w, ec).string() << "\n";
    return 0;
}
