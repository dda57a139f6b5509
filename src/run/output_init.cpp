// OUTPUT_CONTROL, DAILY_OUTPUT and ANNUAL_OUTPUT sections: the output file
// prefix and flags and the output codes. Reading only forms the names of the
// output files; the entry checks that they can be written and opens them
// once every input has been read, so that a run failing on its inputs
// leaves the outputs of an earlier run as they were.
#include "run/output_init.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/message.h"
#include "run/output_map_init.h"

namespace {

// Reads the output sections of the INI file into an output_struct, then checks and opens the files
// they ask for. output_init must come first, since it fills in the flags and file names that
// output_probe and output_open work from. All three stages go through the one list built by
// output_files, so a file's name, mode and condition for being wanted are set in a single place.
// Reading stops at the first bad value with a message and a return of 1, and output_open ends by
// writing the header of the annual text file.
constexpr const char* KEYWORD_ERROR = "Error reading keyword for output file data";
// Ten characters, as long as ".monavgout" and longer than the other suffixes. A longer suffix
// added to output_files must replace it here, or check_prefix would let through names that
// snprintf then cuts short.
constexpr const char* LONGEST_SUFFIX = ".annavgout";
constexpr int HYPHEN_LINE = 189;

// The output files every run writes or may write, with their suffix, mode,
// whether the flags ask for them, and the message of a failed open.
struct output_file {
    // Points into the caller's output_struct, so opening through this entry changes the record
    // itself, and the list must not outlive that record.
    file* f;
    const char* suffix;
    char mode;
    // Worked out when the list is built, so a list made before the flags are read would carry
    // stale answers.
    bool wanted;
    // Used as a printf format with the file name as its argument, so each text needs exactly one
    // %s.
    const char* error;
};

// Built afresh on each call, so it reflects the flags of that moment. The order of the entries is
// also the order in which files are probed and opened. The log and the annual text file depend on
// no flag.
std::vector<output_file> output_files(output_struct* o)
{
    return {
        {&o->log_file, ".log", 'o', true, "Error opening log_file (%s) in output_init()\n"},
        {&o->dayout, ".dayout", 'w', o->dodaily != 0, "Error opening daily outfile (%s) in output_init()\n"},
        {&o->monavgout, ".monavgout", 'w', o->domonavg != 0,
         "Error opening monthly average outfile (%s) in output_init()\n"},
        {&o->annavgout, ".annavgout", 'w', o->doannavg != 0,
         "Error opening annual average outfile (%s) in output_init()\n"},
        {&o->annout, ".annout", 'w', o->doannual != 0, "Error opening annual outfile (%s) in output_init()\n"},
        {&o->anntext, "_ann.txt", 'o', true, "Error opening annual text file (%s) in output_init()\n"},
    };
}

// The prefix must fit its record field and leave room for every suffix in
// a file name.
int check_prefix(const char* prefix)
{
    std::size_t len = std::strlen(prefix);
    // One byte of the field is kept for the terminating null, so a prefix of exactly PREFIX_SIZE -
    // 1 characters still fits.
    if (len > PREFIX_SIZE - 1) {
        msg_printf("Output prefix %s is longer than %zu characters\n", prefix, PREFIX_SIZE - 1);
        return 1;
    }
    // Tests the worst case once for all files: a prefix of 20 characters needs 30 with the longest
    // suffix, plus the null.
    if (len + std::strlen(LONGEST_SUFFIX) > FILE_NAME_SIZE - 1) {
        msg_printf("Output file name %s%s is longer than %zu characters\n", prefix, LONGEST_SUFFIX,
                    FILE_NAME_SIZE - 1);
        return 1;
    }
    return 0;
}

int write_annual_header(std::FILE* fp)
{
    static constexpr const char* lines[] = {
        "Annual summary output from Ormi Vimo v4",
        "COLUMN1: simulation year",
        "COLUMN2: ann_PRCP = annual total precipitation (mm/yr)",
        "COLUMN3: ann_Tavg = annual average air temperature (deg C)",
        "COLUMN4: max_LAI = annual maximum value of projected leaf area index (m2/m2)",
        "COLUMN5: ann_ET = annual total evapotranspiration (mm/yr)",
        "COLUMN6: ann_DP = annual total deep percolation (mm/yr)",
        "COLUMN7: ann_NEE = annual net ecosystem exchange (positive: net source to the atmosphere; gC/m2/yr)",
        "COLUMN8: ann_NBP = annual net biome production (positive: net gain; gC/m2/yr)",
        "COLUMN9: ann_Cchg_SNSC = annual net change of ecosystem's carbon content caused by senescence "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN10: ann_Cchg_PLT = annual net change of ecosystem's carbon content caused by planting "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN11: ann_Cchg_THN = annual net change of ecosystem's carbon content caused by thinning "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN12: ann_Cchg_MOW = annual net change of ecosystem's carbon content caused by mowing "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN13: ann_Cchg_GRZ = annual net change of ecosystem's carbon content caused by grazing"
        "(positive: net gain; gC/m2/yr)",
        "COLUMN14: ann_Cchg_HRV = annual net change of ecosystem's carbon content caused by harvesting "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN15: ann_Cchg_FRZ = annual net change of ecosystem's carbon content caused by fertilization "
        "(positive: net gain; gC/m2/yr)",
        "COLUMN16: ann_N_plus_GRZ = annual total N input from grazing (gN/m2/yr)",
        "COLUMN17: ann_N_plus_FRZ = annual total N input from fertilizing (gN/m2/yr)",
    };
    // One byte more than the hyphens, for the null that lets the row print as a string.
    char hyphens[HYPHEN_LINE + 1];
    std::memset(hyphens, '-', HYPHEN_LINE);
    hyphens[HYPHEN_LINE] = '\0';

    // A failed write is remembered while the remaining lines are still tried, so one failure
    // anywhere makes the result 1.
    int rc = 0;
    for (const char* l : lines)
        if (std::fprintf(fp, "%s\n", l) < 0) rc = 1;
    if (std::fprintf(fp, "%s\n", hyphens) < 0) rc = 1;
    if (std::fprintf(fp, "COLUMN1  COLUMN2    COLUMN3    COLUMN4    COLUMN5    COLUMN6    COLUMN7    COLUMN8    "
                         "COLUMN9    COLUMN10    COLUMN11    COLUMN12    COLUMN13    COLUMN14    COLUMN15   "
                         "COLUMN16    COLUMN17\n") < 0)
        rc = 1;
    if (std::fprintf(fp, "%s\n", hyphens) < 0) rc = 1;
    return rc;
}

// Reads one output section: keyword, count, then count codes. Every code
// must name an output variable.
int read_codes(file init, const char* keyword, const char* section, int* count, std::vector<int>* codes)
{
    if (scan_keyword(init, keyword, KEYWORD_ERROR)) return 1;
    if (scan_value(init, count, 'i')) {
        msg_printf("Error reading number of %s outputs: output_init()\n", section);
        scan_failure_place(init, 'i');
        return 1;
    }
    // Must come before the reserve below: a negative count converted to size_t would become an
    // enormous size. A count of zero is fine and leaves the list empty.
    if (*count < 0) {
        msg_printf("Error in number of %s outputs: %d is negative: output_init()\n", section, *count);
        msg_printf("Error in %s, line %ld: number of %s outputs %d\n", init.name, file_last_line(init), section,
                   *count);
        return 1;
    }
    codes->clear();
    // Grown as the codes are read, so that a count far beyond the codes in
    // the file cannot exhaust memory before the missing code is reported.
    codes->reserve(static_cast<std::size_t>(std::min(*count, 1024)));
    // The messages print i as it is, so the first code of a section is reported as #0.
    for (int i = 0; i < *count; ++i) {
        int code = 0;
        if (scan_value(init, &code, 'i')) {
            msg_printf("Error reading %s output #%d: output_init()\n", section, i);
            scan_failure_place(init, 'i');
            return 1;
        }
        // The range is tested first, so output_code_assigned is asked only about codes from 0 to
        // OUTPUT_MAP_SIZE - 1.
        if (code < 0 || code >= OUTPUT_MAP_SIZE) {
            msg_printf("Error in %s output #%d: code %d is outside 0 to %d: output_init()\n", section, i, code,
                        OUTPUT_MAP_SIZE - 1);
            msg_printf("Error in %s, line %ld: output code %d\n", init.name, file_last_line(init), code);
            return 1;
        }
        if (!output_code_assigned(code)) {
            msg_printf("Error in %s output #%d: code %d is not assigned to any output variable: output_init()\n",
                        section, i, code);
            msg_printf("Error in %s, line %ld: output code %d\n", init.name, file_last_line(init), code);
            return 1;
        }
        // Codes keep the order of the file and repeated ones stay, so on success the list holds
        // exactly *count entries.
        codes->push_back(code);
    }
    return 0;
}

int read_sections(file init, output_struct* output)
{
    // 1. OUTPUT_CONTROL and its six values.
    if (scan_keyword(init, "OUTPUT_CONTROL", KEYWORD_ERROR)) return 1;
    // The prefix goes into a local buffer and reaches the record only after check_prefix has
    // passed it, so an overlong one cannot run past the field.
    char prefix[4096];
    if (scan_value(init, prefix, 's', sizeof prefix))
        return scan_failed(init, 's', "Error reading outfile prefix: output_init(), output_init.c", sizeof prefix);
    if (check_prefix(prefix)) {
        print_line("Error reading outfile prefix: output_init(), output_init.c");
        msg_printf("Error in %s, line %ld: the output prefix is too long\n", init.name, file_last_line(init));
        return 1;
    }
    std::memcpy(output->outprefix, prefix, std::strlen(prefix) + 1);  // length checked above
    output->control_file.folder = init.folder;
    if (scan_value(init, output->control_file.name, 's'))
        return scan_failed(init, 's', "Error reading control_file filename: output_init()");
    // The order of the entries is the order in which the flags stand in the file; swapping two
    // would silently swap their meanings.
    struct {
        int* flag;
        const char* error;
    } flags[] = {
        {&output->dodaily, "Error reading daily output flag: output_init()"},
        {&output->domonavg, "Error reading monthly average output flag: output_init()"},
        {&output->doannavg, "Error reading annual average output flag: output_init()"},
        {&output->doannual, "Error reading annual output flag: output_init()"},
        {&output->onscreen, "Error reading on-screen indicator flag: output_init()"},
    };
    for (auto& f : flags) {
        if (scan_value(init, f.flag, 'i')) return scan_failed(init, 'i', f.error);
    }

    // 2. Names of the output files.
    for (const output_file& of : output_files(output)) {
        std::snprintf(of.f->name, sizeof of.f->name, "%s%s", output->outprefix, of.suffix);
        // No file is open yet, and the null pointer keeps a leftover value from passing for an
        // open stream.
        of.f->ptr = nullptr;
        of.f->folder = init.folder;
    }

    // 4-5. Output codes.
    if (read_codes(init, "DAILY_OUTPUT", "daily", &output->ndayout, &output->daycodes)) return 1;
    if (read_codes(init, "ANNUAL_OUTPUT", "annual", &output->nannout, &output->anncodes)) return 1;
    return 0;
}

}  // namespace

int output_init(file init, output_struct* output)
{
    // Emptied before any reading, so that if a section fails before the names are formed, the log
    // name is an empty string and not whatever the record held.
    output->log_file.name[0] = '\0';
    return read_sections(init, output);
}

int output_probe(output_struct* output)
{
    for (const output_file& of : output_files(output)) {
        // The flag is tested first, so a file nobody asked for is never probed and cannot stop the
        // run.
        if (of.wanted && file_probe_write(of.f, of.mode)) {
            msg_printf(of.error, of.f->name);
            return 1;
        }
    }
    return 0;
}

int output_open(output_struct* output)
{
    for (const output_file& of : output_files(output)) {
        // Nothing is closed here on failure: files opened earlier in the list stay open in the
        // record when a later one fails.
        if (of.wanted && file_open(of.f, of.mode)) {
            msg_printf(of.error, of.f->name);
            return 1;
        }
    }
    // Comes after the loop because it writes through the stream opened there; the annual text file
    // is always wanted, so the header needs no flag test.
    if (write_annual_header(output->anntext.ptr)) {
        msg_printf("Error writing to %s in output_init()\n", output->anntext.name);
        return 1;
    }
    return 0;
}
