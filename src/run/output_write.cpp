// Binary output records, the control-file line and the annual text line.
#include "run/output_write.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/calendar.h"
#include "base/message.h"
#include "run/driver_setup.h"

namespace {

// Little-endian IEEE 754 single precision, byte by byte (on a little-endian
// machine the floats' own bytes are those bytes).
void encode_floats(const std::vector<float>& v, std::vector<unsigned char>& bytes)
{
    // The bytes are copied as they are, which gives the promised format only if float itself is
    // IEEE 754.
    static_assert(std::numeric_limits<float>::is_iec559);
    // Both branches expect bytes to hold at least four times v.size() already; nothing here
    // resizes it.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes.data(), v.data(), v.size() * sizeof(float));
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::uint32_t u;
        static_assert(sizeof u == sizeof(float));
        // Copying reads the bit pattern without breaking the aliasing rules, as a pointer cast
        // would.
        std::memcpy(&u, &v[i], sizeof u);
        // The lowest byte goes first, whatever the machine's order: 1.0f is 0x3F800000 and becomes
        // 00 00 80 3F.
        bytes[4 * i] = static_cast<unsigned char>(u);
        bytes[4 * i + 1] = static_cast<unsigned char>(u >> 8);
        bytes[4 * i + 2] = static_cast<unsigned char>(u >> 16);
        bytes[4 * i + 3] = static_cast<unsigned char>(u >> 24);
    }
}

bool write_record(driver_struct* d, const file& f, const std::vector<float>& v, int simday)
{
    // A monthly or annual sum of large daily values can still overflow.
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Tested before anything is written, so a record with an infinity or NaN leaves no bytes
        // in the file. The reported index counts from 0 in the order of the output codes.
        if (!std::isfinite(v[i])) {
            msg_printf("Error writing to %s: value #%zu of the record is not finite: simyear = %d, simday = %d\n",
                       f.name, i, d->ctrl.simyr, simday);
            d->ok = 0;
            return false;
        }
    }
    encode_floats(v, d->outbytes);
    std::size_t n = 4 * v.size();
    // A short write counts as a failure too. The callers below ignore the result and rely on d->ok
    // being cleared.
    if (f.ptr == nullptr || std::fwrite(d->outbytes.data(), 1, n, f.ptr) != n) {
        msg_printf("Error writing to %s: simyear = %d, simday = %d\n", f.name, d->ctrl.simyr, simday);
        d->ok = 0;
        return false;
    }
    return true;
}

}  // namespace

// Daily, monthly-average and annual-average binary records.
void daily_outputs(driver_struct* d, veskout_struct* out)
{
    const control_struct& c = d->ctrl;
    // Returning here also skips the sums and the month counter, not just the writing.
    if (!d->dayout) return;
    // Every selected code must be an assigned one, because the map entry is dereferenced untested.
    for (int i = 0; i < c.ndayout; ++i) d->dayarr[i] = static_cast<float>(*d->output_map[c.daycodes[i]]);
    if (c.dodaily) write_record(d, out->dayout, d->dayarr, d->yday);
    if (c.domonavg) {
        for (int i = 0; i < c.ndayout; ++i) d->monavgarr[i] += d->dayarr[i];
        // curmonth counts from 0 and the calendar functions are given the month plus one. The sum
        // is divided, written and cleared on the month's last day only.
        if (d->yday == month_last_day(d->curmonth + 1)) {
            for (int i = 0; i < c.ndayout; ++i) d->monavgarr[i] /= static_cast<float>(month_length(d->curmonth + 1));
            write_record(d, out->monavgout, d->monavgarr, d->yday);
            for (int i = 0; i < c.ndayout; ++i) d->monavgarr[i] = 0.0f;
            // Moves on only after both calendar calls have used the old month. Nothing in this
            // function takes it back to 0 for a new year.
            ++d->curmonth;
        }
    }
    if (c.doannavg) {
        for (int i = 0; i < c.ndayout; ++i) d->annavgarr[i] += d->dayarr[i];
        // yday counts from 0, so this is the last day of the year.
        if (d->yday == NDAYS_OF_YEAR - 1) {
            for (int i = 0; i < c.ndayout; ++i) d->annavgarr[i] /= static_cast<float>(NDAYS_OF_YEAR);
            write_record(d, out->annavgout, d->annavgarr, d->yday);
            for (int i = 0; i < c.ndayout; ++i) d->annavgarr[i] = 0.0f;
        }
    }
}

bool output_selected(const driver_struct* d, const double* var)
{
    const control_struct& c = d->ctrl;
    // Variables are matched by address, so the search needs no knowledge of code numbers.
    for (const std::vector<int>* codes : {&c.daycodes, &c.anncodes, &d->observed_codes})
        for (int code : *codes)
            if (d->output_map[static_cast<std::size_t>(code)] == var) return true;
    return false;
}

// Daily diagnostics line of the control file.
void control_line(const driver_struct* d, const veskout_struct* out)
{
    std::FILE* f = out->control_file.ptr;
    // Without an open control file the line is silently skipped.
    if (f == nullptr) return;
    const metvar_struct& m = d->metv;
    const epvar_struct& v = d->epv;
    const summary_struct& s = d->summary;
    double sminn = 0.0;
    // The line shows mineral nitrogen as one total over all soil layers.
    for (int l = 0; l < N_SOILLAYERS; ++l) sminn += d->ns.sminn[l];
    // Spin-up years are counted separately from simulation years.
    const int year = d->phase == PHASE_SPINUP ? d->ctrl.spinyears : d->ctrl.simyr;
    std::fprintf(f,
                 "%i %i %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f %14.8f "
                 "%14.8f %14.8f %14.8f %14.8f %14.8f\n",
                 year, d->yday, m.tsoil[0], m.tsoil[1], m.GDD, v.vwc[0], v.vwc[1], v.m_soilstress, d->cs.STDBc,
                 d->cs.CTDBc, sminn, s.soilc, d->cs.litr_aboveground, d->cs.litr_belowground, v.proj_lai, s.agc,
                 s.cum_npp, s.daily_gpp, s.daily_tr, d->wf.evapotransp);
}

void annual_output(driver_struct* d, veskout_struct* veskout)
{
    const control_struct& c = d->ctrl;
    // After a failure earlier in the run no annual record is added.
    if (!c.doannual || !d->ok) return;
    for (int i = 0; i < c.nannout; ++i) d->annarr[i] = static_cast<float>(*d->output_map[c.anncodes[i]]);
    // The day is used only in error messages; NDAYS_OF_YEAR is one past the last yday and so marks
    // the annual record.
    write_record(d, veskout->annout, d->annarr, NDAYS_OF_YEAR);
}

void annual_text_line(driver_struct* d, veskout_struct* veskout)
{
    std::FILE* f = veskout->anntext.ptr;
    if (f == nullptr) return;
    // One integer and sixteen doubles: the arguments must keep the order and number of the format.
    // The first column is the start year plus the year index, so index 0 prints the start year
    // itself.
    std::fprintf(f,
                 "%i %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f "
                 "%10.2f %10.2f %10.2f\n",
                 d->ctrl.simstartyear + d->simyr, d->annprcp, d->anntavg, d->annmaxlai, d->annet, d->anndeeppercol,
                 d->annnee, d->annnbp, d->ann_Cchange_SNSC, d->ann_Cchange_PLT, d->ann_Cchange_THN,
                 d->ann_Cchange_MOW, d->ann_Cchange_GRZ, d->ann_Cchange_HRV, d->ann_Cchange_FRZ, d->ann_Nplus_GRZ,
                 d->ann_Nplus_FRZ);
}
