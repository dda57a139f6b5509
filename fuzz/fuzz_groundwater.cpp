// Fuzz target: the groundwater file of a normal run (one depth a simulated
// day) or of a spinup run (one year of depths).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz_common.h"
#include "base/message.h"
#include "soil/soil.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const unsigned mode = pvfuzz::take_byte(&data, &size);
    auto ctrl = std::make_unique<control_struct>();
    ctrl->spinup = mode & 1;
    ctrl->simyears = static_cast<int>((mode >> 1) % 3);
    const char* name = ctrl->spinup ? "groundwater_spinup.txt" : "groundwater_normal.txt";
    pvfuzz::write_file(name, data, size);
    auto sitec = std::make_unique<siteconst_struct>();
    std::string messages;
    {
        message_capture capture(&messages);
        groundwater_init(sitec.get(), ctrl.get());
    }
    std::remove(name);
    return 0;
}
