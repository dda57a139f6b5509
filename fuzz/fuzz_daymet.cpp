// Fuzz target: a Daymet single-pixel CSV file, read by the weather import,
// and the met file text made from what it accepts.
#include <cstdint>
#include <string>

#include "base/message.h"
#include "fuzz_common.h"
#include "metimport/daymet_csv.h"
#include "metimport/met_file.h"
#include "metimport/site_stats.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pvfuzz::write_file("fuzz.csv", data, size);
    std::string messages;
    message_capture capture(&messages);
    met_series_struct met;
    if (daymet_csv_read("fuzz.csv", &met) == 0) {
        site_stats_struct st{};
        std::string text;
        if (site_stats(&met, &st) == 0) met_file_text(&met, &text);
    }
    return 0;
}
