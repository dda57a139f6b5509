// Fuzz target: a binary output of a run as the exporter reads it (the
// first byte chooses the output kind and 1 to 8 variables, sometimes a
// record more than the file holds), its table by name and the CSV text.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/message.h"
#include "export/benchmark_aliases.h"
#include "export/binary_reader.h"
#include "export/csv_writer.h"
#include "export/export_table.h"
#include "export/run_locate.h"
#include "fuzz_common.h"
#include "run/output_code_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const unsigned mode = pvfuzz::take_byte(&data, &size);
    pvfuzz::write_file("fuzz.out", data, size);
    std::string messages;
    message_capture capture(&messages);
    std::vector<code_info> codes;
    if (output_code_table(&codes)) return 0;
    // Codes of the daily file of the examples and of the aliases' sources.
    const int pick[] = {623, 20, 509, 637, 70, 624, 625, 3};
    output_file_info f;
    f.kind = OUTPUT_KINDS[(mode >> 3) % 4];
    f.path = "fuzz.out";
    const int nvar = 1 + static_cast<int>(mode % 8);
    f.codes.assign(pick, pick + nvar);
    f.records = static_cast<long>(size / (4u * static_cast<unsigned>(nvar))) + ((mode & 0x20) ? 1 : 0);
    run_layout run;
    run.first_year = 2000;
    run.spinup = (mode & 0x40) != 0;
    std::vector<float> values;
    if (read_binary_output(f.path, nvar, f.records, &values)) return 0;
    export_table t;
    if (make_export_table(codes, f, run, values, &t)) return 0;
    add_benchmark_aliases(&t);
    if (check_finite_values(t, f.path)) return 0;
    std::ostringstream out;
    write_csv_stream(out, t);
    return 0;
}
