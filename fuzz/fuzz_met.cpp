// Fuzz target: the weather file, its header lines and its day records, for
// one to three met years.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_common.h"
#include "inputs/inputs.h"
#include "base/message.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first two bytes are taken in this order and the rest is the weather file: bytes 5 and 8
    // give 3 years and 2 header lines, and an empty input gives 1 year and none.
    const int nyears = static_cast<int>(pvfuzz::take_byte(&data, &size) % 3) + 1;
    const int nhead = static_cast<int>(pvfuzz::take_byte(&data, &size) % 6);
    pvfuzz::write_file("fuzz.mtc", data, size);
    const std::string section = "MET_INPUT\nfuzz.mtc\n" + std::to_string(nhead) + "\n";
    file init = pvfuzz::memory_file("fuzz.ini", section);
    // Zeroed because file_close below runs on point.metf even when met_init fails, perhaps before
    // setting it.
    point_struct point{};
    auto metarr = std::make_unique<metarr_struct>();
    const climchange_struct scc{0.0, 0.0, 1.0, 1.0, 1.0};
    auto sitec = std::make_unique<siteconst_struct>();
    sitec->sw_alb = 0.2;
    std::string messages;
    {
        message_capture capture(&messages);
        // metarr_init works on the file that met_init leaves in point.metf, so it runs only after
        // a success.
        if (met_init(init, &point) == 0) metarr_init(point.metf, metarr.get(), &scc, sitec.get(), nyears);
    }
    file_close(&point.metf);
    std::fclose(init.ptr);
    return 0;
}
