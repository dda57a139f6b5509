// Fuzz target: a FLUXNET half-hourly or hourly CSV file, read by the
// weather import with or without gap filling (the first byte), and the met
// and observation file texts made from what it accepts.
#include <cstdint>
#include <string>
#include <vector>

#include "base/message.h"
#include "fuzz_common.h"
#include "metimport/fluxnet_csv.h"
#include "metimport/met_file.h"
#include "metimport/obs_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const unsigned mode = pvfuzz::mode_and_file("fuzz.csv", data, size);
    fluxnet_options_struct opt{61.85, 181.0, static_cast<double>(mode % 4)};
    std::string messages;
    message_capture capture(&messages);
    met_series_struct met;
    std::vector<obs_day_struct> obs;
    if (fluxnet_read("fuzz.csv", &opt, &met, &obs) == 0) {
        std::string text;
        met_file_text(&met, &text);
        obs_file_text(obs, &text);
    }
    return 0;
}
