// Fuzz target: the yearly parameter files (onset and offset days,
// whole-plant mortality, maximum conductance) found by fixed names while an
// EPC file of user-defined phenology is read, in a normal or a spinup run.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz_common.h"
#include "inputs/inputs.h"
#include "base/message.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({"examples/deciduous_forest/deciduous_forest.epc"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const names[] = {"onday_normal.txt",       "offday_normal.txt",      "mortality_normal.txt",
                                        "conductance_normal.txt", "onday_transient.txt",    "offday_transient.txt",
                                        "mortality_transient.txt", "conductance_transient.txt"};
    const unsigned which = pvfuzz::take_byte(&data, &size) % 8;
    const int simyears = static_cast<int>(pvfuzz::take_byte(&data, &size) % 4);
    pvfuzz::write_file(names[which], data, size);

    const std::string section = "EPC_FILE\ndeciduous_forest.epc\n";
    file init = pvfuzz::memory_file("fuzz.ini", section);
    auto epc = std::make_unique<epconst_struct>();
    auto ctrl = std::make_unique<control_struct>();
    ctrl->simyears = simyears;
    ctrl->spinup = which >= 4 ? 1 : 0;
    std::string messages;
    {
        message_capture capture(&messages);
        epc_init(init, epc.get(), ctrl.get());
    }
    std::fclose(init.ptr);
    std::remove(names[which]);
    return 0;
}
