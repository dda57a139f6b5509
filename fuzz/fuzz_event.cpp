// Fuzz target: a management event file, read by the section of one of the
// eight kinds whose flag line names it, for one to three simulation years.
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "management/management.h"
#include "base/message.h"

namespace {

struct records {
    control_struct ctrl{};
    planting_struct PLT{};
    thinning_struct THN{};
    mowing_struct MOW{};
    grazing_struct GRZ{};
    harvesting_struct HRV{};
    ploughing_struct PLG{};
    fertilizing_struct FRZ{};
    irrigation_struct IRG{};
};

// The management part of the INI file, with every kind switched off, one line a string.
std::vector<std::string> management_part()
{
    std::ifstream in("mgm_all_off.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({"tests/data/mgm_all_off.txt"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const keywords[] = {"PLANTING", "THINNING",  "MOWING",      "GRAZING",
                                           "HARVESTING", "PLOUGHING", "FERTILIZING", "IRRIGATION"};
    const unsigned mode = pvfuzz::mode_and_file("fuzz_events.txt", data, size);
    const unsigned kind = mode % 8;

    // The chosen kind's flag line (after its keyword) names the event file.
    std::vector<std::string> lines = management_part();
    std::string ini;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool flag_line = i > 0 && lines[i - 1] == keywords[kind];
        ini += (flag_line ? std::string("fuzz_events.txt") : lines[i]) + "\n";
    }
    ini += "END_INIT\n";
    file init = pvfuzz::memory_file("fuzz.ini", ini);
    auto r = std::make_unique<records>();
    r->ctrl.simyears = static_cast<int>((mode >> 3) % 3) + 1;
    std::string messages;
    {
        message_capture capture(&messages);
        (void)(planting_init(init, &r->ctrl, &r->PLT) || thinning_init(init, &r->ctrl, &r->THN) ||
               mowing_init(init, &r->ctrl, &r->MOW) || grazing_init(init, &r->ctrl, &r->GRZ) ||
               harvesting_init(init, &r->ctrl, &r->HRV) || ploughing_init(init, &r->ctrl, &r->PLG) ||
               fertilizing_init(init, &r->ctrl, &r->FRZ) || irrigation_init(init, &r->ctrl, &r->IRG) ||
               end_init(init));
    }
    std::fclose(init.ptr);
    return 0;
}
