// The run's layout as JSON, for readers in other languages (the Python
// package): the files with absolute names, and for every binary output its
// variables in record order with their names and units.
#include "export/run_description.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "export/export_run.h"
#include "export/run_locate.h"
#include "export/time_axis.h"

namespace {

// Builds a JSON string literal, quotation marks included. The unsigned loop variable matters: with
// a signed char, bytes from 0x80 up would be negative and land in the control-character branch.
std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                // Bytes of multi-byte UTF-8 characters pass through unchanged, so the output is
                // valid UTF-8 only if the input was.
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Resolves a relative name against the current working directory and folds "." and ".." by text
// alone: the file need not exist and symbolic links are not followed. On an error the name is
// returned as it came, rather than throwing.
std::string absolute(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// JSON has no NaN or infinity, so these become null; a longitude the weather file did not give
// arrives here as NaN. Seventeen significant digits let a reader recover the exact double, at the
// price of forms such as 0.10000000000000001 for 0.1.
std::string number(double x)
{
    if (!std::isfinite(x)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

}  // namespace

// Here rather than beside the export itself: the shared library describes
// runs too, without the NetCDF writer.
const char* export_version()
{
    return PV_VERSION;
}

// Writes the JSON by hand in a fixed key order, so every free-text value must go through quote and
// every double through number. The stream's state is not checked here; that is left to the caller.
void write_run_description(std::ostream& out, const run_layout& run, const std::vector<code_info>& codes)
{
    out << "{\n";
    out << "  \"ini\": " << quote(absolute(run.ini_path)) << ",\n";
    out << "  \"title\": " << quote(run.title) << ",\n";
    out << "  \"prefix\": " << quote(run.prefix) << ",\n";
    out << "  \"run_type\": " << quote(run.spinup ? "spinup" : "normal") << ",\n";
    out << "  \"first_year\": " << run.first_year << ",\n";
    out << "  \"years\": " << run.years << ",\n";
    out << "  \"latitude\": " << number(run.lat) << ",\n";
    out << "  \"elevation\": " << number(run.elev) << ",\n";
    out << "  \"longitude\": " << number(run.lon) << ",\n";
    out << "  \"epc_file\": " << quote(absolute(run.epc_file)) << ",\n";
    out << "  \"met_file\": " << quote(absolute(run.met_file)) << ",\n";
    out << "  \"met_calendar\": " << quote(met_calendar_name(run.calendar)) << ",\n";
    out << "  \"log_file\": " << quote(absolute(run.log_file)) << ",\n";
    out << "  \"annual_text_file\": " << quote(absolute(run.ann_text_file)) << ",\n";
    out << "  \"program_version\": " << quote(export_version()) << ",\n";
    out << "  \"outputs\": [";
    for (std::size_t k = 0; k < run.outputs.size(); ++k) {
        const output_file_info& f = run.outputs[k];
        // The comma goes before each element except the first, so no trailing comma can arise and
        // an empty list stays valid JSON.
        out << (k ? "," : "") << "\n    {\n";
        out << "      \"kind\": " << quote(output_kind_name(f.kind)) << ",\n";
        out << "      \"file\": " << quote(absolute(f.path)) << ",\n";
        out << "      \"records\": " << f.records << ",\n";
        out << "      \"records_per_year\": " << records_per_year(f.kind) << ",\n";
        out << "      \"variables\": [";
        for (std::size_t i = 0; i < f.codes.size(); ++i) {
            const code_info* c = find_code(codes, f.codes[i]);
            out << (i ? "," : "") << "\n        {\"code\": " << f.codes[i];
            // A code missing from the table still gets an entry with its number alone, because an
            // entry's place in the list is the variable's place in the record; dropping it would
            // shift all later ones.
            if (c) {
                out << ", \"name\": " << quote(c->name) << ", \"unit\": " << quote(c->unit)
                    << ", \"element\": " << quote(c->element) << ", \"record\": " << quote(c->record)
                    << ", \"variable\": " << quote(c->variable) << ", \"description\": " << quote(c->description);
            }
            out << "}";
        }
        out << "\n      ]\n    }";
    }
    out << "\n  ]\n}\n";
}
