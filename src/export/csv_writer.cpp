// CSV export: a row of names, a row of units, then one row per record with
// its date columns. Values are written in the shortest form that reads back
// as the same single-precision number.
#include "export/csv_writer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/message.h"
#include "base/temp_file.h"
#include "export/export_table.h"
#include "export/time_axis.h"

namespace {

void put_float(std::ostream& out, float x)
{
    if (std::isnan(x)) {
        out << "NaN";
    } else if (std::isinf(x)) {
        out << (x > 0 ? "Inf" : "-Inf");
    } else {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, x);
        out.write(buf, res.ptr - buf);
    }
}

}  // namespace

void write_csv_stream(std::ostream& out, const export_table& t)
{
    const bool daily = t.kind == output_kind::daily;
    const bool monthly = t.kind == output_kind::monthly;
    // The benchmarking aliases belong to the NetCDF files.
    std::vector<const export_variable*> vars;
    for (const export_variable& v : t.vars)
        if (v.code >= 0) vars.push_back(&v);
    out << "year";
    if (daily) out << ",yday,doy,date";
    if (monthly) out << ",month";
    for (const export_variable* v : vars) out << ',' << v->name;
    out << "\n-";
    if (daily) out << ",-,-,-";
    if (monthly) out << ",-";
    for (const export_variable* v : vars) out << ',' << v->unit;
    out << '\n';
    for (long i = 0; i < t.records; ++i) {
        const record_date d = output_record_date(t.kind, t.first_year, i);
        out << d.year;
        if (daily) {
            const record_date real = daily_record_real_date(t.first_year, i, t.calendar, t.spinup);
            out << ',' << d.yday << ',' << d.yday + 1 << ',' << iso_date(real.year, real.month, real.mday);
        }
        if (monthly) out << ',' << d.month;
        for (const export_variable* v : vars) {
            out << ',';
            put_float(out, v->values[static_cast<std::size_t>(i)]);
        }
        out << '\n';
    }
}

int write_csv(const std::string& path, const export_table& table)
{
    return write_atomically(path, [&](const std::string& tmp) {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            msg_printf("Error: cannot create %s\n", tmp.c_str());
            return 1;
        }
        write_csv_stream(out, table);
        out.close();
        if (!out) {
            msg_printf("Error writing %s\n", tmp.c_str());
            return 1;
        }
        return 0;
    });
}
