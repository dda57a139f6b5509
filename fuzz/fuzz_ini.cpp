// Fuzz target: a whole INI file, every section in order (management
// included), read as the program reads it but in read-only mode and in a
// scratch folder that holds the weather, EPC and restart files the seeds name.
#include <cstdint>
#include <memory>
#include <string>

#include "base/message.h"
#include "fuzz_common.h"
#include "run/entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({"tests/data/oakridge_2yr.mtc", "examples/deciduous_forest/deciduous_forest.epc",
                           "examples/evergreen_forest/evergreen_forest.epc", "examples/grassland/grassland.epc",
                           "examples/c4_crop/c4_crop.epc", "tests/fuzz/data/deciduous_forest.restart"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (pvfuzz::names_a_device(data, size)) return 0;
    pvfuzz::write_file("fuzz.ini", data, size);
    auto r = std::make_unique<entry_records>();
    r->read_only = true;
    std::string messages;
    message_capture capture(&messages);
    entry_read_inputs("fuzz.ini", r.get());
    return 0;
}
