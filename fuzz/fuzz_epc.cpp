// Fuzz target: the EPC file, read through its INI section.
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
    pvfuzz::write_file("fuzz.epc", data, size);
    const std::string section = "EPC_FILE\nfuzz.epc\n";
    // The stream reads the bytes of section itself, so section must stay alive and unchanged until
    // the fclose below.
    file init = pvfuzz::memory_file("fuzz.ini", section);
    // make_unique value-initialises both records, so a field that no reader sets cannot carry a
    // value over from the previous input.
    auto epc = std::make_unique<epconst_struct>();
    auto ctrl = std::make_unique<control_struct>();
    ctrl->simyears = 3;
    std::string messages;
    {
        message_capture capture(&messages);
        epc_init(init, epc.get(), ctrl.get());
    }
    std::fclose(init.ptr);
    return 0;
}
