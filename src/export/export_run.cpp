// Export of a whole run: every binary output is read and checked before
// the first file is written, so that bad input writes nothing.
#include "export/export_run.h"

#include <filesystem>

#include "base/file_guard.h"
#include "base/message.h"
#include "export/benchmark_aliases.h"
#include "export/binary_reader.h"
#include "export/csv_writer.h"
#include "export/export_table.h"
#include "export/netcdf_writer.h"
#include "export/run_locate.h"
#include "export/time_axis.h"

std::string export_file_name(const run_layout& run, output_kind kind, const std::string& ext,
                             const export_options& opt)
{
    std::filesystem::path base(run.prefix + "_" + output_kind_name(kind) + ext);
    if (!opt.output_dir.empty()) base = std::filesystem::path(opt.output_dir) / base.filename();
    return base.string();
}

int export_run(const run_layout& run, const export_options& opt, std::vector<std::string>* written)
{
    written->clear();
    std::vector<code_info> codes;
    if (output_code_table(&codes)) return 1;

    std::vector<export_table> tables;
    for (const output_file_info& f : run.outputs) {
        std::vector<float> values;
        if (read_binary_output(f.path, static_cast<int>(f.codes.size()), f.records, &values)) return 1;
        export_table t;
        if (make_export_table(codes, f, run, values, &t)) return 1;
        // The aliases of the NetCDF files, formed and checked before anything
        // is written (one summing two values near the largest float could
        // overflow); the CSV files hold the model's variables alone.
        if (opt.netcdf && opt.aliases) {
            add_benchmark_aliases(&t);
            if (check_finite_values(t, f.path)) return 1;
        }
        tables.push_back(std::move(t));
    }
    if (!opt.output_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(opt.output_dir, ec)) {
            msg_printf("Error: the output folder %s does not exist\n", opt.output_dir.c_str());
            return 1;
        }
    }
    // No exported file may replace a file of the run, or another exported file.
    file_roles files = run.run_files;
    for (const export_table& t : tables) {
        const std::string kind = output_kind_name(t.kind);
        if (opt.csv) add_output(&files, kind + " CSV file", export_file_name(run, t.kind, ".csv", opt));
        if (opt.netcdf) add_output(&files, kind + " NetCDF file", export_file_name(run, t.kind, ".nc", opt));
    }
    if (file_roles_check(files)) return 1;

    netcdf_meta meta;
    meta.lat = run.lat;
    meta.elev = run.elev;
    meta.has_lon = opt.has_lon;
    meta.lon = opt.lon;
    meta.grid = opt.grid;
    meta.title = run.title;
    meta.site = std::filesystem::path(run.prefix).filename().string();
    meta.ini_file = run.ini;
    meta.epc_file = run.epc_file;
    meta.met_file = run.met_file;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        export_table& t = tables[k];
        if (opt.csv) {
            const std::string name = export_file_name(run, t.kind, ".csv", opt);
            if (write_csv(name, t)) return 1;
            written->push_back(name);
        }
        if (opt.netcdf) {
            meta.source_file = run.outputs[k].path;
            const std::string name = export_file_name(run, t.kind, ".nc", opt);
            if (write_netcdf(name, t, meta)) return 1;
            written->push_back(name);
        }
    }
    return 0;
}

const char* export_version()
{
    return PV_VERSION;
}
