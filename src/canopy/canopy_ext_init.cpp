// The optional INI section CANOPY_EXTENSIONS, directly before the closing
// keyword END_INIT: the switches of the opt-in canopy extensions, the first
// four always given, the later ones optional (a section of the first four
// switches, as it was first written, leaves the later ones off). A reader
// of the described INI file, which expects END_INIT there, stops at the
// section with its END_INIT message rather than ignoring it.
#include <cstddef>
#include <cstdio>
#include <string>

#include "canopy/canopy.h"

namespace {

constexpr const char* KEYWORD = "CANOPY_EXTENSIONS";

struct switch_line {
    int canopy_ext_struct::*field;
    const char* what;
};

constexpr switch_line SWITCHES[] = {
    {&canopy_ext_struct::longwave, "net longwave switch"},
    {&canopy_ext_struct::canopy_pm, "canopy-scale Penman-Monteith switch"},
    {&canopy_ext_struct::soil_resistance, "soil surface resistance switch"},
    {&canopy_ext_struct::interception_cap, "interception storage cap switch"},
    {&canopy_ext_struct::shade_conductance, "shade-leaf conductance switch"},
    {&canopy_ext_struct::vpd_log, "logarithmic deficit response switch"},
};
constexpr std::size_t REQUIRED = 4;  // switches every section gives

// True when the next token is the closing keyword (the stream left where it was).
bool at_end_init(std::FILE* fp)
{
    const long here = std::ftell(fp);
    if (here < 0) return false;
    const bool end = skip_space(fp) && read_token(fp) == "END_INIT";
    std::fseek(fp, here, SEEK_SET);
    return end;
}

}  // namespace

int canopy_ext_init(file init, canopy_ext_struct* ext)
{
    *ext = canopy_ext_struct{};
    std::FILE* fp = init.ptr;
    const long start = std::ftell(fp);
    if (start < 0) return 0;  // no position to come back to: END_INIT's reader speaks
    const bool present = skip_space(fp) && read_token(fp) == KEYWORD;
    std::fseek(fp, start, SEEK_SET);
    if (!present) return 0;

    if (scan_keyword(init, KEYWORD, "Error reading keyword, canopy_ext_init()")) return 1;
    std::size_t n = 0;
    for (const switch_line& s : SWITCHES) {
        if (n++ >= REQUIRED && at_end_init(fp)) break;
        int value = 0;
        if (scan_value(init, &value, 'i')) {
            const std::string message = std::string("Error reading the ") + s.what + ": canopy_ext_init()";
            return scan_failed(init, 'i', message.c_str());
        }
        if (value != 0 && value != 1) {
            const std::string what = std::string("the ") + s.what + " of CANOPY_EXTENSIONS is " +
                                     std::to_string(value) + "; it must be 0 (off) or 1 (on)";
            print_place(init, file_last_line(init), what.c_str());
            return 1;
        }
        ext->*s.field = value;
    }
    return 0;
}
