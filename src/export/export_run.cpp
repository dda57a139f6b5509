// Export of a whole run: every binary output is read and checked before
// the first file is written, so that bad input writes nothing.
#include "export/export_run.h"

#include <algorithm>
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

// Builds one in-memory table per binary output, then passes the tables one by one to the CSV and
// NetCDF writers. Tables stay in the order of run.outputs, and that shared index ties each table
// to its source file. A failure while writing ends the export at once: files already finished stay
// on disk and are listed in `written`.
std::string export_file_name(const run_layout& run, output_kind kind, const std::string& ext,
                             const export_options& opt)
{
    // The ending is appended as text, so a dot in the prefix survives. Prefix out/run1 gives
    // out/run1_daily.nc, or exp/run1_daily.nc with output_dir exp.
    std::filesystem::path base(run.prefix + "_" + output_kind_name(kind) + ext);
    if (!opt.output_dir.empty()) base = std::filesystem::path(opt.output_dir) / base.filename();
    return base.string();
}

int export_run(const run_layout& run, const export_options& opt, std::vector<std::string>* written)
{
    written->clear();
    std::vector<code_info> codes;
    if (output_code_table(&codes)) return 1;

    // Every output is checked before the first file is written: its size,
    // its codes, and every value (a block of records at a time), with the
    // aliases of the NetCDF files (one summing two values near the largest
    // float could overflow); the CSV files hold the model's variables alone.
    std::vector<export_table> tables;
    std::vector<float> block;
    for (const output_file_info& f : run.outputs) {
        binary_stream s;
        if (binary_stream_open(f.path, static_cast<int>(f.codes.size()), f.records, &s)) return 1;
        export_table t;
        int rc = make_export_table_layout(codes, f, run, &t);
        if (rc == 0 && opt.netcdf && opt.aliases) add_benchmark_aliases(&t);
        for (long first = 0; rc == 0 && first < f.records; first += EXPORT_BLOCK_RECORDS) {
            const long count = std::min(EXPORT_BLOCK_RECORDS, f.records - first);
            rc = binary_stream_read(&s, count, &block);
            if (rc == 0) {
                export_table_fill(&t, block, first, count);
                rc = check_finite_values(t, f.path);
            }
        }
        binary_stream_close(&s);
        if (rc) return 1;
        for (export_variable& v : t.vars) v.values.clear();
        t.first = 0;
        tables.push_back(std::move(t));
    }
    if (!opt.output_dir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(opt.output_dir, ec)) {
            msg_printf("Error: the output folder %s %s\n", opt.output_dir.c_str(),
                       std::filesystem::exists(opt.output_dir, ec) ? "is not a folder" : "does not exist");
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
    meta.epc_file = run.epc_name;
    meta.met_file = run.met_name;
    // Each file is written a block of records at a time, read from the binary
    // output as it goes: the memory used does not grow with the run.
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const output_file_info& f = run.outputs[k];
        export_table& t = tables[k];
        binary_stream s;
        auto next = [&](long first, long count, export_table* table) {
            if (first == 0) {
                binary_stream_close(&s);
                if (binary_stream_open(f.path, static_cast<int>(f.codes.size()), f.records, &s)) return 1;
            }
            if (binary_stream_read(&s, count, &block)) return 1;
            export_table_fill(table, block, first, count);
            return 0;
        };
        int rc = 0;
        if (opt.csv) {
            const std::string name = export_file_name(run, t.kind, ".csv", opt);
            rc = write_csv_blocks(name, t, next);
            if (rc == 0) written->push_back(name);
        }
        if (rc == 0 && opt.netcdf) {
            meta.source_file = f.path;
            const std::string name = export_file_name(run, t.kind, ".nc", opt);
            rc = write_netcdf_blocks(name, t, meta, next);
            if (rc == 0) written->push_back(name);
        }
        binary_stream_close(&s);
        if (rc) return 1;
    }
    return 0;
}

