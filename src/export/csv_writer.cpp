// CSV export: a row of names, a row of units, then one row per record with
// its date columns. Values are written in the shortest form that reads back
// as the same single-precision number.
#include "export/csv_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/message.h"
#include "base/temp_file.h"
#include "export/export_table.h"
#include "export/time_axis.h"

namespace {

// Writes an export table as CSV text, to a stream or to a file. The header comes first, then the
// rows of whatever records the table holds; a block source can refill the table between calls, so
// a long run need not be in memory at once. Header and rows build their columns from the same
// variable filter and the same kind tests, which must stay in step for the columns to line up.
// Non-finite values are spelled out as NaN, Inf and -Inf.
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

// The benchmarking aliases belong to the NetCDF files.
std::vector<const export_variable*> model_variables(const export_table& t)
{
    std::vector<const export_variable*> vars;
    for (const export_variable& v : t.vars)
        if (v.code >= 0) vars.push_back(&v);
    return vars;
}

void write_header(std::ostream& out, const export_table& t)
{
    const bool daily = t.kind == output_kind::daily;
    const bool monthly = t.kind == output_kind::monthly;
    const std::vector<const export_variable*> vars = model_variables(t);
    out << "year";
    if (daily) out << ",yday,doy,date";
    if (monthly) out << ",month";
    for (const export_variable* v : vars) out << ',' << v->name;
    out << "\n-";
    // One dash for each extra date column, so the units stay under their names.
    if (daily) out << ",-,-,-";
    if (monthly) out << ",-";
    for (const export_variable* v : vars) out << ',' << v->unit;
    out << '\n';
}

// The rows of the records the table holds.
void write_rows(std::ostream& out, const export_table& t)
{
    const bool daily = t.kind == output_kind::daily;
    const bool monthly = t.kind == output_kind::monthly;
    const std::vector<const export_variable*> vars = model_variables(t);
    // With no variables there are no values to count, so the number of rows comes from the record
    // range and the dates are still written.
    const long held = t.vars.empty() ? t.records - t.first : static_cast<long>(t.vars[0].values.size());
    for (long i = 0; i < held; ++i) {
        // i counts within the block, while dates need the record's place in the whole run, hence
        // t.first + i.
        const record_date d = output_record_date(t.kind, t.first_year, t.first + i);
        out << d.year;
        if (daily) {
            const record_date real = daily_record_real_date(t.first_year, t.first + i, t.calendar, t.spinup);
            // yday counts from 0 and doy from 1, so the first day of a year prints 0 and 1.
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

}  // namespace

void write_csv_stream(std::ostream& out, const export_table& t)
{
    write_header(out, t);
    write_rows(out, t);
}

int write_csv(const std::string& path, const export_table& table)
{
    // Copied because write_csv_blocks takes a table it may modify; with an empty source it writes
    // the values already held.
    export_table whole = table;
    return write_csv_blocks(path, whole, {});
}

int write_csv_blocks(const std::string& path, export_table& table, const export_block_source& next)
{
    return write_atomically(path, [&](const std::string& tmp) {
        // Binary mode keeps the line ends as plain newlines on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            msg_printf("Error: cannot create %s\n", tmp.c_str());
            return 1;
        }
        write_header(out, table);
        if (!next) {
            write_rows(out, table);
        } else {
            for (long first = 0; first < table.records; first += EXPORT_BLOCK_RECORDS) {
                // The last block is cut to what remains: 2500 records in blocks of 1000 would be
                // asked for as 1000, 1000 and 500.
                if (next(first, std::min(EXPORT_BLOCK_RECORDS, table.records - first), &table)) return 1;
                write_rows(out, table);
            }
        }
        // Closing flushes the buffer, so the stream is tested afterwards to catch a write that
        // fails only then, as on a full disk.
        out.close();
        if (!out) {
            msg_printf("Error writing %s\n", tmp.c_str());
            return 1;
        }
        return 0;
    });
}
