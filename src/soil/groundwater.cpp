// Shallow water table: the daily depths from the groundwater file, and the
// saturation of the soil below the table each day.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "ini.h"
#include "inputs/number_tokens.h"
#include "soil/soil.h"

namespace {

void print_read_error()
{
    print_line("Error reading annual gwd array, groundwater_init()");
    print_line("Note: file must contain a pair of values for each simday");
    print_line("simyear: year and gwd.");
}

// Skips white space, including line ends. Returns false at end of file.
bool skip_space(std::FILE* fp)
{
    int c;
    while ((c = std::getc(fp)) != EOF) {
        if (!std::isspace(c)) {
            std::ungetc(c, fp);
            return true;
        }
    }
    return false;
}

// Reads the pair of record i (counted from 1): a label that must be a whole
// integer token (decimal, octal or hexadecimal; skipped) and the depth, a
// whole number token. Prints the messages of a failure.
bool read_pair(file f, long i, long n, double* depth, std::string* buf)
{
    if (!skip_space(f.ptr)) {
        print_read_error();
        std::printf("Error in groundwater file %s: end of file in record %ld, %ld records expected\n", f.name, i, n);
        return false;
    }
    bool label_ok = scan_skip_int(f) == 0;
    if (label_ok) {
        const int c = std::getc(f.ptr);
        if (c != EOF) {
            std::ungetc(c, f.ptr);
            label_ok = std::isspace(c) != 0;
        }
    }
    if (!label_ok) {
        print_read_error();
        std::printf("Error in groundwater file %s: record %ld: the label is not an integer\n", f.name, i);
        return false;
    }
    switch (read_real_token(f.ptr, depth, buf)) {
    case token_read::ok:
        return true;
    case token_read::end_of_file:
        print_read_error();
        std::printf("Error in groundwater file %s: end of file in record %ld, %ld records expected\n", f.name, i, n);
        return false;
    case token_read::not_number:
        break;
    }
    print_read_error();
    std::printf("Error in groundwater file %s: record %ld: the depth \"%.40s%s\" is not a number\n", f.name, i,
                buf->c_str(), buf->size() > 40 ? "..." : "");
    return false;
}

}  // namespace

int groundwater_init(siteconst_struct* sitec, control_struct* ctrl)
{
    ctrl->GWD_flag = 0;
    // A spinup run reuses one year of depths in every year; a normal run has
    // one depth per simulated day.
    const bool spinup = ctrl->spinup != 0;
    const char* name = spinup ? "groundwater_spinup.txt" : "groundwater_normal.txt";
    const long n = spinup ? NDAYS_OF_YEAR : static_cast<long>(ctrl->simyears) * NDAYS_OF_YEAR;

    file gwd_file{};
    std::snprintf(gwd_file.name, sizeof gwd_file.name, "%s", name);
    if (file_open(&gwd_file, 'j')) {
        sitec->gwd_array.clear();  // no file: no groundwater
        return 0;
    }
    ctrl->GWD_flag = 1;

    int ok = 1;
    // Room for every day of the run, and at least for the pairs read.
    const long size = std::max(n, static_cast<long>(ctrl->simyears) * NDAYS_OF_YEAR);
    try {
        sitec->gwd_array.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0.);
    } catch (const std::bad_alloc&) {
        ok = 0;
    } catch (const std::length_error&) {
        ok = 0;
    }
    if (!ok) print_line("Error allocating for gwd array, groundwater_init()");

    std::string buf;
    for (long i = 0; ok && i < n; ++i) {
        double depth = 0;
        if (!read_pair(gwd_file, i + 1, n, &depth, &buf)) {
            ok = 0;
        } else if (depth < 0) {
            print_line("Error in groundwater_init(): gound water depth must be positive");
            std::printf("Error in groundwater file %s: record %ld holds the negative depth %g\n", gwd_file.name,
                        i + 1, depth);
            ok = 0;
        } else {
            sitec->gwd_array[static_cast<std::size_t>(i)] = depth;
        }
    }

    file_close(&gwd_file);
    return ok ? 0 : 1;
}

int groundwater(const control_struct* ctrl, siteconst_struct* sitec, epvar_struct* epv, wstate_struct* ws,
                wflux_struct* wf)
{
    if (ctrl->GWD_flag == 0) {
        sitec->gwd_act = NODATA;
        return 0;
    }

    // The spinup and transient phases reuse the one year of depths.
    const long day = ctrl->spinup != 0 ? ctrl->yday : ctrl->yday + static_cast<long>(ctrl->simyr) * NDAYS_OF_YEAR;
    if (day < 0 || day >= static_cast<long>(sitec->gwd_array.size())) {
        std::printf("Error in groundwater(): no groundwater depth for simulation day %ld\n", day);
        return 1;
    }
    sitec->gwd_act = sitec->gwd_array[static_cast<std::size_t>(day)];

    // The first layer whose bottom lies below the table is saturated in the
    // share below the table, every layer under it wholly.
    int top = 0;
    while (top < N_SOILLAYERS && !(sitec->soillayer_depth[top] > sitec->gwd_act)) ++top;
    for (int l = top; l < N_SOILLAYERS; ++l) {
        const double thick = sitec->soillayer_thickness[l];
        const double full = thick * sitec->vwc_sat[l] * 1000.;
        double updated = full;
        if (l == top) {
            const double w = (sitec->soillayer_depth[l] - sitec->gwd_act) / thick;
            updated = (1. - w) * ws->soilw[l] + w * full;
        }
        wf->soilw_from_GW[l] = updated - ws->soilw[l];
        ws->soilw[l] = updated;
        epv->vwc[l] = l == top ? updated / 1000. / thick : sitec->vwc_sat[l];
    }
    return 0;
}
