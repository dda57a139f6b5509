// Fuzz target: the yearly CO2 and N-deposition files, read through their
// INI sections for zero to three simulation years.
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
    const unsigned mode = pvfuzz::mode_and_file("fuzz.txt", data, size);
    // The two low bits give the years and the next bit the section: mode 6 reads N-deposition for
    // 2 years, mode 3 reads CO2 for 3. An empty input gives mode 0, so CO2 with zero years.
    const int simyears = static_cast<int>(mode % 4);
    const bool co2 = (mode & 4) == 0;
    const std::string section = co2 ? "CO2_CONTROL\n1\n380\nfuzz.txt\n" : "NDEP_CONTROL\n1\n0.001\nfuzz.txt\n";
    file init = pvfuzz::memory_file("fuzz.ini", section);
    std::string messages;
    {
        // The capture holds a pointer to messages, so messages is declared outside this block and
        // outlives it.
        message_capture capture(&messages);
        if (co2) {
            auto c = std::make_unique<co2control_struct>();
            co2_init(init, c.get(), simyears);
        } else {
            auto n = std::make_unique<ndep_control_struct>();
            ndep_init(init, n.get(), simyears);
        }
    }
    std::fclose(init.ptr);
    return 0;
}
